#pragma once
// The selected player panel of the timeline without its widgets: the texts that describe
// the selected track (file, trims, loop, passes, played length, fades) and the typed fade
// times written into its entry, each limited to the clip's length and never negative.
// UI thread only.
#include <QString>

namespace kvx {

class TimelineModel;

struct SelectedPlayerTexts
{
    bool filled = false; // false: the empty panel, fade boxes disabled
    QString fileName, trimStart, trimEnd, loopIn, loopOut, playCount, totalLength;
    QString fadeIn, fadeOut;
};

class SelectedPlayer
{
public:
    static constexpr int kNameLimit = 30, kNameCut = 27;

    static SelectedPlayerTexts texts(TimelineModel &model, int track);
    static SelectedPlayerTexts emptyTexts();
    // Whether a typed character reaches a fade box (digits, ".", Backspace).
    static bool keyAccepted(QChar c);
    // The leading decimal number of a text ("1.5.2" gives 1.5, "--" gives 0).
    static double leadingNumber(const QString &text);
    // Writes both boxes into the entry of `track` (limited to 0 .. the clip's length) and
    // the fade pixels of the track; false when there is no such track.
    static bool applyFades(TimelineModel &model, int track, const QString &fadeIn,
                           const QString &fadeOut);
};

} // namespace kvx

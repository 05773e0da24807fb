#pragma once
// One hot-cue button: its cue, caption and look. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct HotButton
{
    QString caption;
    int32_t backColour = 0; // &H00BBGGRR
    int32_t fontSize = 0;
    QString fontName;
    int16_t fontBold = 0; // -1/0
    int16_t fontItalic = 0; // -1/0
    QString cueRef; // cue index as decimal text; empty = none
    QString shortcutKey;
    QString spareText;
    int16_t dataOnly = 0; // -1/0
    int16_t reserved = 0; // carried through the show file unchanged

    bool operator==(const HotButton &) const = default;
};

} // namespace kvx

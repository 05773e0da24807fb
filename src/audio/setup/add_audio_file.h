#pragma once
// Puts one audio file on one player of one cue: checks it with the engine's file check,
// refuses the header cue and unplayable files with their messages, asks before replacing
// an entry with content, gives the cue an entry column when it has none and fills the
// player's entry from the file. Also the keyword rule that routes a file. UI thread only.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kvx {

struct KeywordRule;
struct ShowData;

// The first rule (1..) whose non-empty keyword occurs in `text`, ignoring case; 0 none.
int matchKeywordRule(const std::vector<KeywordRule> &rules, const QString &text);

// One of the two conversion questions ("File Format", "Sample Rate Mismatch"): asked once
// until the flags are reset; a Yes turns its media option on, so later files are converted
// without asking.
bool askConversion(bool optionOn, int16_t &option, int16_t &asked, const QString &title,
                   const QString &text);

// The routing a new entry of `player` takes for `fileName`: the first matching keyword rule,
// else the player's default routing. Type 2 is a routing group, numbered by `patch`.
struct AutomaticRouting
{
    int type = 0;
    int patch = 0;
};
AutomaticRouting automaticRouting(const ShowData &show, int player, const QString &fileName);

class AudioFileAdder
{
public:
    explicit AudioFileAdder(ShowData &show);

    // Routing type meaning "keyword rule, else the player's default routing".
    static constexpr int kAutomaticRouting = -1;

    // audioSystem.addFileToCue. The file's whole seconds when it was placed; 0 or less when
    // nothing changed (empty name, header cue, overwrite declined: 0; a failed check: its
    // code, reported to the operator).
    int addFileToCue(int player, int cue, QString &fileName, QString &filePath, int waitTimeMs,
                     bool askBeforeOverwrite, int routingType, int routingValue);

    // The message shown for a failed check code (after the file name and an empty line).
    static QString failureText(int code);

    // Converts a file into the media folder and returns the copy's path, or "" when none
    // was made. Without a converter the format and sample-rate questions are not asked and
    // files are added as they are (the engine decodes them all).
    std::function<QString(const QString &path)> importAudioFile;
    // The cue's rows in the expanded view (hadContent: an entry was replaced; optional, the
    // view may not be built) and the player views, which must show the new entry.
    std::function<void(int cue, bool hadContent)> cueAudioChanged;
    std::function<void()> refreshPlayerDisplays;

private:
    bool wantsConversion(const QString &fileName, int32_t isWav, int32_t sampleRate);

    ShowData &m_show;
};

// The program's one, over showData().
AudioFileAdder &audioFileAdder();

} // namespace kvx

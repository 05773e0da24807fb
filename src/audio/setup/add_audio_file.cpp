/*
 * Puts one audio file into the entry that a player and a cue share. addFileToCue() tests the
 * request, has the engine check the file, may pass it through the conversion questions and
 * importAudioFile, and checks a converted copy again before it writes the entry. The answers to
 * the questions are kept in ShowData, so one reply also governs later files. Entries without
 * earlier content take their routing from the caller or from the keyword rules and player
 * defaults. The name and path arguments work both ways: a conversion replaces them with those of
 * the copy.
 */
#include "audio/setup/add_audio_file.h"

#include "audio/engine/audio_file_check.h"
#include "audio/setup/player_entry_columns.h"
#include "platform/ui/prompter.h"
#include "show/file_operations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

namespace {

// Empty parts become blank lines: { "a.mp3", "", "Text" } gives the name, an empty line and the
// text.
QString lines(std::initializer_list<QString> parts)
{
    QStringList l;
    for (const QString &p : parts)
        l << p;
    return l.join(kMessageLineBreak);
}

} // namespace

// The lowest matching index wins, so a narrower keyword must stand before a broader one: with rule
// 1 "fx" and rule 2 "fx rain", the text "FX Rain.wav" gives 1. Slot 0 is never examined, which
// leaves 0 free to mean no match.
int matchKeywordRule(const std::vector<KeywordRule> &rules, const QString &text)
{
    if (text.isEmpty())
        return 0;
    for (size_t k = 1; k < rules.size(); ++k) {
        const QString &keyword = rules[k].keyword;
        // Every text contains the empty string, so without the first test a blank rule would catch
        // all files.
        if (!keyword.isEmpty() && text.contains(keyword, Qt::CaseInsensitive))
            return int(k);
    }
    return 0;
}

// One of the two conversion questions: asked once until the flags are reset; a Yes turns
// its media option on, so later files are converted without asking.
bool askConversion(bool optionOn, int16_t &option, int16_t &asked, const QString &title,
                   const QString &text)
{
    if (optionOn)
        return true;
    // The option is off although the question was put before: that No stands until the flag is
    // reset.
    if (asked != 0)
        return false;
    // Set before the answer is known, so a No uses up the question just as a Yes does.
    asked = -1;
    if (showMessage(PromptIcon::Warning, title, text, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    option = -1;
    return true;
}

// A keyword match beats the player's default. The player number indexes defaultRouting directly;
// one outside the table yields type 0 and patch 0.
AutomaticRouting automaticRouting(const ShowData &show, int player, const QString &fileName)
{
    if (const int k = matchKeywordRule(show.keywordRules, fileName); k >= 1)
        return { show.keywordRules[size_t(k)].routingType, show.keywordRules[size_t(k)].patch };
    if (player >= 0 && size_t(player) < show.defaultRouting.size())
        return { show.defaultRouting[size_t(player)].routingType,
                 show.defaultRouting[size_t(player)].patch };
    return {};
}

// Built on the first call. The adder holds a reference to the show data, not a copy, so it sees
// later changes to the show.
AudioFileAdder &audioFileAdder()
{
    static AudioFileAdder adder(showData());
    return adder;
}

AudioFileAdder::AudioFileAdder(ShowData &show)
    : m_show(show)
{
}

QString AudioFileAdder::failureText(int code)
{
    switch (code) {
    case AudioFileResult::CannotOpen:
        return QStringLiteral("The selected file is either corrupt or is in an incompatible "
                              "format! [ERROR: CANNOT OPEN FILE]");
    case AudioFileResult::SampleFormat:
        return QStringLiteral(
            "The selected file is in an incompatible format! [ERROR: UNSUPPORTED FORMAT]");
    case AudioFileResult::Codec:
        return QStringLiteral(
            "The selected file is in an incompatible format! [ERROR: CODEC NOT INSTALLED]");
    case AudioFileResult::TooManyChannels:
        return QStringLiteral(
            "The selected file is in an incompatible format! [ERROR: TOO MANY CHANNELS]");
    case AudioFileResult::TooLong:
        return QStringLiteral("The selected file is too large! Try splitting into smaller "
                              "sections [ERROR: FILE TOO LARGE]");
    case AudioFileResult::UnknownFormat:
        return QStringLiteral("The selected file is either corrupt or is in an incompatible "
                              "format! [ERROR: UNKNOWN FILE FORMAT]");
    // A code without a text of its own is shown as a number, so the operator can still report it.
    default:
        return QStringLiteral(
                   "The selected file is either corrupt or is in an incompatible format! [Code=")
            + QString::number(code) + QStringLiteral("]");
    }
}

// Either reason is enough to convert: a non-WAV format or a sample rate that differs from the
// running one. Besides returning the answer, this can change the asked flags and the media options
// in the show.
bool AudioFileAdder::wantsConversion(const QString &fileName, int32_t isWav, int32_t sampleRate)
{
    // Without a converter a Yes could not be kept, so neither question is asked.
    if (!importAudioFile)
        return false;
    ShowMediaSettings &media = m_show.showMediaSettings;
    bool convert = false;
    if (isWav == 0) {
        convert = askConversion(
            media.convertCompressedFiles == -1, media.convertCompressedFiles,
            m_show.formatQuestionAsked, QStringLiteral("File Format"),
            lines({ fileName, QString(),
                    QStringLiteral("The selected file is of a compressed or non-WAV format."),
                    QStringLiteral("For efficient playback it is recommended to use PCM WAV "
                                   "files as these require less CPU overheard."),
                    QString(),
                    QStringLiteral("Do you wish to convert and import these file types to the "
                                   "recommended format?"),
                    QString(),
                    QStringLiteral("You wont't be asked again this session, but this option "
                                   "can be changed at any time in the Audio -> Media Manager "
                                   "dialogue.") }));
    }
    const AudioSettings &audio = settings().audio;
    const int systemRate = int(audio.activeSampleRate);
    // With the rate check switched off, a mismatch is ignored even if resampling is already turned
    // on. With it on, a 44100 Hz file on a 48000 Hz system reaches the question or its stored
    // answer.
    if (sampleRate != systemRate && audio.wavCheckSampleRate != 0) {
        // Both questions may come for one file; one conversion serves both.
        const bool resample = askConversion(
            media.resampleFiles != 0, media.resampleFiles, m_show.rateQuestionAsked,
            QStringLiteral("Sample Rate Mismatch"),
            lines({ fileName, QString(),
                    QStringLiteral("The selected file has a sample rate which does not match "
                                   "the current system sample rate."),
                    QString(),
                    QStringLiteral("Be aware that playing this file could cause the soundcard "
                                   "sample rate to change, and will require more CPU overhead "
                                   "for resampling."),
                    QString(),
                    QStringLiteral("Do you wish to re-sample files to match the system rate (")
                        + QString::number(systemRate) + QStringLiteral("Hz) ?"),
                    QString(),
                    QStringLiteral("You won't be asked again this session, but this option can "
                                   "be changed at any time in the Audio -> Media Manager "
                                   "dialogue.") }));
        convert = convert || resample;
    }
    return convert;
}

// The cue and its entry stay untouched until the last check has passed, so every early return
// leaves them as they were. The question flags and media options may have changed by then.
int AudioFileAdder::addFileToCue(int player, int cue, QString &fileName, QString &filePath,
                                 int waitTimeMs, bool askBeforeOverwrite, int routingType,
                                 int routingValue)
{
    if (fileName.isEmpty())
        return 0;
    // Tested ahead of the range check, because the header cue gets a message while other bad
    // indexes are dropped silently.
    if (cue == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("WavPlayer"),
                    QStringLiteral("Cannot add data to default header cue!"));
        return 0;
    }
    // Indexes come from drops and other windows: a bad one changes nothing.
    if (cue < 0 || size_t(cue) >= m_show.cueArray.size() || player < 1 || player > kShowPlayers)
        return 0;
    PlayerEntryTable &table = m_show.playerEntries;
    const int oldColumn = m_show.cueArray[size_t(cue)].playerColumn;
    // Column 0 means that the cue has no entry column yet, so there is nothing to overwrite. The
    // conditions run left to right, and the prompt appears only when content is really at stake.
    if (askBeforeOverwrite && oldColumn != 0
        && PlayerEntryColumns::hasContent(table.at(player, oldColumn))
        && showMessage(PromptIcon::Question, QStringLiteral("Overwrite Player"),
                       QStringLiteral("Target player contains data. Overwrite?"),
                       PromptButtons::YesNo)
            == PromptAnswer::No)
        return 0;

    AudioFileInfo info = AudioFileCheck::verifyAudioFile(filePath);
    const bool convert = info.result >= 0 && wantsConversion(fileName, info.isWav, info.sampleRate);
    // The file passed the check but cannot be played as it is, and no conversion was agreed, so it
    // is refused as an unsupported format.
    if (info.result >= 0 && !convert && !AudioFileCheck::playsUnconverted(info))
        info.result = AudioFileResult::SampleFormat;
    if (convert) {
        const QString converted = importAudioFile(filePath);
        // No copy was made. Clearing both strings keeps the caller from going on with the source
        // file's name, and this return skips the failure message below.
        if (converted.isEmpty()) {
            fileName.clear();
            filePath.clear();
            return AudioFileResult::Cancelled;
        }
        filePath = converted;
        fileName = FileOperations::fileNameOf(converted);
        // The length and rate stored below must describe the copy, not the source: one minute is
        // 2646000 frames at 44100 Hz but 2880000 at 48000 Hz.
        info = AudioFileCheck::verifyAudioFile(filePath);
        // The program kept running while the file converted: the cue may be gone.
        if (size_t(cue) >= m_show.cueArray.size())
            return AudioFileResult::Cancelled;
    }
    // One number carries both results: a negative check code or the length in whole seconds. A
    // length of 0 is refused together with the failures.
    const int outcome = info.result < 0 ? info.result : info.lengthSeconds;
    if (outcome <= 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("KVX WavEngine"),
                    fileName + kMessageLineBreak + kMessageLineBreak + failureText(outcome));
        return outcome;
    }

    // The cue is looked up only now, since cueArray can change during a conversion.
    CueRecord &record = m_show.cueArray[size_t(cue)];
    bool hadContent = false;
    // A cue without a column gets a free one, and hadContent stays false, so the entry is set up
    // as new.
    if (record.playerColumn == 0)
        record.playerColumn = int16_t(findFreeEntryColumn(table));
    else
        hadContent = PlayerEntryColumns::hasContent(table.at(player, record.playerColumn));
    const int column = record.playerColumn;
    PlayerEntry &e = table.entry(player, column);
    e.fileName = fileName;
    e.filePath = filePath;
    e.fileDateTime = AudioFileCheck::fileDateText(filePath);
    e.inUse = -1;
    e.action = 0;
    // Splits the whole seconds: 200 becomes 3 minutes and 20 seconds.
    e.lengthSeconds = int16_t(outcome % 60);
    e.lengthMinutes = int16_t(outcome / 60);
    // The markers span the whole file, and the loop points are cleared because they were positions
    // in the file that was replaced.
    e.endMarker = info.lengthFrames;
    e.startMarker = e.loop1Start = e.loop1End = 0;
    e.loop1Count = e.loop1Enabled = 0;
    e.waitTime = float(waitTimeMs);
    e.trimmed = e.markerFlag = 0;
    e.sampleRate = info.sampleRate;
    // Replacing a file keeps the level, pan, fade, routing and output levels already set for the
    // entry. Only an entry without content gets the defaults.
    if (!hadContent) {
        e.loopAll = e.syncPlayer = e.disabled = e.autoFollow = 0;
        e.fadeTime() = 0.f;
        e.level() = settings().audio.defaultPlayerLevel;
        e.pan = 0;
        if (routingType == kAutomaticRouting) {
            // fileName is the converted copy's name by now if there was a conversion, and the
            // keywords are matched against that.
            const AutomaticRouting r = automaticRouting(m_show, player, fileName);
            e.routingType = int16_t(r.type);
            e.patch = int16_t(r.patch);
            // For type 2 the patch doubles as the group number: type 2 with patch 5 gives group 5,
            // while type 1 with patch 5 gives group 0.
            e.routingGroup = int16_t(r.type == 2 ? r.patch : 0);
        } else if (routingType == 2) {
            // With an explicit group, routingValue is the group number and not a patch.
            e.routingType = 2;
            e.routingGroup = int16_t(routingValue);
            e.patch = 1;
        } else {
            e.routingType = int16_t(routingType);
            e.routingGroup = 0;
            e.patch = int16_t(routingValue);
        }
        e.controlGroup = 0;
        // Outputs are numbered from 1 up to and including kPlayerOutputs, so slot 0 is not
        // written.
        for (int o = 1; o <= kPlayerOutputs; ++o)
            e.levels[size_t(o)] = -100.f;
    }
    // Both callbacks are optional, and calling an empty std::function would throw. They run last,
    // when the entry is complete.
    if (settings().general.expandedView != 0 && cueAudioChanged)
        cueAudioChanged(cue, hadContent);
    if (refreshPlayerDisplays)
        refreshPlayerDisplays();
    return outcome;
}

} // namespace kvx

/*
 * Brings an audio file into the selected cue's entry for the shown player, whether it was picked
 * in the dialog, dropped or handed over as a copy. All three ways meet in loadPlayerFile:
 * openVerifyFile checks the file, has it converted if wanted and leaves its data in the `picked`
 * members, and addFile then writes these into the entry. addFile checks nothing about the file
 * itself, so it may run only after openVerifyFile has returned a positive length. The editor's
 * view supplies the remaining values of a new entry, which is why the defaults are set there and
 * then stored.
 */
#include "audio/editor/player_file_assignment.h"

#include "audio/cdplayer/cd_track_choice.h"
#include "audio/control/player_entry.h"
#include "audio/editor/player_editor.h"
#include "audio/engine/audio_file_check.h"
#include "audio/mixing/default_routing.h"
#include "audio/mixing/keyword_rule.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/player_entry_checks.h"
#include "audio/setup/player_entry_columns.h"
#include "platform/ui/prompter.h"
#include "show/audio_file_types.h"
#include "show/file_operations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QFileInfo>

namespace kvx {

namespace {

// Ends a load without a message, so it must stay apart from the failure codes of the file check,
// which are returned through the same int.
constexpr int kCancelled = -5;
const QString kLastSentence = QStringLiteral(
    "You won't be asked again this session, but this option can be changed at any time in "
    "the Audio -> Media Manager dialogue.");

// "*.wav *.WAV" for each extension, so the dialog finds either case.
QString patterns(const QStringList &extensions)
{
    QStringList p;
    for (const QString &e : extensions)
        p << QStringLiteral("*.") + e.toLower() << QStringLiteral("*.") + e.toUpper();
    return p.join(QLatin1Char(' '));
}

} // namespace

// The cast picks the overload that takes an entry and a sample rate; without it the function's
// address would be ambiguous.
PlayerFileAssignment::PlayerFileAssignment(ShowData &show, PlayerEditor &editor)
    : rescaleEntryMarkers(
        static_cast<void (*)(PlayerEntry &, int)>(&PlayerEntryChecks::rescaleEntryMarkers))
    , m_show(show)
    , m_editor(editor)
{
}

QString PlayerFileAssignment::dialogFilter()
{
    struct Kind
    {
        const char *description;
        QStringList extensions;
    };
    const QList<Kind> kinds {
        { "Windows legacy audio components", { "acm", "wav" } },
        { "Audio Interchange File Format", { "aiff", "aif", "aifc" } },
        { "Monkey's Audio files", { "ape" } },
        { "Compact Disc Audio track", { "cda" } },
        { "Free Lossless Audio Codec", { "flac" } },
        { "MPEG-1 Audio Layer 3", { "mp3" } },
        { "MPEG-4/AAC format", { "aac", "m4a" } },
        { "Ogg Media format", { "ogg" } },
        { "Waveform audio format", { "wav" } },
        { "Windows Media Audio files", { "wma" } },
    };
    // The first filter comes from the shared list of extensions, the others from the table above,
    // so a new file type has to be added in both places to show up in both.
    QStringList filters { QStringLiteral("All supported audio files (")
                          + patterns(audioFileExtensions()) + QLatin1Char(')') };
    for (const Kind &k : kinds)
        filters << QString::fromLatin1(k.description) + QStringLiteral(" (")
                + patterns(k.extensions) + QLatin1Char(')');
    // Linux shows no track files of a CD: its disc images, whose tracks are offered.
    filters << QStringLiteral("CD disc image (") + patterns({ QStringLiteral("cue") })
            + QLatin1Char(')');
    // Two semicolons part the filters in Qt's file dialogs.
    return filters.join(QStringLiteral(";;"));
}

bool PlayerFileAssignment::acceptsDrop(const QString &path) const
{
    // An unset `otherDragActive` counts as no other drag.
    if (otherDragActive && otherDragActive())
        return false;
    return isSupportedAudioType(FileOperations::extensionOf(path).toUpper());
}

void PlayerFileAssignment::replaceWithCopiedFile(const QString &name, const QString &path)
{
    m_copiedFileName = name;
    m_copiedFilePath = path;
    loadPlayerFile(true);
}

void PlayerFileAssignment::dropFile(const QString &path)
{
    // An action whose controls have no file fields takes no drop, so the file can't replace a fade
    // or similar entry by accident.
    if (!m_editor.view().enabled.fileFields || !acceptsDrop(path))
        return;
    m_copiedFilePath = path;
    m_copiedFileName = QFileInfo(path).fileName();
    loadPlayerFile(true);
}

void PlayerFileAssignment::loadPlayerFile(bool handedOver)
{
    // Asked before the dialog opens, so the operator doesn't pick a file that cue 0 can't hold.
    if (m_editor.selectedCue() == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("WavPlayer"),
                    QStringLiteral("Cannot add data to default header cue!"));
        return;
    }
    const int result = openVerifyFile(handedOver);
    // The result is the length in whole seconds on success, so 0 is handled as a failure along
    // with the negative codes.
    if (result > 0) {
        addFile();
        if (refreshPlayerDisplays)
            refreshPlayerDisplays();
        // The entry was written behind the controls, so the editor has to read it back to show the
        // stored values.
        m_editor.updateWavPlayer(false, 0);
        return;
    }
    if (result != kCancelled)
        showMessage(PromptIcon::Critical, QStringLiteral("KVX WavEngine"),
                    AudioFileAdder::failureText(result));
}

int PlayerFileAssignment::openVerifyFile(bool handedOver)
{
    // Cleared first, so that a load which ends early doesn't leave the frame count of the file
    // before it.
    pickedLengthFrames = 0;
    if (handedOver) {
        pickedFileName = m_copiedFileName;
        pickedFilePath = m_copiedFilePath;
    } else {
        FileDialogRequest request;
        request.kind = FileDialogKind::Open;
        request.title = QStringLiteral("Open Audio File");
        request.filter = dialogFilter();
        // A CD track has no file of its own: its name is typed, or its drive or disc image
        // picked and the track chosen from the disc's.
        request.acceptMissing = true;
        const QString path = chooseCdTrack(prompter().fileDialog(request));
        if (path.isEmpty())
            return kCancelled;
        pickedFilePath = path;
        pickedFileName = QFileInfo(path).fileName();
    }
    AudioFileInfo info = AudioFileCheck::verifyAudioFile(pickedFilePath);
    if (info.result < 0)
        return info.result;
    // Conversion is settled before the check for direct playback: a format that can't be played as
    // it is may still be used once converted, and is refused only when no conversion will follow.
    const bool convert = wantsConversion(info.isWav, info.sampleRate);
    if (!convert && !AudioFileCheck::playsUnconverted(info))
        return AudioFileResult::SampleFormat;
    if (convert) {
        const QString converted = importAudioFile(pickedFilePath);
        // No converted file ends the load like a cancel: the picked names are emptied and no
        // failure text is shown from here.
        if (converted.isEmpty()) {
            pickedFileName.clear();
            pickedFilePath.clear();
            return kCancelled;
        }
        pickedFilePath = converted;
        pickedFileName = FileOperations::fileNameOf(converted);
        // Checked anew, because the length, frame count and sample rate stored below must be those
        // of the converted file, not of its source.
        info = AudioFileCheck::verifyAudioFile(pickedFilePath);
        if (info.result < 0)
            return info.result;
    }
    pickedLengthSeconds = info.lengthSeconds;
    pickedLengthFrames = std::max<int32_t>(0, info.lengthFrames);
    pickedSampleRate = info.sampleRate;
    if (pickedLengthSeconds > 0)
        pickedFileDate = AudioFileCheck::fileDateText(pickedFilePath);
    return pickedLengthSeconds;
}

// Decides whether the file goes through the importer, with up to two questions: one for a format
// other than WAV, one for a sample rate that differs from the system's. A yes to either is enough,
// since one import serves both.
bool PlayerFileAssignment::wantsConversion(int16_t isWav, int sampleRate)
{
    // Without a converter a Yes could not be kept, so neither question is asked.
    if (!importAudioFile)
        return false;
    ShowMediaSettings &media = m_show.showMediaSettings;
    bool convert = false;
    if (isWav == 0)
        convert = askConversion(
            media.convertCompressedFiles != 0, media.convertCompressedFiles,
            m_show.formatQuestionAsked, QStringLiteral("File Format"),
            QStringLiteral("The selected file is of a compressed or non-WAV format.")
                + kMessageLineBreak
                + QStringLiteral("For efficient playback it is recommended to use PCM WAV files "
                                 "as these require less CPU overheard.")
                + kMessageLineBreak + kMessageLineBreak
                + QStringLiteral("Do you wish to convert and import these file types to the "
                                 "recommended format?")
                + kMessageLineBreak + kMessageLineBreak + kLastSentence);
    const AudioSettings &audio = settings().audio;
    // The usual rates, such as 44100 and 48000, are exact as floats, so comparing for inequality
    // is sound here.
    if (float(sampleRate) != audio.activeSampleRate && audio.wavCheckSampleRate != 0) {
        const bool resample = askConversion(
            media.resampleFiles != 0, media.resampleFiles, m_show.rateQuestionAsked,
            QStringLiteral("Sample Rate Mismatch"),
            QStringLiteral("The Selected file has a sample rate which does not match the "
                           "current system sample rate.")
                + kMessageLineBreak + kMessageLineBreak
                + QStringLiteral("Be aware that playing this file could cause the soundcard "
                                 "sample rate to change, and will require more CPU overhead for "
                                 "resampling.")
                + kMessageLineBreak + kMessageLineBreak
                + QStringLiteral("Do you wish to re-sample files to match the system rate (")
                + QString::number(double(audio.activeSampleRate)) + QStringLiteral("Hz) ?")
                + kMessageLineBreak + kMessageLineBreak + kLastSentence);
        // The rate question has been put by now even if the first answer was yes; the results are
        // only joined here.
        convert = convert || resample;
    }
    return convert;
}

// Spans the entry over the whole file and drops its trim and loop. A length of 125 seconds is
// stored as 2 minutes and 5 seconds, while the end marker takes the frame count.
void PlayerFileAssignment::resetMarkers(PlayerEntry &e) const
{
    e.lengthSeconds = int16_t(pickedLengthSeconds % 60);
    e.lengthMinutes = int16_t(pickedLengthSeconds / 60);
    e.endMarker = pickedLengthFrames;
    e.startMarker = e.loop1Start = e.loop1End = 0;
    e.loop1Count = e.loop1Enabled = 0;
    e.trimmed = e.markerFlag = 0;
}

void PlayerFileAssignment::addFile()
{
    const int cue = m_editor.selectedCue();
    CueRecord &record = m_show.cueArray[size_t(cue)];
    bool replacing = false;
    if (record.playerColumn != 0) {
        // The column must be set before shownEntry is asked, as that returns the entry at the
        // shown column. A cue with a column but no file for this player counts as new.
        m_editor.setShownColumn(record.playerColumn);
        replacing = !m_editor.shownEntry().filePath.isEmpty();
    } else {
        const int column = findFreeEntryColumn(m_show.playerEntries);
        record.playerColumn = int16_t(column);
        m_editor.setShownColumn(column);
    }
    PlayerEntry *e = m_editor.targetEntry();
    if (!e)
        return;
    // Taken now, because resetMarkers overwrites both length fields.
    const int oldLength = e->lengthMinutes * 60 + e->lengthSeconds;
    e->fileName = pickedFileName;
    e->filePath = pickedFilePath;
    e->fileDateTime = pickedFileDate;
    e->inUse = -1;
    // Only a replaced entry with its trim or marker flag at -1 has markers worth asking about;
    // otherwise the new file starts with its full length.
    if (!replacing || (e->trimmed != -1 && e->markerFlag != -1)) {
        resetMarkers(*e);
    } else {
        // Markers count frames, so they are brought to the new rate first. This needs the entry's
        // old sample rate and therefore has to come before that is overwritten below; an old rate
        // under 1 is unknown and skips the step.
        if (e->sampleRate >= 1 && e->sampleRate != pickedSampleRate && rescaleEntryMarkers)
            rescaleEntryMarkers(*e, pickedSampleRate);
        // A shorter file could end before the old markers, so the question is put only when the
        // new one is at least as long: 119 seconds in place of 120 resets them unasked. A no also
        // resets them, which undoes the rescaling.
        if (pickedLengthSeconds >= oldLength
            && showMessage(PromptIcon::Question, QStringLiteral("Retain Markers"),
                           QStringLiteral("Previous Entry contained markers which can be "
                                          "retained for this file. Keep these markers?"),
                           PromptButtons::YesNo)
                == PromptAnswer::Yes)
            AudioFileCheck::verifyEntryFile(*e);
        else
            resetMarkers(*e);
    }
    e->sampleRate = pickedSampleRate;
    m_editor.setEntryShown(true);
    if (!replacing) {
        // The editor is busy while the defaults are set one by one; a single store then writes
        // them together.
        m_editor.setBusy(true);
        applyNewEntryDefaults();
        m_editor.setBusy(false);
        m_editor.storeEntryFromControls();
        // Written after the store, so each output starts at the bottom of the scale whatever the
        // store put there. Outputs are numbered from 1.
        e = m_editor.targetEntry();
        for (int o = 1; o <= kPlayerOutputs; ++o)
            e->levels[size_t(o)] = -100.f;
    }
    if (settings().general.expandedView != 0) {
        // A replaced file already has its rows in the expanded view, so they are rebuilt; a new
        // entry has them added.
        const auto &rows = replacing ? m_editor.hooks.editExpanded : m_editor.hooks.addExpanded;
        if (rows)
            rows(cue);
    }
}

// Fills the editor's controls only; the caller stores them. Free sync and the level come from the
// settings, while the pan is centred and both fades and the wait are 0.
void PlayerFileAssignment::applyNewEntryDefaults()
{
    const AudioSettings &audio = settings().audio;
    m_editor.setOptions(false, audio.defaultFreeSync != 0, false, false);
    m_editor.setFadeTexts(QStringLiteral("0"), QStringLiteral("0"));
    m_editor.setWaitText(QStringLiteral("0"));
    m_editor.drawFader(audio.defaultPlayerLevel);
    m_editor.setPanValue(0);
    // The routing may depend on the file's name, so the name must be final by now, after any
    // conversion.
    const AutomaticRouting r = automaticRouting(m_show, m_editor.shownPlayer(), pickedFileName);
    m_editor.setRoutingType(r.type);
    // For type 2 the `patch` field holds a group and is passed on as it is. For the other types it
    // counts from 1 and the editor from 0, so patch 1 is set as 0.
    if (r.type == 2)
        m_editor.setRoutingGroup(r.patch);
    else
        m_editor.setRoutingPatch(r.patch - 1);
}

} // namespace kvx

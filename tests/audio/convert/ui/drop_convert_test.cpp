// A 44.1 kHz file dropped on the cue list of a 48 kHz show: the rate question, a real
// conversion into the media folder, and the cue's player plays the converted file.
#include "audio/control/audio_control.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/audio_converter.h"
#include "audio/setup/audio_converter_import.h"
#include "audio/setup/dropped_import.h"
#include "cueedit/cue_editor.h"
#include "cueedit/dropped_file_import.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_editing.h"
#include "cuelist/cue_list_file_drop.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "show/settings/settings.h"

#include "../../../cueedit/cue_edit_fixture.h"
#include "../../engine/player_test_util.h"

namespace kvx::test {
namespace {

class DropConvert : public PlayerFixture
{
public:
    void SetUp() override
    {
        prepareCueEditing(show, list, rows, editing, editor, edits);
        AudioSettings &audio = settings().audio;
        audio.sampleRate = audio.activeSampleRate = float(kRate);
        audio.wavCheckSampleRate = -1;
        CueListHooks &h = list.hooks();
        h.isSupportedAudioType = [](const QString &ext) {
            return isSupportedAudioType(ext);
        };
        h.importDroppedFiles = [this](const QStringList &files, int cue, int mode) {
            return importDroppedFiles(editor, list, files, cue, mode) > 0;
        };
        h.addDroppedFilesToCue = [this](int cue, const QStringList &files) {
            return import.importDroppedFiles(files, cue, drop.importDropMode, drop.dropShiftState);
        };
        h.audioEngineRunning = [] {
            return true;
        };
        h.runAudioCue = [this](int column, int cue) {
            control.runAudioCue(column, cue);
            return true;
        };
        attachAudioImport(adder, show, converter);
        list.resetForNewShow();
        op.updateCuelist();
        startBuses(1);
    }
    void TearDown() override { settings() = Settings {}; }

    CueList list;
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListEditing editing { list, rows, op };
    CueEditor editor { list, rows, op, editing };
    CueListFileDrop drop { list, rows };
    AudioFileAdder adder { show };
    DroppedImport import { show, adder, kShowPlayers };
    AudioControl control { engine, show.playerEntries, &clock };
    AudioConverter converter { &clock };
    int edits = 0;
};

TEST_F(DropConvert, ADropped44kFileIsConvertedIntoTheMediaFolderAndPlays)
{
    const QString rain = sox("rain.wav", { "1", "sine", "1000", "vol", "0.5" }, 44100);
    const QString mediaFolder = dir.filePath(QStringLiteral("media"));
    ASSERT_TRUE(QDir().mkpath(mediaFolder));
    show.mediaLocation = mediaFolder;
    prompter.answers = { PromptAnswer::Yes }; // "Sample Rate Mismatch": re-sample

    drop.dragOver(0, 100000, 0, true);
    ASSERT_TRUE(drop.drop({ rain }, 0));

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Sample Rate Mismatch"));
    EXPECT_EQ(show.showMediaSettings.resampleFiles, -1); // later files convert unasked
    const int cue = show.cueArray[0].nextCue;
    ASSERT_GT(cue, 0);
    const PlayerEntry &e = show.playerEntries.at(1, show.cueArray[size_t(cue)].playerColumn);
    const QString converted = mediaFolder + QStringLiteral("/rain.wav");
    EXPECT_EQ(e.filePath, converted);
    EXPECT_EQ(e.fileName, QStringLiteral("rain.wav"));
    EXPECT_EQ(e.sampleRate, kRate);
    EXPECT_EQ(e.endMarker, kRate); // one second at the system rate

    list.goCueByNumber(show.cueArray[size_t(cue)].cueNumber);
    ASSERT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).filePath, converted);
    render(kRate / 2);
    EXPECT_LT(firstSounding(0), 512);
    EXPECT_NEAR(peak(0), 0.5f, 0.05f);
}

} // namespace
} // namespace kvx::test

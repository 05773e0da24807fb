// Drops on the timeline's tracks through the real file adder and entry columns: files from
// outside at the time under the drop, the questions about missing and occupied players, a
// drop led by a text file refused, and a clip moved onto an empty track with Shift.
#include "audio/control/player_entry.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/player_entry_columns.h"
#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/timeline_mouse.h"
#include "audio/timeline/track_drop_handler.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kvx;

namespace {

// Answers that the left button is up whatever the machine's real mouse is doing, so the result of
// a test does not depend on it.
struct UpMouse : TimelineMouse
{
    bool leftButtonDown() const override { return false; }
};

// Members are built in the order written and destroyed in reverse. The show must precede the
// adder, columns and model that refer to it, and the model, mouse and clock must precede the
// editing objects.
struct TrackDropTest : ::testing::Test
{
    static constexpr int kCue = 1, kColumn = 1;
    QTemporaryDir dir;
    RecordingPrompter prompter;
    VirtualTimerClock clock;
    ShowData show;
    AudioFileAdder adder { show };
    PlayerEntryColumns columns { show, kShowPlayers };
    // The comma expression sizes the entry table first and then passes it on, so the model is
    // constructed on a table that already has its players and column.
    TimelineModel model { (show.playerEntries.redim(kShowPlayers, kColumn), show.playerEntries),
                          kShowPlayers };
    UpMouse mouse;
    TimelineEditing editing { model, mouse, &clock };
    TrackDropHandler drops { model, editing.commands, editing.editor };
    QStringList wavs;

    void SetUp() override
    {
        show.cueArray.resize(3);
        show.cueArray[kCue].playerColumn = kColumn;
        for (const char *name : { "one.wav", "two.wav", "three.wav" }) {
            const QString path = dir.filePath(QLatin1String(name));
            // The sox program must be installed. With no input file (-n) it synthesises one second
            // of a 440 Hz sine, giving the adder real 16-bit stereo WAV files to read; a failed
            // run ends the set-up.
            ASSERT_TRUE(test::runProgram(
                "sox",
                { "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", "1", "sine", "440" }));
            wavs << path;
        }
        // The handler reaches the show through these hooks. They are bound to the real column and
        // adder code, so the tests check entries as a drop really writes them.
        drops.services.occupiedPlayersInRange = [this](int cue, int first, int count) {
            return columns.occupiedPlayersInRange(cue, first, count);
        };
        drops.services.addFileToCue
            = [this](int player, int cue, QString &name, QString &path, int waitMs) {
                  adder.addFileToCue(player, cue, name, path, waitMs, false,
                                     AudioFileAdder::kAutomaticRouting, 0);
              };
        drops.services.columnOf = [this](int cue) {
            return int(show.cueArray[size_t(cue)].playerColumn);
        };
        editing.commands.services.copyEntryToPlayer = [this](int from, int to, int column) {
            return columns.copyEntryToPlayer(from, to, column, true);
        };
        editing.commands.services.clearPlayerEntry = [this](int player, int column, int cue) {
            columns.clearPlayerEntry(player, column, cue);
        };
        model.showCue(kCue, kColumn);
        model.view.setCanvas(1000, 600);
        // The view is scrolled by 500 px, so a drop at x = 40 lies at pixel 540 of the timeline,
        // which is 5400 ms.
        model.view.scrollTo(500);
    }
    const PlayerEntry &entry(int player) const { return show.playerEntries.at(player, kColumn); }
};

} // namespace

TEST_F(TrackDropTest, FilesBecomeConsecutivePlayersAtTheDropTime)
{
    struct Case
    {
        const char *what;
        int shift;
        float waitMs;
    };
    const Case cases[] = { { "at the drop point", 0, 5400 }, { "Shift: at time 0", 1, 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first case fills players 5 to 7. Without clearing them the second drop would meet
        // occupied players and ask, and the check for no messages would fail.
        for (int p = 5; p <= 7; ++p)
            show.playerEntries.clear(p, kColumn);
        model.showCue(kCue, kColumn);
        ASSERT_TRUE(drops.dropFiles(5, wavs, c.shift, 40, false));
        EXPECT_TRUE(prompter.messages.empty());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(entry(5 + i).filePath, wavs[i]);
            // All three files get the same wait: they are stacked on consecutive players, not
            // placed one after another in time.
            EXPECT_FLOAT_EQ(entry(5 + i).waitTime, c.waitMs);
            EXPECT_TRUE(model.track(5 + i)->hasData);
        }
    }
    // On a clip picture the drop point counts from the picture's left edge.
    show.playerEntries.clear(9, kColumn);
    model.showCue(kCue, kColumn);
    ASSERT_TRUE(drops.dropFiles(9, { wavs[0] }, 0, 40, true));
    EXPECT_FLOAT_EQ(entry(9).waitTime, 5400);
}

TEST_F(TrackDropTest, MissingAndOccupiedPlayersAreAskedAbout)
{
    prompter.answers = { PromptAnswer::No };
    // Three files from player 63 would need players 63, 64 and 65, and the last of these does not
    // exist. On No, not even the files that would fit are added.
    drops.dropFiles(63, wavs, 0, 0, false);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral(
        "when inserting from player 63 onwards.\n\nDo you wish to continue anyway?")));
    EXPECT_TRUE(entry(63).filePath.isEmpty());

    prompter.answers = { PromptAnswer::Yes };
    // On Yes the files that have a player are added, in the order of the list: the first to 63,
    // the second to 64.
    drops.dropFiles(63, wavs, 0, 0, false);
    EXPECT_EQ(entry(63).filePath, wavs[0]);
    EXPECT_EQ(entry(64).filePath, wavs[1]);

    // Two files on track 62 while 63 holds one: asked, and No adds nothing at all.
    prompter.messages.clear();
    // Player 64 is occupied too, but two files from 62 reach only 62 and 63, so the question names
    // 63 alone.
    prompter.answers = { PromptAnswer::No };
    drops.dropFiles(62, { wavs[2], wavs[2] }, 0, 0, false);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.endsWith(QStringLiteral("Affected Players: 63")));
    EXPECT_TRUE(entry(62).filePath.isEmpty());
    EXPECT_EQ(entry(63).filePath, wavs[0]);
}

TEST_F(TrackDropTest, RefusedTypesAndClipDrops)
{
    struct Case
    {
        QStringList files;
        bool accepted;
    };
    // The first file decides for the whole list: a text file in front refuses it, one further back
    // does not. The extension is matched without regard to case; a name without one and an empty
    // list are refused.
    const Case cases[] = {
        { { "/m/notes.txt", "/m/a.wav" }, false },
        { { "/m/a.WAV", "/m/notes.txt" }, true },
        { { "/m/noextension" }, false },
        { {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(TrackDropHandler::acceptsFiles(c.files), c.accepted);
    }
    // The drop itself makes the same check and reports false, although the second file is a real
    // WAV that could have been added.
    EXPECT_FALSE(drops.dropFiles(2, { "/m/notes.txt", wavs[0] }, 0, 0, false));
    EXPECT_TRUE(entry(2).filePath.isEmpty());

    // A clip dragged with Shift onto an empty track moves there, its start unchanged.
    drops.dropFiles(3, { wavs[0] }, 0, 100, false);
    // This clip on player 4 is there to be the occupied target below. The one on player 3 was
    // dropped at x = 100, so its wait is (500 + 100) * 10 = 6000 ms.
    drops.dropFiles(4, { wavs[1] }, 0, 0, false);
    const float wait = entry(3).waitTime;
    ASSERT_FLOAT_EQ(wait, 6000);
    editing.editor.setTrackDragMode(ClipEditor::kShift);
    // The target track comes first, the source second. The drag mode is not set again before the
    // next drop, so a refused drop should leave it as it was.
    drops.dropClipOnTrack(4, 3); // onto a track that holds data: nothing
    EXPECT_EQ(entry(3).filePath, wavs[0]);
    drops.dropClipOnTrack(10, 3);
    EXPECT_TRUE(entry(3).filePath.isEmpty());
    EXPECT_EQ(entry(10).filePath, wavs[0]);
    EXPECT_FLOAT_EQ(entry(10).waitTime, wait);
    EXPECT_TRUE(model.track(10)->hasData);
    EXPECT_FALSE(model.track(3)->hasData);
    // A completed move ends the drag: the mode is back at 0, so Shift cannot carry over into the
    // next one.
    EXPECT_EQ(editing.editor.trackDragMode(), 0);
}

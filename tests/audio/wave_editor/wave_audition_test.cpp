// The editor's audition on the offline device: the working copy plays as player 0, an
// event it passes fires its target cue once, the modes end where they should, and the
// working entry's markers are left as they were.
#include "audio/control/audio_control.h"
#include "audio/wave_editor/wave_audition.h"
#include "audio/wave_editor/wave_editor.h"
#include "show/player_entry_table.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "../engine/player_test_util.h"

namespace kvx::test {
namespace {

struct WaveAuditionTest : PlayerFixture
{
    AudioControl control { engine, show.playerEntries, &clock };
    WaveEditor editor { show, 64 };
    WaveAudition audition { editor, control };
    std::vector<int> gone;
    std::vector<int> sent;

    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        show.playerEntries.redim(64, 1);
        // Cues 1.00 (the entry's column) to 4.00 in running order.
        show.cueArray.resize(5);
        for (int i = 0; i <= 4; ++i) {
            CueRecord &c = show.cueArray[size_t(i)];
            if (i > 0)
                c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.prevCue = int16_t(std::max(i - 1, 0));
            c.nextCue = int16_t(i == 4 ? NO_NEXT_CUE : i + 1);
            c.listRow = int16_t(i + 1);
        }
        show.cueArray[1].playerColumn = 1;
        control.cueList.goToCue = [this](int c) {
            gone.push_back(c);
        };
        control.cueList.sendOnly = [this](int c) {
            sent.push_back(c);
        };
        control.cueList.cueExists = [](int c) {
            return c >= 1 && c <= 10;
        };
        startBuses(1);
        PlayerEntry e = entry(sox("tone.wav", { "1", "sine", "500" }));
        e.sampleRate = kRate;
        e.endMarker = kRate;
        show.playerEntries.set(2, 1, e);
    }
    // The 30 ms ticks of the window's timer, with the device rendering between them.
    WaveAudition::Tick runTicks(int ticks)
    {
        WaveAudition::Tick t = WaveAudition::Tick::Idle;
        for (int i = 0; i < ticks && audition.playMode() != 0; ++i) {
            clock.advance(30);
            render(1440, 480);
            t = audition.tick();
        }
        return t;
    }
};

TEST_F(WaveAuditionTest, AnEventPassedByTheAuditionFiresItsTargetOnce)
{
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    editor.cursorPos = 20; // 200 ms
    ASSERT_TRUE(editor.addEventAtCursor());
    editor.setEventType(0, 2); // GO once
    editor.setEventTarget(0, 3);
    editor.cursorPos = 40;
    ASSERT_TRUE(editor.addEventAtCursor());
    editor.setEventType(1, 3); // send
    editor.setEventTarget(1, 11); // a deleted cue: nothing
    ASSERT_TRUE(audition.start(2));
    EXPECT_EQ(state(0).playing, -1);
    EXPECT_EQ(runTicks(60), WaveAudition::Tick::Ended);
    EXPECT_EQ(gone, std::vector<int> { 3 });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(audition.playMode(), 0);
    EXPECT_EQ(audition.playFrames(), kRate); // a natural end at the end marker
    EXPECT_EQ(show.playerEntries.at(2, 1).cueEvents[0].enabled, 0); // written back at close only
    ASSERT_TRUE(editor.close());
    EXPECT_EQ(show.playerEntries.at(2, 1).cueEvents[0].value, 3);

    // What the close wrote, as an independent reader of the saved show sees it.
    const QString saved = dir.filePath(QStringLiteral("show.kvx3"));
    ASSERT_EQ(saveShowFile(show, saved), -1);
    QProcess reader;
    reader.start(QStringLiteral("python3"),
                 { qEnvironmentVariable("KVX_TEST_SOURCE_DIR")
                       + QStringLiteral("/tests/show/show_file_check.py"),
                   saved });
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray entries = QJsonDocument::fromJson(reader.readAllStandardOutput())
                                   .object()
                                   .value(QStringLiteral("entryCueEvents"))
                                   .toArray();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject().value(QStringLiteral("player")).toInt(), 2);
    const QJsonArray events = entries[0].toObject().value(QStringLiteral("events")).toArray();
    ASSERT_EQ(events.size(), 2);
    const auto field = [&](int i, const char *name) {
        return events[i].toObject().value(QLatin1String(name)).toInt();
    };
    EXPECT_EQ(field(0, "position"), 9600); // 200 ms at 48000
    EXPECT_EQ(field(0, "type"), 2);
    EXPECT_EQ(field(0, "target"), 3);
    EXPECT_EQ(field(0, "enabled"), -1);
    EXPECT_EQ(field(0, "everyPass"), 0);
    EXPECT_EQ(field(1, "slot"), 1);
    EXPECT_EQ(field(1, "type"), 3);
    EXPECT_EQ(field(1, "everyPass"), -1);
}

TEST_F(WaveAuditionTest, FromTheCursorToTheFileEndLeavesTheMarkersAndAStopKeepsThePosition)
{
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    editor.working().startMarker = 4800;
    editor.working().endMarker = 9600;
    editor.cursorPos = 50; // after the end marker
    ASSERT_TRUE(audition.start(1));
    EXPECT_EQ(editor.working().startMarker, 4800);
    EXPECT_EQ(editor.working().endMarker, 9600);
    runTicks(10);
    EXPECT_EQ(audition.playMode(), 1); // plays on past the end marker
    EXPECT_GT(editor.cursorPos, 50);
    audition.stop();
    EXPECT_EQ(audition.playMode(), 0);
    EXPECT_GT(audition.playFrames(), 24000);
    EXPECT_LT(audition.playFrames(), kRate);
    EXPECT_EQ(state(0).playing, 0);
    EXPECT_FALSE(audition.start(6));
}

} // namespace
} // namespace kvx::test

// The cue list's expanded view in the running program under a virtual display: a show
// whose cues carry audio, MIDI, serial and command events opens with the view on, and
// the window with its event rows is photographed for review; Delete Event on the row of
// player 3 clears that player's entry alone, as the saved show read by the independent
// reader shows.
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/program_settings.h"
#include "support/xvfb_program.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

bool writeExpandedShow(const QString &path)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    auto &cues = show.cueArray;
    cues.resize(1);
    cues[0].nextCue = 1;
    for (int i = 1; i <= 4; ++i) {
        CueRecord c;
        c.cueNumber = QStringLiteral("%1.00").arg(i);
        c.description = QStringLiteral("Cue %1 text").arg(i);
        c.actName = QStringLiteral("Act One");
        c.prevCue = int16_t(i - 1);
        c.nextCue = i == 4 ? NO_NEXT_CUE : int16_t(i + 1);
        cues.push_back(c);
    }
    cues[1].triggerType = 3;
    cues[1].triggerHours = 1;
    cues[1].triggerMinutes = 2;
    cues[1].triggerSeconds = 3;
    cues[1].triggerFrames = 4;
    const int column = show.playerEntries.addColumn();
    cues[1].playerColumn = int16_t(column);
    PlayerEntry &e = show.playerEntries.entry(3, column);
    e.fileName = QStringLiteral("intro.wav");
    e.level() = -6;
    e.inUse = -1;
    PlayerEntry &f = show.playerEntries.entry(7, column);
    f.action = 2;
    f.fadeTime() = 2.5f;
    f.level() = -100;
    f.inUse = -1;

    MidiEvent m;
    m.kind = QStringLiteral("Program Change");
    m.value1 = 5;
    m.port = MIDI_PORT_A;
    m.next = 999;
    show.midiEvents.resize(1);
    show.midiEvents.push_back(m);
    cues[2].midiEvent = 1;

    CommandEventSlot slot;
    for (auto *a : { &slot.int1, &slot.int2, &slot.int3, &slot.int4 })
        a->redim(1);
    slot.code.redim(1);
    slot.dataString.redim(1);
    slot.code[1] = QStringLiteral("GHP");
    slot.int1[1] = 3;
    show.commandEventArray.resize(1);
    show.commandEventArray.push_back(slot);
    cues[3].commandSlot = 1;
    cues[3].jumpOverGo = -1;
    return saveShowFile(show, path) == -1;
}

} // namespace

TEST(ExpandedViewXvfb, TheCueListShowsItsEventRows)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(writeExpandedShow(temp.filePath(QStringLiteral("show.kvx3"))));
    ASSERT_TRUE(writeProgramSettings(temp.filePath(QStringLiteral("settings.ini")),
                                     [](Settings &s) { s.general.expandedView = -1; }));
    XvfbProgram p(QStringLiteral(KVX_PROGRAM), temp.path(), { QStringLiteral("show.kvx3") });
    ASSERT_TRUE(p.up()) << p.errors().toStdString();
    const QByteArray main = p.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty()) << p.errors().toStdString();
    ASSERT_TRUE(p.startSession());
    ASSERT_TRUE(p.session("windowsize --sync " + main + " 1280 1000"));
    ASSERT_TRUE(p.session("windowfocus --sync " + main));
    ASSERT_TRUE(p.session("key --delay 60 alt+v c alt+v c"));
    ASSERT_TRUE(p.settled());
    ASSERT_TRUE(
        p.screenshot(QStringLiteral("KVX Show Control"), QStringLiteral("expanded_cue_view.png")));
    EXPECT_GT(QFileInfo(QStringLiteral(KVX_BINARY_DIR "/screenshots/expanded_cue_view.png")).size(),
              1000);

    // The row "-WAV3: intro.wav" is the fourth of the list (header cue, cue 1, its trigger):
    // a right click on it opens the event menu, whose last item is Delete Event; the
    // question is answered Yes. Then the show is saved.
    ASSERT_TRUE(p.xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"),
                            QString::fromLatin1(main), QStringLiteral("190"), QStringLiteral("278"),
                            QStringLiteral("click"), QStringLiteral("3") }));
    ASSERT_TRUE(p.settled());
    ASSERT_TRUE(p.session("key --delay 60 Up Return"));
    ASSERT_TRUE(p.settled());
    ASSERT_TRUE(p.screenshot(QStringLiteral("KVX Show Control"),
                             QStringLiteral("expanded_cue_view_deleted.png")));
    EXPECT_TRUE(
        p.errors().contains(QStringLiteral("Are you sure you want to delete the selected event?")))
        << p.errors().toStdString();
    ASSERT_TRUE(p.session("windowfocus --sync " + main));
    ASSERT_TRUE(p.session("key --delay 60 ctrl+s"));
    ASSERT_TRUE(p.settled());
    EXPECT_TRUE(p.quit());
    EXPECT_EQ(p.exitCode(), 0);

    const auto out = XvfbProgram::runFor(
        QStringLiteral("python3"),
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")),
          temp.filePath(QStringLiteral("show.kvx3")) },
        QProcessEnvironment::systemEnvironment(), 60);
    ASSERT_TRUE(out);
    QStringList players;
    for (const QJsonValue &e : QJsonDocument::fromJson(*out).object()["storedEntries"].toArray())
        if (e["cue"].toInt() == 1)
            players << QStringLiteral("%1:%2").arg(e["player"].toInt()).arg(e["file"].toString());
    EXPECT_EQ(players, QStringList { QStringLiteral("7:") }) << out->constData();
}

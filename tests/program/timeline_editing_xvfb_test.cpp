// A real mouse drag on the cue timeline in the running program: the lower half of a clip
// dragged 150 pixels right with xdotool, the show saved, and the entry's pre-wait read back
// by the independent Python show reader.
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include "../audio/engine/engine_test_util.h"
#include "support/program_settings.h"
#include "support/show_buses.h"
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

// Points of the main window (measured on the screenshots; the timeline opens in the bottom
// right corner of the work area, covering as little of the cue list as it can): the lower
// half of track 1's clip, 140 pixels after its start at 1.00 s; the window's Files button.
constexpr int kClipX = 700, kClipY = 591;
constexpr int kFilesX = 1236, kFilesY = 989;

// Builds a show of two linked cues, the second holding a single player entry for the given file.
// The entry's length, sample rate and end marker are set by hand, so they have to agree with the
// tone the test makes.
ShowData oneClipShow(const QString &file)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 2);
    show.cueArray.resize(2);
    // The running order is a linked list of array indexes: 0 leads to 1, and 1 ends it with
    // NO_NEXT_CUE. List rows count from 1, so index 1 is on row 2.
    show.cueArray[0].nextCue = 1;
    show.cueArray[0].listRow = 1;
    // Taken after the resize, since resizing can move the elements and leave a reference dangling.
    CueRecord &c = show.cueArray[1];
    c.cueNumber = QStringLiteral("1.00");
    c.prevCue = 0;
    c.nextCue = int16_t(NO_NEXT_CUE);
    c.listRow = 2;
    c.description = QStringLiteral("One clip");
    c.playerColumn = int16_t(show.playerEntries.addColumn());
    // An entry is addressed by its player number, counted from 1, and by the column its cue holds.
    PlayerEntry &e = show.playerEntries.entry(1, c.playerColumn);
    e.fileName = QFileInfo(file).fileName();
    e.filePath = file;
    e.inUse = -1;
    e.sampleRate = 48000;
    e.lengthSeconds = 6;
    // In samples, not seconds: 6 s at 48000 gives 288000.
    e.endMarker = 6 * 48000;
    // In milliseconds, so the clip starts at 1.00 s on the timeline; the drag is measured from
    // this value.
    e.waitTime = 1000;
    e.patch = 1;
    return show;
}

} // namespace

TEST(ProgramTimelineEditing, DragOnTheLowerHalfRaisesThePreWait)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    // Declared before the program, so the server outlives it: locals are destroyed in reverse
    // order.
    JackTestServer server { 4, 256, 48000, "kvxte_" };
    ASSERT_TRUE(server.up());
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath(QStringLiteral("clip.wav"));
    ASSERT_TRUE(runProgram("sox",
                           { "-n", "-r", "48000", "-c", "2", "-b", "16", file, "synth", "6", "sine",
                             "330", "vol", "0.5" }));
    const QString showPath = temp.filePath(QStringLiteral("show.kvx3"));
    ShowData show = oneClipShow(file);
    ASSERT_EQ(saveShowFile(show, showPath), -1);
    // The settings have to be in the program's folder before it starts, as this is where it is
    // told to use JACK.
    ASSERT_TRUE(writeProgramSettings(temp.filePath(QStringLiteral("settings.ini")),
                                     [](Settings &s) { useJack(s); }));
    QProcessEnvironment env;
    // JACK clients that name no server connect to the one in this variable, which keeps the
    // program on the private server.
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), temp.path(), { showPath }, env);
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    ASSERT_TRUE(program.session("key --delay 100 shift+F8"));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"),
                                   QStringLiteral("timeline_drag_before.png")));

    const QString w = QString::fromLatin1(main);
    // The button is pressed and left down, so the moves that follow count as a drag until the
    // mouseup.
    ASSERT_TRUE(program.xdotool({ "mousemove", "--window", w, QString::number(kClipX),
                                  QString::number(kClipY), "mousedown", "1" }));
    // Five steps take the pointer through 730, 760, 790, 820 and 850. The pause after each lets
    // the program see a moving pointer instead of one jump.
    for (int dx = 30; dx <= 150; dx += 30)
        ASSERT_TRUE(program.xdotool({ "mousemove", "--window", w, QString::number(kClipX + dx),
                                      QString::number(kClipY), "sleep", "0.05" }));
    ASSERT_TRUE(program.xdotool({ "mouseup", "1" }));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"),
                                   QStringLiteral("timeline_drag_after.png")));
    // The explorer pane, for the record.
    ASSERT_TRUE(program.xdotool({ "mousemove", "--window", w, QString::number(kFilesX),
                                  QString::number(kFilesY), "click", "1" }));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"),
                                   QStringLiteral("timeline_explorer.png")));
    // The click on the Files button may have moved the focus, and the save shortcut has to reach
    // the main window.
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    ASSERT_TRUE(program.session("key --delay 60 ctrl+s"));
    ASSERT_TRUE(program.settled());
    EXPECT_TRUE(program.quit());

    // Run after the program has quit, on the same path that ctrl+s saved to. The script prints the
    // show as JSON, so the check does not rely on the program's own loading code.
    const auto out = XvfbProgram::runFor(
        QStringLiteral("python3"),
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")),
          showPath },
        QProcessEnvironment::systemEnvironment(), 60);
    // Fatal, because the result is dereferenced on the next line.
    ASSERT_TRUE(out);
    const QJsonArray files = QJsonDocument::fromJson(*out).object()["entryFiles"].toArray();
    // Also fatal, as the first element is read below; a failure prints the script's raw output.
    ASSERT_EQ(files.size(), 1) << out->constData();
    // The wait began at 1000 ms and the drag covered 150 pixels. At the 10 ms a pixel this view
    // shows, that adds 1500 ms, giving 2500.
    EXPECT_DOUBLE_EQ(files[0]["wait"].toDouble(), 2500.0) << out->constData();
}

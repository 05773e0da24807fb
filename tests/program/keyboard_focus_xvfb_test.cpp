// Where the keyboard goes on a real X server with no window manager, where nothing but the
// program hands it on: the main window has it once the start-up ends, a window the
// operator opens takes it, and a window that closes (by its OK, Escape or Cancel) gives it
// back to the window it was opened from, so the next Space fires the next cue.
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/show_cues.h"
#include "support/xvfb_program.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// The window that has the X input focus, once it is `expected` (at most 10 s).
QByteArray focusedOnceIt(const XvfbProgram &program, const QByteArray &expected)
{
    QByteArray focus;
    XvfbProgram::waitUntil(
        [&] {
            focus = program.xdotool({ QStringLiteral("getwindowfocus") })
                        .value_or(QString())
                        .toLatin1();
            return focus == expected;
        },
        10);
    return focus;
}

TEST(ProgramKeyboard, EachWindowTakesTheKeyboardAndGivesItBackWhenItCloses)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShowData show;
    Startup::initNewProgramShow(show, false);
    chainCues(show, 3);
    const QString showPath = dir.filePath(QStringLiteral("show.kvx3"));
    ASSERT_EQ(ShowFileWriter(show).saveShowFile(showPath), -1);

    XvfbProgram program(QStringLiteral(KVX_PROGRAM), dir.path(), { showPath });
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty()) << program.errors().toStdString();
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.startSession());
    const auto keys = [&program](const QByteArray &keys) {
        return program.session("key --delay 100 " + keys) && program.settled();
    };
    // Space fires the next cue: the cue list has the keyboard (one more GO in the log).
    const auto spaceFires = [&program, &keys] {
        const auto goes = [&program] {
            return program.log().split(u'\n').filter(QStringLiteral("<GO>")).size();
        };
        const qsizetype before = goes();
        return keys("space") && XvfbProgram::waitUntil([&] { return goes() == before + 1; }, 5);
    };
    // Nobody focused it: the start-up gave it the keyboard.
    EXPECT_EQ(focusedOnceIt(program, main), main);
    EXPECT_TRUE(spaceFires()) << program.log().toStdString();

    // Add Cue: the dialog has the keyboard; its OK hides it and the list has it again.
    ASSERT_TRUE(keys("ctrl+a"));
    const QByteArray editor = program.waitForWindow(QStringLiteral("^Add/Edit Cue$"));
    ASSERT_FALSE(editor.isEmpty());
    EXPECT_EQ(focusedOnceIt(program, editor), editor);
    ASSERT_TRUE(program.session("type --delay 50 Third") && keys("Return"));
    EXPECT_EQ(focusedOnceIt(program, main), main);
    EXPECT_TRUE(spaceFires()) << program.log().toStdString();
    // Escape leaves it as its close box does.
    ASSERT_TRUE(keys("ctrl+a"));
    ASSERT_FALSE(program.waitForWindow(QStringLiteral("^Add/Edit Cue$")).isEmpty());
    ASSERT_TRUE(keys("Escape"));
    EXPECT_TRUE(program.waitForWindow(QStringLiteral("^Add/Edit Cue$"), 1).isEmpty());
    EXPECT_EQ(focusedOnceIt(program, main), main);
    EXPECT_TRUE(spaceFires()) << program.log().toStdString();

    // The sequence manager holds the main window; Escape leaves it.
    ASSERT_TRUE(keys("shift+F12"));
    const QByteArray manager = program.waitForWindow(QStringLiteral("^MIDI Sequence Manager$"));
    ASSERT_FALSE(manager.isEmpty());
    EXPECT_EQ(focusedOnceIt(program, manager), manager);
    ASSERT_TRUE(keys("Escape"));
    EXPECT_TRUE(program.waitForWindow(QStringLiteral("^MIDI Sequence Manager$"), 1).isEmpty());
    EXPECT_EQ(focusedOnceIt(program, main), main);
    EXPECT_TRUE(spaceFires()) << program.log().toStdString();

    // Cue > Cuelist Operations > Renumber Cues from 2.00, then Ctrl+S at once.
    ASSERT_TRUE(keys("alt+c Down Down Down Down Down Down Down Right Return"));
    const QByteArray renumber = program.waitForWindow(QStringLiteral("^Renumber Cues$"));
    ASSERT_FALSE(renumber.isEmpty());
    EXPECT_EQ(focusedOnceIt(program, renumber), renumber);
    ASSERT_TRUE(program.session("type 2") && keys("Return"));
    EXPECT_EQ(focusedOnceIt(program, main), main);
    ASSERT_TRUE(keys("ctrl+s"));
    // The cues in the saved show, in their order, once the save has written them.
    const auto savedCues = [&showPath] {
        ShowData saved;
        QFile file(showPath);
        QStringList numbers;
        if (!file.open(QIODevice::ReadOnly)
            || ShowFileReader(saved).readShow(file.readAll()) != ShowFileReader::Result::Loaded)
            return numbers;
        for (int c = saved.cueArray[0].nextCue; c > 0 && c < int(saved.cueArray.size());
             c = saved.cueArray[size_t(c)].nextCue)
            numbers << saved.cueArray[size_t(c)].cueNumber + u' '
                    + saved.cueArray[size_t(c)].description;
        return numbers;
    };
    const QString renumbered = QStringLiteral("2.00 , 3.00 , 4.00 , 5.00 Third");
    XvfbProgram::waitUntil([&] { return savedCues().join(QStringLiteral(", ")) == renumbered; },
                           10);
    EXPECT_EQ(savedCues().join(QStringLiteral(", ")), renumbered) << program.errors().toStdString();
    EXPECT_TRUE(program.quit());
}

} // namespace

// The sequence editor in the running program: opened from the sequence manager on a loaded
// sequence, with its event dialog, the sweep generator and the effects window, each
// photographed off the X server.
#include "../midi/sequences/sequences_fixture.h"
#include "support/xvfb_program.h"

#include "show/show_file_writer.h"

#include <QFileInfo>

namespace kvx::test {
namespace {

using SequenceEditorProgramTest = SequencesFixture;

// The show exists first in the fixture's memory and reaches the separate program process only
// through the saved file, so every change to it has to come before the save.
TEST_F(SequenceEditorProgramTest, TheEditorAndItsThreeWindowsAsTheOperatorSeesThem)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    // Each row is a time in milliseconds, a status byte and two data bytes: a note-on on channel
    // 10, a program change, controller 7 at 90, note 60 held from 2000 to 2500, and a pitch bend
    // at its centre (64 * 128 + 0 = 8192).
    open("take.kms",
         { { 0, 0x99, 36, 100 },
           { 1250, 0xC0, 4, 0 },
           { 1500, 0xB0, 7, 90 },
           { 2000, 0x90, 60, 100 },
           { 2500, 0x80, 60, 0 },
           { 3000, 0xE0, 0, 64 } });
    const QString showPath = dir.filePath(QStringLiteral("editor.kvx3"));
    // -1 is the writer's success value here, not an error code.
    ASSERT_EQ(ShowFileWriter(show).saveShowFile(showPath), -1);

    // Declared before the program, so the folder is removed only after the program object is
    // destroyed.
    QTemporaryDir runDir;
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), runDir.path(), { showPath });
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty()) << program.errors().toStdString();
    ASSERT_TRUE(program.startSession());
    // The key commands name no window and go to whichever has the focus; --sync waits until the
    // focus has really moved.
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    ASSERT_TRUE(program.session("key --delay 100 shift+F12"));
    const QByteArray manager = program.waitForWindow(QStringLiteral("MIDI Sequence Manager"));
    ASSERT_FALSE(manager.isEmpty()) << program.log().toStdString();
    program.settled();
    // A click on the manager's first row, then on its Edit button.
    for (const QStringList &at : { QStringList { "60", "58" }, QStringList { "268", "277" } }) {
        // With --window the points count from the manager's own top left corner, so they hold
        // wherever it stands but not if its layout changes.
        ASSERT_TRUE(program.xdotool(
            { "mousemove", "--window", QString::fromLatin1(manager), at[0], at[1], "click", "1" }));
        program.settled();
    }
    const QString editorTitle = QStringLiteral("MIDI Sequence List Editor");
    const QByteArray editor = program.waitForWindow(editorTitle);
    ASSERT_FALSE(editor.isEmpty()) << program.log().toStdString() << program.errors().toStdString();
    program.settled();
    ASSERT_TRUE(program.screenshot(editorTitle, QStringLiteral("sequence_editor.png")));

    const struct
    {
        const char *keys;
        const char *title;
        const char *png;
    } windows[] = {
        { "Insert", "Add/Edit MIDI Sequence Event", "sequence_event_dialog.png" },
        { "ctrl+g", "MIDI Controller Sweep Generator", "sequence_sweep_generator.png" },
        { "ctrl+f", "MIDI Sequence Functions", "sequence_functions.png" },
    };
    for (const auto &w : windows) {
        // The previous round left the focus on another window, and these shortcuts belong to the
        // editor.
        ASSERT_TRUE(program.session("windowfocus --sync " + editor));
        ASSERT_TRUE(program.session(QByteArray("key --delay 100 ") + w.keys));
        const QByteArray id = program.waitForWindow(QLatin1String(w.title));
        ASSERT_FALSE(id.isEmpty()) << w.title << program.log().toStdString();
        program.settled();
        ASSERT_TRUE(program.screenshot(QLatin1String(w.title), QLatin1String(w.png)));
        // This only shows that a picture of some substance was written; its content is not
        // compared.
        EXPECT_GT(
            QFileInfo(QStringLiteral(KVX_BINARY_DIR "/screenshots/") + QLatin1String(w.png)).size(),
            1000);
        // Escape has to reach the window just opened, not the editor behind it.
        ASSERT_TRUE(program.session("windowfocus --sync " + id));
        ASSERT_TRUE(program.session("key --delay 100 Escape"));
    }
    EXPECT_TRUE(program.quit());
}

} // namespace
} // namespace kvx::test

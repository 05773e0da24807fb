// The sequence editor's logic: events in and out of the grid, the recorder, test playback
// and audition through the sending thread, saving, and the close questions with their
// hand-over to sequence memory.
#include "seq_editor_fixture.h"

#include "show/show_data.h"

#include <QFileDevice>
#include <QProcess>

namespace kvx::test {
namespace {

using G = SeqEventGrid;
using SeqEditorTest = SeqEditorFixture;

// Tries a real file instead of reading the permission bits, because root may write in spite of
// them.
bool canCreateIn(const QString &folder)
{
    QFile probe(folder + QStringLiteral("/probe"));
    const bool ok = probe.open(QIODevice::WriteOnly);
    if (ok)
        probe.remove();
    return ok;
}

// Makes `folder` refuse new files (for root too, where the system allows it); false when
// it cannot be done.
bool setReadOnly(const QString &folder, bool readOnly)
{
    const auto rwx = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Reading and entering stay allowed, so the files inside can still be compared while new ones
    // are refused.
    QFile::setPermissions(
        folder, readOnly ? rwx & ~QFileDevice::Permissions(QFileDevice::WriteOwner) : rwx);
    // The bits were not enough, as for root, so the folder is made immutable where chattr is there
    // and permitted.
    if (readOnly && canCreateIn(folder))
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), folder });
    if (!readOnly)
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), folder });
    // Judged by the outcome and not by the steps above: true when creating a file now fails as
    // asked, or works again.
    return readOnly != canCreateIn(folder);
}

TEST_F(SeqEditorTest, AddChangeInsertDelete)
{
    editor.recMIDI();
    // With no row to copy from, the prefill is a note on (kind 1) on channel 1.
    EXPECT_EQ(editor.insertPrefill().kind, 1);
    EXPECT_EQ(editor.insertPrefill().channel, 1);
    add(3000, 2, 3, 7, 64);
    add(1000, 1, 2, 4, 0); // a program shown 1-based
    // The event at 1000 ms sorts ahead of the one at 3000, and the selection goes to the row just
    // added.
    EXPECT_EQ(editor.selectedRow(), 0);
    EXPECT_EQ(cell(0, G::Data1), "5");
    EXPECT_EQ(editor.grid().rowColour(0), 0xC0C000u);
    EXPECT_TRUE(editor.seqChanged());

    editor.select(1);
    // An insert takes time, channel and kind from the selected row but starts with data 1 at 0; an
    // edit, below, brings the row's own 7.
    SeqEvent pre = editor.insertPrefill();
    EXPECT_EQ(pre.seconds, 3);
    EXPECT_EQ(pre.channel, 2);
    EXPECT_EQ(pre.kind, 3);
    EXPECT_EQ(pre.data1, 0);
    auto edit = editor.editPrefill();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->data1, 7);
    edit->seconds = 0;
    // Moving the event from 3 s to 0 sorts it to the top, and the selection follows it there.
    editor.changeEvent(2, *edit);
    EXPECT_EQ(editor.selectedRow(), 0);
    EXPECT_EQ(cell(0, G::TimeText), "00:00:00:000");

    editor.select(-1);
    EXPECT_FALSE(editor.editPrefill());
    // Without a selection nothing is deleted, so both rows are still there.
    editor.deleteEvent();
    EXPECT_EQ(editor.grid().rowCount(), 2);
    editor.select(0);
    editor.deleteEvent();
    EXPECT_EQ(editor.grid().rowCount(), 1);

    // The answers are used up in order: the first clear is refused, the second goes through.
    prompts.answers = { PromptAnswer::No, PromptAnswer::Yes };
    editor.confirmClearList();
    EXPECT_EQ(editor.grid().rowCount(), 1);
    editor.confirmClearList();
    EXPECT_EQ(editor.grid().rowCount(), 0);
    EXPECT_EQ(editor.nameText(), "<untitled>");
    EXPECT_EQ(editor.mode(), SeqEditor::RecordNew);
    EXPECT_EQ(prompts.messages[0].text, "Really clear entire sequence?");
}

TEST_F(SeqEditorTest, RecordingFromTheFirstMessage)
{
    editor.recMIDI();
    editor.startInput = true;
    editor.startRecInput();
    EXPECT_TRUE(editor.recordArmed());
    // Status 0x99 is a note on for channel 9 + 1 = 10. As the first message it ends the wait, and
    // its clock time of 5000 becomes the recording's zero.
    editor.recIncoming(0x99, 36, 100, 5000);
    EXPECT_FALSE(editor.recordArmed());
    // 6250 - 5000 = 1250 ms; program 0 is shown as 1.
    editor.recIncoming(0xC0, 0, 0, 6250);
    // A message stamped before the first one gets a negative time, 4000 - 5000 = -1000. Its
    // channel cell comes from the low bits of the status, (248 & 15) + 1 = 9, though a clock has
    // no channel, and the row has no colour.
    editor.recIncoming(248, 0, 0, 4000);
    const G &g = editor.grid();
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(cell(0, G::TimeText), "00:00:00:000");
    EXPECT_EQ(cell(0, G::Chan), "10");
    EXPECT_EQ(cell(0, G::Event), "Note On");
    EXPECT_EQ(cell(1, G::TimeText), "00:00:01:250");
    EXPECT_EQ(cell(1, G::TimeFromZero), "0000001250");
    EXPECT_EQ(cell(1, G::Data1), "1");
    EXPECT_EQ(cell(2, G::Chan), "9");
    EXPECT_EQ(g.rowColour(2), std::nullopt);
    EXPECT_TRUE(cell(2, G::TimeFromZero).startsWith('-'));
    // Brings the grid to 32 rows, at which the comment column is checked to be narrow.
    for (int i = 3; i < 32; ++i)
        editor.recIncoming(0x90, 60, 1, 7000 + i);
    EXPECT_EQ(g.commentWidth(), G::kCommentNarrow);
    editor.stopTransport();
    EXPECT_FALSE(editor.recording());

    // Without waiting: time zero is the input's clock when the recording was armed.
    prompts.answers = { PromptAnswer::No };
    editor.startInput = false;
    editor.startRecInput(); // over a filled grid, answered No: nothing changes
    EXPECT_FALSE(editor.recording());
    EXPECT_EQ(g.rowCount(), 32);
    prompts.answers = { PromptAnswer::Yes };
    // The zero is taken from this clock when recording is armed, so a message at 12000 lands at
    // 12000 - 10000 = 2000 ms.
    inputNow = 10000;
    editor.startRecInput();
    editor.recIncoming(0x90, 60, 100, 12000);
    EXPECT_EQ(cell(0, G::TimeText), "00:00:02:000");
}

TEST_F(SeqEditorTest, TestPlaybackFromARowStopAndAudition)
{
    editor.recMIDI();
    for (int i = 0; i < 8; ++i)
        add(i * 500, 1, 1, 60 + i, 100); // row 5 (index 4) at 2000 ms
    editor.select(4);
    editor.startTest();
    // Playback takes its start from the selected row: index 4 is at 4 * 500 = 2000 ms, and the
    // rows before it are not sent.
    EXPECT_EQ(editor.positionMs(), 2000);
    EXPECT_EQ(editor.positionText(), "02.0");
    ASSERT_TRUE(waitUntil([&] { return sender.finished(SeqEditor::kTestPlayer); }));
    // The sending thread has run out, but the editor takes note of that in tick(); until then it
    // would still count as playing.
    editor.tick(); // the natural end: no all-notes-off
    EXPECT_FALSE(editor.playing());
    EXPECT_EQ(editor.positionText(), "00.0");
    EXPECT_EQ(sent(),
              (std::vector<Sent3> { { 0x90, 64, 100, 0 },
                                    { 0x90, 65, 100, 0 },
                                    { 0x90, 66, 100, 0 },
                                    { 0x90, 67, 100, 0 } }));
    EXPECT_TRUE(log.filter("notes").isEmpty());
    // Nothing is playing any more, and this stop puts the selection back on the first row, where
    // the next test starts.
    editor.stopTransport();
    EXPECT_EQ(editor.selectedRow(), 0);

    editor.testPort = QStringLiteral("B");
    editor.startTest(); // from row 1, on port B; stopped at once
    editor.stopTransport();
    EXPECT_FALSE(editor.playing());
    // Stopping in the middle sends one all-notes-off, unlike the natural end above.
    EXPECT_EQ(log.filter("notes"), QStringList { "all notes off" });
    const std::vector<Sent3> all = sent();
    // How many notes leave before the stop depends on the machine, so only the port of whatever
    // came after the first four is checked.
    for (std::size_t i = 4; i < all.size(); ++i)
        EXPECT_EQ(all[i].port, 1);

    // Audition: a program shown as 5 goes out as C0 04, once.
    editor.testPort = QStringLiteral("A");
    // Adding selects the new row, and that is the row the audition sends.
    add(100, 1, 2, 4, 0);
    const std::size_t before = sent().size();
    editor.auditionEvent();
    // No wait is needed: the message has been noted by the time auditionEvent returns.
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back(), (Sent3 { 0xC0, 4, 0, 0 }));
    editor.select(-1);
    editor.auditionEvent();
    EXPECT_EQ(sent().size(), before + 1);
}

TEST_F(SeqEditorTest, SavingWritesTheFileAndItsHeader)
{
    editor.recMIDI();
    prompts.paths = { QString() };
    editor.saveSeq(); // an empty grid
    EXPECT_EQ(prompts.messages.at(0).text, "Nothing to Save!");
    for (int ms : { 0, 167, 2004 })
        add(ms, 1, 3, 7, ms / 20);
    // The empty path stands for a cancelled dialog; the sequence must still count as changed
    // afterwards.
    EXPECT_FALSE(editor.saveSeq()); // cancelled
    EXPECT_TRUE(editor.seqChanged());
    const QString path = dir.filePath(QStringLiteral("ramp.kms"));
    prompts.paths = { path };
    ASSERT_TRUE(editor.saveSeq());
    EXPECT_EQ(prompts.fileDialogs.back().title, "Save MIDI Sequence");
    EXPECT_EQ(prompts.fileDialogs.back().filter, "KVX Sequence Files (*.kms)");
    EXPECT_EQ(editor.nameText(), "ramp.kms");
    EXPECT_FALSE(editor.seqChanged());
    DynamicArray<SeqEvent> file;
    ASSERT_TRUE(seqfile::read(path, file));
    // The three events are the last entries, 21 to 23. The 20 before them belong to the file's
    // header, whose first comments hold the format, the name and the number 120.
    ASSERT_EQ(file.upperBound(), 23);
    EXPECT_EQ(file[1].comment, "KMS 1");
    EXPECT_EQ(file[2].comment, "ramp.kms");
    EXPECT_EQ(file[3].comment, "120");
    EXPECT_EQ(file[23].timeFromZero, 2004);
    EXPECT_EQ(file[23].status, 176);

    // The missing-file save asks before replacing.
    prompts.paths = { path };
    prompts.answers = { PromptAnswer::No };
    add(3000, 1, 1, 1, 1);
    EXPECT_FALSE(editor.saveMissingSeq(QStringLiteral("ramp.kms")));
    EXPECT_EQ(prompts.fileDialogs.back().fileName, "ramp.kms");
    EXPECT_EQ(prompts.messages.back().text, "File already exisits. Overwrite?");
    ASSERT_TRUE(seqfile::read(path, file));
    // The refused overwrite leaves the three events of the first save; the one added at 3000 ms is
    // not in the file.
    EXPECT_EQ(file.upperBound(), 23);
}

TEST_F(SeqEditorTest, ClosingARecording)
{
    // An empty recording closes without a question.
    editor.recMIDI();
    EXPECT_TRUE(editor.requestClose());
    EXPECT_TRUE(prompts.messages.empty());
    // The main window is locked when the editor opens and released when it closes, which is why
    // "unlock" serves below as the sign of a completed close.
    EXPECT_EQ(log, (QStringList { "lock", "unlock" }));

    // Never saved, answered No: nothing added. Cancel at either question keeps everything.
    const struct
    {
        std::vector<PromptAnswer> answers;
        std::vector<QString> paths;
        bool closes;
        std::size_t questions;
    } flows[] = {
        { { PromptAnswer::No }, {}, true, 1 },
        { { PromptAnswer::Cancel }, {}, false, 1 },
        { { PromptAnswer::Yes }, { QString() }, false, 1 }, // save-as cancelled
    };
    for (const auto &f : flows) {
        log.clear();
        prompts.messages.clear();
        editor.recMIDI();
        editor.startRecInput();
        editor.recIncoming(0x90, 60, 100, 10);
        editor.stopTransport();
        prompts.answers = f.answers;
        prompts.paths = f.paths;
        EXPECT_EQ(editor.requestClose(), f.closes);
        EXPECT_EQ(prompts.messages.size(), f.questions);
        EXPECT_EQ(prompts.messages[0].text, "Do you wish to Save New Sequence?");
        EXPECT_EQ(prompts.messages[0].title, "KVX MIDI List Editor");
        EXPECT_EQ(log.contains("unlock"), f.closes);
        EXPECT_EQ(editor.grid().rowCount(), 1);
        // Nothing was handed to sequence memory: entry 1 is either not there or has slot 0.
        EXPECT_TRUE(show.sequenceList.size() <= 1 || show.sequenceList[1].slot == 0);
        if (!f.closes)
            EXPECT_NE(editor.mode(), SeqEditor::Closed);
        // Two of the flows leave the editor open. With the grid emptied, this close needs no
        // answer, and the next flow starts afresh.
        editor.clearSequence();
        editor.requestClose();
    }

    // Yes to saving a new recording: Save As, then added as a new entry.
    log.clear();
    prompts.messages.clear();
    editor.recMIDI();
    add(0, 1, 1, 60, 100);
    prompts.paths = { dir.filePath(QStringLiteral("new.kms")) };
    prompts.answers = { PromptAnswer::Yes };
    EXPECT_TRUE(editor.requestClose());
    EXPECT_EQ(prompts.messages.size(), 1u);
    // The new file is handed over before the main window is released.
    EXPECT_EQ(log, (QStringList { "lock", "open new.kms", "unlock" }));
    EXPECT_EQ(players->memory().findByName(QStringLiteral("new.kms")), 1);
}

TEST_F(SeqEditorTest, ClosingAnEdit)
{
    const QString path
        = writeKms(QStringLiteral("e.kms"), { { 0, 0x90, 60, 100 }, { 500, 0x80, 60, 0 } },
                   QStringLiteral("ro"));
    const int entry = manager->openSequence(path, QStringLiteral("e.kms"));
    // Kept to show later that a failed save has not touched the file.
    const QByteArray old = fileBytes(path);

    // Unchanged: no question, no hand-over.
    editor.editMIDI(players->memory(), entry);
    EXPECT_EQ(editor.grid().rowCount(), 2);
    EXPECT_TRUE(editor.requestClose());
    EXPECT_TRUE(prompts.messages.empty());

    // Cancel keeps the editor, its grid and its flag.
    editor.editMIDI(players->memory(), entry);
    add(900, 1, 1, 62, 100);
    prompts.answers = { PromptAnswer::Cancel };
    EXPECT_FALSE(editor.requestClose());
    EXPECT_EQ(editor.grid().rowCount(), 3);
    EXPECT_TRUE(editor.seqChanged());
    EXPECT_EQ(prompts.messages.back().text, "Save changes to sequence?");

    // A save that cannot write (read-only folder) refuses the close; the old file stays.
    const QString folder = QFileInfo(path).absolutePath();
    // An assertion, because the refusal checked next means nothing if the folder still takes
    // files.
    ASSERT_TRUE(setReadOnly(folder, true));
    prompts.answers = { PromptAnswer::Yes };
    EXPECT_FALSE(editor.requestClose());
    EXPECT_EQ(prompts.messages.back().text,
              "The sequence could not be saved. Check Media and try again.");
    // After the failed save the editor is still in edit mode with its changes, so the user can try
    // again.
    EXPECT_EQ(editor.mode(), SeqEditor::EditLoaded);
    EXPECT_TRUE(editor.seqChanged());
    EXPECT_EQ(fileBytes(path), old);
    // Writing has to be possible again before the next close, which saves to the same folder.
    ASSERT_TRUE(setReadOnly(folder, false));

    // Yes: saved in place and read back into the same entry.
    log.clear();
    prompts.answers = { PromptAnswer::Yes };
    EXPECT_TRUE(editor.requestClose());
    // The log was cleared after the editor opened, so there is no "lock" in it. The reload names
    // the old entry: the sequence keeps its place in memory.
    EXPECT_EQ(log, (QStringList { QStringLiteral("reload %1").arg(entry), "unlock" }));
    // 20 header entries and three events, the two from the file and the one added at 900 ms.
    EXPECT_EQ(players->memory().events(entry)->upperBound(), 23);

    // The file gone: warned, saved elsewhere under a new name, added as a new entry.
    editor.editMIDI(players->memory(), entry);
    add(950, 1, 1, 63, 100);
    // Removed while the editor has the sequence open, so the save finds no file to replace.
    QFile::remove(path);
    log.clear();
    prompts.answers = { PromptAnswer::Yes };
    prompts.paths = { dir.filePath(QStringLiteral("moved.kms")) };
    EXPECT_TRUE(editor.requestClose());
    EXPECT_EQ(log, (QStringList { "open moved.kms", "unlock" }));
    EXPECT_TRUE(
        std::any_of(prompts.messages.begin(), prompts.messages.end(), [](const MessageRequest &m) {
            return m.text == "Original File missing...Resave before continuing!";
        }));
    // The old entry still has its three events; the fourth, at 950 ms, went into moved.kms and its
    // new entry.
    EXPECT_EQ(players->memory().events(entry)->upperBound(), 23);
}

TEST_F(SeqEditorTest, ASequenceOpenedForEditingStartsUnchangedAtPositionZero)
{
    const int entry = manager->openSequence(
        writeKms(QStringLiteral("p.kms"), { { 0, 0x90, 60, 100 }, { 2000, 0x80, 60, 0 } }),
        QStringLiteral("p.kms"));
    editor.editMIDI(players->memory(), entry);
    // Leaves a position other than zero behind, so that the reset on the next opening can be seen.
    editor.select(1);
    editor.startTest(); // from 2 s
    editor.stopTransport();
    EXPECT_EQ(editor.positionText(), "02.0"); // the display keeps the last position
    add(900, 1, 1, 62, 100);
    prompts.answers = { PromptAnswer::No };
    EXPECT_TRUE(editor.requestClose());

    // Opened again, nothing touched: no question at the close.
    editor.editMIDI(players->memory(), entry);
    // The flag left by the event that was added and then dropped must not carry over, or the close
    // below would ask about changes that nobody made.
    EXPECT_FALSE(editor.seqChanged());
    EXPECT_EQ(editor.positionText(), "00.0");
    prompts.messages.clear();
    EXPECT_TRUE(editor.requestClose());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SeqEditorTest, ASecondCloseWhileOneRunsIsIgnored)
{
    editor.recMIDI();
    add(0, 1, 1, 60, 100);
    // -1 means the question never came up, 0 that the inner close was refused, 1 that it went
    // through.
    int inner = -1;
    prompts.onMessage = [&](const MessageRequest &) {
        // Runs while the outer close waits for its answer. The test on `inner` allows one nested
        // call, so the callback cannot go on calling itself if that close were to ask as well.
        if (inner < 0)
            inner = editor.requestClose() ? 1 : 0;
    };
    prompts.answers = { PromptAnswer::Cancel };
    EXPECT_FALSE(editor.requestClose());
    EXPECT_EQ(inner, 0);
    // The inner call returned without a question of its own, and neither call released the main
    // window.
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_FALSE(log.contains("unlock"));
}

} // namespace
} // namespace kvx::test

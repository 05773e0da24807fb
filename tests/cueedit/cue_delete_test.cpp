/*
 * Drives cue deletion from the confirmation prompt down to the saved show file. A deleted cue
 * leaves the running order, but its slot stays in the cue array and goes on a free list that later
 * inserts draw from. The tests then look at what else refers to a cue: links, MIDI triggers, act
 * names, selection, copy reference, go history and the events held by other modules. The saved
 * chain is read back by a separate Python script, so the check does not depend on the program's
 * own reader.
 */
#include "cue_edit_fixture.h"
#include "show/show_file_writer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace kvx::test {
namespace {

class CueDelete : public CueEditFixture
{
public:
    // Selects a cue and answers the confirmation with `answer`.
    void deleteWithAnswer(int cueIndex, PromptAnswer answer)
    {
        // queryDelete() acts on the selected cue, so the selection has to come first. Assigning
        // the answers replaces the old list, so one left over from an earlier call cannot answer
        // this prompt.
        select(cueIndex);
        prompter.answers = { answer };
        editing.queryDelete();
    }

    // The cue array and free list as the independent reader sees them in a saved file.
    QJsonObject saveAndRead()
    {
        const QString path = dir.filePath(QStringLiteral("show.kvx3"));
        EXPECT_EQ(saveShowFile(show, path), -1);
        QProcess p;
        p.start(
            QStringLiteral("python3"),
            { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../cueedit/cue_chain_check.py")),
              path });
        EXPECT_TRUE(p.waitForFinished(60000));
        // gtest evaluates the streamed text only on failure, so standard error is read just when
        // the exit code is not 0. QProcess keeps it apart from standard output, which must hold
        // nothing but the JSON object for the parse to succeed.
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    QTemporaryDir dir;
};

TEST_F(CueDelete, FreedSlotsReusedMostRecentFirstAndLinksCleared)
{
    show.cueArray[1].linkCue = 3; // jumps to 3.00, deleted below
    show.cueArray[1].linkTime = 2.5f;
    show.cueArray[5].linkCue = 2;
    // Of the five cues only 3.00 uses this act, so deleting it must also drop the name from the
    // dictionary.
    show.cueArray[3].actName = QStringLiteral("Act 2");
    show.actDictionary << QStringLiteral("Act 2");
    show.midiCueTriggers[40].noteCue = 3;

    deleteWithAnswer(3, PromptAnswer::Yes);
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("Are you sure you want to delete cue 3.00?"));
    EXPECT_EQ(list.state().selectedCueIndex, 2); // the previous cue
    deleteWithAnswer(2, PromptAnswer::Yes);
    EXPECT_EQ(order(), QStringList({ "1.00", "4.00", "5.00" }));
    EXPECT_EQ(show.midiCueTriggers[40].noteCue, 0);
    EXPECT_FALSE(show.actDictionary.contains(QStringLiteral("Act 2")));
    EXPECT_EQ(edits, 2);

    // The two new cues take slot 2 (freed last), then slot 3; the array does not grow.
    select(5);
    EXPECT_EQ(editor.autoInsertCue(QStringLiteral("first")), 2);
    editing.editMode = CueListEditing::kAddCue;
    CueEditForm form;
    ASSERT_TRUE(editor.showedit(form));
    ASSERT_TRUE(editor.ok(form));
    EXPECT_EQ(show.cueArray.size(), 6u);

    const QJsonObject saved = saveAndRead();
    const QJsonArray cues = saved.value(QStringLiteral("cues")).toArray();
    ASSERT_EQ(cues.size(), 6);
    const auto field = [&](int i, const char *name) {
        return cues[i].toObject().value(QLatin1String(name));
    };
    EXPECT_EQ(field(2, "number").toString(), QStringLiteral("6.00"));
    EXPECT_EQ(field(3, "number").toString(), QStringLiteral("7.00"));
    // Slot order and running order now differ: the chain goes from slot 5 (5.00) to slot 2 (6.00)
    // to slot 3 (7.00).
    EXPECT_EQ(field(5, "next").toInt(), 2);
    EXPECT_EQ(field(2, "next").toInt(), 3);
    EXPECT_EQ(field(3, "next").toInt(), NO_NEXT_CUE);
    EXPECT_EQ(field(1, "link").toInt(), 0);
    EXPECT_EQ(field(1, "linkTime").toDouble(), 0.0);
    EXPECT_EQ(field(5, "link").toInt(), 0);
    // Both freed slots have been taken again, which leaves a lone 0 in the list.
    EXPECT_EQ(saved.value(QStringLiteral("freeList")).toArray(), QJsonArray { 0 });
}

TEST_F(CueDelete, ConfirmationRefusalsAndState)
{
    select(0);
    editing.queryDelete();
    EXPECT_EQ(messageTexts(), QStringList { QStringLiteral("Cannot delete Default Header Cue!") });

    deleteWithAnswer(2, PromptAnswer::No);
    EXPECT_EQ(order().size(), 5);

    // The copy/paste reference warns, and pasting it afterwards makes nothing.
    select(4);
    editing.copyCue();
    deleteWithAnswer(4, PromptAnswer::Yes);
    EXPECT_EQ(prompter.messages.back().title, QStringLiteral("Delete Copy/Paste Reference Cue"));
    // 0 means no reference. A stale 4 would let a paste copy from a slot that is no longer a cue.
    EXPECT_EQ(editing.copyReferenceCue, 0);
    select(1);
    EXPECT_EQ(editing.pasteCue(), 0);

    // The current cue moves to the previous cue; the history forgets the deleted one.
    list.state().currentCueIndex = 3;
    list.state().goHistory = { 0, 1, 2, 3 };
    deleteWithAnswer(3, PromptAnswer::Yes);
    EXPECT_EQ(list.state().currentCueIndex, 2);
    EXPECT_EQ(list.state().goHistory, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(list.view().markers.value(show.cueArray[2].listRow), QStringLiteral(">"));
    // The slot is still in the array after the deletion, with its fields overwritten; DELETED_CUE
    // in nextCue tells it apart from a cue at the end of the chain, which holds NO_NEXT_CUE.
    const CueRecord &slot = show.cueArray[3];
    EXPECT_EQ(slot.cueNumber, QStringLiteral("997"));
    EXPECT_EQ(slot.nextCue, DELETED_CUE);
    EXPECT_EQ(slot.actName, QStringLiteral("0"));
}

TEST_F(CueDelete, EachModuleRemovesItsEventsForTheDeletedCue)
{
    QStringList calls;
    CueListHooks &h = list.hooks();
    h.deleteMidiEvents = [&] {
        calls << QStringLiteral("midi:%1").arg(list.state().selectedCueIndex);
        return true;
    };
    h.deleteMscEvents = [&] {
        calls << QStringLiteral("msc:%1").arg(list.state().selectedCueIndex);
        return true;
    };
    h.deleteSerialEvents = [&](int slot) {
        calls << QStringLiteral("serial:%1").arg(slot);
        return true;
    };
    h.clearAudioColumn = [&](int column, int cue) {
        calls << QStringLiteral("audio:%1:%2").arg(column).arg(cue);
        return true;
    };
    CueRecord &c = show.cueArray[4];
    c.midiEvent = 2;
    c.mscEvent = 5;
    c.serialSlot = 7;
    c.playerColumn = 3;
    // The MIDI and MSC hooks take no cue argument and can only go by the selection. Starting from
    // 1 while deleting 4 proves that deleteCue() moves the selection before it calls them: the log
    // must read midi:4, not midi:1.
    list.state().selectedCueIndex = 1;
    editing.deleteCue(4);
    EXPECT_EQ(calls, QStringList({ "midi:4", "audio:3:4", "msc:4", "serial:7" }));
}

} // namespace
} // namespace kvx::test

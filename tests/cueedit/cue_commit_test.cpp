/*
 * Drives the cue editor through its form, without the dialog. A test selects a cue, sets the mode
 * in editing, lets editor.showedit() fill a form, changes fields as an operator would, and passes
 * the form to ok() or drops it with cancel(). The results are read from the show's cue records,
 * the trigger tables, the act names and the rows of the list. The fixture's show has a header at
 * index 0 and the cues 1.00 to 5.00 at indexes 1 to 5. Opening comes before ok() or cancel(),
 * since it takes a cue's own timecode out of the table and these two put it back.
 */
#include "cue_edit_fixture.h"

namespace kvx::test {
namespace {

class CueCommit : public CueEditFixture
{
public:
    // Opens the editor in `mode` with `cueIndex` selected and returns what it shows.
    CueEditForm open(uint8_t mode, int cueIndex)
    {
        // Selection and mode must be set before showedit(), which builds the form from them.
        select(cueIndex);
        if (mode == CueListEditing::kInsertCue) {
            editing.insertCueClick();
        } else {
            editing.editMode = mode;
        }
        CueEditForm form;
        // EXPECT, because ASSERT can only be used in a function that returns nothing.
        EXPECT_TRUE(editor.showedit(form));
        return form;
    }
};

// The new cue goes to the end, so its number must lie above 5.00 and below 900. Any other number
// is replaced without a message by the proposal, the next whole number 6.00. The last cue's own
// 5.00 counts as outside.
TEST_F(CueCommit, AddProposesNextWholeNumberAndFallsBackOutsideRange)
{
    // Typed number -> stored number, after the last cue 5.00.
    const std::vector<std::pair<const char *, const char *>> cases = {
        { "12.5", "12.50" }, { "0", "6.00" },    { "-3", "6.00" },
        { "950", "6.00" },   { "5.00", "6.00" }, { "899.99", "899.99" },
    };
    for (const auto &[typed, stored] : cases) {
        // Gives each case a fresh show; without it the second case would start after the cue added
        // by the first.
        SetUp();
        CueEditForm form = open(CueListEditing::kAddCue, 1);
        EXPECT_EQ(form.cueNumber, QStringLiteral("6.00"));
        form.cueNumber = QLatin1String(typed);
        form.description = QStringLiteral("Thunder");
        ASSERT_TRUE(editor.ok(form));
        // New records are appended to the array. Their place in the running order comes from
        // prevCue and nextCue alone.
        const int w = int(show.cueArray.size()) - 1;
        EXPECT_EQ(show.cueArray[size_t(w)].cueNumber, QLatin1String(stored)) << typed;
        // Cue 1 was selected, yet the new cue follows the last one: adding ignores the selection.
        EXPECT_EQ(show.cueArray[5].nextCue, w);
        EXPECT_EQ(show.cueArray[size_t(w)].nextCue, NO_NEXT_CUE);
        EXPECT_EQ(list.state().selectedCueIndex, w);
        EXPECT_EQ(rows.cell(show.cueArray[size_t(w)].listRow, CueListModel::Description),
                  QStringLiteral("Thunder"));
        EXPECT_EQ(editing.editMode, 0);
        EXPECT_EQ(edits, 1);
    }
}

// The next whole number after 899.00 would be 900, which is out of range. The editor refuses to
// open and sets the mode back to 0, so no half-started edit is left behind.
TEST_F(CueCommit, AddRefusedAt900)
{
    show.cueArray[5].cueNumber = QStringLiteral("899.00");
    select(1);
    editing.editMode = CueListEditing::kAddCue;
    CueEditForm form;
    EXPECT_FALSE(editor.showedit(form));
    EXPECT_EQ(editing.editMode, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Add/Edit Cues"));
}

// A typed link time with no link cue: the cue follows on into its next cue, whichever way
// the editor was opened (the list shows NEXT and the time).
TEST_F(CueCommit, ALinkTimeWithoutALinkCueIsKeptInEveryMode)
{
    for (const uint8_t mode :
         { CueListEditing::kAddCue, CueListEditing::kInsertCue, CueListEditing::kEditCue }) {
        SetUp();
        CueEditForm form = open(mode, 2);
        form.linkTo.clear();
        form.linkTime = QStringLiteral("5");
        ASSERT_TRUE(editor.ok(form)) << int(mode);
        // The selected cue is the new one after adding or inserting, and still cue 2 after
        // editing.
        const int w = list.state().selectedCueIndex;
        const CueRecord &c = show.cueArray[size_t(w)];
        EXPECT_EQ(c.linkTime, 5.0f) << int(mode);
        // Link cue 0 means that none is set; the time alone makes the cue follow on.
        EXPECT_EQ(c.linkCue, 0);
        EXPECT_EQ(rows.cell(c.listRow, CueListModel::Link), QStringLiteral("NEXT"));
        EXPECT_EQ(list.view().linkTime, QStringLiteral("5s"));
        // Opened again, the time must come back into the form, or the next OK would wipe it.
        form = open(CueListEditing::kEditCue, w);
        EXPECT_EQ(form.linkTime, QStringLiteral("5")) << int(mode);
    }
}

// Cue 3 is the current cue and sits below the place of insertion, so its row moves down by one,
// and the ">" marker has to move with it.
TEST_F(CueCommit, InsertLinksBetweenAndMovesCurrentRow)
{
    list.state().currentCueIndex = 3;
    list.state().currentCueRow = show.cueArray[3].listRow;
    show.cueArray[3].cueNumber = QStringLiteral("2.50"); // 2.00, 2.50: proposal 2.10
    CueEditForm form = open(CueListEditing::kInsertCue, 2);
    EXPECT_EQ(form.cueNumber, QStringLiteral("2.10"));
    form.cueNumber = QStringLiteral("2.3");
    form.linkTime = QStringLiteral("5"); // kept without a link cue: follows into its next
    form.act = QStringLiteral("Storm");
    ASSERT_TRUE(editor.ok(form));
    // The array held the header and five cues, so the new record gets index 6, although it runs
    // between cues 2 and 3.
    const int w = 6;
    EXPECT_EQ(order(), QStringList({ "1.00", "2.00", "2.30", "2.50", "4.00", "5.00" }));
    // Both neighbours and the new cue have to agree, or the list would read differently forwards
    // and backwards.
    EXPECT_EQ(show.cueArray[w].prevCue, 2);
    EXPECT_EQ(show.cueArray[w].nextCue, 3);
    EXPECT_EQ(show.cueArray[3].prevCue, w);
    EXPECT_EQ(show.cueArray[w].linkTime, 5.0f);
    EXPECT_EQ(show.cueArray[w].linkCue, 0);
    EXPECT_EQ(rows.cell(show.cueArray[w].listRow, CueListModel::Link), QStringLiteral("NEXT"));
    EXPECT_EQ(list.view().linkTime, QStringLiteral("5s"));
    EXPECT_EQ(list.view().markers.value(show.cueArray[3].listRow), QStringLiteral(">"));
    EXPECT_TRUE(show.actDictionary.contains(QStringLiteral("Storm")));

    // A typed number outside the neighbours stores the proposal.
    form = open(CueListEditing::kInsertCue, 4);
    form.cueNumber = QStringLiteral("9");
    ASSERT_TRUE(editor.ok(form));
    EXPECT_EQ(order(), QStringList({ "1.00", "2.00", "2.30", "2.50", "4.00", "4.10", "5.00" }));
}

// A number must lie strictly between those of the neighbours, here 2.00 and 4.00. With "4.00"
// typed, the cue keeps 3.00 without a message, and the other changes are still stored.
TEST_F(CueCommit, EditKeepsNumberOutsideNeighboursAndRewritesRow)
{
    CueEditForm form = open(CueListEditing::kEditCue, 3);
    EXPECT_EQ(form.cueNumber, QStringLiteral("3.00"));
    EXPECT_FALSE(form.jumpOverGo);
    form.cueNumber = QStringLiteral("4.00"); // the next cue's own number
    form.description = QStringLiteral("Renamed");
    form.linkTo = QStringLiteral("5");
    form.linkTime = QStringLiteral("2m30");
    ASSERT_TRUE(editor.ok(form));
    const CueRecord &c = show.cueArray[3];
    EXPECT_EQ(c.cueNumber, QStringLiteral("3.00"));
    // The link is stored as the index of the cue, not its number; here both happen to be 5.
    EXPECT_EQ(c.linkCue, 5);
    // 2 minutes and 30 seconds are 2 x 60 + 30 = 150 seconds.
    EXPECT_EQ(c.linkTime, 150.0f);
    EXPECT_EQ(rows.cell(c.listRow, CueListModel::Description), QStringLiteral("Renamed"));
    EXPECT_EQ(rows.cell(c.listRow, CueListModel::Link), QStringLiteral("5.00"));
    EXPECT_TRUE(prompter.messages.empty());

    // The stored values must turn back into what can be typed: 150 becomes "2m30" and index 5
    // becomes "5.00".
    form = open(CueListEditing::kEditCue, 3);
    EXPECT_EQ(form.linkTime, QStringLiteral("2m30"));
    EXPECT_EQ(form.linkTo, QStringLiteral("5.00"));
    form.cueNumber = QStringLiteral("3.5");
    ASSERT_TRUE(editor.ok(form));
    EXPECT_EQ(show.cueArray[3].cueNumber, QStringLiteral("3.50"));
}

TEST_F(CueCommit, OkRefusesBadLinksAndTimes)
{
    struct Case
    {
        const char *linkTo;
        const char *linkTime;
        bool committed;
        const char *message;
    };
    // A link to the header, "0", is the one case that gives a message and is still committed. 7201
    // is one second over the limit, and "m30" has no number before the "m".
    const std::vector<Case> cases = {
        { "17", "0", false, "Link Cue not found" },
        { "abc", "0", false, "Link Cue not found" },
        { "0", "0", true, "Cannot link to Default Header!" },
        { "", "7201", false, "Link time must lie in the range 0 - 7200s (120mins)" },
        { "", "-1", false, "Link time must lie in the range 0 - 7200s (120mins)" },
        { "", "m30", false, "Unable to successfully change cue data" },
    };
    for (const Case &c : cases) {
        SetUp();
        prompter.messages.clear();
        CueEditForm form = open(CueListEditing::kEditCue, 2);
        form.linkTo = QLatin1String(c.linkTo);
        form.linkTime = QLatin1String(c.linkTime);
        EXPECT_EQ(editor.ok(form), c.committed) << c.linkTo << c.linkTime;
        // Stops on an empty list, because the next line reads its first entry.
        ASSERT_FALSE(prompter.messages.empty()) << c.linkTo << c.linkTime;
        EXPECT_TRUE(prompter.messages[0].text.contains(QLatin1String(c.message)))
            << prompter.messages[0].text.toStdString();
        // After a refusal the mode stays set, so the form can be corrected and confirmed again; a
        // commit ends it.
        EXPECT_EQ(editing.editMode != 0, !c.committed);
    }
}

// A note trigger is kept in two places, the cue's record and the table from note to cue. Taking
// over note 60 must change both, and only after the operator has agreed.
TEST_F(CueCommit, TakenOverNoteTriggerAsksAndMoves)
{
    show.cueArray[4].triggerType = 1;
    show.cueArray[4].triggerNote = 60;
    show.midiCueTriggers[60].noteCue = 4;

    CueEditForm form = open(CueListEditing::kEditCue, 2);
    form.triggerKind = 1;
    form.note = 60;
    prompter.answers = { PromptAnswer::No };
    EXPECT_FALSE(editor.ok(form));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("MIDI Trigger: Note On [60]  is currently assigned to Cue 4.00. "
                             "Do you wish to continue and overwrite this trigger?"));
    // After "No" the note still belongs to cue 4, and the same form can be confirmed again.
    EXPECT_EQ(show.midiCueTriggers[60].noteCue, 4);

    prompter.answers = { PromptAnswer::Yes };
    EXPECT_TRUE(editor.ok(form));
    EXPECT_EQ(show.midiCueTriggers[60].noteCue, 2);
    EXPECT_EQ(show.cueArray[2].triggerType, 1);
    // The former owner loses its trigger; otherwise two records would claim note 60 while the
    // table names one cue.
    EXPECT_EQ(show.cueArray[4].triggerType, 0);

    // Keeping its own trigger asks nothing.
    prompter.messages.clear();
    form = open(CueListEditing::kEditCue, 2);
    EXPECT_TRUE(editor.ok(form));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(show.midiCueTriggers[60].noteCue, 2);
}

// Unlike a note, a timecode in use cannot be taken over: there is no question, just a refusal. In
// the key "00020000" the 2 minutes are the second pair of digits.
TEST_F(CueCommit, DuplicateTimecodeRefusedOwnTimecodeKept)
{
    show.cueArray[4].triggerType = 3;
    show.cueArray[4].triggerMinutes = 2;
    show.timecodeTable.insert(QStringLiteral("00020000"), 4);
    CueEditForm form = open(CueListEditing::kEditCue, 2);
    form.triggerKind = 3;
    form.minutes = 2;
    EXPECT_FALSE(editor.ok(form));
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("Each cue must be referenced to a unique timecode value!"));
    EXPECT_EQ(show.cueArray[2].triggerType, 0);

    form = open(CueListEditing::kEditCue, 4); // its own key is out while it is edited
    EXPECT_FALSE(show.timecodeTable.contains(QStringLiteral("00020000")));
    EXPECT_EQ(form.triggerKind, 3);
    EXPECT_TRUE(editor.ok(form));
    // The commit has put the key back; left out, the cue would no longer be found by its timecode.
    EXPECT_EQ(show.timecodeTable.value(QStringLiteral("00020000")), 4);
}

// Editing takes the cue's own triggers out of the tables so that they do not clash with
// themselves. Each way of leaving the editor has to restore them.
TEST_F(CueCommit, CancelledEditKeepsTheCuesOwnTriggers)
{
    show.cueArray[4].triggerType = 3;
    show.cueArray[4].triggerMinutes = 2;
    show.timecodeTable.insert(QStringLiteral("00020000"), 4);
    open(CueListEditing::kEditCue, 4);
    editor.cancel();
    EXPECT_EQ(show.timecodeTable.value(QStringLiteral("00020000")), 4);

    // A refused OK has cleared its note; closing then puts it back.
    show.cueArray[2].triggerType = 1;
    show.cueArray[2].triggerNote = 60;
    show.midiCueTriggers[60].noteCue = 2;
    show.midiCueTriggers[61].noteCue = 3;
    CueEditForm form = open(CueListEditing::kEditCue, 2);
    form.note = 61;
    prompter.answers = { PromptAnswer::No };
    EXPECT_FALSE(editor.ok(form));
    // Note 60 is already cleared although the OK was refused. This is the state cancel() must
    // repair, without touching note 61, which stays with cue 3.
    EXPECT_EQ(show.midiCueTriggers[60].noteCue, 0);
    editor.cancel();
    EXPECT_EQ(show.midiCueTriggers[60].noteCue, 2);
    EXPECT_EQ(show.midiCueTriggers[61].noteCue, 3);
}

TEST_F(CueCommit, ActNamesFollowTheCues)
{
    show.cueArray[3].actName = QStringLiteral("Act 2");
    show.actDictionary << QStringLiteral("Act 2");
    CueEditForm form = open(CueListEditing::kEditCue, 3);
    form.act = QStringLiteral("Finale");
    ASSERT_TRUE(editor.ok(form));
    // Cue 3 was the only one in "Act 2", so that name goes and "Finale" is added at the end.
    EXPECT_EQ(show.actDictionary, QStringList({ "Act 1", "Finale" }));

    form = open(CueListEditing::kEditCue, 2);
    form.act.clear();
    ASSERT_TRUE(editor.ok(form));
    // An empty act is stored as "<default>", which then counts as a name like the others.
    EXPECT_EQ(show.cueArray[2].actName, QStringLiteral("<default>"));
    EXPECT_EQ(show.actDictionary, QStringList({ "Act 1", "Finale", "<default>" }));
    // Moving the last "Act 1" cue elsewhere keeps "Act 1"; "act 1" is an act of its own.
    for (int i = 1; i <= 5; ++i)
        show.cueArray[size_t(i)].actName = QStringLiteral("act 1");
    editor.buildActNames();
    EXPECT_TRUE(show.actDictionary.contains(QStringLiteral("Act 1")));
    EXPECT_TRUE(show.actDictionary.contains(QStringLiteral("act 1")));
}

TEST_F(CueCommit, AutoInsertAndPasteMakeCuesWithoutTheDialog)
{
    select(5);
    // Returns the index of the new cue, or 0 if none could be made. After the last cue the number
    // is the next whole one.
    EXPECT_EQ(editor.autoInsertCue(QStringLiteral("rain")), 6);
    EXPECT_EQ(show.cueArray[6].cueNumber, QStringLiteral("6.00"));
    EXPECT_EQ(show.cueArray[6].description, QStringLiteral("rain"));
    EXPECT_EQ(list.state().selectedCueIndex, 6);

    show.cueArray[2].triggerType = 1;
    show.cueArray[2].linkCue = 4;
    // The hook below gives the copy event slot 8, so a copy that just kept the source's 7 would be
    // noticed.
    show.cueArray[2].midiEvent = 7;
    std::vector<std::pair<int, int>> pasted;
    list.hooks().pasteMidiEvents = [&](int from, int to) {
        pasted.emplace_back(from, to);
        show.cueArray[size_t(to)].midiEvent = 8;
        return true;
    };
    select(2);
    editing.copyCue();
    select(0); // the header row: the copy comes first
    // The header, five cues and "rain" fill indexes 0 to 6, so the copy gets 7. Its number is the
    // first tenth after the header, 0.10, ahead of 1.00.
    EXPECT_EQ(editing.pasteCue(), 7);
    EXPECT_EQ(order().first(), QStringLiteral("0.10"));
    const CueRecord &copy = show.cueArray[7];
    EXPECT_EQ(copy.description, QStringLiteral("Cue 2.00"));
    // Trigger and link are not copied: a second cue on the same trigger would clash with the
    // first. The description is.
    EXPECT_EQ(copy.triggerType, 0);
    EXPECT_EQ(copy.linkCue, 0);
    EXPECT_EQ(copy.midiEvent, 8);
    EXPECT_EQ(pasted, (std::vector<std::pair<int, int>> { { 2, 7 } }));
    // The automatic insert and the paste count as one edit each; copying changes nothing in the
    // show.
    EXPECT_EQ(edits, 2);

    // No free number between 5.10 and 5.11.
    show.cueArray[4].cueNumber = QStringLiteral("5.10");
    show.cueArray[5].cueNumber = QStringLiteral("5.11");
    select(4);
    // Numbers have two decimals, so nothing fits between these two. No cue is made, and the result
    // is 0 with a message.
    EXPECT_EQ(editor.autoInsertCue(QStringLiteral("x")), 0);
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("Unable to insert cue at this point - no available cue number!"));
}

} // namespace
} // namespace kvx::test

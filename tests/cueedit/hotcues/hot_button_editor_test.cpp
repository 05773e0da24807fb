// The hot-button editor: fields for a drop and an edit, the key box, key clashes, the cue
// looked up before anything is written, font size rounding and the default colour.
#include "cueedit/hotcues/hot_button_editor.h"
#include "hot_cue_fixture.h"

namespace kvx::test {
namespace {

// The editor writes to the page and button currently selected in `pages`, so a test picks these
// before it calls the editor, or relies on the starting selection of page 1, button 0.
class HotButtonEditorTest : public HotCueFixture
{
protected:
    HotButtonEditor editor { show, pages };
};

TEST_F(HotButtonEditorTest, ADropProposesTheDescriptionAndOkStoresEverything)
{
    pages.showPage(5);
    // Buttons are indexed from 0 but shown from 1, so index 19 appears as button 20 in the fields.
    // The page number is used as it stands.
    pages.selectAndMark(19);
    editor.addFromDragDrop(3);
    HotButtonFields f = editor.loadButtonFields();
    EXPECT_EQ(f.cueNumber, QStringLiteral("3.00"));
    EXPECT_EQ(f.title, QStringLiteral("Cue 3 text")); // begins with "Cue": numbered below
    EXPECT_EQ(f.buttonNumber, 20);
    f.title = QStringLiteral("Thunder");
    f.key = QStringLiteral("T");
    f.dataOnly = true;
    f.fontSize = 11.5;
    f.fontBold = true;
    f.pageDescription = QStringLiteral("Effects");
    ASSERT_TRUE(editor.ok(f));
    const HotButton &b = show.hotButtons(5, 19);
    EXPECT_EQ(b.cueRef, QStringLiteral("3"));
    EXPECT_EQ(b.caption, QStringLiteral("Thunder"));
    EXPECT_EQ(b.shortcutKey, QStringLiteral("T"));
    // Flags are stored as integers, with -1 for true.
    EXPECT_EQ(b.dataOnly, -1);
    EXPECT_EQ(b.fontSize, 12);
    EXPECT_EQ(b.fontBold, -1);
    EXPECT_EQ(b.backColour, 0xE1D6D5); // none chosen: the light theme's empty colour
    EXPECT_EQ(show.hotButtonPageNames[5], QStringLiteral("Effects"));
}

TEST_F(HotButtonEditorTest, TitlesAndFontSizesAreSettledOnOk)
{
    // A half size goes to the even neighbour: 10.5 becomes 10 and 9.5 also becomes 10, just as
    // 11.5 became 12 in the test above. Plain rounding up would give 11 for the first. The match
    // on "Cue" at the start of a title is case-sensitive, so "cue lower" is kept as typed.
    const struct
    {
        const char *title;
        double size;
        const char *stored;
        int storedSize;
    } cases[] = {
        { "Unassigned", 10.5, "Cue 2.00", 10 },
        { "Cue 7.00", 8, "Cue 2.00", 8 }, // an old number is replaced
        { "cue lower", 9.5, "cue lower", 10 },
    };
    for (const auto &c : cases) {
        // Each pass drops onto the same button, so the expected values also show that a later drop
        // replaces what the earlier one stored.
        editor.addFromDragDrop(2);
        HotButtonFields f = editor.loadButtonFields();
        f.title = QLatin1String(c.title);
        f.fontSize = c.size;
        ASSERT_TRUE(editor.ok(f));
        EXPECT_EQ(show.hotButtons(1, 0).caption, QLatin1String(c.stored));
        EXPECT_EQ(show.hotButtons(1, 0).fontSize, c.storedSize);
    }
}

TEST_F(HotButtonEditorTest, AFailedLookupLeavesTheButtonWhole)
{
    assign(1, 0, 2);
    show.hotButtons(1, 0).fontName = QStringLiteral("Old");
    ASSERT_TRUE(editor.editButton());
    HotButtonFields f = editor.loadButtonFields();
    // ok() must find the cue before it writes a field. If it wrote first, the button would end up
    // with the new font and title but still point to the old cue.
    f.cueNumber = QStringLiteral("44.00"); // no such cue in the list
    f.fontName = QStringLiteral("New");
    f.title = QStringLiteral("New title");
    EXPECT_FALSE(editor.ok(f));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Hot Scene Error"));
    EXPECT_EQ(show.hotButtons(1, 0).fontName, QStringLiteral("Old"));
    EXPECT_EQ(show.hotButtons(1, 0).caption, QStringLiteral("Cue 2"));

    // Button 1 has no cue, so there is nothing to load and editButton() returns false after
    // telling the user.
    pages.selectAndMark(1);
    EXPECT_FALSE(editor.editButton()); // nothing to edit
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("Nothing to edit! To assign button, drag a cue from the cuelist "
                             "onto button."));
}

TEST_F(HotButtonEditorTest, AKeyClashAsksAndNoStoresNothing)
{
    assign(1, 0, 1, QStringLiteral("X")); // the edited button's own key never clashes
    assign(2, 4, 2, QStringLiteral("Z"));
    assign(4, 1, 3, QStringLiteral("Z"));
    ASSERT_TRUE(editor.editButton());
    HotButtonFields f = editor.loadButtonFields();
    f.key = QStringLiteral("Z");
    // The clashes are asked about one by one in page order, and these answers are used up in the
    // same order: Yes for page 2, No for page 4. The No abandons the edit, so the edited button
    // keeps X, but the key already cleared on page 2 is not put back.
    prompter.answers = { PromptAnswer::Yes, PromptAnswer::No };
    EXPECT_FALSE(editor.ok(f));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("The shortcut key [Z] is already assigned to hotbutton: Cue 2 on "
                             "page 2. Do you wish to overwrite?"));
    EXPECT_TRUE(show.hotButtons(2, 4).shortcutKey.isEmpty()); // emptied by the first Yes
    EXPECT_EQ(show.hotButtons(4, 1).shortcutKey, QStringLiteral("Z"));
    EXPECT_EQ(show.hotButtons(1, 0).shortcutKey, QStringLiteral("X"));

    // Only the button on page 4 still holds Z, so one answer is enough for the second try with the
    // same fields.
    prompter.answers = { PromptAnswer::Yes };
    EXPECT_TRUE(editor.ok(f));
    EXPECT_TRUE(show.hotButtons(4, 1).shortcutKey.isEmpty());
    EXPECT_EQ(show.hotButtons(1, 0).shortcutKey, QStringLiteral("Z"));
}

TEST(HotButtonKeyBox, OnlyPrintableKeysPass)
{
    // The box starts with "Q" and holds a single key: an accepted one replaces the content, a
    // rejected one leaves it, and backspace (8) empties it. 32 and 127 lie just outside the
    // accepted range, while '~' (126) is its upper end.
    const struct
    {
        int key;
        bool caseSense;
        const char *result;
    } cases[] = { { 'a', false, "A" }, { 'a', true, "a" },  { 32, false, "Q" }, { 13, false, "Q" },
                  { 8, false, "" },    { 127, false, "Q" }, { '~', false, "~" } };
    for (const auto &c : cases)
        EXPECT_EQ(HotButtonEditor::keyBoxAfter(QStringLiteral("Q"), c.key, c.caseSense),
                  QLatin1String(c.result))
            << c.key;
}

TEST(HotButtonEditorPlace, CentredAcrossAndAboveTheMiddle)
{
    // The editor is centred across, and its bottom edge lies on the middle line of the screen. For
    // the first case x is (1280 - 400) / 2 = 440 and y is 1024 / 2 - 300 = 212. The result is not
    // clamped: in the last case 300 - 400 gives -100.
    const struct
    {
        QRect screen;
        QSize editor;
        QPoint at;
    } cases[] = {
        { { 0, 0, 1280, 1024 }, { 400, 300 }, { 440, 212 } },
        // A second screen to the right: the place is on that screen.
        { { 1920, 0, 1920, 1080 }, { 500, 400 }, { 1920 + 710, 140 } },
        // An editor more than half the screen's height starts above the screen's top.
        { { 0, 0, 800, 600 }, { 400, 400 }, { 200, -100 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HotButtonEditor::placeOnScreen(c.screen, c.editor), c.at) << c.at.x();
}

} // namespace
} // namespace kvx::test

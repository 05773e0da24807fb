/*
 * Checks cue-number arithmetic and the list commands that rely on it. Numbers are handled as whole
 * hundredths, so 4.10 is 410 and comparisons are exact. The first tests feed tables straight to
 * the conversion and insertion functions; the later ones go through a real cue list, with a
 * counter in place of the editor window.
 */
#include "cue_edit_fixture.h"
#include "cuelist/cue_numbers.h"

namespace kvx::test {
namespace {

TEST(CueNumbers, ReadsLeadingNumberInHundredths)
{
    // Reading stops at the first character that is not part of the number, and text with no number
    // gives 0. A third decimal is rounded, not cut: 4.555 becomes 456.
    const std::vector<std::pair<const char *, int>> cases = {
        { "4.00", 400 }, { "12.5", 1250 }, { "5", 500 },        { "3.5abc", 350 }, { "abc", 0 },
        { "", 0 },       { "-3", -300 },   { "899.99", 89999 }, { " 7.10 ", 710 }, { "4.555", 456 },
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(cueHundredths(QString::fromLatin1(text)), value) << text;
    EXPECT_EQ(formatCueText(QStringLiteral("5")), QStringLiteral("5.00"));
    EXPECT_EQ(formatCueText(QStringLiteral("x")), QStringLiteral("0.00"));
    EXPECT_EQ(cueNumberText(-300), QStringLiteral("-3.00"));
}

// The insertion table: selected cue, next cue, proposal (empty: refused).
TEST(CueNumbers, NumberBetweenTwoCues)
{
    // The results follow one order of preference: the next whole number, then the next tenth, then
    // the next hundredth, taking the first that lies below the next cue. From 4.56 before 5.00,
    // 5.00 is not below the limit, so 4.60 wins; from 4.99 all three give 5.00, so the insert is
    // refused.
    const std::vector<std::tuple<const char *, const char *, const char *>> cases = {
        { "4.00", "6.00", "5.00" }, { "4.00", "5.00", "4.10" }, { "4.00", "4.10", "4.01" },
        { "4.00", "4.01", "" },     { "4.95", "5.00", "4.96" }, { "4.99", "5.00", "" },
        { "4.05", "4.10", "4.06" }, { "4.05", "5.00", "4.10" }, { "4.50", "6.00", "5.00" },
        { "4.56", "5.00", "4.60" }, { "5.25", "5.40", "5.30" }, { "5.10", "5.11", "" },
        { "5.55", "5.60", "5.56" }, { "0.00", "1.00", "0.10" }, { "2.01", "2.02", "" },
    };
    for (const auto &[s, n, want] : cases) {
        const auto got
            = numberBetween(cueHundredths(QLatin1String(s)), cueHundredths(QLatin1String(n)));
        // A refusal becomes an empty string, which compares equal to the empty entry in the table.
        EXPECT_EQ(got ? cueNumberText(*got) : QString(), QLatin1String(want)) << s << " " << n;
    }
}

class InsertCommand : public CueEditFixture
{
};

TEST_F(InsertCommand, ProposesFromSelectedCueOrRefuses)
{
    int opened = 0;
    list.hooks().showEdit = [&] {
        ++opened;
        return true;
    };
    show.cueArray[2].cueNumber = QStringLiteral("2.05");
    select(2); // 2.05 before 3.00
    editing.insertCueClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(editing.editMode, CueListEditing::kInsertCue);
    EXPECT_EQ(editing.newCueNumber, QStringLiteral("2.10"));

    // The first click left kInsertCue here. Clearing it lets the last check show that a refused
    // insert does not set the mode.
    editing.editMode = 0;
    select(5); // the last cue: adding is the way to extend the list
    editing.insertCueClick();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Insert Cue"));
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Cannot Insert Cue at this point!"));
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(editing.editMode, 0);
}

TEST_F(InsertCommand, EditRefusesHeaderAndIgnoresEventRows)
{
    int opened = 0;
    list.hooks().showEdit = [&] {
        ++opened;
        return true;
    };
    select(0);
    editing.editCue();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(messageTexts(), QStringList { QStringLiteral("Cannot edit Default Header!") });
    // Row 0 is not the header cue, which sits in row 1. Here the three commands do nothing and
    // stay silent, so the message count remains 1.
    list.selectRow(0);
    editing.editCue();
    editing.insertCueClick();
    editing.queryDelete();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(prompter.messages.size(), 1u);
    select(3);
    editing.editCue();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(editing.editMode, CueListEditing::kEditCue);
}

} // namespace
} // namespace kvx::test

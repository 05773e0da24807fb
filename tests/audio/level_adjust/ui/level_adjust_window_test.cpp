// The level adjustment dialog driven offscreen: the opening fills the four tabs (and cannot
// start a second time while it lets events run), an amount previews, and Process asks
// before it writes: No leaves the dialog open and the show as it was, Yes writes and closes.
#include "audio/control/player_entry.h"
#include "audio/level_adjust/level_adjust.h"
#include "audio/level_adjust/ui/level_adjust_window.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace kvx::test {
namespace {

struct LevelAdjustWindowTest : ::testing::Test
{
    ShowData show;
    RecordingPrompter prompts;

    void SetUp() override
    {
        show.cueArray.resize(3);
        show.cueArray[0].nextCue = 1;
        show.cueArray[1] = CueRecord {};
        show.cueArray[1].cueNumber = QStringLiteral("1");
        show.cueArray[1].nextCue = 2;
        show.cueArray[2].cueNumber = QStringLiteral("2");
        show.cueArray[2].nextCue = NO_NEXT_CUE;
        show.playerEntries.redim(64, 2);
        show.playerNames.assign(65, QStringLiteral("Deck"));
        show.busMap.resize(2);
        show.busMap[1].busName = QStringLiteral("Main");
        for (int cue : { 1, 2 }) {
            show.cueArray[size_t(cue)].playerColumn = int16_t(cue);
            for (auto [player, level] : { std::pair { 1, -6.f }, { 2, -40.f } }) {
                PlayerEntry &e = show.playerEntries.entry(player, cue);
                e.fileName = QStringLiteral("a.wav");
                e.inUse = -1;
                e.patch = 1;
                e.level() = level;
            }
        }
    }
    static QStringList targets(QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(2);
        return out;
    }
};

TEST_F(LevelAdjustWindowTest, OpeningFillsTheTabsOnceThenProcessAsks)
{
    LevelAdjust adjust(show, 64, false);
    LevelAdjustWindow window(adjust, 1);
    EXPECT_EQ(window.windowTitle(), "WavPlayer Level Adjust");
    bool secondStart = true;
    // A start that arrives while the opening lets events run does nothing.
    QTimer::singleShot(0, &window, [&] { secondStart = window.loadLevelAdjust(); });
    ASSERT_TRUE(window.loadLevelAdjust());
    EXPECT_FALSE(secondStart);
    EXPECT_FALSE(window.loadLevelAdjust());
    QTest::qWait(150); // the window's own timer fires and finds the opening done
    EXPECT_EQ(window.tabs()->count(), 4);
    EXPECT_EQ(window.tabs()->tabText(3), "Multi Adjust");

    const auto &cue = window.controls(LevelTab::Cue);
    EXPECT_EQ(cue.cueNumber->text(), "1");
    EXPECT_EQ(cue.list->topLevelItemCount(), 2);
    EXPECT_EQ(cue.maxUp->text(), "6");
    EXPECT_EQ(cue.maxDown->text(), "-60");
    EXPECT_EQ(window.controls(LevelTab::Player).count->text(), "2");
    EXPECT_EQ(window.controls(LevelTab::Bus).count->text(), "4");

    cue.amount->setText("10");
    EXPECT_EQ(targets(cue.list), (QStringList { "0.0", "-34.0" }));
    EXPECT_NE(cue.maxUp->styleSheet().indexOf("255,0,0"), -1);
    cue.force->click();
    EXPECT_EQ(targets(cue.list), (QStringList { "0.0", "-30.0" }));
    EXPECT_EQ(cue.list->topLevelItem(0)->foreground(2).color(), QColor(Qt::red));

    window.show();
    prompts.answers = { PromptAnswer::No };
    cue.process->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompts.messages.back().text.left(48),
              "This will cause changes to player levels which c");
    EXPECT_EQ(show.playerEntries.at(1, 1).level(), -6.f);

    prompts.answers = { PromptAnswer::Yes };
    cue.process->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(show.playerEntries.at(1, 1).level(), 0.f);
    EXPECT_EQ(show.playerEntries.at(2, 1).level(), -30.f);
    EXPECT_EQ(show.playerEntries.at(1, 2).level(), -6.f); // another cue
}

} // namespace
} // namespace kvx::test

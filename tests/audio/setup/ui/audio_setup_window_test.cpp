// The audio set-up and default-routing windows driven as the operator does: clicks, typed
// keys, the channel menu's choice, CLOSE and OK, with the prompter's log and the show's
// data read back, and screenshots of every tab.
#include "audio/setup/audio_setup.h"
#include "audio/setup/default_routing_editor.h"
#include "audio/setup/ui/audio_setup_window.h"
#include "audio/setup/ui/player_routing_window.h"
#include "platform/ui/prompter.h"
#include "show/routing_group_list.h"
#include "show/settings/audio_settings.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/screenshot.h"
#include "support/show_buses.h"
#include "widgets/editable_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace kvx::test {
namespace {

// A click on a cell; with `edit` the click is followed by F2, which asks to edit it.
void clickCell(EditableGrid *grid, int row, int column, bool edit = false)
{
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, column - 1));
    // A cell scrolled or sized out of existence gives an invalid rectangle. The assertion returns
    // from this helper only, so the calling test runs on and fails again at its own checks.
    ASSERT_TRUE(cell.isValid()) << row << "," << column;
    // Rows and columns count from 1 here, as in the grid's cellText, while the model counts from
    // 0: clickCell(grid, 3, 4) lands on index (2, 3).
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    if (edit) {
        // The current cell is set outright, so that F2 edits this cell whatever the click did to
        // the current one.
        grid->setCurrentCell(row - 1, column - 1);
        QTest::keyClick(grid, Qt::Key_F2);
    }
}

// Gives each test a new show with four output buses, two routed player entries and an audio device
// made of lambdas, so no sound hardware is opened. A test loads an AudioSetup or
// DefaultRoutingEditor from the show, builds the window on it, drives the widgets, and then reads
// the result back from show, settings, the prompter and the restart count.
class SetupWindow : public ::testing::Test
{
public:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        addOutBuses(show, 4);
        show.playerEntries.redim(kShowPlayers, 1);
        // These two patches lie on either side of the repair in the first test: 2 names the bus
        // that is removed and 4 names one above it.
        show.playerEntries.entry(1, 1).patch = 2;
        show.playerEntries.entry(2, 1).patch = 4;
        settings.driverType = 1;
        settings.asioDevice = 0;
        settings.sampleRate = 48000;
        // This value has to survive when a time out of range is typed later.
        settings.defaultFadeTime = 5;
        services.asioDevices = [] {
            return QStringList { QStringLiteral("default") };
        };
        // This lookup must agree with the name list above: "default" is device 0, the number
        // already in the settings, and other names give -1.
        services.asioDeviceIndex = [](const QString &n) {
            return int16_t(n == "default" ? 0 : -1);
        };
        services.openAsioDevice = [](int16_t index) {
            QStringList pairs;
            // The index test sits in the loop condition, so a device other than 0 yields an empty
            // list. Device 0 yields four stereo pairs: p = 1 gives outputs 1 and 2, p = 4 gives 7
            // and 8.
            for (int p = 1; index == 0 && p <= 4; ++p)
                pairs << QStringLiteral("system:playback_%1 + system:playback_%2")
                             .arg(2 * p - 1)
                             .arg(2 * p);
            return pairs;
        };
        services.restartAudioSystem = [this] {
            // Counting, instead of setting a flag, lets a test tell one restart from two.
            ++restarts;
        };
    }

    RecordingPrompter prompter;
    ShowData show;
    AudioSettings settings;
    AudioSetupServices services;
    int restarts = 0;
};

TEST_F(SetupWindow, RemovingBusTwoAndClosingAsksThenRepairsAndRestarts)
{
    // Declared before the window, so it is destroyed after it, and loaded before the window is
    // built on it.
    AudioSetup setup(show, settings, services);
    setup.load();
    AudioSetupWindow window(setup);
    window.show();
    for (int tab = 0; tab < 3; ++tab) {
        window.tabs()->setCurrentIndex(tab);
        saveScreenshot(window, QStringLiteral("audio_setup_tab%1.png").arg(tab + 1));
    }
    // The screenshot loop left the third tab in front; the bus list must be showing again for the
    // clicks to reach it.
    window.tabs()->setCurrentIndex(0);
    EditableGrid *buses = window.busList();
    ASSERT_EQ(buses->rows(), 4);
    EXPECT_EQ(buses->cellText(1, 5), QStringLiteral("system:playback_1 + system:playback_2"));
    EXPECT_EQ(window.deviceList()->currentText(), QStringLiteral("default"));

    // The close box does nothing.
    window.close();
    // Closing by the window system leaves the window open, so the questions and the saving tied to
    // the CLOSE button cannot be bypassed that way.
    EXPECT_TRUE(window.isVisible());

    // Rename bus 1 in place, give bus 3 no output, remove bus 2.
    clickCell(buses, 1, 2, true);
    // The cell's editor is found by type among the grid's children; it exists and is visible only
    // if F2 really opened it.
    auto *edit = buses->findChild<QLineEdit *>();
    ASSERT_TRUE(edit && edit->isVisible());
    // Nothing is selected or cleared first, yet the cell must end as exactly "FOH", so the typing
    // has to replace the old name.
    QTest::keyClicks(edit, QStringLiteral("FOH"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(buses->cellText(1, 2), QStringLiteral("FOH"));
    // The left channel's name is derived from the bus name and must follow the rename.
    EXPECT_EQ(buses->cellText(1, 3), QStringLiteral("FOH L"));
    // Makes the channel menu's choice directly, with no menu opened; choice 0 on row 3 means no
    // output.
    window.chooseChannel(3, 0);
    EXPECT_EQ(buses->cellText(3, 5), QStringLiteral("<No Output>"));
    clickCell(buses, 2, 1);
    // The button is found by its caption. If the caption changes, nothing is clicked and the row
    // count below fails.
    for (QPushButton *b : window.findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("Remove Bus (-)"))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    ASSERT_EQ(buses->rows(), 3);
    EXPECT_EQ(buses->cellText(3, 2), QStringLiteral("Out 3"));
    saveScreenshot(window, QStringLiteral("audio_setup_bus_removed.png"));

    // A fourth digit is refused in the fade-time box.
    window.tabs()->setCurrentIndex(1);
    // Emptied first so the three-character limit applies to the typed text alone: 1 and 2 go in, x
    // is dropped, 3 fills the box and 4 is refused.
    window.fadeTimeBox()->clear();
    QTest::keyClicks(window.fadeTimeBox(), QStringLiteral("12x34"));
    EXPECT_EQ(window.fadeTimeBox()->text(), QStringLiteral("123"));
    // Player 4 into group 3, player 5 dynamic, by one click each.
    EditableGrid *names = window.namesGrid();
    // Column 5 is saved as visibility group 3 and column 7 as the dynamic flag, which the checks
    // at the end read back.
    clickCell(names, 4, 5);
    clickCell(names, 5, 7);
    EXPECT_TRUE(names->cellChecked(4, 5));
    // Guards against a second group staying ticked beside the one just chosen.
    EXPECT_FALSE(names->cellChecked(4, 3));
    EXPECT_TRUE(names->cellChecked(5, 7));
    saveScreenshot(window, QStringLiteral("audio_setup_names.png"));

    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    prompter.answers = { PromptAnswer::Yes };
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // An assertion, not an expectation, since the lines below index the list.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Bus mapping for the show has changed order. Adjust Player Multi "
                             "Routing to match new bus order?"));
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Bus Removed"));
    // The entry on removed bus 2 falls back to 1, and the one on bus 4 moves down to 3, so it
    // still plays through the same bus.
    EXPECT_EQ(show.playerEntries.at(1, 1).patch, 1);
    EXPECT_EQ(show.playerEntries.at(2, 1).patch, 3);
    // Slot 0 is not a listed bus: three remaining buses make a size of 4, and row n is busMap[n].
    ASSERT_EQ(show.busMap.size(), 4u);
    EXPECT_EQ(show.busMap[1].busName, QStringLiteral("FOH"));
    // The bus set to no output was row 3 and has moved up to 2, taking its setting along.
    EXPECT_EQ(show.busMap[2].deviceNumber, 0);
    EXPECT_EQ(settings.defaultFadeTime, 5.f); // 123 is above 50
    EXPECT_EQ(show.defaultRouting[4].visibilityGroup, 3);
    // Flags in the show's data are stored as -1 when set.
    EXPECT_EQ(show.defaultRouting[5].dynamic, -1);
    EXPECT_EQ(settings.sampleRate, 48000.f);
    EXPECT_EQ(restarts, 1);
}

TEST_F(SetupWindow, AKeywordTypedInACellAndLeftByAClickOnOkIsSaved)
{
    {
        // The inner scope ends the window and its editor before the show is read, so only what OK
        // wrote can be seen.
        DefaultRoutingEditor editor(show, 4, 64, false);
        editor.load();
        PlayerRoutingWindow window(editor);
        window.show();
        window.activateWindow();
        // Focus is what this test is about, and Qt reports no focus widget until one of the
        // application's windows is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.tabs()->setCurrentIndex(1);
        QTest::mouseClick(window.addRuleButton(), Qt::LeftButton);
        clickCell(window.rulesGrid(), 1, 1, true);
        // The keys below go to whichever widget has the focus, so it must be shown to be the
        // cell's editor first.
        ASSERT_EQ(QApplication::focusWidget(), window.keywordEditor());
        window.keywordEditor()->selectAll();
        // No Return or Tab follows; the edit is still open when OK is clicked.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bass"));
        // OK clicked straight away takes the focus from the cell's editor: the keyword stays.
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
    }
    // Slot 0 plus the one added rule.
    ASSERT_EQ(show.keywordRules.size(), 2u);
    EXPECT_EQ(show.keywordRules[1].keyword, QStringLiteral("bass"));
}

TEST_F(SetupWindow, DefaultRoutingAndRulesSetInTheWindowAreSavedAndShownAgain)
{
    RoutingGroup band = freeRoutingGroup();
    band.inUse = -1;
    band.groupName = QStringLiteral("Band");
    show.routingGroups.push_back(band);
    // The groups form a list linked by index. Slot 0 is the head, so it must point to the new slot
    // 1, which in turn ends the list and points back. This counts on a new show holding slot 0
    // alone, which puts the pushed group at 1.
    show.routingGroups[0].nextGroup = 1;
    show.routingGroups[1].nextGroup = GROUP_LIST_END;
    show.routingGroups[1].prevGroup = 0;

    {
        DefaultRoutingEditor editor(show, 4, 64, false);
        editor.load();
        PlayerRoutingWindow window(editor);
        window.show();
        EditableGrid *grid = window.routingGrid();
        // One click on a Fixed cell toggles it once.
        clickCell(grid, 3, 4);
        // A click handled twice, once as a press and once as an edit, would leave the cell
        // unticked here.
        EXPECT_TRUE(grid->cellChecked(3, 4));
        clickCell(grid, 3, 4);
        clickCell(grid, 3, 4);
        EXPECT_TRUE(grid->cellChecked(3, 4));

        // Player 2: Multi on "Band", chosen in the editors.
        clickCell(grid, 2, 2, true);
        ASSERT_TRUE(window.typeEditor()->isVisible());
        window.typeEditor()->hidePopup();
        window.typeEditor()->setCurrentIndex(2);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself.
        emit window.typeEditor()->activated(2);
        EXPECT_EQ(grid->cellText(2, 2), QStringLiteral("Multi"));
        // Once the type is Multi the next column holds a group instead of a bus, and it starts
        // with none chosen.
        EXPECT_EQ(grid->cellText(2, 3), QStringLiteral("<No Group>"));
        clickCell(grid, 2, 3, true);
        window.patchEditor()->hidePopup();
        window.patchEditor()->setCurrentIndex(1);
        emit window.patchEditor()->activated(1);
        EXPECT_EQ(grid->cellText(2, 3), QStringLiteral("Band"));
        saveScreenshot(window, QStringLiteral("player_routing_default.png"));

        window.tabs()->setCurrentIndex(1);
        EditableGrid *rules = window.rulesGrid();
        const char *keywords[] = { "drum", "vox", "keys" };
        for (int k = 0; k < 3; ++k) {
            // Each new rule becomes the last row, so rule k is edited in row k + 1; Tab then ends
            // the edit before the next rule is added.
            QTest::mouseClick(window.addRuleButton(), Qt::LeftButton);
            clickCell(rules, k + 1, 1, true);
            ASSERT_TRUE(window.keywordEditor()->isVisible());
            window.keywordEditor()->selectAll();
            QTest::keyClicks(window.keywordEditor(), QLatin1String(keywords[k]));
            QTest::keyClick(window.keywordEditor(), Qt::Key_Tab);
        }
        // Rule 2 only To = 9; the range is completed at OK.
        clickCell(rules, 2, 5, true);
        window.playerEditor()->hidePopup();
        window.playerEditor()->setCurrentIndex(9);
        // No activated signal is sent this time: ending the edit must be enough to take the
        // combo's value into the cell.
        rules->endEdit();
        EXPECT_EQ(rules->cellText(2, 5), QStringLiteral("9"));
        // From stays blank while the window is open; OK fills it from To, so the rule is saved as
        // 9 to 9.
        EXPECT_EQ(rules->cellText(2, 4), QString());
        saveScreenshot(window, QStringLiteral("player_routing_rules.png"));
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
    }
    EXPECT_EQ(show.defaultRouting[3].fixed, -1);
    EXPECT_EQ(show.defaultRouting[2].routingType, 2);
    // The patch of a Multi player is the group's slot, here 1 for "Band".
    EXPECT_EQ(show.defaultRouting[2].patch, 1);
    ASSERT_EQ(show.keywordRules.size(), 4u);
    EXPECT_EQ(show.keywordRules[1].keyword, QStringLiteral("drum"));
    EXPECT_EQ(show.keywordRules[3].keyword, QStringLiteral("keys"));
    EXPECT_EQ(show.keywordRules[2].playerFrom, 9);
    EXPECT_EQ(show.keywordRules[2].playerTo, 9);

    // Opened again, the grids show what was saved.
    DefaultRoutingEditor editor(show, 4, 64, false);
    // A new editor reads the show alone, so whatever the second window displays has been through
    // the saved data.
    editor.load();
    PlayerRoutingWindow again(editor);
    EXPECT_EQ(again.routingGrid()->cellText(2, 3), QStringLiteral("Band"));
    EXPECT_TRUE(again.routingGrid()->cellChecked(3, 4));
    ASSERT_EQ(again.rulesGrid()->rows(), 3);
    EXPECT_EQ(again.rulesGrid()->cellText(2, 1), QStringLiteral("vox"));
    EXPECT_EQ(again.rulesGrid()->cellText(2, 4), QStringLiteral("9"));
}

} // namespace
} // namespace kvx::test

// The review of a file drop, driven as the operator does: a file dragged from the
// unallocated list onto a player row (refused on rows that hold something), a row dragged
// to another, a routing picked from the pop-up, Remove Selected, the options and
// Re-Analyse, IMPORT into the cue; and the "Insert Files" chooser's answer.
#include "audio/control/player_entry.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/drop_import_review.h"
#include "audio/setup/dropped_import.h"
#include "audio/setup/ui/drop_import_window.h"
#include "audio/setup/ui/insert_files_chooser.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/run_program.h"
#include "support/screenshot.h"
#include "widgets/editable_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kvx::test {
namespace {

// Sets up a cue that already holds two players, plus rules that send files to players by keyword,
// then lets a file drop open the review. importDroppedFiles analyses the files and calls
// showImportLayout, which builds the review and the window on it; the tests work the window, and
// its closed callback records how it ended. Only after that is the show read, to see what reached
// the cue.
class DropReview : public ::testing::Test
{
public:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        // The two buses become 1 and 2 behind slot 0, so the patch 2 used by the rules below is
        // "Aux".
        for (const char *name : { "Main", "Aux" }) {
            BusMapping m;
            m.busName = QLatin1String(name);
            m.leftName = m.busName + QStringLiteral(" L");
            m.rightName = m.busName + QStringLiteral(" R");
            show.busMap.push_back(m);
        }
        RoutingGroup band;
        band.groupName = QStringLiteral("Band");
        band.inUse = -1;
        band.nextGroup = GROUP_LIST_END;
        show.routingGroups.push_back(band);
        // Without this link from the head slot, the new group would be in the array but not in the
        // list.
        show.routingGroups[0].nextGroup = 1;
        // Keeps slot 0 in place so that the rules proper start at 1.
        show.keywordRules.resize(1);
        // "sfx" may go to player 3 only, and "vox" to 5 or 6.
        for (auto [keyword, from, to] :
             { std::tuple { "sfx", 3, 3 }, std::tuple { "vox", 5, 6 } }) {
            KeywordRule r;
            r.keyword = QLatin1String(keyword);
            r.playerFrom = int16_t(from);
            r.playerTo = int16_t(to);
            r.patch = 2;
            show.keywordRules.push_back(r);
        }
        show.cueArray.resize(3);
        show.playerEntries.redim(kShowPlayers, 1);
        // Ties cue 1 to column 1 of the player table, where the entries below are put and the
        // imported files are looked for.
        show.cueArray[1].playerColumn = 1;
        // Player 3 is taken, which leaves an "sfx" file without a target and sends it to the
        // unallocated list.
        PlayerEntry &held = show.playerEntries.entry(3, 1);
        held.fileName = QStringLiteral("held.wav");
        held.filePath = QStringLiteral("/m/held.wav");
        held.inUse = -1;
        // An entry with an action but no file: it also counts as occupied and is shown as {STOP}.
        show.playerEntries.entry(2, 1).action = 1;
        show.playerEntries.entry(2, 1).inUse = -1;
        dropImport.showImportLayout = [this] {
            // The review comes first because the window is built on it.
            review = std::make_unique<DropImportReview>(dropImport, show, 2, false);
            window = std::make_unique<DropImportWindow>(*review);
            window->closed = [this](bool imported) {
                closedWith = imported ? 1 : 0;
            };
            window->show();
        };
    }
    QString wav(const QString &name)
    {
        const QString path = dir.filePath(name);
        // Makes half a second of 16-bit stereo tone with the sox program, which must be installed.
        // EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(runProgram(
            "sox",
            { "-n", "-r", "48000", "-c", "2", "-b", "16", path, "synth", "0.5", "sine", "440" }));
        return path;
    }
    QString cell(int row, int column) const { return window->grid()->cellText(row, column); }
    QPoint centre(int row, int column) const
    {
        EditableGrid *g = window->grid();
        const QModelIndex cell = g->model()->index(row - 1, column - 1);
        // A row outside the visible part has no usable position for a mouse event, so it is
        // scrolled into view before its rectangle is taken.
        g->scrollTo(cell);
        return g->visualRect(cell).center();
    }
    // A press on the list's item, then the drag's enter, move and drop over the row.
    bool dragListItem(int item, int row)
    {
        QListWidget *list = window->unallocatedList();
        const QRect r = list->visualItemRect(list->item(item));
        // The click marks which file is meant. The drag itself is then played as events sent
        // straight to the grid's viewport.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
        QMimeData data;
        // The drag carries this fixed text and no file name, so the file has to come from the
        // list's own state.
        data.setText(QStringLiteral("KVXIMPORTUNAL"));
        QWidget *target = window->grid()->viewport();
        const QPointF at = centre(row, DropImportWindow::MediaColumn);
        // The application hands moves and the drop to the widget that took the enter.
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        // After a refused enter Qt delivers neither move nor drop, so the helper stops as well.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
        return move.isAccepted() && drop.isAccepted();
    }
    // Triggers an item of the row's routing pop-up by submenu and item text. The return inside the
    // loops leaves on the first match, so FAIL is reached only when nothing matched.
    void pick(int row, const QString &submenu, const QString &item)
    {
        QMenu *menu = window->routingMenu(row);
        // Rows whose routing may not be changed have no menu.
        ASSERT_NE(menu, nullptr);
        for (QAction *a : menu->actions())
            if (a->menu() && a->text() == submenu)
                for (QAction *choice : a->menu()->actions())
                    if (choice->text() == item)
                        return choice->trigger();
        FAIL() << "no " << item.toStdString();
    }

    RecordingPrompter prompter;
    QTemporaryDir dir;
    ShowData show;
    // Members are built in this order: the adder needs the show, and the import below needs both.
    AudioFileAdder adder { show };
    DroppedImport dropImport { show, adder, kShowPlayers };
    // Destroyed after the window, which is declared next and uses it.
    std::unique_ptr<DropImportReview> review;
    std::unique_ptr<DropImportWindow> window;
    // -1 until the window closes, then 1 for an import or 0 for a cancel.
    int closedWith = -1;
}; // namespace

TEST_F(DropReview, FilesArePlacedByHandRoutedAndImported)
{
    // Real sound files, because this test goes on to import them. One matches no rule, one matches
    // a rule whose player is taken, and one matches a rule with free players.
    dropImport.importDroppedFiles({ wav("a.wav"), wav("sfx_b.wav"), wav("vox_c.wav") }, 1, 1, 2);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QLatin1String("Import from Windows Explorer"));
    EXPECT_EQ(cell(1, 1), QLatin1String("Player 1"));
    EXPECT_EQ(cell(2, 2), QLatin1String("{STOP}"));
    EXPECT_EQ(cell(2, 3), QString()); // the cue's own entry shows no routing
    EXPECT_EQ(cell(3, 2), QLatin1String("held.wav"));
    // The first player of the range 5 to 6, with the rule's bus.
    EXPECT_EQ(cell(5, 2), QLatin1String("vox_c.wav"));
    EXPECT_EQ(cell(5, 4), QLatin1String("Aux"));
    EXPECT_EQ(cell(1, 2), QLatin1String("a.wav"));
    EXPECT_EQ(cell(1, 3), QLatin1String("Bus"));
    EXPECT_EQ(cell(1, 4), QLatin1String("Main"));
    ASSERT_EQ(window->problemList()->count(), 1);
    EXPECT_EQ(window->problemList()->item(0)->text(),
              QLatin1String("No available players found for matched file sfx_b.wav (Specified "
                            "target: Player 3)"));
    ASSERT_EQ(window->unallocatedList()->count(), 1);
    // Nothing is selected yet, so there is nothing to remove.
    EXPECT_FALSE(window->removeButton()->isEnabled());

    // Rows that show something refuse the file; an empty row takes it with its routing.
    EXPECT_FALSE(dragListItem(0, 2));
    EXPECT_FALSE(dragListItem(0, 1));
    EXPECT_TRUE(dragListItem(0, 9));
    EXPECT_EQ(cell(9, 2), QLatin1String("sfx_b.wav"));
    // The file kept its rule's routing while it was unallocated.
    EXPECT_EQ(cell(9, 4), QLatin1String("Aux"));
    EXPECT_EQ(window->unallocatedList()->count(), 0);
    EXPECT_EQ(window->problemList()->count(), 1); // the problems stay until Re-Analyse

    pick(9, QStringLiteral("Mono"), QStringLiteral("Aux L"));
    EXPECT_EQ(cell(9, 3), QLatin1String("Mono"));
    EXPECT_EQ(cell(9, 4), QLatin1String("Aux L"));
    EXPECT_EQ(cell(9, 6), QLatin1String("2"));
    // Neither the cue's own entry in row 2 nor the empty row 12 offers a routing.
    EXPECT_EQ(window->routingMenu(2), nullptr);
    EXPECT_EQ(window->routingMenu(12), nullptr);

    // A row dragged onto an empty row moves; onto a row with a file nothing moves.
    QWidget *grid = window->grid()->viewport();
    QCursor::setPos(grid->mapToGlobal(centre(5, 2))); // a row drag ends when it leaves the grid
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(1, 2));
    // The press alone selects the row, which enables the button before any drag.
    EXPECT_TRUE(window->removeButton()->isEnabled());
    // Row 9 now holds sfx_b.wav, so the release there must change nothing.
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(9, 2));
    EXPECT_EQ(cell(1, 2), QLatin1String("a.wav"));
    // The refused drop ended the drag, so the row is picked up again with a new press.
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(1, 2));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(10, 2));
    EXPECT_EQ(cell(1, 2), QString());
    EXPECT_EQ(cell(10, 2), QLatin1String("a.wav"));
    EXPECT_EQ(cell(10, 4), QLatin1String("Main"));

    // Remove Selected puts the file back, keeping the routing it had on the row.
    pick(10, QStringLiteral("Multi"), QStringLiteral("Band"));
    // Press and release fall in the same row, so this only selects it.
    QTest::mouseClick(grid, Qt::LeftButton, {}, centre(10, 1));
    QTest::mouseClick(window->removeButton(), Qt::LeftButton);
    EXPECT_EQ(cell(10, 2), QString());
    ASSERT_EQ(window->unallocatedList()->count(), 1);
    // The Multi routing was picked just before the removal and must come back with the file on
    // another row.
    EXPECT_TRUE(dragListItem(0, 11));
    EXPECT_EQ(cell(11, 3), QLatin1String("Multi"));
    EXPECT_EQ(cell(11, 4), QLatin1String("Band"));

    saveScreenshot(*window, QStringLiteral("drop_import_review.png"));

    // Ticked before IMPORT, which stores the choice in the show as -1; the cancel test checks that
    // it otherwise stays 0.
    window->dontShowAgain()->setChecked(true);
    QTest::mouseClick(window->importButton(), Qt::LeftButton);
    EXPECT_EQ(closedWith, 1);
    EXPECT_EQ(show.importHideDialog, -1);
    const PlayerEntryTable &t = show.playerEntries;
    EXPECT_EQ(t.at(9, 1).fileName, QLatin1String("sfx_b.wav"));
    EXPECT_EQ(t.at(9, 1).routingType, 1);
    // Mono patches count single channels, two to a bus: Main is 1 and 2, so the left side of Aux,
    // bus 2, is 2 * 2 - 1 = 3.
    EXPECT_EQ(t.at(9, 1).patch, 3);
    EXPECT_EQ(t.at(11, 1).routingType, 2);
    // A Multi entry names its group in routingGroup, here slot 1, "Band".
    EXPECT_EQ(t.at(11, 1).routingGroup, 1);
    EXPECT_EQ(t.at(5, 1).fileName, QLatin1String("vox_c.wav"));
    // The entries that were in the cue before the import must come through it unchanged.
    EXPECT_EQ(t.at(3, 1).fileName, QLatin1String("held.wav"));
    EXPECT_EQ(t.at(2, 1).action, 1);
    // a.wav started on row 1 but was moved to 10, removed, and dropped on 11, so player 1 must
    // receive nothing.
    EXPECT_EQ(t.at(1, 1).fileName, QString());
}

TEST_F(DropReview, ReservedRangesShowAfterReAnalyseAndCancelImportsNothing)
{
    // Plain paths with no file made for them: this test ends with a cancel, so the analysis works
    // on the names alone.
    dropImport.importDroppedFiles({ "/m/a.wav", "/m/b.wav", "/m/vox_c.wav" }, 1, 1, 2);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->problemList()->item(0)->text(), QLatin1String("All OK for import!"));
    EXPECT_EQ(cell(4, 2), QLatin1String("b.wav")); // an unmatched file may use a range
    window->reservePlayers()->setChecked(true);
    // The combo counts from 0, so index 6 is player 7.
    window->startPlayerCombo()->setCurrentIndex(6);
    EXPECT_EQ(cell(4, 2), QLatin1String("b.wav")); // the options wait for Re-Analyse
    QTest::mouseClick(window->reAnalyseButton(), Qt::LeftButton);
    // Files without a rule now start at player 7, while vox_c.wav still goes to its own range
    // below that.
    EXPECT_EQ(cell(7, 2), QLatin1String("a.wav"));
    EXPECT_EQ(cell(8, 2), QLatin1String("b.wav"));
    EXPECT_EQ(cell(5, 2), QLatin1String("vox_c.wav"));
    // The unused rest of the "vox" range is held back and labelled, so that nothing else is put
    // there.
    EXPECT_EQ(cell(6, 2), QLatin1String("Reserved"));
    EXPECT_TRUE(window->grid()->item(5, 1)->font().italic());
    EXPECT_FALSE(window->grid()->item(6, 1)->font().italic());
    // A file the analysis put in its reserved range moves but is not removed or re-routed.
    EXPECT_FALSE(review->canRemove(5));
    EXPECT_EQ(window->routingMenu(5), nullptr);
    EXPECT_TRUE(review->canDragRow(5));
    EXPECT_EQ(window->routingMenu(6), nullptr);

    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(closedWith, 0);
    EXPECT_EQ(show.importHideDialog, 0);
    // Player 7 showed a.wav in the review; after a cancel none of that may be in the show.
    EXPECT_EQ(show.playerEntries.at(7, 1).fileName, QString());
}

TEST(InsertFilesChooser, InsertPassesTheChoiceAndCancelNothing)
{
    // One empty name for each player. The list is numbered from 0 and the labels from 1, and a
    // player without a name keeps the bare "2 - ".
    QStringList names(kShowPlayers);
    names[0] = QStringLiteral("Vox");
    InsertFilesChooser chooser(names);
    EXPECT_EQ(chooser.windowTitle(), QLatin1String("Insert Files"));
    EXPECT_EQ(chooser.playerList()->count(), kShowPlayers);
    EXPECT_EQ(chooser.playerList()->itemText(0), QLatin1String("1 - Vox"));
    EXPECT_EQ(chooser.playerList()->itemText(1), QLatin1String("2 - "));
    std::vector<std::tuple<int, bool, int, bool>> calls;
    chooser.insert = [&calls](int start, bool consecutive, int cue, bool newCue) {
        calls.emplace_back(start, consecutive, cue, newCue);
    };
    // Passes the cue and whether it is new; both come back unchanged as the last two arguments of
    // insert. Start player and consecutive are left alone, giving 1 and false.
    chooser.prepare(5, false);
    chooser.show();
    QTest::mouseClick(chooser.insertButton(), Qt::LeftButton);
    chooser.prepare(2, true);
    chooser.show();
    // Set after prepare, as the operator would; the last index, kShowPlayers - 1, is reported as
    // start player kShowPlayers.
    chooser.playerList()->setCurrentIndex(kShowPlayers - 1);
    chooser.consecutiveBox()->setChecked(true);
    QTest::mouseClick(chooser.insertButton(), Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
    chooser.show();
    QTest::mouseClick(chooser.cancelButton(), Qt::LeftButton);
    // Three rounds but two calls: the cancelled one must add none.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_tuple(1, false, 5, false));
    EXPECT_EQ(calls[1], std::make_tuple(kShowPlayers, true, 2, true));
}

} // namespace
} // namespace kvx::test

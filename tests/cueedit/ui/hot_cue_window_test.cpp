// The hot-cue window and the cue tools in the running program: keys typed in the cue list
// fire hot buttons, a Data Only button leaves the current cue, a cue drag assigns a button
// through the editor, a cue delete clears buttons on two pages, and the tool windows open
// from their menus.
#include "app/wiring/application_startup.h"
#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/hot_cues_wiring.h"
#include "cueedit/hotcues/hot_button_editor.h"
#include "cueedit/hotcues/hot_cue_pages.h"
#include "cueedit/ui/act_arrange_window.h"
#include "cueedit/ui/cue_array_grid_window.h"
#include "cueedit/ui/cue_editor_dialog.h"
#include "cueedit/ui/cue_trigger_map_window.h"
#include "cueedit/ui/hot_button_dialog.h"
#include "cueedit/ui/hot_cue_window.h"
#include "cueedit/ui/offset_pc_dialog.h"
#include "cueedit/ui/renumber_dialog.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_drag.h"
#include "cuelist/cue_list_editing.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/cue_list_window.h"
#include "midi/events/midi_control.h"
#include "platform/ui/prompter.h"
#include "shell/command_line.h"
#include "shell/operations_log.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "support/screenshot.h"
#include "triggers/system_command_hooks.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"
#include "widgets/pk_button_mod.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace kvx::test {
namespace {

// Runs `step` on the modal dialog of type D that the next menu click opens.
template<typename D> void onModal(std::function<void(D &)> step)
{
    // A zero timer fires once an event loop runs again, here the dialog's own loop inside the menu
    // click, which does not return while the dialog is open. So onModal has to be called before
    // the click. The step is captured by value because onModal has returned by the time it runs.
    QTimer::singleShot(0, [step] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this lambda, not the test that queued it, and the step is
        // then skipped.
        ASSERT_TRUE(d);
        step(*d);
        // A dialog that a step leaves open would keep the menu click from returning, so it is
        // rejected here and the test can go on.
        if (d->isVisible())
            d->reject();
    });
}

// The tests share one started application, and show data, settings and windows carry over from one
// to the next. That is why they begin with makeCues() and put back settings and links that later
// steps rest on.
class HotCueWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // Set before ApplicationStartup is constructed, so that runtime files looked up through
        // this variable land in the temporary directory.
        qputenv("XDG_RUNTIME_DIR", s_dir->path().toLocal8Bit());
        s_prompter = new RecordingPrompter;
        s_startup = new ApplicationStartup;
        bool finished = false;
        // Connected before start(), because a signal emitted during the call would otherwise be
        // missed and the wait below would run into its 30 seconds.
        QObject::connect(s_startup, &ApplicationStartup::finished,
                         [&finished] { finished = true; });
        ASSERT_TRUE(s_startup->start(commandLineText({}), s_dir->path()));
        // A true result from start() is not the end of startup. The finished signal may come later
        // from the event loop, which qWaitFor keeps running while it waits.
        ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished; }, 30000));
    }

    // Five cues in the running order, the list rebuilt.
    void makeCues()
    {
        // Row 0 is the head of the chain, not a cue: resize(1) keeps it and drops the rest, and
        // its nextCue names the first cue. Cues 1 to 5 then sit at the index equal to their
        // number.
        auto &cues = showData().cueArray;
        cues.resize(1);
        cues[0].nextCue = 1;
        for (int i = 1; i <= 5; ++i) {
            CueRecord c;
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.description = QStringLiteral("Cue %1 text").arg(i);
            c.actName = QStringLiteral("Act 1");
            c.prevCue = int16_t(i - 1);
            // The links are array indexes. Cue 1 points back to the head at 0, cue 3 links to 2
            // and 4, and cue 5 closes the chain with NO_NEXT_CUE. Code that follows the chain
            // stops on that value.
            c.nextCue = i == 5 ? NO_NEXT_CUE : int16_t(i + 1);
            cues.push_back(c);
        }
        // The list is rebuilt after the array is complete, since it would otherwise still show the
        // cues of the test before.
        clist().resetForNewShow();
        cueListOperator().updateCuelist();
    }

    // Writes straight into the show data, past the editor and the window. A window that is already
    // open needs hotscene().refresh() before it can be expected to know the new button.
    void assign(int page, int b, int cue, const QString &key, bool dataOnly)
    {
        HotButton &h = showData().hotButtons(page, b);
        // The reference is the plain number as text, "3" for cue 3, and not the cue number "3.00".
        h.cueRef = QString::number(cue);
        h.caption = QStringLiteral("Cue %1").arg(cue);
        h.backColour = 0x00FFFF;
        h.shortcutKey = key;
        // Flags in the show data and settings are integers with -1 for on and 0 for off, so tests
        // compare with -1 and not with true.
        h.dataOnly = dataOnly ? -1 : 0;
    }

    static QTemporaryDir *s_dir;
    static RecordingPrompter *s_prompter;
    static ApplicationStartup *s_startup;
};

QTemporaryDir *HotCueWindowTest::s_dir = nullptr;
RecordingPrompter *HotCueWindowTest::s_prompter = nullptr;
ApplicationStartup *HotCueWindowTest::s_startup = nullptr;

TEST_F(HotCueWindowTest, KeysTypedInTheCueListFireHotButtonsThroughTheOperations)
{
    makeCues();
    MainWindow &main = KVX();
    main.click(QStringLiteral("mnuHotScene"));
    // Asked before hotCueWindow() is called, so that the accessor itself cannot be what made the
    // window.
    ASSERT_TRUE(hotCueWindowExists());
    HotCueWindow &w = hotCueWindow();
    EXPECT_TRUE(hotscene().loaded());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Hot Cues - New Page"));
    saveScreenshot(w, QStringLiteral("hot_cue_window_light.png"));
    settings().appearance.darkTheme = -1;
    // The theme flag is just data; applyHotCueMode() is called after each change so that the
    // window takes it up. The flag goes back to 0 afterwards because the settings are shared with
    // the other tests.
    w.applyHotCueMode();
    saveScreenshot(w, QStringLiteral("hot_cue_window_dark.png"));
    settings().appearance.darkTheme = 0;
    w.applyHotCueMode();

    // Key A sits on two pages, page 1 for cue 3 and page 4 for cue 5, so that one key press has
    // two buttons to fire. Key D is on a Data Only button for cue 2.
    assign(1, 2, 3, QStringLiteral("A"), false);
    assign(4, 0, 5, QStringLiteral("A"), false);
    assign(2, 1, 2, QStringLiteral("D"), true);
    hotscene().refresh();
    QTableView *list = cueListWindow().listView();
    operationsLog().setLogShowOperations(true);
    // The log may already hold lines, so its length is kept and mid() later takes just what the
    // key press added.
    const int logBefore = int(operationsLog().lines().size());
    // The lower-case "a" has to match the stored "A", and the key goes to the cue list, not to the
    // hot-cue window.
    QTest::keyClicks(list, QStringLiteral("a"));
    EXPECT_EQ(clist().state().currentCueIndex, 5); // both fired, page order: 3 then 5
    // The shown page follows the button fired last, which is the one on page 4.
    EXPECT_EQ(hotscene().page(), 4);
    EXPECT_EQ(w.statusText(1), QStringLiteral("Page: 4"));
    const QStringList log = operationsLog().lines().mid(logBefore);
    // An ASSERT, because the next check indexes the first of these lines.
    ASSERT_EQ(log.filter(QStringLiteral("<GO>")).size(), 2) << log.join(u'\n').toStdString();
    EXPECT_TRUE(
        log.filter(QStringLiteral("<GO>"))[0].endsWith(QStringLiteral("<GO> 3.00  Cue 3 text")));

    // Data Only: the cue's events go out, the current cue stays.
    QTest::keyClicks(list, QStringLiteral("d"));
    EXPECT_EQ(clist().state().currentCueIndex, 5);
    // A Data Only button still turns the page to its own, here page 2, although the current cue
    // stays at 5.
    EXPECT_EQ(hotscene().page(), 2);

    // A left press on a main-grid button is a GO of its cue.
    QTest::mousePress(w.mainButton(1), Qt::LeftButton);
    QTest::mouseRelease(w.mainButton(1), Qt::LeftButton);
    // Button 1 of page 2 is the Data Only button for cue 2, so a mouse press leaves the current
    // cue at 5 just as the key did. Button 2 of page 1, pressed next, is an ordinary one and moves
    // it to 3.
    EXPECT_EQ(clist().state().currentCueIndex, 5);
    hotscene().showPage(1);
    QTest::mousePress(w.mainButton(2), Qt::LeftButton);
    QTest::mouseRelease(w.mainButton(2), Qt::LeftButton);
    EXPECT_EQ(clist().state().currentCueIndex, 3);

    // "GHP" turns the page; the static page shows beside the main grid from the menu.
    systemCommands().hooks().showHotPage(3);
    EXPECT_EQ(hotscene().page(), 3);
    // The first click chooses page 4 as the static page and the second shows it. The main grid
    // stays on page 3, so the caption "Cue 5" can come just from page 4, button 0.
    main.click(QStringLiteral("mnuStatic4"));
    main.click(QStringLiteral("mnuShowStatic"));
    EXPECT_TRUE(w.staticButton(0)->isVisible());
    EXPECT_EQ(w.staticButton(0)->Caption(), QStringLiteral("Cue 5"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Hot Cues - New Page [Static Page 4]"));
    // The static grid has to start where main button 3 ends, with one pixel of overlap allowed for
    // a shared border. A button at x 300 that is 100 wide gives 399 as the smallest x.
    EXPECT_GE(w.staticButton(0)->x(), w.mainButton(3)->x() + w.mainButton(3)->width() - 1);
    saveScreenshot(w, QStringLiteral("hot_cue_window_static.png"));
    QTest::mousePress(w.staticButton(0), Qt::LeftButton);
    QTest::mouseRelease(w.staticButton(0), Qt::LeftButton);
    EXPECT_EQ(clist().state().currentCueIndex, 5);
    // The same menu entry is a toggle: the second click hides the static buttons again.
    main.click(QStringLiteral("mnuShowStatic"));
    EXPECT_FALSE(w.staticButton(0)->isVisible());

    // The menu key opens the "Hot Scenes" menu over the selected button.
    QMenu *menu = main.popupMenu(QStringLiteral("mnuHot"));
    ASSERT_TRUE(menu);
    QTest::keyClick(&w, Qt::Key_Menu);
    EXPECT_TRUE(menu->isVisible());
    menu->close();

    // Deleting cue 2, carried on page 2 and (below) page 5, clears both; Data Only stays.
    assign(5, 7, 2, QStringLiteral("Q"), true);
    // The hook is called directly, so the test covers the clearing of button references without
    // deleting a cue from the array. Page 2, button 1 got its reference near the start of the
    // test.
    clist().hooks().dropCueReferences(2);
    for (const auto &[p, b] : { std::pair { 2, 1 }, std::pair { 5, 7 } }) {
        EXPECT_TRUE(showData().hotButtons(p, b).cueRef.isEmpty());
        EXPECT_EQ(showData().hotButtons(p, b).dataOnly, -1);
    }
}

TEST_F(HotCueWindowTest, OnlyACueDragLandsAndTheEditorAssignsIt)
{
    makeCues();
    HotCueWindow &w = hotCueWindow();
    w.show();
    // The page is chosen before the drag because a drop lands on the page being shown, and an
    // earlier test may have left another one.
    hotscene().showPage(3);
    PkButtonMod *target = w.mainButton(6);
    // Hands a drag-enter event to the button and reports whether it was accepted. sendEvent()
    // delivers at once, so the event and its data can live on the stack.
    const auto dragOver = [target](QMimeData *data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        return enter.isAccepted();
    };
    // The same payload "4" is offered twice, first as plain text and then under the cue drag type.
    // The differing results show that the format decides, not the content.
    QMimeData text;
    text.setText(QStringLiteral("4"));
    EXPECT_FALSE(dragOver(&text));
    QMimeData cue;
    cue.setData(QLatin1String(kCueDragMime), QByteArray("4"));
    EXPECT_TRUE(dragOver(&cue));
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &cue, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    // The drop returns with the editor still open, so the dialog does not run a loop of its own
    // here. The test can work on it directly and needs no onModal.
    HotButtonDialog &d = hotButtonDialog();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(hotscene().selectedButton(), 6);
    EXPECT_EQ(d.titleBox()->text(), QStringLiteral("Cue 4 text"));
    d.titleBox()->setText(QStringLiteral("Storm"));
    // One key: a second one replaces the first, and the box says so.
    QTest::keyClicks(d.keyBox(), QStringLiteral("xs"));
    // "x" is typed first and replaced by "s", which the box shows in upper case.
    EXPECT_EQ(d.keyBox()->text(), QStringLiteral("S"));
    const auto *hint = d.findChild<QLabel *>(QStringLiteral("keyHint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->text().contains(QStringLiteral("a new key replaces it")));
    d.pageBox()->setText(QStringLiteral("Weather"));
    // Centred across the screen, above its middle.
    EXPECT_EQ(d.pos(),
              HotButtonEditor::placeOnScreen(d.screen()->geometry(), d.frameGeometry().size()));
    // The middle of the dialog has to lie above the middle of the screen, which a plain centring
    // on both axes would fail.
    EXPECT_LT(d.y() + d.height() / 2, d.screen()->geometry().center().y());
    saveScreenshot(d, QStringLiteral("hot_button_editor.png"));
    d.okClick();
    EXPECT_FALSE(d.isVisible());
    // Page 3 and button 6 are the page shown and the button dropped on. OK stores the cue
    // reference, the edited title and the key there, and the page name reaches the window title.
    const HotButton &b = showData().hotButtons(3, 6);
    EXPECT_EQ(b.cueRef, QStringLiteral("4"));
    EXPECT_EQ(b.caption, QStringLiteral("Storm"));
    EXPECT_EQ(b.shortcutKey, QStringLiteral("S"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Hot Cues - Weather"));
    EXPECT_EQ(w.mainButton(6)->Caption(), QStringLiteral("Storm"));
    EXPECT_EQ(showData().workspaceLayout.modalOpen, 0);
}

TEST_F(HotCueWindowTest, ToolWindowsOpenFromTheirMenus)
{
    makeCues();
    MainWindow &main = KVX();
    // One trigger of each kind is set, at different indexes, so a list that mixed the kinds would
    // show two rows or the wrong one. The window opens on the note triggers and lists index 10 as
    // "010".
    showData().midiCueTriggers[0].programCue = 2;
    showData().midiCueTriggers[10].noteCue = 3;
    main.click(QStringLiteral("mnuCueTrigTable"));
    CueTriggerMapWindow &map = cueTriggerMapWindow();
    ASSERT_EQ(map.list()->topLevelItemCount(), 1);
    EXPECT_EQ(map.list()->topLevelItem(0)->text(0), QStringLiteral("010"));
    // With this setting at 1, program changes are counted from 1, so trigger index 0 is listed as
    // "001". It is set before the click that fills the list for that kind.
    settings().midi.cuePC0 = 1;
    map.option(TriggerKind::ProgramChange)->click();
    ASSERT_EQ(map.list()->topLevelItemCount(), 1);
    EXPECT_EQ(map.list()->topLevelItem(0)->text(0), QStringLiteral("001"));
    EXPECT_EQ(map.list()->topLevelItem(0)->text(1), QStringLiteral("2.00"));
    saveScreenshot(map, QStringLiteral("cue_trigger_map.png"));

    // "Cue Management": acts A, B, A become one block each, renumbered on Yes.
    auto &cues = showData().cueArray;
    // Indexed by cue, so entry 0 is a filler for the head row. Cue 5 has an empty act.
    const char *acts[] = { "", "A", "B", "A", "B", "" };
    for (int i = 1; i <= 5; ++i)
        cues[size_t(i)].actName = QLatin1String(acts[i]);
    main.click(QStringLiteral("mnuRearrange"));
    auto *arrange = main.findChild<ActArrangeWindow *>();
    ASSERT_TRUE(arrange);
    EXPECT_EQ(showData().workspaceLayout.modalOpen, -1);
    QTreeWidget *tree = arrange->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3); // A, B, <default>
    // Opening the window already writes "<default>" into cues without an act, before OK is
    // clicked.
    EXPECT_EQ(cues[5].actName, QStringLiteral("<default>"));
    saveScreenshot(*arrange, QStringLiteral("cue_management.png"));
    // Moving the third act up one place turns A, B, <default> into A, <default>, B.
    tree->setCurrentItem(root->child(2));
    arrange->moveUp();
    // The answer is queued first because okClick() asks its question before it returns.
    s_prompter->answers = { PromptAnswer::Yes };
    arrange->okClick();
    QStringList order;
    // Follows the links and not the array order, since rearranging leaves cues at their indexes
    // and changes links and numbers. Act A gives 1 and 3, <default> gives 5 and B gives 2 and 4,
    // numbered 1.00 to 5.00 in that order.
    for (int i = cues[0].nextCue; i != NO_NEXT_CUE; i = cues[size_t(i)].nextCue)
        order << QStringLiteral("%1=%2").arg(i).arg(cues[size_t(i)].cueNumber);
    EXPECT_EQ(order, (QStringList { "1=1.00", "3=2.00", "5=3.00", "2=4.00", "4=5.00" }));
    EXPECT_EQ(showData().workspaceLayout.modalOpen, 0);
}

TEST_F(HotCueWindowTest, RenumberOffsetAndDiagnosticsDialogs)
{
    makeCues();
    MainWindow &main = KVX();
    auto &cues = showData().cueArray;

    // Renumber: a refused start keeps the dialog open; 10 by 2.5 numbers the whole list.
    onModal<RenumberDialog>([](RenumberDialog &d) {
        // Just above the upper limit of 800.00, so the start is refused and the dialog stays open
        // for the second try.
        d.startBox()->setText(QStringLiteral("800.01"));
        d.okClick();
        EXPECT_TRUE(d.isVisible());
        d.startBox()->setText(QStringLiteral("10"));
        d.incrementBox()->setText(QStringLiteral("2.5"));
        d.okClick();
        // The walk index has reached the end mark, which tells a complete run from one that broke
        // off.
        EXPECT_EQ(d.cueWalkIndex(), NO_NEXT_CUE);
    });
    // The prompter records for the whole suite, so it is emptied before a count of messages is
    // checked.
    s_prompter->messages.clear();
    main.click(QStringLiteral("mnuRenumber"));
    ASSERT_EQ(s_prompter->messages.size(), 1u);
    EXPECT_EQ(s_prompter->messages[0].text,
              QStringLiteral("Please enter a Starting Cue Number between 1.00 and 800.00"));
    EXPECT_EQ(cues[1].cueNumber, QStringLiteral("10.00"));
    // Four steps of 2.5 after a start of 10: 10, 12.5, 15, 17.5, 20.
    EXPECT_EQ(cues[5].cueNumber, QStringLiteral("20.00"));

    // A chain that leads outside the array: the numbers given stay, the list is not rebuilt
    // and the operator is told.
    cues[3].nextCue = 40;
    onModal<RenumberDialog>([](RenumberDialog &d) {
        // OK on the values the dialog opens with numbers from 1.00 in steps of 1. Cues 1 to 3 are
        // done, then the link to 40 leaves an array of six rows and the walk stops. Cue 4
        // therefore keeps 17.50 from the run before.
        d.okClick();
        EXPECT_EQ(d.cueWalkIndex(), 40);
        EXPECT_FALSE(d.isVisible());
    });
    s_prompter->messages.clear();
    main.click(QStringLiteral("mnuRenumber"));
    ASSERT_EQ(s_prompter->messages.size(), 1u);
    EXPECT_TRUE(s_prompter->messages[0].text.contains(
        QStringLiteral("Unable to renumber cues. The cuelist shows inconsistencies")));
    EXPECT_EQ(cues[3].cueNumber, QStringLiteral("3.00"));
    EXPECT_EQ(cues[4].cueNumber, QStringLiteral("17.50"));
    // The link is put back because the later steps need a whole chain.
    cues[3].nextCue = 4;

    // Offset: the default choice adds 1 over the whole show; 5 minus 127 gives 0.
    settings().midi.mixerPC = 1;
    settings().midi.mixerPort = 255;
    MixerProgramChanges &mixer = MIDIControl().mixer();
    ASSERT_TRUE(mixer.addMixerPC(1, 5));
    ASSERT_TRUE(mixer.addMixerPC(4, 10));
    onModal<OffsetPcDialog>([](OffsetPcDialog &d) {
        // The default range runs from the head row, "0.00", to the last cue, which still has the
        // number 20.00 from the first run.
        EXPECT_EQ(d.fromList()->currentText(), QStringLiteral("0.00"));
        EXPECT_EQ(d.toList()->currentText(), QStringLiteral("20.00"));
        d.okClick();
    });
    main.click(QStringLiteral("mnuOffsetPC"));
    EXPECT_EQ(mixer.getMixerVal(1), 6);
    EXPECT_EQ(mixer.getMixerVal(4), 11);
    onModal<OffsetPcDialog>([](OffsetPcDialog &d) {
        d.fromList()->setCurrentIndex(4);
        d.toList()->setCurrentIndex(1);
        d.okClick(); // to below from: refused
        EXPECT_TRUE(d.isVisible());
        d.fromList()->setCurrentIndex(1);
        // The choices start at 1, so index 126 is the value 127. With both ends at entry 1 the
        // range is cue 1 alone, and cue 4 keeps its 11.
        d.valueList()->setCurrentIndex(126);
        d.subtractOption()->setChecked(true);
        d.okClick();
    });
    main.click(QStringLiteral("mnuOffsetPC"));
    // Cue 1 stands at 6 after the first offset, and 6 - 127 = -121 comes out as 0, not as a
    // negative program number.
    EXPECT_EQ(mixer.getMixerVal(1), 0);
    EXPECT_EQ(mixer.getMixerVal(4), 11);
    EXPECT_EQ(s_prompter->messages.back().text, QStringLiteral("Invalid Cue Range!"));

    // "Cue Management" cancelled: empty acts are "<default>" all the same.
    cues[2].actName.clear();
    // Windows closed earlier may still wait for their deferred deletion. They are flushed here so
    // that findChild() below cannot return an old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main.click(QStringLiteral("mnuRearrange"));
    auto *arrange = main.findChild<ActArrangeWindow *>();
    ASSERT_TRUE(arrange);
    arrange->close();
    QCoreApplication::processEvents();
    // processEvents() alone may leave deferred deletions pending, so they are sent explicitly
    // before the check that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main.findChild<ActArrangeWindow *>()); // freed with its frame
    EXPECT_EQ(cues[2].actName, QStringLiteral("<default>"));
    EXPECT_EQ(showData().workspaceLayout.modalOpen, 0);

    // The cue editor's debug button: the cue array of a new show is one row.
    cues.resize(1);
    // The cues are gone from the array, so the head must not go on pointing at one.
    cues[0].nextCue = NO_NEXT_CUE;
    cueEditorDialog().findChild<QPushButton *>(QStringLiteral("showCueGrid"))->click();
    auto *grid = main.findChild<CueArrayGridWindow *>();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->grid()->rowCount(), 1);
    EXPECT_EQ(grid->grid()->item(0, 1)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(grid->grid()->item(0, 2)->text(), QStringLiteral("..."));
    EXPECT_EQ(grid->grid()->item(0, 4)->text(), QStringLiteral("999"));
    // It opens with every column in sight, as far as the main window's area is wide (the
    // test screen is 800 pixels; a window that opens stays inside what shows of the area).
    QCoreApplication::processEvents();
    int columns = 0;
    for (int c = 0; c < grid->grid()->columnCount(); ++c)
        columns += grid->grid()->columnWidth(c);
    const QWidget *frame = grid->parentWidget();
    const int room = main.mdiArea()->viewport()->width();
    // Whatever the frame needs around the cells: borders, headers and any scroll bar.
    const int chrome = frame->width() - grid->grid()->viewport()->width();
    // Columns of 900 in a room of 800 with 20 of chrome call for at least 780, while columns of
    // 500 call for the full 500. Without the min() the check would ask for more than the area can
    // give.
    EXPECT_GE(grid->grid()->viewport()->width(), std::min(columns, room - chrome));
    EXPECT_LE(frame->geometry().right(), room);
    saveScreenshot(*grid, QStringLiteral("cue_array_diagnostics.png"));
}

} // namespace
} // namespace kvx::test

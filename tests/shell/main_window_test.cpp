// The main window: the whole menu tree and toolbar as built, ticks from the settings,
// icons, caption, frame colour, the show-dependent menus and command dispatch.
#include "fresh_settings.h"
#include "platform/ui/prompter.h"
#include "shell/auto_save.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_icons.h"
#include "widgets/pk_button_mod.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace kvx;

namespace {

// The expected tree after the load with default settings: indent = depth, then
// name|caption|shortcut|flags (H hidden, D disabled, T ticked, P pop-up menu).
const char *const kExpectedTree = R"(
mnuFile|&File||
  mnuNewChoose|New||
    mnuNew|S&how|Ctrl+N|
    mnuNewCue|C&uelist||
  mnuOpen|&Open Show...|Ctrl+O|
  gap1|-||
  mnuSave|&Save Show|Ctrl+S|
  mnuSaveas|Save Show &As...||
  gapA|-||
  mnuAutoSave|Enable Per-Session Auto-Save Backup||
  gapB|-||
  mnuCopyAudio|Export Show to New &Folder||
  mnuValidate|&Validate Show Integrity||
  gap20|-||
  mnuPrintCue|&Print Cue Sheet||
    mnuPrint|Printer|Ctrl+P|
    mnuPrintText|Text File||
  gap2|-||
  mnuClose|&Close Show|Ctrl+F11|
  mnuRecentFileSep|-||H
  mnuRecentFile(1)|RecentFile1||H
  mnuRecentFile(2)|RecentFile2||H
  mnuRecentFile(3)|RecentFile3||H
  mnuRecentFile(4)|RecentFile4||H
  mnuGap25|-||H
  mnuQuit|&Quit|Ctrl+F12|
mnuCue|&Cue||
  mnuAdd|&Add Cue|Ctrl+A|
  mnuEditCue|&Edit Cue|Ctrl+E|
  mnuInsert|&Insert Cue|Ctrl+I|
  mnuDelete|&Delete Cue||
  gapR|-||
  mnuCopyCue|Copy Cue|Ctrl+C|
  mnuPasteCue|Paste Cue|Ctrl+V|
  gapC|-||
  mnuRearrange|Cue Management||
  mnuCuelistOps|Cuelist Operations||
    mnuRenumber|Ren&umber Cues||
    mnuReplicatePC|Replicate MIDI Mixer PC||
    mnuOffsetPC|Offset MIDI Mixer PC||
  gap8|-||
  mnuSendcue|&GO! Next Cue|F12|
  mnuGoThisCue|G&O! Selected Cue|F4|
  mnuSendPrev|Se&nd Prev Cue|F11|
  mnuSendCur|Send Selected Cue|F3|
  mnuNextAct|GO! Next Act|F6|
  mnuStandby|&Standby Cue|F8|
  mnuGotoCue|Go&to Cue...|F9|
  gap9|-||
  mnuRestart|To&p of Show|F5|
mnuView|&View||
  mnuCuelist|&Cue List|Shift+F1|T
  mnuComments|&Notepad|Shift+F2|
  mnuHotScene|&Hot Cues||
  mnuExtTrig|E&xternal Triggers||
  mnuSysCommand|System Command||
  gap13|-||
  mnuCD|CD &Player (Legacy)|Shift+F3|HD
  mnuClock|Clock &Display||
  mnuClockTriggers|Clock Tri&ggers||
  mnuMessaging|Network &Messaging|Shift+F4|
  mnuTransport|&Transport Panel||
  mnuGoButton|Simple GO! &Button||
  gap12|-||
  mnuCColumns|Cuelist Columns||
    mnuColNum|Cue Number||T
    mnuColLink|Link To||T
    mnuColTime|Time||T
    mnuColPage|Page Number||
    mnuColMem|Memory State||
  mnuQExpand|&Expanded Cue List View||
mnuAudio|&Audio||
  mnuWave|&Media Player (Legacy)||HD
  mnuDsplayer|&WavPlayer|Shift+F5|
  mnuDslist|WavPlayer &File Overview|Shift+F6|
  mnuGap20|-||
  mnuMediaFiles|Media Manager||
  mnuGap21|-||
  mnuDSMixer|WavPlayer Live Mi&xer|Shift+F7|
  mnuRoutingGroups|Routing Groups||HD
  mnuToneGen|&Tone Generator||
  mnuTimeline|Cue Timeline View|Shift+F8|
  mnuSysLevel|System Audio Level||
  mnuGap22|-||
  mnuHotSpot|HotSpot! Playback Pad||H
  mnuGapF|-||H
  mnuPauseWav|&Pause All WavPlayers||
  mnuResumeWav|&Resume All WavPlayers||
  mnuStopDS|Stop All Wave &Playback||
  mnuCompFades|&Complete Active Fades||
  mnuFadeAll|Fade and Stop All Audio||
  GAP_AB|-||
  mnuPlayerLevelAdjust|Player Level Adjust||
  mnuPlayerRouting|Player Default Routing||
  mnuAsioInfo|Audio Engine Info||
  mnuAudioSetup|Audio Setup...||
mnuMidi|&MIDI||
  mnuControl|MIDI &Command|Shift+F9|
  mnuShowControl|MIDI &Show Control|Shift+F11|
  mnuMidiSeq|MIDI Se&quence||
  mnuGap23|-||
  mnuSeqMan|Sequence &Manager|Shift+F12|
  mnuMachineControl|Machine Control||
  mnuKeyzone|&Keyzone Explorer||
  mnuGap24|-||
  mnuMidiMonitor|&Input Monitor||
  mnuCueTrigTable|Cue &Trigger Map||
  mnuTimecodeCapture|Timecode Capture||
  mnuTimecode|Timeco&de Display||
  gap14|-||
  mnuFullNotesOff|&Full Note Off Cycle||
  mnuMIDIReset|&Reset Controllers||
  mnuMIDInotesoff|&All Notes Off||
  gapM_S|-||
  mnuControllerMap|MIDI Control Mapping...||
  mnuMap|MIDI Output Setup...||
mnuComms|C&omms||
  mnuSerial|&Serial/Network Command||
  mnuTelnet|Telnet Terminal||
  mnuSepCom|-||
  mnuCommsSetup|Comms Setup...||
mnuTools|&Tools||
  mnuStopCurrent|Stop &Current Action||
  mnuForceUpdate|&Force Network File Update||
  mnuUpdateRemote|Update Remote List||
  mnuGap16|-||
  mnuStartTimer|Start Internal Timer||
  mnuStopTimer|Stop Internal Timer||
  mnuGap17|-||
  mnuOpLog|Operations Log||
  gap10|-||
  mnuLockSystem|Lock System|Ctrl+L|
  mnuSetLockPass|Set Lock Passcode||
  mnulockGap|-||
  mnuSettings|&Settings...||
mnuWindow|&Window||
  mnuTilevert|Tile &Vertically||
  mnuTilehor|Tile &Horizontally||
  mnuCascade|&Cascade||
  mnuClosewin|Close &All||
mnuHlp|&Help||
  mnuHelp|&Contents||HD
  gap3|-||H
  mnuAbout|&About KVX Show Control...||
mnuQ|Cuelist||P
  mnuQadd|Add Cue              Ctrl+A||
  mnuQinsert|Insert Cue           Ctrl+I||
  mnuQSep2|-||
  mnuQcopy|Copy Cue||
  mnuQPaste|Paste Cue||
  mnuQsep4|-||
  mnuQPasteEvent|Paste Audio Event(s)||
  mnuQsep3|-||
  mnuQstandby|Standby Cue       F8||
  mnuQsendthis|Send This Cue     F3||
  mnuQsendCue|GO! This Cue       F4||
  mnuQsendNext|GO! Next Cue     F12||
  mnuQNextAct|GO! Next Act      F6||
  mnuQSep|-||
  mnuQdelete|Delete Cue||
  mnuQSep5|-||
  mnuRefreshList|Refresh List||
mnuQE|Cuelist-Events||P
  mnuQEcopy|Copy Audio Event||H
  mnuQEAllCopy|Copy All Audio Events||H
  mnuQEpaste|Paste Event||H
  mnuQEsep1|-||H
  mnuQEdelete|Delete Event||
mnuHot|Hot Scenes||P
  mnuHotAssign|Edit Button...||
  mnuHotClear|Clear Assignment||
  Hotspace|-||
  mnuPageUp|Page +||
  mnuPageDown|Page -||
  Hotspace2|-||
  mnuShowStatic|Show Static Buttons||
  mnuSplitVertically|Split Page Vertically||T
  mnuSelectStaticPage|Select Static Page||
    mnuStatic1|Page 1||T
    mnuStatic2|Page 2||
    mnuStatic3|Page 3||
    mnuStatic4|Page 4||
    mnuStatic5|Page 5||
  mnuHotCaseSensitive|Case Sensitive Keypress||
  mnuHotShowLast|Show Last Fired||
mnuWavoverview2|wavOverview2||P
  mnuStopOver|Stop Player||
  mnuPauseOver|Pause/Resume Player||
  gap32|-||
  mnuFadeOver|Fade Out Player||
  mnuCancelFadeOver|Cancel Fade||
mnuClockDisplay|ClockDisplay||P
  mnuDispClock|Show Clock Display||
  mnuDispLink|Show Link Time||
mnuWavDisplay|WavDisplay||P
  mnuWDStart|Set as Start Point                    S||
  mnuWDend|Set as End Point                      E||
  mnuWDLoopIn|Set as Loop In Point                I||
  mnuWDLoopOut|Set as Loop Out Point            O||
  gap30|-||
  mnuWDcursorStart|Cursor to Start Position||
  mnuWDcursorEnd|Cursor to End Position||
  mnuWDjumpCurrent|Jump to Cursor||
  gap31|-||
  mnuWDPlayRange|Play Cue Range                      P||
  mnuWDPlayLoopIn|Play from Loop In||
  mnuWDPlayBeginning|Play from File Start||
  mnuWDPlayRangeCursor|Play from Cursor to Cue End||
  mnuWDPlayCursorFull|Play from Cursor to File End||
  WDGap2|-||
  mnuWDCopyMarkers|Copy Markers||
    mnuWDCopyStartPoint|Copy Start Point to All Players in Cue||
    mnuWDCopyEndPoint|Copy End Point to All Players in Cue||
    mnuWDCopyLoopSettings|Copy Loop Settings to All Players in Cue||
mnuAvailRoutingGroups|availableGroups||P
  mnuAGroups|Available Groups||D
  mnuGroupsSep|-||
  mnuRGroups(0)|<No Group>||
mnuTrackMenu|trackMenu||P
  mnuTrackStartCursor|Set Start at Cursor||
  mnuTrackEndCursor|Set End at Cursor||
  mnuTrackCursor|Move to Cursor||
  mnuTrackOrigin|Move to Origin||
  mnuTrackSep1|-||
  mnuTrackAllOrigin|Move All to Origin||
  mnuTrackRemoveOffset|Remove Cue Start Offset||
  mnuTrackSep2|-||
  mnuTrackDisabled|Player Disabled||
  mnuTrackSep3|-||
  mnuTrackDelete|Delete||
)";

// Qt reports a hidden action as disabled too; its own enabled state shows while visible.
bool ownEnabled(QAction *a)
{
    // A visible action reports its own state directly. Only a hidden one needs the detour below.
    if (a->isVisible())
        return a->isEnabled();
    // The action is shown just long enough to read its state and is hidden again before returning,
    // so describing a menu leaves it as it was found.
    a->setVisible(true);
    const bool enabled = a->isEnabled();
    a->setVisible(false);
    return enabled;
}

// Builds the last column of a tree line. The letters come in the fixed order H, D, T, P, so a
// hidden and disabled item reads "HD", and a plain visible item gives an empty string.
QString flagsOf(QAction *a, bool popup)
{
    QString f;
    if (!a->isVisible())
        f += 'H';
    if (!ownEnabled(a))
        f += 'D';
    if (a->isCheckable() && a->isChecked())
        f += 'T';
    // Whether a menu is a pop-up can't be read from the action here, so the caller passes it in.
    if (popup)
        f += 'P';
    return f;
}

// Writes one action in the format of kExpectedTree, with two spaces of indent per level. At depth
// 2, mnuNew becomes "    mnuNew|S&how|Ctrl+N|", where the empty end means no flags.
QString lineOf(QAction *a, int depth, bool popup = false)
{
    // Separators are written as "-" in place of their text, but keep their object name, so the
    // tree also pins which separator stands where.
    const QString caption = a->isSeparator() ? QStringLiteral("-") : a->text();
    // PortableText spells shortcuts the same way on every platform and in every language, as in
    // "Ctrl+Shift+S". The native form would make the comparison depend on the machine.
    return QString(depth * 2, ' ') + a->objectName() + '|' + caption + '|'
        + a->shortcut().toString(QKeySequence::PortableText) + '|' + flagsOf(a, popup);
}

// Goes depth first, with each item's line followed at once by the lines of its submenu one level
// deeper. This is the order in which the expected tree is written. Hidden items are included,
// since actions() returns them as well.
void walk(QMenu *menu, int depth, QStringList &out)
{
    for (QAction *a : menu->actions()) {
        out << lineOf(a, depth);
        if (a->menu())
            walk(a->menu(), depth + 1, out);
    }
}

// Lists the menus of the bar first and then the pop-up menus, in the order of kExpectedTree. The
// comparison goes line by line, so a change of order here has to be made in the expected tree too.
QStringList describeMenus(const MainWindow &w)
{
    QStringList out;
    // Every entry of the bar has to carry a menu, because its menu is walked without a null check.
    for (QAction *a : w.menuBar()->actions()) {
        out << lineOf(a, 0);
        walk(a->menu(), 1, out);
    }
    // The pop-up menus are not entries of the bar, so the loop above doesn't reach them. They are
    // fetched by name, and a new pop-up menu is only covered once its name is added here.
    for (const char *name : { "mnuQ", "mnuQE", "mnuHot", "mnuWavoverview2", "mnuClockDisplay",
                              "mnuWavDisplay", "mnuAvailRoutingGroups", "mnuTrackMenu" }) {
        QMenu *m = w.menu(QString::fromLatin1(name));
        // A menu's own name and caption are read from its menuAction(), which lets lineOf treat it
        // like any other item. The last argument adds the P.
        out << lineOf(m->menuAction(), 0, true);
        walk(m, 1, out);
    }
    return out;
}

// The fixture of these tests. A test first changes state and settings, then calls make(), and
// calls load() only if it needs the start-up work. Settings changed after make() still count, as
// the tests that switch nonet or darkTheme on a living window show.
struct Window
{
    Window()
    {
        // The title and path set here make up the caption the tests expect: "QRN Electronics - KVX
        // Show Control [/shows/newshow.kvx3] ".
        state.appTitle = QStringLiteral("QRN Electronics - KVX Show Control");
        state.showFilePath = QStringLiteral("/shows/newshow.kvx3");
        state.showFileName = QStringLiteral("newshow.kvx3");
    }
    // Creates the window apart from the constructor, so a test can prepare state and settings
    // beforehand. The fixture owns the window; a second call would destroy the first one and leave
    // earlier references dangling.
    MainWindow &make()
    {
        w = std::make_unique<MainWindow>(state, settings);
        return *w;
    }
    ShellState state;
    Settings settings = test::freshSettings();
    // Collects the message boxes for the tests to inspect. It isn't handed to MainWindow, yet what
    // load() reports arrives in its messages.
    RecordingPrompter prompter;
    // Declared last so that it is destroyed first, while the state, settings and prompter above
    // still exist.
    std::unique_ptr<MainWindow> w;
};

// Names of the bar's menus that can be seen, from left to right. Hidden menus stay in actions(),
// so they have to be filtered out here.
QStringList visibleBarMenus(const MainWindow &w)
{
    QStringList names;
    for (const QAction *a : w.menuBar()->actions())
        if (a->isVisible())
            names << a->objectName();
    return names;
}

} // namespace

TEST(MainWindowMenus, TreeMatchesAfterLoad)
{
    Window f;
    MainWindow &w = f.make();
    // The ticks and hidden items in the expected tree are those after load(), not those after
    // construction alone.
    w.load();
    // The raw string starts and ends with a line break. Skipping empty parts drops both, so the
    // first part is the mnuFile line.
    const QStringList expected = QString::fromLatin1(kExpectedTree).split('\n', Qt::SkipEmptyParts);
    const QStringList actual = describeMenus(w);
    // Runs to the end of the longer list. value() gives an empty string past the end, so a missing
    // or an extra item shows up as a mismatch and not as an invalid access. One added item shifts
    // all lines after it, so the first reported line is the one to look at.
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString())
            << "line " << i + 1;
    // A load that succeeds has nothing to tell the user.
    EXPECT_TRUE(f.prompter.messages.empty());
}

TEST(MainWindowMenus, ShortcutsRunTheirHandlers)
{
    // load() isn't called here, so the shortcuts have to work from construction on.
    Window f;
    MainWindow &w = f.make();
    QStringList ran;
    // Each handler is replaced by one that only notes its name, so Ctrl+F11 and Ctrl+L neither
    // close a show nor lock anything.
    for (const char *id : { "mnuSendcue", "mnuNew", "mnuCuelist", "mnuClose", "mnuLockSystem" })
        w.setClickHandler(QString::fromLatin1(id), [&ran, id] { ran << id; });
    w.show();
    w.activateWindow();
    // Qt runs window shortcuts only in the active window, so keys sent before activation could be
    // lost and fail the test for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The keys stand in the same order as the names above. Comparing the whole list therefore
    // proves both that each key reaches its own handler and that none runs twice.
    for (const char *key : { "F12", "Ctrl+N", "Shift+F1", "Ctrl+F11", "Ctrl+L" })
        QTest::keySequence(&w, QKeySequence::fromString(QString::fromLatin1(key)));
    EXPECT_EQ(ran,
              QStringList({ "mnuSendcue", "mnuNew", "mnuCuelist", "mnuClose", "mnuLockSystem" }));
}

// While the start-up loads, the shown window ignores keys, shortcuts, clicks on its
// toolbar, its menus and the windows inside it, and keeps its looks; then all of them act.
// A box it owns can be answered throughout.
TEST(MainWindowMenus, NothingActsWhileTheWindowTakesNoInput)
{
    Window f;
    MainWindow &w = f.make();
    QStringList ran;
    for (const char *id : { "mnuSendcue", "mnuNew", "mnuOpen" })
        w.setClickHandler(QString::fromLatin1(id), [&ran, id] { ran << id; });
    // Stands for the windows inside the main window. Its clicks are counted separately, since they
    // don't pass through the menu handlers.
    auto *inner = new QPushButton(QStringLiteral("inner"));
    int innerClicks = 0;
    QObject::connect(inner, &QPushButton::clicked, [&innerClicks] { ++innerClicks; });
    w.mdiArea()->addSubWindow(inner)->show();
    // The widget behind the toolbar action is needed because mouse events go to widgets.
    // Triggering the action directly would bypass the blocking under test.
    QWidget *open = w.toolbar()->widgetForAction(w.toolbarButton(QStringLiteral("OPEN")));
    ASSERT_TRUE(open);
    QAction *file = w.menuBar()->actions().value(0);
    ASSERT_TRUE(file && file->menu());
    // The main window is the parent of this box, which makes it a box the window owns. It must
    // keep working while its parent takes no input.
    QDialog box(&w);
    auto *answer = new QPushButton(QStringLiteral("OK"), &box);
    int answers = 0;
    QObject::connect(answer, &QPushButton::clicked, [&answers] { ++answers; });

    // Input is switched off before the window is shown, so there is no moment at which it is
    // visible and would act.
    w.setTakesInput(false);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // One round of user input: two shortcuts, the space bar and a click on the inner button, a
    // click on OPEN and a click on the File title. The same round runs with input off and on, so
    // the difference in outcome comes from setTakesInput alone.
    auto operate = [&] {
        for (const char *key : { "F12", "Ctrl+N" })
            QTest::keySequence(&w, QKeySequence::fromString(QString::fromLatin1(key)));
        inner->setFocus();
        QTest::keyClick(inner, Qt::Key_Space);
        QTest::mouseClick(open, Qt::LeftButton);
        QTest::mouseClick(inner, Qt::LeftButton);
        // This click comes last because an open menu takes over the mouse and keyboard, which
        // would swallow any later step of the round.
        QTest::mouseClick(w.menuBar(), Qt::LeftButton, {},
                          w.menuBar()->actionGeometry(file).center());
    };
    operate();
    // The box opens while the main window is still blocked, and its button must answer at the
    // first click.
    box.show();
    QTest::mouseClick(answer, Qt::LeftButton);
    EXPECT_EQ(answers, 1);
    box.hide();
    EXPECT_TRUE(ran.isEmpty()) << ran.join(u' ').toStdString();
    EXPECT_EQ(innerClicks, 0);
    EXPECT_FALSE(file->menu()->isVisible());
    EXPECT_FALSE(w.takesInput());
    // Both buttons still count as enabled. Input has to be held back without disabling the
    // widgets, because disabled ones would be drawn grey and the window would change its looks.
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_TRUE(open->isEnabled());

    w.setTakesInput(true);
    operate();
    // F12, Ctrl+N and the click on OPEN ran once each. Had the blocked round merely been delayed,
    // its entries would appear here as well.
    EXPECT_EQ(ran, QStringList({ "mnuSendcue", "mnuNew", "mnuOpen" }));
    // Two clicks from one round: one by the space bar and one by the mouse.
    EXPECT_EQ(innerClicks, 2);
    EXPECT_TRUE(file->menu()->isVisible());
    // The successful round leaves the File menu open, so it is closed before the window goes away.
    file->menu()->close();
}

TEST(MainWindowMenus, TicksFollowTheSettings)
{
    struct Case
    {
        const char *what;
        std::function<void(AppearanceSettings &, GeneralSettings &)> set;
        // Lists the names in the order of items below, because the lists are compared as a whole.
        // Settings a case leaves alone keep their defaults, which tick the number, link and time
        // columns, the vertical split and page 1.
        QStringList ticked; // among the setting-driven items
    };
    const Case cases[] = {
        { "column values other than 1 leave items unticked",
          [](AppearanceSettings &a, GeneralSettings &) {
              // Only the value 1 ticks a column. Here -1, 0 and 2 leave the first three unticked,
              // although -1 means on for other switches such as allowBackup.
              a.colCue = -1;
              a.colLink = 0;
              a.colTime = 2;
              a.colPage = 1;
              a.colMem = 1;
          },
          { "mnuColPage", "mnuColMem", "mnuSplitVertically", "mnuStatic1" } },
        { "page outside 1..5 ticks no page",
          [](AppearanceSettings &a, GeneralSettings &) {
              // Page 0 matches none of the five page items, so none is ticked and the value isn't
              // moved to the nearest page. The vertical split, on by default, goes off with 0.
              a.hotCuePage = 0;
              a.hotCueVertical = 0;
          },
          { "mnuColNum", "mnuColLink", "mnuColTime" } },
        { "page 6",
          [](AppearanceSettings &a, GeneralSettings &) { a.hotCuePage = 6; },
          { "mnuColNum", "mnuColLink", "mnuColTime", "mnuSplitVertically" } },
        { "hot-cue options",
          [](AppearanceSettings &a, GeneralSettings &g) {
              // Mode 2 is what ticks mnuShowStatic. Page 5 is the last one with an item of its
              // own, next to the case with page 6, which ticks none.
              a.hotCueMode = 2;
              a.hotCuePage = 5;
              g.hotsceneCaseSense = -1;
              g.hotsceneShowLast = -1;
              g.allowBackup = -1;
          },
          { "mnuAutoSave", "mnuColNum", "mnuColLink", "mnuColTime", "mnuShowStatic",
            "mnuSplitVertically", "mnuHotCaseSensitive", "mnuHotShowLast", "mnuStatic5" } },
    };
    // The items whose tick depends on a setting. A new one must be added here, or a wrong tick on
    // it goes unnoticed by this test.
    const QStringList items
        = { "mnuAutoSave",         "mnuColNum",      "mnuColLink",    "mnuColTime",
            "mnuColPage",          "mnuColMem",      "mnuShowStatic", "mnuSplitVertically",
            "mnuHotCaseSensitive", "mnuHotShowLast", "mnuStatic1",    "mnuStatic2",
            "mnuStatic3",          "mnuStatic4",     "mnuStatic5" };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a window of its own, so no tick can be left over from the case before.
        Window f;
        // The settings have to be in place before load(), which turns them into ticks.
        c.set(f.settings.appearance, f.settings.general);
        MainWindow &w = f.make();
        w.load();
        QStringList ticked;
        for (const QString &id : items)
            if (w.isTicked(id))
                ticked << id;
        EXPECT_EQ(ticked, c.ticked);
        // The tick of mnuCuelist doesn't depend on these settings and is there in all cases.
        EXPECT_TRUE(w.isTicked("mnuCuelist"));
        // The same setting drives both the mnuAutoSave tick and the auto-save itself, so the menu
        // can't show one state while the other is in force.
        EXPECT_EQ(w.autoSave().isEnabled(), bool(f.settings.general.allowBackup));
    }
}

TEST(MainWindowMenus, ClickRunsHandlerButLeavesTheTick)
{
    Window f;
    MainWindow &w = f.make();
    w.load();
    int runs = 0;
    w.setClickHandler("mnuColNum", [&] { ++runs; });
    // In Qt, trigger() flips the tick of a checkable action by itself. The window has to cancel
    // that out, so a tick changes only when the program sets it and not through the click.
    w.menuAction("mnuColNum")->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(w.isTicked("mnuColNum"));
    w.menuAction("mnuColPage")->trigger(); // no handler: nothing happens
    EXPECT_FALSE(w.isTicked("mnuColPage"));
}

// Module windows reach the main window only through the host: its ticks are the menu's.
TEST(MainWindowMenus, TheWindowHostIsTheProgramsMainWindow)
{
    // This test works on the program's own main window, reached through KVX(), and not on one from
    // the fixture.
    WindowHost &host = windowHost();
    MainWindow &main = KVX();
    EXPECT_EQ(host.hostWidget(), &main);
    EXPECT_EQ(host.mdiArea(), main.mdiArea());
    ASSERT_NE(host.mdiArea(), nullptr);
    // The tick is flipped from whatever it is now, so the test doesn't depend on its starting
    // value. It is put back at the end because the window is not private to this test.
    const bool was = main.isTicked("mnuSerial");
    host.setTicked(QStringLiteral("mnuSerial"), !was);
    EXPECT_EQ(main.isTicked("mnuSerial"), !was);
    EXPECT_EQ(host.isTicked(QStringLiteral("mnuSerial")), !was);
    host.setTicked(QStringLiteral("mnuSerial"), was);
}

TEST(MainWindowMenus, IconsBelongToCaptions)
{
    // Pins the number of registrations, so an added or lost icon has to be acknowledged here.
    EXPECT_EQ(iconRegistrations().size(), 96u);
    Window f;
    MainWindow &w = f.make();
    w.load();
    // mnuQcopy and mnuCopyCue are different items with the same caption, "Copy Cue". Icons are
    // found by caption, so both must show the same one; equal cache keys prove it is the same icon
    // and not just a similar picture.
    const QIcon copy = w.menuAction("mnuQcopy")->icon();
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(w.menuAction("mnuCopyCue")->icon().cacheKey(), copy.cacheKey());
    // "Paste Cue" is registered twice; the later key wins for both items.
    const qint64 pasteCue = ShellIcons::menuIcon("PASTECUE").cacheKey();
    EXPECT_EQ(w.menuAction("mnuQPaste")->icon().cacheKey(), pasteCue);
    EXPECT_EQ(w.menuAction("mnuPasteCue")->icon().cacheKey(), pasteCue);
    // An item can also end up without an icon, and this alone doesn't stop the load.
    EXPECT_TRUE(w.menuAction("mnuSendPrev")->icon().isNull());
    // Set in a load that runs through; the test with a missing icon shows it stays false when the
    // load stops early.
    EXPECT_TRUE(w.toolbarBackgroundApplied());
    // Each registered key must lead to a picture, since one empty icon is enough to break off the
    // load.
    for (const IconRegistration &r : iconRegistrations())
        EXPECT_FALSE(ShellIcons::menuIcon(r.key).isNull()) << r.key.toStdString();
}

TEST(MainWindowMenus, MissingIconKeyStopsTheLoad)
{
    Window f;
    // With the sound muted, a full load would change the MUTEOUT picture from 58 to 57. That makes
    // it visible below whether the load got that far.
    f.settings.audio.systemMuted = -1;
    MainWindow &w = f.make();
    // Only the key CLOSE2 gives an empty icon; the others go to the real source. It has to be
    // installed before load(), which asks for the icons.
    w.setMenuIconSource([](const QString &key) {
        return key == QLatin1String("CLOSE2") ? QIcon() : ShellIcons::menuIcon(key);
    });
    w.load();
    // Exactly one message, so the load stops at the first missing icon and doesn't report further
    // ones. The check must be an ASSERT because the next lines read messages[0].
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0].text, "Unable to create default layout!");
    EXPECT_EQ(f.prompter.messages[0].title, "KVX Show Control");
    EXPECT_EQ(f.prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_FALSE(w.menuAction("mnuNew")->icon().isNull()); // registered before the gap
    EXPECT_TRUE(w.menuAction("mnuClose")->icon().isNull());
    EXPECT_FALSE(w.toolbarBackgroundApplied());
    EXPECT_EQ(w.toolbarImageOf("MUTEOUT"), 58); // mute display not applied
    // The caption is set even though the rest of the layout was given up.
    EXPECT_EQ(w.windowTitle(), "QRN Electronics - KVX Show Control [/shows/newshow.kvx3] ");
}

TEST(MainWindowMenus, ShowMenusSwitchOffAndOn)
{
    Window f;
    MainWindow &w = f.make();
    w.load();
    const QStringList all = { "mnuFile",  "mnuCue",   "mnuView",   "mnuAudio", "mnuMidi",
                              "mnuComms", "mnuTools", "mnuWindow", "mnuHlp" };
    // The entries that need an open show. mnuPrint is among them but mnuPrintText is not, which
    // the loop over the items that stay enabled checks.
    const QStringList items
        = { "mnuSave", "mnuSaveas", "mnuCopyAudio", "mnuValidate", "mnuClose", "mnuPrint" };
    EXPECT_EQ(visibleBarMenus(w), all);

    // The File, Tools and Help menus stay, so the user can still open a show, change settings or
    // quit.
    w.disableShowMenus();
    EXPECT_EQ(visibleBarMenus(w), QStringList({ "mnuFile", "mnuTools", "mnuHlp" }));
    EXPECT_FALSE(w.menuAction("mnuCue")->isEnabled());
    for (const QString &id : items)
        EXPECT_FALSE(w.menuAction(id)->isEnabled()) << id.toStdString();
    for (const char *id : { "mnuNew", "mnuOpen", "mnuPrintText", "mnuAutoSave", "mnuQuit" })
        EXPECT_TRUE(w.menuAction(id)->isEnabled()) << id;
    // mnuOpen itself stays enabled, so a count of 0 after the click shows that the toolbar as a
    // whole is switched off.
    int opened = 0;
    w.setClickHandler("mnuOpen", [&] { ++opened; });
    auto *openButton
        = qobject_cast<QToolButton *>(w.toolbar()->widgetForAction(w.toolbarButton("OPEN")));
    ASSERT_TRUE(openButton);
    openButton->click();
    EXPECT_EQ(opened, 0); // the toolbar ignores clicks
    int gone = 0;
    w.setClickHandler("mnuSendcue", [&] { ++gone; });
    w.show();
    w.activateWindow();
    // Without an active window F12 would do nothing anyway, and the check for 0 would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keySequence(&w, QKeySequence(Qt::Key_F12)); // the Cue menu is gone with its keys
    EXPECT_EQ(gone, 0);

    // Everything must come back with one call. The same click and key now count 1, not 2, so the
    // earlier ones were dropped and not stored up.
    w.enableShowMenus();
    EXPECT_EQ(visibleBarMenus(w), all);
    EXPECT_TRUE(w.menuAction("mnuCue")->isEnabled());
    for (const QString &id : items)
        EXPECT_TRUE(w.menuAction(id)->isEnabled()) << id.toStdString();
    openButton->click();
    EXPECT_EQ(opened, 1);
    QTest::keySequence(&w, QKeySequence(Qt::Key_F12));
    EXPECT_EQ(gone, 1);
}

TEST(MainWindowToolbar, ButtonsInOrder)
{
    // key, tooltip, image; "" for a separator
    const std::vector<std::tuple<QString, QString, int>> expected
        = { { "", "", 0 },
            { "NEW", "New Show", 1 },
            { "OPEN", "Open a Saved Show", 2 },
            { "SAVE", "Save Current Show", 3 },
            { "", "", 0 },
            { "PRINT", "Print Cue Sheet", 4 },
            { "", "", 0 },
            { "CUELIST", "Show Cuelist", 5 },
            { "MIDI", "Show MIDI Command", 33 },
            { "COMMENTS", "Show Notepad", 7 },
            { "DSOUND", "Show WavPlayer", 9 },
            { "SERIAL", "Show Serial/Network", 45 },
            { "NETWORK", "Show Network Messaging", 10 },
            { "TIMELINE", "Show Timeline", 44 },
            { "MIXER", "Show WavMixer", 20 },
            { "", "", 0 },
            { "SETTINGS", "Configure Settings", 13 },
            { "", "", 0 },
            { "RECORDSEQ", "Record New MIDI Sequence", 29 },
            { "", "", 0 },
            { "PAUSEALL", "Pause all Playing WavPlayers", 27 },
            { "RESUMEALL", "Resume all Paused WavPlayers", 24 },
            { "STOPALL", "Stop all WavPlayers", 28 },
            { "COMFADES", "Complete All Active Fades", 32 },
            { "FADEALL", "Fade and Stop All Players", 41 },
            { "", "", 0 },
            { "DISTRIG", "Disable Incoming Triggers", 52 },
            { "DISMIDIOUT", "Disable MIDI Output", 54 },
            { "DISNETOUT", "Disable Serial/Network Output", 56 },
            { "MUTEOUT", "Mute Audio Output", 58 },
            { "", "", 0 },
            { "STOP", "Stop Current Action", 17 },
            { "NOTESOFF", "All Notes Off", 23 },
            { "TOPSHOW", "Top Of Show", 21 },
            { "GOSELECTED", "Go! Selected Cue", 14 },
            { "GONEXT", "Go! Next Cue", 15 },
            { "", "", 0 } };
    Window f;
    MainWindow &w = f.make();
    w.load();
    std::vector<std::tuple<QString, QString, int>> actual;
    // Separators are kept because their position matters. Other actions without an object name are
    // left out, as the expected list covers only the named buttons.
    for (QAction *a : w.toolbar()->actions()) {
        if (a->isSeparator())
            actual.emplace_back("", "", 0);
        else if (!a->objectName().isEmpty())
            actual.emplace_back(a->objectName(), a->toolTip(), w.toolbarImageOf(a->objectName()));
    }
    // Must stop the test on a difference, because the loop below reads both lists with the same
    // index.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::get<0>(actual[i]), std::get<0>(expected[i])) << i;
        EXPECT_EQ(std::get<1>(actual[i]), std::get<1>(expected[i])) << i;
        EXPECT_EQ(std::get<2>(actual[i]), std::get<2>(expected[i])) << i;
        // Image 0 marks a separator and has no picture. Each other number must lead to a real one,
        // or the button would be blank.
        if (std::get<2>(expected[i])) {
            EXPECT_FALSE(ShellIcons::toolbarImage(std::get<2>(expected[i])).isNull()) << i;
        }
    }
    EXPECT_EQ(w.onlineIndicator()->Caption(), "ONLINE");
    EXPECT_EQ(w.remoteOnlineIndicator()->Caption(), "REMOTE");
    // isHidden() is used because this window is never shown. isVisible() would be false for each
    // of its widgets and would say nothing about the indicator.
    EXPECT_TRUE(w.onlineIndicator()->isHidden());
}

TEST(MainWindowToolbar, ClickDispatch)
{
    // The keys are passed straight to toolbarButtonClick, so only the mapping from key to handler
    // is tested, without mouse or focus.
    Window f;
    MainWindow &w = f.make();
    QStringList ran;
    // Most toolbar keys run the handler of a menu item with another name: NETWORK runs
    // mnuMessaging, GONEXT runs mnuSendcue and MIDI runs mnuControl.
    for (const char *id : { "mnuMessaging", "mnuOpen", "mnuSendcue", "mnuControl" })
        w.setClickHandler(QString::fromLatin1(id), [&ran, id] { ran << id; });
    // RECORDSEQ runs a handler set for the button itself and not that of a menu item.
    w.setToolbarHandler("RECORDSEQ", [&ran] { ran << "quickRecord"; });

    // Changed after the window was made, so the setting has to be read at each click and not
    // remembered. Any value but 0 is not tested; -1 is the on state used here.
    f.settings.network.nonet = -1;
    w.toolbarButtonClick("NETWORK"); // machine link off: opens nothing
    w.toolbarButtonClick(""); // separator
    w.toolbarButtonClick("open"); // keys are case-sensitive
    EXPECT_TRUE(ran.isEmpty());

    f.settings.network.nonet = 0;
    for (const char *key : { "NETWORK", "OPEN", "GONEXT", "MIDI", "RECORDSEQ" })
        w.toolbarButtonClick(QString::fromLatin1(key));
    // The three ignored clicks have left nothing behind, and each of the five keys ran its handler
    // once and in order.
    EXPECT_EQ(
        ran, QStringList({ "mnuMessaging", "mnuOpen", "mnuSendcue", "mnuControl", "quickRecord" }));
}

TEST(MainWindow, CaptionFrameColourAndMute)
{
    Window f;
    f.settings.audio.systemMuted = -1;
    MainWindow &w = f.make();
    w.load();
    // While muted, the button offers the opposite action: picture 57 with "Un-Mute Audio Output",
    // in place of 58 with "Mute Audio Output".
    EXPECT_EQ(w.toolbarImageOf("MUTEOUT"), 57);
    EXPECT_EQ(w.toolbarButton("MUTEOUT")->toolTip(), "Un-Mute Audio Output");
    EXPECT_EQ(w.windowTitle(), "QRN Electronics - KVX Show Control [/shows/newshow.kvx3] ");
    // Without a path the brackets stay, with nothing between them. The space after the closing
    // bracket is part of the caption in both cases.
    f.state.showFilePath.clear();
    w.updateCaption();
    EXPECT_EQ(w.windowTitle(), "QRN Electronics - KVX Show Control [] ");

    struct Case
    {
        int16_t dark, alt;
        QRgb colour;
    };
    // The dark theme outranks altBackColour: with it on, both values give 0x151515. Only with it
    // off does altBackColour choose between 0x303030 and 0x3A3A3A.
    for (const Case &c : { Case { -1, -1, 0x151515 }, Case { -1, 0, 0x151515 },
                           Case { 0, -1, 0x303030 }, Case { 0, 0, 0x3A3A3A } }) {
        f.settings.appearance.darkTheme = c.dark;
        f.state.altBackColour = c.alt;
        w.updateColours();
        // rgb() also carries the alpha value in its top byte, so 0xFF151515 is cut down to
        // 0x151515 before comparing.
        EXPECT_EQ(w.mdiArea()->background().color().rgb() & 0xFFFFFF, c.colour)
            << c.dark << "/" << c.alt;
    }
}

TEST(MainWindow, ThemePassRecolursOnlyLoadedWindowsInOrder)
{
    Window f;
    MainWindow &w = f.make();
    QStringList ran;
    // Registers a colour operation along with a check whether its window is loaded. The operation
    // only notes its name.
    auto add = [&](const char *name, bool loaded) {
        w.setColourOperation(
            QString::fromLatin1(name), [loaded] { return loaded; }, [&ran, name] { ran << name; });
    };
    // The operations are added in an order other than the expected one. The result thus shows that
    // the pass keeps its own order, with clist before timeline, whatever the order of
    // registration.
    add("timeline", true);
    add("dslist", false);
    add("clist", true);
    add("telnetResponse", true);
    add("hotscene", false);
    w.updateColours();
    EXPECT_EQ(ran, QStringList({ "clist", "timeline", "telnetResponse" }));
}

TEST(MainWindow, RecentShowItems)
{
    Window f;
    // The list counts from 1, so recent[1] belongs to mnuRecentFile(1).
    f.settings.general.recent[1] = QStringLiteral("/shows/b.kvx3");
    f.settings.general.recent[2] = QStringLiteral("/shows/a.kvx3");
    MainWindow &w = f.make();
    int saved = 0;
    w.setGeneralSettingsSaver([&] { ++saved; });
    // With false the menu is only brought up to date. With true, further down, the settings are
    // saved as well.
    w.recentlistupdate(false);
    EXPECT_TRUE(w.menuAction("mnuRecentFileSep")->isVisible());
    // The number in front is the item's access key, and the full path follows it.
    EXPECT_EQ(w.menuAction("mnuRecentFile(1)")->text(), "&1 /shows/b.kvx3");
    EXPECT_EQ(w.menuAction("mnuRecentFile(2)")->text(), "&2 /shows/a.kvx3");
    EXPECT_TRUE(w.menuAction("mnuRecentFile(2)")->isVisible());
    EXPECT_FALSE(w.menuAction("mnuRecentFile(3)")->isVisible());
    EXPECT_EQ(saved, 0);

    // Only the first entry is emptied and the second is still filled. The separator is hidden all
    // the same, so it follows the first entry.
    f.settings.general.recent[1].clear();
    w.recentlistupdate(true);
    EXPECT_FALSE(w.menuAction("mnuRecentFileSep")->isVisible());
    EXPECT_FALSE(w.menuAction("mnuRecentFile(1)")->isVisible());
    EXPECT_EQ(saved, 1);
}

TEST(MainWindow, WindowMenuListsOpenChildWindows)
{
    Window f;
    MainWindow &w = f.make();
    w.show();
    // The MDI area takes over the widget in addSubWindow, so the test doesn't delete it.
    auto *child = new QWidget;
    child->setWindowTitle(QStringLiteral("Cuelist"));
    w.mdiArea()->addSubWindow(child)->show();
    QMenu *menu = w.menu("mnuWindow");
    // The list of windows is made when the menu is about to open. Sending the signal by hand does
    // this without opening the menu.
    emit menu->aboutToShow();
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 6); // four commands, a separator, one window
    EXPECT_EQ(actions.last()->text(), "&1 Cuelist");
    // The tick marks the active child window, here the only one.
    EXPECT_TRUE(actions.last()->isChecked());
    emit menu->aboutToShow(); // rebuilt, not appended
    EXPECT_EQ(menu->actions().size(), 6);
}

TEST(MainWindow, AboutItemOpensTheModalAboutBox)
{
    Window f;
    MainWindow &w = f.make();
    w.show();
    QString title;
    bool modal = false;
    // Has to be queued before the trigger below, which doesn't return until the modal box is
    // closed. The timer then fires inside the box's own event loop, notes its title and presses
    // OK; without it the test would hang.
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            modal = box->isModal();
            box->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        }
    });
    w.menuAction("mnuAbout")->trigger();
    // If no box had opened, the title would still be empty and this check would fail.
    EXPECT_EQ(title, "About KVX");
    EXPECT_TRUE(modal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MainWindow, RecentListKeepsOrderOfLastUse)
{
    struct Case
    {
        const char *what;
        QString opened;
        QStringList after; // recent1..recent4
    };
    const QStringList start = { "/a.kvx3", "/b.kvx3", "/c.kvx3", "/d.kvx3" };
    const Case cases[] = {
        { "newest stays", "/a.kvx3", start },
        { "third moves to the top", "/c.kvx3", { "/c.kvx3", "/a.kvx3", "/b.kvx3", "/d.kvx3" } },
        { "fourth moves to the top", "/d.kvx3", { "/d.kvx3", "/a.kvx3", "/b.kvx3", "/c.kvx3" } },
        { "new path drops the oldest", "/e.kvx3", { "/e.kvx3", "/a.kvx3", "/b.kvx3", "/c.kvx3" } },
        { "letter case makes a new entry",
          "/B.kvx3",
          { "/B.kvx3", "/a.kvx3", "/b.kvx3", "/c.kvx3" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Window f;
        // The list in the settings counts from 1 and start counts from 0, hence k - 1.
        for (int k = 1; k <= 4; ++k)
            f.settings.general.recent[size_t(k)] = start[k - 1];
        // Starts at 0 so that the -1 expected below must come from addRecentFile.
        f.settings.general.recentopen = 0;
        f.state.showFilePath = c.opened;
        // Drops the leading slash: "/a.kvx3" gives the file name "a.kvx3".
        f.state.showFileName = c.opened.mid(1);
        MainWindow &w = f.make();
        int saved = 0;
        w.setGeneralSettingsSaver([&] { ++saved; });
        w.addRecentFile();
        // Read from the test's own settings, which the window changes in place. Opening "/c.kvx3"
        // puts it first and moves a and b down by one, while d, which stood behind it, keeps its
        // place.
        const auto &r = f.settings.general.recent;
        EXPECT_EQ(QStringList({ r[1], r[2], r[3], r[4] }), c.after);
        EXPECT_EQ(f.settings.general.recentopen, -1);
        EXPECT_EQ(w.menuAction("mnuRecentFile(1)")->text(), "&1 " + c.after[0]);
        // The list is saved once per opened show, even if the order didn't change.
        EXPECT_EQ(saved, 1);
    }

    Window none; // no show open: only the reopen switch goes off
    none.settings.general.recent[1] = QStringLiteral("/a.kvx3");
    none.settings.general.recentopen = -1;
    // The path from the fixture is still set. It is the empty file name that counts as no open
    // show.
    none.state.showFileName.clear();
    none.make().addRecentFile();
    EXPECT_EQ(none.settings.general.recent[1], "/a.kvx3");
    EXPECT_EQ(none.settings.general.recentopen, 0);
}

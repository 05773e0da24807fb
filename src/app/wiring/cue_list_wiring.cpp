#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/control_wiring.h"
#include "cuelist/control_operations.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_drag.h"
#include "cuelist/cue_list_file_drop.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/cue_list_drag_handler.h"
#include "cuelist/ui/cue_list_window.h"
#include "cuelist/ui/cue_notes_window.h"
#include "cuelist/ui/go_button_window.h"
#include "cuelist/ui/go_to_cue_dialog.h"
#include "cuelist/ui/transport_panel.h"
#include "shell/operations_log.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/key_route.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/ui/operations_log_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"
#include "triggers/trigger_drag.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <cmath>

namespace kvx {

namespace {

QPointer<CueListWindow> g_cueList;
QPointer<CueNotesWindow> g_notes;
QPointer<TransportPanel> g_transport;
QPointer<GoButtonWindow> g_goButton;
QPointer<OperationsLogWindow> g_opLog;

constexpr int kNotesWidthTwips = 10000;
constexpr int kNotesHeightTwips = 2850;

int pixels(int twips)
{
    return int(std::lround(twips * KVX().logicalDpiX() / 1440.0));
}

// Puts a window in the main window's work area, hidden until shown.
QMdiSubWindow *addChild(QWidget *w)
{
    QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(w);
    frame->setWindowTitle(w->windowTitle());
    QObject::connect(w, &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
    return frame;
}

QWidget *frameOf(QWidget *w)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    return frame ? static_cast<QWidget *>(frame) : w;
}

void showChild(QWidget *w)
{
    frameOf(w)->show();
    w->show();
    frameOf(w)->raise();
}

// A View menu item opens its window and brings it forward; it never hides it (a second
// press during a show must not take the cue list away from the operator).
void openChild(QWidget *w, const char *menuId, WindowLayout &layout)
{
    showChild(w);
    layout.visible = -1;
    KVX().setTicked(QLatin1String(menuId), true);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
}

// The "&Cue" menu is there while the cue list is. Its item in the menu bar is the switch,
// the one the layout turns too: a show whose layout closed the list and whose start shows
// it again leaves the menu reachable.
void enableCueMenu(bool enabled)
{
    if (QAction *cue = KVX().menuAction(QStringLiteral("mnuCue")))
        cue->setEnabled(enabled);
}

// Windows opened on demand are unloaded when closed: their flags and tick go with them.
void onUnload(QWidget *w, WindowLayout &layout, const char *menuId)
{
    layout.loaded = -1;
    QObject::connect(w, &QObject::destroyed, [&layout, menuId] {
        layout.loaded = 0;
        layout.visible = 0;
        KVX().setTicked(QLatin1String(menuId), false);
    });
}

void registerMenus(MainWindow &main)
{
    CueListOperator &op = cueListOperator();
    WorkspaceLayout &ws = showData().workspaceLayout;
    const auto on = [&main](const char *id, std::function<void()> f) {
        main.setClickHandler(QLatin1String(id), std::move(f));
    };
    ControlOperations &c = programControl();
    on("mnuSendcue", [&c] { c.go(); });
    on("mnuQsendNext", [&c] { c.go(); });
    on("mnuGoThisCue", [&c] { c.goSelected(); });
    on("mnuQsendCue", [&c] { c.goSelected(); });
    on("mnuSendPrev", [&c] { c.back(); });
    on("mnuSendCur", [&c] { c.sendSelected(); });
    on("mnuQsendthis", [&c] { c.sendSelected(); });
    on("mnuNextAct", [&c] { c.nextAct(); });
    on("mnuQNextAct", [&c] { c.nextAct(); });
    on("mnuStandby", [&c] { c.standby(); });
    on("mnuQstandby", [&c] { c.standby(); });
    on("mnuGotoCue", [] { openGoToCue(); });
    on("mnuRestart", [&c] { c.restartShow(); });
    // Tools menu and toolbar: one stage of the cue list's Escape stop per click.
    on("mnuStopCurrent", [&c] { c.stopStage(); });
    on("mnuQExpand", [&op] { op.changeQView(true); });
    on("mnuRefreshList", [&op] { op.refreshCuelist(); });
    on("mnuCuelist", [&ws] {
        openChild(&cueListWindow(), "mnuCuelist", ws.clist);
        enableCueMenu(ws.clist.visible != 0);
    });
    on("mnuComments", [&ws] { openChild(&notesWindow(), "mnuComments", ws.Comments); });
    on("mnuTransport", [&ws] { openChild(&transportPanel(), "mnuTransport", ws.transport); });
    on("mnuGoButton", [&ws] { openChild(&goButtonWindow(), "mnuGoButton", ws.goButton); });
    on("mnuOpLog", [] {
        OperationsLogWindow &w = operationsLogWindow();
        w.showState();
        w.exec();
    });

    // The column switches hold 1 or 0; the layout applies them at once.
    const auto column = [&main](const char *id, qint16 AppearanceSettings::*field) {
        main.setTicked(QLatin1String(id), settings().appearance.*field != 0);
        main.setClickHandler(QLatin1String(id), [&main, id, field] {
            qint16 &value = settings().appearance.*field;
            value = value != 0 ? 0 : 1;
            main.setTicked(QLatin1String(id), value != 0);
            if (cueListWindowExists())
                cueListWindow().formResize();
        });
    };
    column("mnuColNum", &AppearanceSettings::colCue);
    column("mnuColLink", &AppearanceSettings::colLink);
    column("mnuColTime", &AppearanceSettings::colTime);
    column("mnuColPage", &AppearanceSettings::colPage);
    column("mnuColMem", &AppearanceSettings::colMem);

    main.setColourOperation(
        QStringLiteral("clist"), [] { return cueListWindowExists(); },
        [] { cueListWindow().updateColours(); });
    main.setColourOperation(
        QStringLiteral("Comments"), [] { return notesWindowExists(); },
        [] { notesWindow().updateColours(); });
}

void fillHooks()
{
    CueListHooks &h = clist().hooks();
    h.updateComments = [] {
        if (notesWindowExists())
            notesWindow().updateComments();
        return true;
    };
    h.showCueListWindow = [] {
        WindowLayout &l = showData().workspaceLayout.clist;
        if (l.visible == 0) {
            showChild(&cueListWindow());
            KVX().setTicked(QStringLiteral("mnuCuelist"), true);
            enableCueMenu(true);
            l.visible = -1;
        }
        return true;
    };
    h.focusCueList = [] {
        if (showData().workspaceLayout.modalOpen == 0 && cueListWindowExists())
            cueListWindow().listView()->setFocus();
        return true;
    };
    h.saveAs = [] {
        KVX().click(QStringLiteral("mnuSaveas"));
        return true;
    };
}

} // namespace

CueListModel &cueListRows()
{
    static CueListModel *rows = new CueListModel(clist(), &clist());
    return *rows;
}

CueListOperator &cueListOperator()
{
    static CueListOperator *op = new CueListOperator(clist(), cueListRows(), &clist());
    return *op;
}

CueListDrag &cueListDrag()
{
    static CueListDrag *drag = [] {
        auto *d = new CueListDrag(clist(), cueListRows(), cueListOperator());
        // The trigger lists, the player editor and the player overview read this state.
        d->activeChanged = [](bool active, int cue) {
            triggerDrag().cueDragActive = active;
            if (active)
                triggerDrag().dragCueIndex = cue;
        };
        return d;
    }();
    return *drag;
}

CueListFileDrop &cueListFileDrop()
{
    static CueListFileDrop drop(clist(), cueListRows());
    return drop;
}

bool cueListWindowExists()
{
    return !g_cueList.isNull();
}

bool notesWindowExists()
{
    return !g_notes.isNull();
}

namespace {

// The show file in the cue list's boxes: its name and when it was last saved.
void showShowFile()
{
    if (!g_cueList)
        return;
    const QString &name = shellState().showFileName;
    g_cueList->setShowName(name);
    g_cueList->setLastSave(
        name.isEmpty() ? QString()
                       : showCommands().lastSave().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

} // namespace

CueListWindow &cueListWindow()
{
    if (!g_cueList) {
        g_cueList = new CueListWindow(clist(), cueListRows(), cueListOperator());
        QMdiSubWindow *frame = addChild(g_cueList);
        g_cueList->setMenuCommand([](const QString &id) { KVX().click(id); });
        new CueListDragHandler(*g_cueList, cueListDrag(), cueListFileDrop());
        QObject::connect(g_cueList, &CueListWindow::hiddenByOperator, [] {
            WorkspaceLayout &ws = showData().workspaceLayout;
            ws.clist.visible = 0;
            KVX().setTicked(QStringLiteral("mnuCuelist"), false);
            enableCueMenu(false);
        });
        QObject::connect(
            &cueListOperator(), &CueListOperator::expandedViewChanged,
            [](bool expanded) { KVX().setTicked(QStringLiteral("mnuQExpand"), expanded); });
        // The name and last-saved boxes follow every command that replaces the show, and
        // every save (Save As names it anew).
        QObject::connect(&clist(), &CueList::showReplaced, g_cueList, showShowFile);
        frame->hide();
        g_cueList->load(shellState().showFileName);
        showData().workspaceLayout.clist.loaded = -1;
    }
    return *g_cueList;
}

CueNotesWindow &notesWindow()
{
    if (!g_notes) {
        g_notes = new CueNotesWindow(clist(), cueListOperator());
        addChild(g_notes)->hide();
        WindowLayout &l = showData().workspaceLayout.Comments;
        // Without a stored size it opens at the default layout's notepad size.
        const bool sized = l.width > 0 && l.height > 0;
        g_notes->load(sized ? l.width : kNotesWidthTwips, sized ? l.height : kNotesHeightTwips);
        QObject::connect(g_notes, &CueNotesWindow::hiddenByOperator, [] {
            showData().workspaceLayout.Comments.visible = 0;
            KVX().setTicked(QStringLiteral("mnuComments"), false);
        });
        l.loaded = -1;
        g_notes->updateComments();
    }
    return *g_notes;
}

TransportPanel &transportPanel()
{
    if (!g_transport) {
        g_transport = new TransportPanel(clist(), cueListOperator());
        g_transport->setGoToCue(openGoToCue);
        QMdiSubWindow *frame = addChild(g_transport);
        frame->hide();
        // The frame opens big enough for every button.
        frame->resize(frame->sizeHint().expandedTo(frame->minimumSizeHint()));
        onUnload(g_transport, showData().workspaceLayout.transport, "mnuTransport");
    }
    return *g_transport;
}

GoButtonWindow &goButtonWindow()
{
    if (!g_goButton) {
        g_goButton = new GoButtonWindow(cueListOperator());
        addChild(g_goButton)->hide();
        onUnload(g_goButton, showData().workspaceLayout.goButton, "mnuGoButton");
        g_goButton->load();
    }
    return *g_goButton;
}

OperationsLogWindow &operationsLogWindow()
{
    if (!g_opLog) {
        g_opLog = new OperationsLogWindow(operationsLog(), &KVX());
        g_opLog->setShowFile([] { return shellState().showFileName; },
                             [] { return shellState().showFilePath; });
    }
    return *g_opLog;
}

void openGoToCue()
{
    WorkspaceLayout &ws = showData().workspaceLayout;
    ws.modalOpen = -1;
    GoToCueDialog dialog(cueListOperator(), &KVX());
    dialog.exec();
    ws.modalOpen = 0;
    if (ws.clist.visible != 0 && cueListWindowExists())
        cueListWindow().listView()->setFocus();
}

void unloadCueListWindows()
{
    WorkspaceLayout &ws = showData().workspaceLayout;
    if (cueListWindowExists()) {
        ws.clist.loaded = 0;
        ws.clist.visible = 0;
        enableCueMenu(false);
        KVX().setTicked(QStringLiteral("mnuCuelist"), false);
    }
    if (notesWindowExists()) {
        const QWidget *frame = frameOf(g_notes);
        const double perPixel = 1440.0 / std::max(frame->logicalDpiX(), 1);
        ws.Comments.width = int32_t(std::nearbyint(frame->width() * perPixel));
        ws.Comments.height = int32_t(std::nearbyint(frame->height() * perPixel));
        ws.Comments.loaded = 0;
        ws.Comments.visible = 0;
    }
}

namespace {

// The settings dialog's look changes reach the loaded windows at once.
void wireLookSettings()
{
    SettingsServices &svc = settingsServices();
    svc.applyCuelistBackground = [] {
        if (cueListWindowExists())
            cueListWindow().updateColours();
    };
    svc.applyNotesBackground = [] {
        if (notesWindowExists())
            notesWindow().updateColours();
    };
    svc.applyCuelistFont = [] {
        if (cueListWindowExists()) {
            cueListWindow().applyFontAndGrid();
            cueListWindow().formResize();
        }
    };
    svc.applyCueGrid = [] {
        if (cueListWindowExists())
            cueListWindow().applyFontAndGrid();
    };
    svc.applyNotesFont = [] {
        if (notesWindowExists())
            notesWindow().applyFont();
    };
}

} // namespace

void wireCueList(StartupServices &s)
{
    fillHooks();
    wireLookSettings();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { unloadCueListWindows(); });
    // One route for the keys: each window keeps its own, however it was focused, and an
    // Escape none of them takes is the cue list's stop (from the end of the start-up, when
    // the main window takes input: before, on the splash, there is no show to stop).
    qApp->installEventFilter(new KeyRoute(
        [] {
            if (KVX().takesInput())
                cueListOperator().control().stopStage();
        },
        qApp));

    s.mainWindowShown.add(wiringorder::cueList, [] { registerMenus(KVX()); });
    s.placeCueList = [] {
        CueListWindow &w = cueListWindow();
        QWidget *frame = frameOf(&w);
        frame->setGeometry(0, 0, pixels(8640), pixels(9000));
        declarations::markPlaced(frame);
        showChild(&w);
        w.listView()->setFocus();
        showData().workspaceLayout.clist.visible = -1;
        KVX().setTicked(QStringLiteral("mnuCuelist"), true);
        return true;
    };
    // The layout record and the View commands reach the windows through the registry.
    workspace().registerWindow(
        QStringLiteral("clist"),
        mdiModuleWindow([] { return &cueListWindow(); }, cueListWindowExists));
    workspace().registerWindow(QStringLiteral("Comments"),
                               mdiModuleWindow([] { return &notesWindow(); }, notesWindowExists));
    workspace().registerWindow(
        QStringLiteral("transport"),
        mdiModuleWindow([] { return &transportPanel(); }, [] { return !g_transport.isNull(); }));
    workspace().registerWindow(
        QStringLiteral("goButton"),
        mdiModuleWindow([] { return &goButtonWindow(); }, [] { return !g_goButton.isNull(); }));
    s.setExpandedView = [] {
        cueListWindow().setWindowTitle(QStringLiteral("Cuelist (Expanded)"));
        KVX().setTicked(QStringLiteral("mnuQExpand"), true);
        return true;
    };
    s.updateCuelist = [] {
        cueListOperator().updateCuelist();
        return true;
    };
    s.updateComments = [] {
        notesWindow().updateComments();
        return true;
    };
    // An opened show starts at its top once every module holds it (its ports open): the
    // cue the first GO fires is highlighted, however the show was opened.
    showCommands().hooks().showOpened.add(wiringorder::showStart,
                                          [] { cueListOperator().restartShow(); });
    showCommands().hooks().showSaved = showShowFile;
}

} // namespace kvx

/*
 * Creates the hot-cue, trigger map, act arrangement and cue array windows and the hot button
 * dialog on demand, and connects them to menus, cue list hooks, system commands and the workspace
 * registry. Guarded pointers hold the reusable windows and read null once Qt has freed them, so
 * the accessors build a new one on the next call. wireHotCues() installs the hooks at once but
 * leaves the menu handlers to the mainWindowShown step. Opening the button editor or the
 * arrangement window locks the main toolbar, and their closing signals release it. The loaded and
 * visible marks in the show's layout use -1 for yes and 0 for no.
 */
#include "app/wiring/hot_cues_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/cue_list_wiring.h"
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
#include "cuelist/cue_list_operator.h"
#include "midi/events/midi_control.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_command_hooks.h"
#include "triggers/system_commands.h"
#include "triggers/trigger_lists.h"
#include "triggers/triggers_service.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace kvx {

namespace {

// These do not own their windows: the MDI frame or the parent frees them, and the pointer then
// turns null by itself. Test them before use, since a window can vanish between two events.
QPointer<HotCueWindow> g_hot;
QPointer<HotButtonDialog> g_hotEdit;
QPointer<CueTriggerMapWindow> g_triggerMap;
QPointer<ActArrangeWindow> g_arrange;

// One editor serves the menu, the drop on the window and the dialog, so what editButton() or
// addFromDragDrop() prepares is what the dialog then shows.
HotButtonEditor &hotEditor()
{
    static HotButtonEditor editor(showData(), hotscene());
    return editor;
}

// The editor locks the main window while it is open; closing it in any way unlocks.
void openHotEditor()
{
    HotButtonDialog &d = hotButtonDialog();
    // A cue dropped while the dialog is already open comes through here again. Locking only when
    // it is hidden keeps one lock to the one unlock that finished brings.
    if (!d.isVisible())
        workspace().lockMainToolbar();
    d.open();
}

// A child that closes itself (OK, Cancel, CLOSE) takes its frame with it, so the window is
// freed and the next opening starts afresh.
class FrameCloser : public QObject
{
public:
    using QObject::QObject;
    // Watches the child, not the frame. Returning false lets the child still handle its own close
    // event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            auto *frame
                = qobject_cast<QMdiSubWindow *>(static_cast<QWidget *>(watched)->parentWidget());
            // The frame is closed from the event loop, after the child's close event has been
            // dealt with, because closing it here would delete the child inside its own handler.
            // With the frame as context, the call is dropped if the frame is gone by then.
            if (frame && frame->isVisible())
                QTimer::singleShot(0, frame, &QWidget::close);
        }
        return false;
    }
};

// Wraps the widget in an MDI frame that deletes itself, and the widget with it, on closing. The
// filter is a child of the widget and so needs no separate cleanup. The frame comes back hidden;
// showing it is left to the caller.
QMdiSubWindow *addChild(QWidget *w)
{
    w->installEventFilter(new FrameCloser(w));
    QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(w);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(w->windowTitle());
    QObject::connect(w, &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
    return frame;
}

void showChild(QWidget *w)
{
    // After addChild() the parent is the frame, and both must be shown: a visible child inside a
    // hidden frame stays unseen. A widget without a parent stands in as its own frame.
    QWidget *frame = w->parentWidget() ? w->parentWidget() : w;
    frame->show();
    w->show();
    frame->raise();
}

// Runs a window command on the hot-cue window when it exists: the settings changed.
void staticChanged()
{
    if (g_hot)
        g_hot->applyHotCueMode();
}

// Settings flags are 0 for off and -1 for on, and any non-zero value counts as on: 0 becomes -1,
// while -1 or 1 becomes 0. The tick follows the new value.
void toggleSetting(MainWindow &main, const char *id, qint16 &flag)
{
    flag = flag ? 0 : -1;
    main.setTicked(QLatin1String(id), flag != 0);
}

void registerHotMenus(MainWindow &main)
{
    // The handlers outlive this function and keep referring to these settings objects, not to
    // copies. A change through the menu is therefore seen by whoever reads the settings next, and
    // the objects must stay in place as long as the menus do.
    AppearanceSettings &a = settings().appearance;
    GeneralSettings &g = settings().general;
    const auto on = [&main](const QString &id, std::function<void()> f) {
        main.setClickHandler(id, std::move(f));
    };
    on(QStringLiteral("mnuHotAssign"), [] {
        // When the editor declines the button, nothing opens and the toolbar is not locked.
        if (hotEditor().editButton())
            openHotEditor();
    });
    on(QStringLiteral("mnuHotClear"), [] { hotscene().clearAssign(); });
    on(QStringLiteral("mnuPageUp"), [] { hotscene().pageUp(); });
    on(QStringLiteral("mnuPageDown"), [] { hotscene().pageDown(); });
    on(QStringLiteral("mnuShowStatic"), [&main, &a] {
        // Only 2 counts as static here. A stored 0 goes to 2 on the first click, then to 1, then
        // back to 2.
        a.hotCueMode = a.hotCueMode == 2 ? 1 : 2;
        main.setTicked(QStringLiteral("mnuShowStatic"), a.hotCueMode == 2);
        staticChanged();
    });
    on(QStringLiteral("mnuSplitVertically"), [&main, &a] {
        toggleSetting(main, "mnuSplitVertically", a.hotCueVertical);
        staticChanged();
    });
    for (int n = 1; n <= 5; ++n) {
        on(QStringLiteral("mnuStatic%1").arg(n), [&main, &a, n] {
            // The five items act as one radio group: choosing 3 ticks mnuStatic3 and clears 1, 2,
            // 4 and 5. Clicking the page already chosen leaves it ticked.
            for (int k = 1; k <= 5; ++k)
                main.setTicked(QStringLiteral("mnuStatic%1").arg(k), k == n);
            a.hotCuePage = qint16(n);
            staticChanged();
        });
    }
    on(QStringLiteral("mnuHotCaseSensitive"),
       [&main, &g] { toggleSetting(main, "mnuHotCaseSensitive", g.hotsceneCaseSense); });
    on(QStringLiteral("mnuHotShowLast"),
       [&main, &g] { toggleSetting(main, "mnuHotShowLast", g.hotsceneShowLast); });
}

void registerToolMenus(MainWindow &main)
{
    main.setClickHandler(QStringLiteral("mnuRenumber"), [&main] {
        RenumberDialog d(showData().cueArray, clist().state().selectedCueIndex, &main);
        // Called by the dialog while it is still running. The list is rebuilt first, then told of
        // the new numbers, and the trigger list is refreshed last.
        d.renumbered = [] {
            cueListOperator().updateCuelist();
            clist().renumbered();
            triggerLists().refreshTrigList();
        };
        d.exec();
    });
    main.setClickHandler(QStringLiteral("mnuOffsetPC"), [&main] {
        OffsetPcDialog d(showData().cueArray, &main);
        d.offsetPC = [](int amount, int from, int to) {
            MIDIControl().mixer().offsetPC(amount, from, to);
        };
        d.exec();
    });
    main.setClickHandler(QStringLiteral("mnuRearrange"), [] {
        // A second click while the window exists does nothing, so there is never a second
        // arrangement over the same cue array nor a second toolbar lock.
        if (g_arrange)
            return;
        g_arrange = new ActArrangeWindow(showData().cueArray, shellState().showFileName);
        g_arrange->arranged = [] {
            cueListOperator().updateCuelist();
            clist().renumbered();
        };
        // Connected before the toolbar is locked and the window shown, so no way of closing it can
        // miss the unlock.
        QObject::connect(g_arrange, &ActArrangeWindow::closed,
                         [] { workspace().unlockMainToolbar(); });
        addChild(g_arrange);
        workspace().lockMainToolbar();
        showChild(g_arrange);
    });
}

} // namespace

bool hotCueWindowExists()
{
    return !g_hot.isNull();
}

// Builds the window hidden when there is none; to learn whether it exists without creating it, use
// hotCueWindowExists(). The pages are loaded before the window is constructed on them.
HotCueWindow &hotCueWindow()
{
    if (!g_hot) {
        HotCuePages &pages = hotscene();
        pages.ensureLoaded();
        const HotButtonLayout &l = showData().hotButtonLayout;
        g_hot = new HotCueWindow(pages, showData().hotButtonLayout);
        // The show's size for the whole window, frame included (a stored layout may place
        // it again).
        addChild(g_hot)->resize(g_hot->pixels(l.windowWidth > 0 ? l.windowWidth : 6360),
                                g_hot->pixels(l.windowHeight > 0 ? l.windowHeight : 5520));
        showData().workspaceLayout.hotscene.loaded = -1;
        QObject::connect(g_hot, &HotCueWindow::popupMenuRequested, [](const QPoint &at) {
            if (QMenu *menu = KVX().popupMenu(QStringLiteral("mnuHot")))
                menu->popup(at);
        });
        QObject::connect(g_hot, &HotCueWindow::cueDropped, [](int cue) {
            hotEditor().addFromDragDrop(cue);
            openHotEditor();
        });
        // Undoes what the opening set: the pages count as unloaded, so hot keys no longer reach
        // them, and both layout marks and the menu tick are cleared.
        QObject::connect(g_hot, &HotCueWindow::closed, [] {
            hotscene().setLoaded(false);
            WindowLayout &e = showData().workspaceLayout.hotscene;
            e.loaded = 0;
            e.visible = 0;
            KVX().setTicked(QStringLiteral("mnuHotScene"), false);
        });
    }
    return *g_hot;
}

// Unlike the MDI windows, the dialog is a child of the main window and is not deleted on closing
// here, so it is built once and reused. Its finished signal covers OK, Cancel and the close button
// alike.
HotButtonDialog &hotButtonDialog()
{
    if (!g_hotEdit) {
        g_hotEdit = new HotButtonDialog(hotEditor(), &KVX());
        QObject::connect(g_hotEdit, &QDialog::finished, [] { workspace().unlockMainToolbar(); });
        QObject::connect(g_hotEdit, &HotButtonDialog::stored, [] { hotscene().refresh(); });
    }
    return *g_hotEdit;
}

CueTriggerMapWindow &cueTriggerMapWindow()
{
    if (!g_triggerMap) {
        g_triggerMap = new CueTriggerMapWindow(showData());
        addChild(g_triggerMap);
        showData().workspaceLayout.cueTriggerMap.loaded = -1;
        QObject::connect(g_triggerMap, &CueTriggerMapWindow::closed, [] {
            WindowLayout &e = showData().workspaceLayout.cueTriggerMap;
            e.loaded = 0;
            e.visible = 0;
        });
    }
    return *g_triggerMap;
}

// No pointer is kept, so each call opens a further window, which frees itself on closing.
void showCueArrayGrid()
{
    auto *w = new CueArrayGridWindow(showData().cueArray);
    w->setAttribute(Qt::WA_DeleteOnClose);
    addChild(w);
    showChild(w);
}

void wireHotCues(StartupServices &s)
{
    HotCuePages &pages = hotscene();
    pages.changed = [] {
        // The pages can change with no window open, for instance when a cue is deleted or a show
        // is loaded; they must not create one.
        if (g_hot)
            g_hot->updateButtons();
    };
    CueListHooks &h = clist().hooks();
    // The answer is true whether or not the pages took the key; they get it only while loaded.
    h.hotKeyPress = [](const QString &key) {
        if (hotscene().loaded())
            hotscene().hotKeyPress(key);
        return true;
    };
    // A deleted cue's slot goes to the next new cue: its buttons must not fire that one.
    appendCueStep(h.dropCueReferences, [](int cue) {
        hotscene().deleteCueAssign(cue);
        return true;
    });
    systemCommands().hooks().showHotPage = [](int page) {
        hotCueWindow(); // created hidden, as any call from elsewhere creates it
        hotscene().showPage(page);
        return true;
    };
    workspace().registerWindow(QStringLiteral("hotscene"),
                               mdiModuleWindow([] { return &hotCueWindow(); }, hotCueWindowExists));
    workspace().registerWindow(QStringLiteral("cueTriggerMap"),
                               mdiModuleWindow([] { return &cueTriggerMapWindow(); },
                                               [] { return !g_triggerMap.isNull(); }));
    QObject::connect(&cueEditorDialog(), &CueEditorDialog::cueArrayRequested, &showCueArrayGrid);
    s.mainWindowShown.add(wiringorder::hotCues, [] {
        registerHotMenus(KVX());
        registerToolMenus(KVX());
    });
    // A new or opened show: its buttons and page names.
    showCommands().hooks().refreshWindows.add(wiringorder::hotCues, [] { hotscene().refresh(); });
}

} // namespace kvx

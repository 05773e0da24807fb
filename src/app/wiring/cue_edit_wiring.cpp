#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/cue_list_wiring.h"
#include "audio/control/audio_control.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/dropped_import.h"
#include "audio/setup/player_entry_columns.h"
#include "audio/setup/ui/audio_converter_window.h"
#include "cueedit/cue_editor.h"
#include "cueedit/dropped_file_import.h"
#include "cueedit/ui/cue_editor_dialog.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_editing.h"
#include "cuelist/cue_list_file_drop.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/cue_list_window.h"
#include "midi/ports/midi_in.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/workspace.h"
#include "show/show_data.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace kvx {

namespace {

QPointer<CueEditorDialog> g_dialog;

// The main-window item that shows each module's window.
QString menuOfWindow(const QString &window)
{
    static const QHash<QString, QString> menus = {
        { QStringLiteral("wavPlayer"), QStringLiteral("mnuDsplayer") },
        { QStringLiteral("MIDIControl"), QStringLiteral("mnuControl") },
        { QStringLiteral("MSC"), QStringLiteral("mnuShowControl") },
        { QStringLiteral("midiSeq"), QStringLiteral("mnuMidiSeq") },
        { QStringLiteral("serial"), QStringLiteral("mnuSerial") },
        { QStringLiteral("sysCommand"), QStringLiteral("mnuSysCommand") },
    };
    return menus.value(window);
}

void registerMenus(MainWindow &main)
{
    CueListEditing &e = cueListEditing();
    const auto on = [&main](const char *id, std::function<void()> f) {
        main.setClickHandler(QLatin1String(id), std::move(f));
    };
    on("mnuAdd", [&e] { e.addCueClick(); });
    on("mnuQadd", [&e] { e.addCueClick(); });
    on("mnuInsert", [&e] { e.insertCueClick(); });
    on("mnuQinsert", [&e] { e.insertCueClick(); });
    on("mnuEditCue", [&e] { e.editCue(); });
    on("mnuDelete", [&e] { e.queryDelete(); });
    on("mnuQdelete", [&e] { e.queryDelete(); });
    on("mnuCopyCue", [&e] { e.copyCue(); });
    on("mnuQcopy", [&e] { e.copyCue(); });
    on("mnuPasteCue", [&e] { e.pasteCue(); });
    on("mnuQPaste", [&e] { e.pasteCue(); });
    on("mnuQPasteEvent", [&e] { e.pasteAudioEvents(); });
    on("mnuQEcopy", [&e] { e.copyWavEvent(); });
    on("mnuQEAllCopy", [&e] { e.copyAllWavEvents(); });
    on("mnuQEdelete", [&e] { e.deleteEventRow(); });
    if (cueListWindowExists())
        attachCueListWindow();
}

// The copied cue and audio events name slots of the show they were copied from.
void forgetCopies()
{
    CueListEditing &e = cueListEditing();
    e.forgetCopiedCue();
    e.copiedPlayer = 0;
    e.copiedPlayerColumn = 0;
}

void fillHooks()
{
    CueListHooks &h = clist().hooks();
    h.showEdit = [] {
        cueEditorDialog().showedit();
        return true;
    };
    h.pasteNewCue = [](int source) {
        return cueEditor().pasteNewCue(source);
    };
    h.importDroppedFiles = [](const QStringList &files, int cue, int mode) {
        return importDroppedFiles(cueEditor(), clist(), files, cue, mode) > 0;
    };
    h.isSupportedAudioType = [](const QString &extension) {
        return isSupportedAudioType(extension);
    };
    h.addDroppedFilesToCue = [](int cue, const QStringList &files) {
        const CueListFileDrop &drop = cueListFileDrop();
        const bool placed = droppedImport().importDroppedFiles(files, cue, drop.importDropMode,
                                                               drop.dropShiftState);
        // The list shows the cue's new audio (and its rows in the expanded view).
        cueListOperator().refreshCuelist();
        return placed;
    };
    // The player views follow pasted and cleared entries.
    playerEntryColumns().refreshPlayerDisplays = [] {
        audioControl().refreshPlayerDisplays(false, 0);
    };
    // A deleted cue's audio column is released; pasted cues and events get their own copies.
    h.clearAudioColumn = [](int column, int cue) {
        playerEntryColumns().clearAudioColumn(column, cue);
        return true;
    };
    // A deleted cue's index goes to the next new cue: cue events inside audio files that
    // named it must not fire that one (the hot buttons are the hot-cue wiring's).
    appendCueStep(h.dropCueReferences, [](int cue) {
        playerEntryColumns().clearCueEventTargets(cue);
        return true;
    });
    h.pasteAudioEvents = [](int sourceCue, int newCue) {
        playerEntryColumns().copyAudioColumn(sourceCue, newCue);
        return true;
    };
    h.pastePlayerEntries = [](int player, int column, int cue) {
        const bool pasted = playerEntryColumns().pastePlayerEntries(player, column, cue);
        if (pasted)
            cueListOperator().refreshCuelist();
        return pasted;
    };
    wireEditorMidiCapture(midiin().hooks());
    h.openModuleWindow = [](const QString &window) {
        const QString id = menuOfWindow(window);
        if (!id.isEmpty())
            KVX().click(id);
        else if (workspace().isRegistered(window))
            // The media player's menu item is hidden: its rows are the way to it.
            workspace().openWindow(window);
        return true;
    };
}

} // namespace

CueListEditing &cueListEditing()
{
    static CueListEditing editing(clist(), cueListRows(), cueListOperator());
    return editing;
}

CueEditor &cueEditor()
{
    static CueEditor editor(clist(), cueListRows(), cueListOperator(), cueListEditing());
    return editor;
}

CueEditorDialog &cueEditorDialog()
{
    if (!g_dialog) {
        g_dialog = new CueEditorDialog(cueEditor());
        g_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return *g_dialog;
}

void popUpCueListMenu(const QPoint &pos)
{
    QTableView *view = cueListWindow().listView();
    const QModelIndex index = view->indexAt(pos);
    const int row = index.isValid() ? index.row() + 1 : 0;
    if (row > 0)
        cueListOperator().rowClick(row);
    bool audioItems = false;
    const bool eventMenu
        = cueListEditing().popupFor(row, &audioItems) == CueListEditing::PopupMenu::Event;
    MainWindow &main = KVX();
    if (eventMenu) {
        for (const char *id : { "mnuQEcopy", "mnuQEAllCopy" })
            if (QAction *a = main.menuAction(QLatin1String(id)))
                a->setVisible(audioItems);
    }
    if (QMenu *menu = main.popupMenu(eventMenu ? QStringLiteral("mnuQE") : QStringLiteral("mnuQ")))
        menu->popup(view->viewport()->mapToGlobal(pos));
}

void attachCueListWindow()
{
    QTableView *view = cueListWindow().listView();
    if (view->property("kvxEditing").toBool())
        return;
    view->setProperty("kvxEditing", true);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view, &popUpCueListMenu);
    QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                     [](const QModelIndex &) { cueListEditing().doubleClick(); });
}

void wireEditorMidiCapture(MidiInHooks &in)
{
    in.midiCaptureActive = [] {
        return g_dialog && g_dialog->capturing();
    };
    in.editMidiCapture = [](int kind, int number) {
        if (g_dialog)
            g_dialog->midiCapture(kind, number);
    };
}

void wireCueEditing(StartupServices &s)
{
    fillHooks();
    wireAudioConverter(); // dropped and added files that need it are converted for real
    // The editor is made hidden at start-up, so that its first opening is quick.
    s.preloadEditor = [] {
        cueEditorDialog();
        return true;
    };
    s.mainWindowShown.add(wiringorder::cueEditing, [] { registerMenus(KVX()); });
    // Once the windows are placed (by the default layout or the cue list's own place).
    s.windowsPlaced.add(wiringorder::cueEditing, attachCueListWindow);
    // An opened show brings its own acts, however it was opened (start-up, File menu,
    // a recent show, a dropped file, the machine link).
    showCommands().hooks().showOpened.add(wiringorder::cueEditing,
                                          [] { cueEditor().buildActNames(); });
    // The copied cue means nothing in a new, opened or closed show: a paste makes nothing.
    showCommands().hooks().refreshWindows.add(wiringorder::cueEditing, forgetCopies);
}

} // namespace kvx

#include "app/wiring/sequences_wiring.h"
#include "app/wiring/expanded_view_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/midi_events_wiring.h"
#include "app/wiring/player_editor_wiring.h"
#include "audio/editor/player_audition.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "midi/events/key_zone_explorer.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "midi/sequences/seq_editor.h"
#include "midi/sequences/sequence_manager.h"
#include "midi/sequences/sequence_players.h"
#include "midi/sequences/ui/seq_editor_window.h"
#include "midi/sequences/ui/seq_event_dialog.h"
#include "midi/sequences/ui/sequence_manager_window.h"
#include "midi/sequences/ui/sequence_players_window.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/window_commands.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QCoreApplication>
#include <QPointer>

namespace kvx {

namespace {

const QString kPlayersItem = QStringLiteral("mnuMidiSeq");
const QString kManagerItem = QStringLiteral("mnuSeqMan");

QPointer<SequencePlayersWindow> g_playersWindow;
QPointer<SequenceManagerWindow> g_managerWindow;
QPointer<SeqEditorWindow> g_editorWindow;
QPointer<SeqEventDialog> g_eventDialog;
// Made on first use: until then nothing records, and its sending thread does not exist.
SeqEditor *g_seqEditor = nullptr;

// The manager's edit and record open the editor over it; it is enabled again when the editor
// closes.
void editFromManager(int entry)
{
    seqManagerWindow().setEnabled(false);
    seqEditorWindow();
    seqEditor().editMIDI(midiSeq().memory(), entry);
}

// What the sequences' sending threads send through (on those threads).
void sendTimed(uint8_t status, uint8_t data1, uint8_t data2, int port, int64_t dueNs)
{
    midiout().sendShortAt(port, status, data1, data2, dueNs);
}

int64_t sendAhead(int port)
{
    return midiout().sendAheadNs(port);
}

void showTool(QWidget &w)
{
    w.show();
    w.raise();
    w.activateWindow();
}

// What the start-up's loading of the hidden window `midiSeq` does.
void loadMidiSeq()
{
    CueListHooks &hooks = clist().hooks();
    hooks.seqCuePlay = [] {
        midiSeq().cuePlay();
        return true;
    };
    hooks.stopAllSeq = [] {
        midiSeq().stopAllSeq();
        return true;
    };
    hooks.updateSeqView = [] {
        midiSeq().updateSeqView();
        return true;
    };
    midiSeqWindow();
    showData().workspaceLayout.midiSeq.loaded = -1;
    MainWindow &main = KVX();
    main.setClickHandler(kPlayersItem, [] { mnuMidiSeq_Click(); });
    main.setClickHandler(kManagerItem, [] { mnuSeqMan_Click(); });
}

} // namespace

SequencePlayers &midiSeq()
{
    static SequencePlayers *players = [] {
        auto *p = new SequencePlayers(showData(), clist(), &clist());
        // Timed sends leave from their own thread, so a busy window cannot delay them, each
        // handed to its port as far ahead of its time as the port takes it.
        p->sendOnThread(sendTimed, sendAhead);
        SequencePlayers::Links links;
        links.editMIDI = [](int entry) {
            seqEditorWindow();
            seqEditor().editMIDI(midiSeq().memory(), entry);
        };
        links.addSeqToCue = [](int player, int cueIndex) {
            seqManagerWindow();
            seqManager().addSeqToCue(player, cueIndex);
        };
        links.expandedView = [] {
            return settings().general.expandedView != 0;
        };
        links.addExpanded = [] {
            cueListExpanded().addexpanded();
        };
        links.editExpanded = [] {
            cueListExpanded().editexpanded();
        };
        links.delExpanded = [] {
            cueListExpanded().delexpanded();
        };
        p->setLinks(std::move(links));
        return p;
    }();
    return *players;
}

SequenceManager &seqManager()
{
    static SequenceManager *manager = [] {
        auto *m = new SequenceManager(midiSeq(), clist(), &clist());
        m->setMainLock([] { workspace().lockMainToolbar(); },
                       [] { workspace().unlockMainToolbar(); });
        // The editor opens over the manager, which waits disabled until it closes.
        m->setQuickRecordEditor([] {
            seqManagerWindow().setEnabled(false);
            seqEditorWindow();
            seqEditor().quickRecord();
        });
        return m;
    }();
    return *manager;
}

SequencePlayersWindow &midiSeqWindow()
{
    if (!g_playersWindow) {
        g_playersWindow = new SequencePlayersWindow(midiSeq(), &KVX());
        g_playersWindow->setExitingQuery([] { return shellState().appExiting != 0; });
        g_playersWindow->setClosedHandler([] {
            KVX().setTicked(kPlayersItem, false);
            showData().workspaceLayout.midiSeq.visible = 0;
        });
    }
    return *g_playersWindow;
}

SequenceManagerWindow &seqManagerWindow()
{
    if (!g_managerWindow) {
        g_managerWindow = new SequenceManagerWindow(seqManager(), &KVX());
        g_managerWindow->setEditHandlers(editFromManager, [] {
            seqManagerWindow().setEnabled(false);
            seqEditorWindow();
            seqEditor().recMIDI();
        });
        g_managerWindow->setClosedHandler([] {
            KVX().setTicked(kManagerItem, false);
            showData().workspaceLayout.seqManager.visible = 0;
            showData().workspaceLayout.seqManager.loaded = 0;
        });
    }
    return *g_managerWindow;
}

SeqEditor &seqEditor()
{
    static SeqEditor *editor = [] {
        // Test playback leaves from a sending thread of its own, as the players' sends do.
        static SequenceSender sender(sendTimed, sendAhead);
        auto *e = new SeqEditor(sender, &KVX());
        SeqEditor::Links l;
        l.lockMain = [] {
            workspace().lockMainToolbar();
        };
        l.unlockMain = [] {
            workspace().unlockMainToolbar();
        };
        l.managerVisible = [] {
            return showData().workspaceLayout.seqManager.visible != 0;
        };
        l.enableManager = [] {
            seqManagerWindow().setEnabled(true);
        };
        l.openSequence = [](const QString &path, const QString &name) {
            return seqManager().openSequence(path, name);
        };
        l.reloadSeq = [](int entry, const QString &path) {
            return seqManager().reloadSeq(entry, path);
        };
        l.send = [](int status, int data1, int data2, const QString &port) {
            midiout().MIDISendNow(status, data1, data2, port);
        };
        l.allNotesOff = [] {
            midiout().ALLNOTESOFF();
        };
        l.inputTime = [] {
            return midiin().getCurrentTime();
        };
        // "Start Current WavPlayer": the player editor's shown player starts with the clock.
        l.playWav = [] {
            playerAudition().playPlayer();
        };
        e->setLinks(std::move(l));
        return e;
    }();
    g_seqEditor = editor;
    return *editor;
}

SeqEventDialog &seqEventDialog()
{
    if (!g_eventDialog) {
        g_eventDialog = new SeqEventDialog(seqEditor(), &KVX());
        SeqEventDialog::Links l;
        l.showFavourites = [] {
            showMidiFavourites(2);
        };
        l.showKeyZones = [] {
            zoneExplorer().showFromSE();
        };
        l.allNotesOff = [] {
            midiout().ALLNOTESOFF();
        };
        l.closed = [] {
            if (g_editorWindow)
                g_editorWindow->setEnabled(true);
        };
        g_eventDialog->setLinks(std::move(l));
    }
    return *g_eventDialog;
}

SeqEditorWindow &seqEditorWindow()
{
    if (!g_editorWindow) {
        g_editorWindow = new SeqEditorWindow(seqEditor(), seqEventDialog(), &KVX());
        g_editorWindow->setModalOwner(&KVX());
    }
    return *g_editorWindow;
}

void mnuMidiSeq_Click()
{
    SequencePlayersWindow &w = midiSeqWindow();
    midiSeq().updateSeqView();
    showData().workspaceLayout.midiSeq.visible = -1;
    KVX().setTicked(kPlayersItem, true);
    showTool(w);
}

namespace {

// The manager's window made and marked open, its menu item ticked.
void markManagerOpen()
{
    seqManagerWindow();
    showData().workspaceLayout.seqManager.loaded = -1;
    showData().workspaceLayout.seqManager.visible = -1;
    KVX().setTicked(kManagerItem, true);
}

} // namespace

void mnuSeqMan_Click()
{
    markManagerOpen();
    seqManager().showGeneral();
}

void seqQuickRecord()
{
    markManagerOpen();
    seqManager().quickRecord();
}

void wireSequences(StartupServices &services)
{
    CueListHooks &hooks = clist().hooks();
    hooks.deleteSeqAssignment = [](int row) {
        midiSeq().killcue(row);
        return true;
    };
    hooks.pasteSeqEvents = [](int sourceCue, int newCue) {
        midiSeq().pasteMidiSeqCue(sourceCue, newCue);
        return true;
    };
    // The players' window is built hidden while the splash's second timer waits; stage
    // three only loads it.
    services.buildDuringSecondWait.add(wiringorder::sequences, [] { midiSeqWindow(); });
    services.serviceWindowLoaders[QStringLiteral("midiSeq")].add(wiringorder::sequences, [] {
        loadMidiSeq();
        return true;
    });
    // The players' window takes part in the window layout, and in the lock of the main
    // window while the manager or the editor is open.
    workspace().registerWindow(
        QStringLiteral("midiSeq"),
        mdiModuleWindow([] { return &midiSeqWindow(); }, [] { return !g_playersWindow.isNull(); }));
    // A new or opened show replaces the sequences: no player may go on reading a slot.
    showCommands().hooks().showOpened.add(wiringorder::sequences, [] {
        midiSeq().stopAllSeq();
        showData().seqAssignFreeList.assign(1, 0);
    });
    // The sending thread must send nothing once the outputs start to go away.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] {
            midiSeq().stopAllSeq();
            if (g_seqEditor)
                g_seqEditor->stopTransport();
        });
    // The editor takes the cue-control input while it records.
    MidiInHooks &midiHooks = midiin().hooks();
    midiHooks.seqRecording = [] {
        return g_seqEditor && g_seqEditor->recording();
    };
    midiHooks.recIncoming = [](int status, int data1, int data2, int timeStampMs) {
        if (g_seqEditor)
            g_seqEditor->recIncoming(status, data1, data2, timeStampMs);
    };
    showCommands().hooks().refreshWindows.add(wiringorder::sequences, [] {
        midiSeq().stopAllSeq();
        midiSeq().updateSeqView();
    });
}

} // namespace kvx

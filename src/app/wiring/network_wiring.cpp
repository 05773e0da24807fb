/*
 * Ties the machine link, the OSC link and the remote server to the cue list, the triggers, the
 * settings dialog, the status buttons and the log. wireNetwork fills the hooks and hands the
 * start-up its enable and disable steps, which run when the start-up calls them; the menu commands
 * follow once the main window is shown. Peer messages come in through those hooks, and state
 * changes come back as Qt signals that repaint the indicators. Message boxes raised by network
 * events are put off to a later turn of the event loop.
 */
#include "app/wiring/network_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/control_wiring.h"
#include "app/wiring/cue_list_wiring.h"
#include "audio/control/audio_control.h"
#include "audio/setup/audio_converter.h"
#include "cuelist/cue_list.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "network/link/chat_console.h"
#include "network/link/machine_link.h"
#include "network/network_binding.h"
#include "network/network_service.h"
#include "network/osc/control_surface_bridge.h"
#include "network/osc/osc_link.h"
#include "network/remote/remote_server.h"
#include "network/ui/network_window.h"
#include "platform/ui/prompter.h"
#include "shell/operations_log.h"
#include "shell/output_switches.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/system_lock.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_command_hooks.h"
#include "triggers/system_commands.h"
#include "triggers/trigger_lists.h"
#include "triggers/triggers_service.h"
#include "widgets/pk_button_mod.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace kvx {

namespace {

// The master's show is read again once no import is converting into the current one: the
// import holds references into the show across its conversion.
void reloadShowWhenFree()
{
    // Requests that arrive during one import share a single wait: the first sets the flag and
    // starts the 200 ms timer, the others just return. The timer clears the flag before it tries
    // again, because an import still running must be able to start the next wait.
    static bool waiting = false;
    if (audioConverterBass().isRunning()) {
        if (!waiting) {
            waiting = true;
            QTimer::singleShot(200, [] {
                waiting = false;
                reloadShowWhenFree();
            });
        }
        return;
    }
    // The master asked for it: what the open has to say must not stop the link.
    const PeerRequestScope fromMaster;
    // With no show file there is nothing to read again, and the request is dropped. The scope
    // object above lives until the function returns, so it covers the whole opening.
    if (!shellState().showFilePath.isEmpty())
        showCommands().openShow(false);
}

// Packs a colour with red in the lowest byte: rgb(255, 128, 0) gives 0x0080FF. Each part must lie
// between 0 and 255, since nothing is masked and a larger value would spill into the next colour.
constexpr ColorRef rgb(int r, int g, int b)
{
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}

void showRemoteIndicator(RemoteServer::Indicator state)
{
    PkButtonMod *b = KVX().remoteOnlineIndicator();
    if (!b)
        return;
    // Hidden returns early so that the show() at the end does not bring the button back. Error
    // changes only the caption, so the colour of the state before it stays.
    switch (state) {
    case RemoteServer::Indicator::Hidden:
        b->hide();
        return;
    case RemoteServer::Indicator::Waiting:
        b->setCaption(QStringLiteral("REMOTE"));
        b->setBackcolor(rgb(255, 128, 128));
        break;
    case RemoteServer::Indicator::Connected:
        b->setCaption(QStringLiteral("REMOTE"));
        b->setBackcolor(rgb(128, 255, 128));
        break;
    case RemoteServer::Indicator::Error:
        b->setCaption(QStringLiteral("ERROR"));
        break;
    }
    b->show();
}

void flashRemoteIndicator(int tick)
{
    // Below 20 the colour alternates, white on odd ticks and blue on even ones; from 20 on it is
    // green. So tick 7 is white, 8 is blue and 20 is green. The caption and visibility are left to
    // showRemoteIndicator.
    if (PkButtonMod *b = KVX().remoteOnlineIndicator())
        b->setBackcolor(tick >= 20     ? rgb(0, 255, 0)
                            : tick % 2 ? rgb(255, 255, 255)
                                       : rgb(0, 0, 255));
}

void showIndicator(MachineLink::Indicator state)
{
    PkButtonMod *b = KVX().onlineIndicator();
    if (!b)
        return;
    switch (state) {
    case MachineLink::Indicator::Hidden:
        b->hide();
        return;
    // An idle master and a connected link share the caption ONLINE; only the colour, yellow
    // against green, tells them apart.
    case MachineLink::Indicator::MasterIdle:
        b->setCaption(QStringLiteral("ONLINE"));
        b->setBackcolor(rgb(255, 255, 128));
        break;
    case MachineLink::Indicator::Connected:
        b->setCaption(QStringLiteral("ONLINE"));
        b->setBackcolor(rgb(128, 255, 128));
        break;
    case MachineLink::Indicator::Offline:
        b->setCaption(QStringLiteral("OFFLINE"));
        b->setBackcolor(rgb(255, 128, 128));
        break;
    case MachineLink::Indicator::Error:
        b->setCaption(QStringLiteral("ERROR"));
        break;
    }
    b->show();
}

// Boxes raised by network events must not hold up the event loop they came from.
void reportLater(const QString &title, const QString &text)
{
    // A zero timer fires once control is back in the event loop. The texts are captured by value
    // because the caller's strings may be gone by then.
    QTimer::singleShot(0, [title, text] { showMessage(PromptIcon::Critical, title, text); });
}

// The system group of the OSC input acts through the same switches the system commands use.
void bindSystemSwitches(OscDispatch::Hooks &d)
{
    // Turns a pointer to a hook member into a function that looks the hook up each time it runs.
    // The system commands may therefore set or replace their actions after this binding, and a
    // hook that is not set makes the OSC message do nothing.
    const auto forward = [](SystemCommandHooks::Action SystemCommandHooks::*member) {
        return [member] {
            const auto &action = systemCommands().hooks().*member;
            if (action)
                action();
        };
    };
    d.muteAudio = forward(&SystemCommandHooks::muteAudioOutput);
    d.unmuteAudio = forward(&SystemCommandHooks::unmuteAudioOutput);
    d.disableTriggers = forward(&SystemCommandHooks::disableIncomingTriggers);
    d.enableTriggers = forward(&SystemCommandHooks::enableIncomingTriggers);
    d.disableMidiOutput = forward(&SystemCommandHooks::disableMidiOutput);
    d.enableMidiOutput = forward(&SystemCommandHooks::enableMidiOutput);
    d.disableNetOutput = forward(&SystemCommandHooks::disableNetOutput);
    d.enableNetOutput = forward(&SystemCommandHooks::enableNetOutput);
}

// Both message boxes of the window take the message font of the settings.
void applyMessageFont(NetworkWindow &w)
{
    // An empty font name falls back to Arial, and a size of zero or less keeps the default size.
    // Bold and italic are numbers in the settings, where any nonzero value means on.
    const AppearanceSettings &a = settings().appearance;
    QFont font(a.messagefont.isEmpty() ? QStringLiteral("Arial") : a.messagefont);
    if (a.messagesize > 0)
        font.setPointSize(a.messagesize);
    font.setBold(a.messagebold != 0);
    font.setItalic(a.messageitalic != 0);
    w.incoming()->setFont(font);
    w.outgoing()->setFont(font);
}

// The settings dialog's network page starts and stops the links and shows their state;
// the lock and a saved show reach the slaves.
void wireLinkServices(MachineLink &link, OscLink &osc, RemoteServer &remote)
{
    // The functions stored here keep references to the three link objects, which must therefore
    // outlive the settings services. wireNetwork passes the program's shared ones, not locals of
    // its own.
    SettingsServices &svc = settingsServices();
    svc.enableMaster = [&link] {
        link.enableMaster();
    };
    svc.enableSlave = [&link] {
        link.enableSlave();
    };
    svc.disableNetwork = [&link] {
        link.disableNetwork();
    };
    svc.enableOscNet = [&osc] {
        osc.enableOscNet();
    };
    svc.disableOscNet = [&osc] {
        osc.disableOscNet();
    };
    svc.enableRemoteNet = [&remote] {
        remote.enableRemoteNet();
    };
    svc.disableRemoteNet = [&remote] {
        remote.disableRemoteNet();
    };
    svc.sendUnlock = [&link] {
        // On a machine that is not the master the call does nothing, so the dialog can call it
        // without knowing the role.
        if (isLinkMaster(link))
            link.sendUnlock();
    };
    svc.slaveLinkState = [&link] {
        static const LinkSocketState states[]
            = { LinkSocketState::Closed, LinkSocketState::Connecting, LinkSocketState::Connected };
        // The link's number is used as an index, so the order of the table matters: 0 is closed, 1
        // connecting, 2 connected. Anything outside that range, such as 3 or -1, becomes Other
        // instead of reading past the table.
        const int state = link.slaveState();
        return state >= 0 && state <= 2 ? states[state] : LinkSocketState::Other;
    };
    svc.connectedMachineCount = [&link] {
        return link.connectedMachineCount();
    };
    svc.masterAddress = [&link] {
        return link.slaveMasterAddress();
    };
    svc.masterLocalAddress = [&link] {
        return link.masterAddressText();
    };
    svc.connectedMachines = [&link] {
        return link.connectedMachines();
    };
    svc.oscLocalAddress = [&osc] {
        return osc.boundAddressText();
    };
    svc.oscLocalPort = [&osc] {
        return int(osc.boundPort());
    };
    // Builds the network window if it does not exist yet, since networkWindow() creates it on
    // first use.
    svc.applyMessageFont = [] {
        applyMessageFont(networkWindow());
    };

    MachineLink::Hooks &h = link.hooks();
    // The master's unlock leaves a lock this machine shows; an unlocked one stays as it is.
    h.unlock = [] {
        if (systemLock().isLocked())
            systemLock().networkExit();
    };
    h.connectionsChanged = [] {
        callIfSet(openSettingsDialog().updateconnections);
    };
    showCommands().hooks().masterSendUpdate = [&link] {
        if (isLinkMaster(link))
            link.mastersendupdate();
    };
}

const QString kMessagingMenu = QStringLiteral("mnuMessaging");

void installMenuCommands()
{
    MainWindow &main = KVX();
    main.setClickHandler(kMessagingMenu, [] { showNetworkWindow(); });
    main.setClickHandler(QStringLiteral("mnuForceUpdate"), [] {
        // The role is asked for at the click, not when the menu is set up, because the settings
        // dialog can switch the machine between master and slave while the program runs.
        if (isLinkMaster(machineLink()))
            machineLink().masterforceupdate();
    });
    // The remote app reads the trigger lists again.
    main.setClickHandler(QStringLiteral("mnuUpdateRemote"),
                         [] { remoteServer().refreshRemoteList(); });
    // No test for an existing window is needed, as networkWindow() always returns one; a theme
    // change may be what first builds it, still hidden.
    main.setColourOperation(
        QStringLiteral("network"), [] { return true; },
        [] { networkWindow().updateColourTheme(); });
}

} // namespace

NetworkWindow &networkWindow()
{
    // Lives until the program ends; closing only hides it.
    static NetworkWindow *window = [] {
        // Built without a parent and held by a static pointer, so it does not go down with the
        // main window.
        auto *w = new NetworkWindow(chatConsole());
        // Undoes what showNetworkWindow sets: the menu tick goes and the layout flag returns from
        // -1 to 0.
        QObject::connect(w, &NetworkWindow::closedByOperator, [] {
            KVX().setTicked(kMessagingMenu, false);
            showData().workspaceLayout.network.visible = 0;
        });
        // Gives a new window the current message font; later changes come through the settings
        // service of the same name.
        applyMessageFont(*w);
        return w;
    }();
    return *window;
}

void showNetworkWindow()
{
    NetworkWindow &w = networkWindow();
    w.show();
    w.raise();
    showData().workspaceLayout.network.visible = -1;
    KVX().setTicked(kMessagingMenu, true);
}

void wireNetwork(StartupServices &s)
{
    chatConsole(); // the link's chat hooks go to it from the start
    // The menu commands go in once the main window exists.
    s.mainWindowShown.add(wiringorder::network, [] { installMenuCommands(); });
    MachineLink &link = machineLink();
    OscLink &osc = oscLink();
    bindNetworkToCueList(link, osc, clist(), programControl(), triggerLists());
    bindSystemSwitches(osc.dispatch().hooks());
    // The audio control is passed as a function, so it can be fetched when it is needed, while the
    // MIDI output is passed directly.
    bindOscAudio(
        osc.dispatch(), []() -> AudioControl & { return audioControl(); }, midiout());

    link.hooks().reloadShow = reloadShowWhenFree;
    // A show without a file reports no unsaved changes, in line with reloadShowWhenFree, which
    // reopens nothing when the path is empty.
    link.hooks().unsavedChanges = [] {
        return !shellState().showFilePath.isEmpty() && showCommands().showChanged();
    };
    // Boxes that a peer's message would raise are notices; what they said goes to the log.
    PeerRequestScope::setLineSink([](const QString &line) { operationsLog().opEvent(line); });
    link.hooks().showError = reportLater;
    link.hooks().log = [](const QString &line) {
        operationsLog().opEvent(line);
    };
    // A query is passed instead of the present value, so a later turn of the switch counts without
    // wiring anything again.
    osc.setErrorReporter(reportLater);
    // The operator's incoming-trigger switch (and the system lock) hold OSC off too.
    osc.setTriggersDisabledQuery([] { return outputSwitches().triggersDisabled != 0; });
    // The link is both sender and context object, so the connection ends with it and the repaint
    // runs in the link's own thread.
    QObject::connect(&link, &MachineLink::indicatorChanged, &link, &showIndicator);

    bindControlSurface(remoteControl(), clist(), programControl());
    // The desk's controllers reach the surface's map (it acts while the live mixer shows).
    midiin().hooks().receiveControllerMessage = [](int status, int data1, int data2) {
        remoteControl().receiveControllerMessage(status, data1, data2);
    };

    RemoteServer &remote = remoteServer();
    bindRemoteServer(remote, triggerLists());
    wireLinkServices(link, osc, remote);
    remote.hooks().showFileName = [] {
        return shellState().showFileName;
    };
    // Put off like reportLater, but with the icon the server chooses; the capture copies all three
    // values for the later call.
    remote.hooks().message = [](PromptIcon icon, const QString &title, const QString &text) {
        QTimer::singleShot(0, [=] { showMessage(icon, title, text); });
    };
    remote.hooks().log = [](const QString &line) {
        operationsLog().opEvent(line);
    };
    remote.hooks().triggersDisabled = [] {
        return outputSwitches().triggersDisabled != 0;
    };
    QObject::connect(&remote, &RemoteServer::indicatorChanged, &remote, &showRemoteIndicator);
    // Flash steps only recolour the button, so a flash on a hidden indicator does not make it
    // appear.
    QObject::connect(&remote, &RemoteServer::flashStep, &remote, &flashRemoteIndicator);
    s.enableRemoteNet = [] {
        remoteServer().enableRemoteNet();
        return true;
    };

    s.initConnectedMachines = [] {
        return true;
    };
    s.disableNetwork = [] {
        machineLink().disableNetwork();
        return true;
    };
    // True says only that the step was run; it does not tell whether a connection came about. The
    // state of the link reaches the operator through the indicator.
    s.enableMaster = [] {
        machineLink().enableMaster();
        return true;
    };
    s.enableSlave = [] {
        machineLink().enableSlave();
        return true;
    };
    s.enableOscNet = [] {
        oscLink().enableOscNet();
        return true;
    };
}

} // namespace kvx

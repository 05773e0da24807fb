/*
 * Wires the trigger side of the program: timecode, clock triggers, trigger lists, system commands,
 * joystick and MIDI cue control. Each input is given callbacks that end in the shared control
 * operations, the trigger lists or the cue list, so a GO from the joystick and one from a clock
 * trigger take the same path. Windows are created on demand and kept, while ticks and layout flags
 * follow their opening and closing. Command hooks come first, then the inputs, and the menu
 * handlers wait for the main window.
 */
#include "app/wiring/triggers_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/control_wiring.h"
#include "cuelist/control_operations.h"

#include "app/wiring/cue_list_wiring.h"
#include "comms/comms_ports.h"
#include "comms/comms_service.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_operator.h"
#include "midi/ports/midi_in.h"
#include "shell/operations_log.h"
#include "shell/output_switches.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"
#include "triggers/clock_triggers.h"
#include "triggers/cue_list_commands.h"
#include "triggers/joystick_control.h"
#include "triggers/system_command_editor.h"
#include "triggers/system_commands.h"
#include "triggers/timecode_capture.h"
#include "triggers/timecode_clock.h"
#include "triggers/timecode_services.h"
#include "triggers/trigger_lists.h"
#include "triggers/triggers_service.h"
#include "triggers/ui/clock_windows.h"
#include "triggers/ui/sys_command_window.h"
#include "triggers/ui/timecode_window.h"
#include "triggers/ui/trigger_list_window.h"

#include <QCoreApplication>

namespace kvx {

namespace {

const QString kSysCommandMenu = QStringLiteral("mnuSysCommand");
const QString kExtTrigMenu = QStringLiteral("mnuExtTrig");

// The capture window is open: the clock feeds it and each GO is offered to it.
bool g_captureOpen = false;

bool timecodeCaptureOpen()
{
    return g_captureOpen;
}

// A window of this module shown from its menu item, which it ticks; closing it unticks.
template<typename Window> void showTicked(Window &w, const QString &menu, WindowLayout &layout)
{
    w.show();
    w.raise();
    layout.visible = -1;
    layout.loaded = -1;
    KVX().setTicked(menu, true);
}

// Ties a new window's close signal to its menu tick and layout flags. The layout is given as a
// pointer to member, so the handler finds it in the show data at closing time and holds no
// reference from the time of creation. The optional callback runs last.
template<typename Window>
Window &makeWindow(Window *w, const QString &menu, WindowLayout WorkspaceLayout::*layout,
                   std::function<void()> closed = {})
{
    QObject::connect(w, &Window::closedByOperator, [menu, layout, closed] {
        KVX().setTicked(menu, false);
        (showData().workspaceLayout.*layout).visible = 0;
        (showData().workspaceLayout.*layout).loaded = 0;
        if (closed)
            closed();
    });
    return *w;
}

// The static reference is bound once and used for the rest of the run, so the window must be
// hidden on close and not deleted.
TimecodeWindow &timecodeWindow()
{
    static TimecodeWindow &w
        = makeWindow(new TimecodeWindow(timecodeClock()), QStringLiteral("mnuTimecode"),
                     &WorkspaceLayout::timecode);
    return w;
}

TimecodeCaptureWindow &captureWindow()
{
    // Closing has to clear g_captureOpen, or the clock would go on feeding a list that nobody
    // sees.
    static TimecodeCaptureWindow &w = makeWindow(
        new TimecodeCaptureWindow(timecodeCapture()), QStringLiteral("mnuTimecodeCapture"),
        &WorkspaceLayout::timecodeCapture, [] { g_captureOpen = false; });
    return w;
}

ClockWindow &clockWindow()
{
    static ClockWindow &w = []() -> ClockWindow & {
        auto *c = new ClockWindow;
        c->setMainMinimised([] { return KVX().isMinimized(); });
        // modeChosen stores the operator's choice, while modeShown only moves the ticks. The two
        // menu items exclude each other: link true ticks mnuDispLink and unticks mnuDispClock.
        QObject::connect(c, &ClockWindow::modeChosen,
                         [](bool link) { settings().general.showLinkTime = link ? -1 : 0; });
        QObject::connect(c, &ClockWindow::modeShown, [](bool link) {
            KVX().setTicked(QStringLiteral("mnuDispClock"), !link);
            KVX().setTicked(QStringLiteral("mnuDispLink"), link);
        });
        return makeWindow(c, QStringLiteral("mnuClock"), &WorkspaceLayout::clock);
    }();
    return w;
}

ClockTriggerWindow &clockTriggerWindow()
{
    static ClockTriggerWindow &w
        = makeWindow(new ClockTriggerWindow(clockTriggers()), QStringLiteral("mnuClockTriggers"),
                     &WorkspaceLayout::clockTrigger);
    return w;
}

void installTimecodeMenus()
{
    MainWindow &main = KVX();
    main.setClickHandler(QStringLiteral("mnuTimecode"), [] {
        showTicked(timecodeWindow(), QStringLiteral("mnuTimecode"),
                   showData().workspaceLayout.timecode);
    });
    main.setClickHandler(QStringLiteral("mnuStartTimer"),
                         [] { timecodeClock().startInternalFromMenu(); });
    main.setClickHandler(QStringLiteral("mnuStopTimer"), [] { timecodeClock().stopInternal(); });
    main.setClickHandler(QStringLiteral("mnuTimecodeCapture"), [] {
        TimecodeCaptureWindow &w = captureWindow();
        g_captureOpen = true;
        // Hands the capture a default time at once, directly and not through the clock's sink, so
        // it does not wait for the next timecode.
        timecodeCapture().receiveTimeCode({});
        showTicked(w, QStringLiteral("mnuTimecodeCapture"),
                   showData().workspaceLayout.timecodeCapture);
    });
    main.setClickHandler(QStringLiteral("mnuClock"), [] {
        ClockWindow &w = clockWindow();
        // The stored mode is applied before the window is shown; any value but 0 means link time.
        if (settings().general.showLinkTime)
            w.showLinkTime();
        else
            w.showClock();
        showTicked(w, QStringLiteral("mnuClock"), showData().workspaceLayout.clock);
    });
    main.setClickHandler(QStringLiteral("mnuDispClock"), [] {
        // The choice is stored as well as shown, so the next opening from mnuClock starts in the
        // same mode.
        settings().general.showLinkTime = 0;
        clockWindow().showClock();
    });
    main.setClickHandler(QStringLiteral("mnuDispLink"), [] {
        settings().general.showLinkTime = -1;
        clockWindow().showLinkTime();
    });
    main.setClickHandler(QStringLiteral("mnuClockTriggers"), [] {
        ClockTriggerWindow &w = clockTriggerWindow();
        // Skipped when already loaded, so choosing the menu item again only brings the window up.
        if (!clockTriggers().isLoaded())
            clockTriggers().load();
        showTicked(w, QStringLiteral("mnuClockTriggers"), showData().workspaceLayout.clockTrigger);
    });
    main.setColourOperation(
        QStringLiteral("clockTrigger"), [] { return clockTriggers().isLoaded(); },
        [] { clockTriggerWindow().updateColourTheme(); });
}

void installMenuCommands()
{
    MainWindow &main = KVX();
    installTimecodeMenus();
    main.setClickHandler(kSysCommandMenu, [] { showSysCommandWindow(); });
    main.setClickHandler(kExtTrigMenu, [] { showTriggerListWindow(); });
    main.setColourOperation(
        QStringLiteral("sysCommand"), [] { return sysCommand().isLoaded(); },
        [] { sysCommand().updateColourTheme(); });
    main.setColourOperation(
        QStringLiteral("extTrig"), [] { return extTrig().isLoaded(); },
        [] { extTrig().updateColourTheme(); });
}

// The commands this module carries out through the cue list and its own neighbours; the
// audio, main-window and other modules fill theirs in their own wiring.
void installCommandHooks()
{
    SystemCommandHooks &h = systemCommands().hooks();
    // Runs before the assignments below, so one of them would replace a hook of the same name set
    // here.
    bindCueListCommands(h, programControl());
    h.saveOperationsLog = [] {
        const ShellState &s = shellState();
        return operationsLog().saveLog(s.showFileName, s.showFilePath);
    };
    h.disableNetOutput = [] {
        comms().ports().setNetOutputDisabled(true);
        return true;
    };
    h.enableNetOutput = [] {
        comms().ports().setNetOutputDisabled(false);
        return true;
    };
    h.expandedView = [] {
        return settings().general.expandedView != 0;
    };

    TimecodeClock &tc = timecodeClock();
    // Timecode triggers obey the operator's incoming-trigger switch like every other input.
    tc.setTriggersDisabled([] { return outputSwitches().triggersDisabled != 0; });
    // This and the timer hooks below hold the clock by reference and are kept after this function
    // returns, so the clock has to outlive them.
    h.setTimecodeSource = [&tc](int source) {
        tc.setSource(source);
        return true;
    };
    h.setInternalTime = [&tc](int hours, int minutes, int seconds, int hundredths) {
        tc.setInternal(hours, minutes, seconds, hundredths);
        return true;
    };
    h.startInternalTimer = [&tc] {
        tc.startInternal();
        return true;
    };
    h.stopInternalTimer = [&tc] {
        tc.stopInternal();
        return true;
    };
    h.joyEnable = [] {
        enableJoystick();
        return true;
    };
    h.joyDisable = [] {
        disableJoystick();
        return true;
    };
}

// The settings dialog's game-port page: its switches, debounce time and calibration reach
// the joystick, and while it is shown the joystick's presses light its indicators.
void wireJoystickSettings()
{
    JoystickHooks &j = joystickControl().hooks();
    j.settingsShown = [] {
        // Only -1 counts as shown; another non-zero value would not.
        return openSettingsDialog().settingsShown == -1;
    };
    j.indicator = [](int button, bool on) {
        // The dialog's callbacks are read at each press, so one that is set after this wiring
        // still takes effect.
        const OpenSettingsDialog &d = openSettingsDialog();
        callIfSet(on ? d.gameLEDON : d.gameLEDOFF, button);
    };
    SettingsServices &s = settingsServices();
    s.joyEnable = [] {
        enableJoystick();
    };
    s.joyDisable = [] {
        disableJoystick();
    };
    s.updateDebounceTime = [] {
        joystickControl().updateDebounceTime();
    };
    s.calibrateEx = [] {
        // The device has to be there before it can be calibrated.
        ensureJoystickDevice();
        GeneralSettings &g = settings().general;
        // An empty result leaves the stored threshold as it was; only a value that was really
        // returned replaces it.
        if (const std::optional<int> threshold = joystickControl().calibrate(g.joyAxisThreshold))
            g.joyAxisThreshold = *threshold;
    };
    s.resetCalib = [] {
        // The reset returns the threshold to use, which is written back so that settings and
        // joystick agree.
        settings().general.joyAxisThreshold = joystickControl().resetCalibration();
    };
}

// The MIDI cue-control input's keys and player commands act through the control
// operations by themselves; its trigger-list commands reach the trigger lists here.
void wireMidiCueControl(const JoystickHooks &j)
{
    MidiInHooks &in = midiin().hooks();
    // Copies the joystick's hook as it stands, so j.fireTriggerList must be assigned before this
    // function is called; one set later would not reach MIDI.
    in.fireTrigger = j.fireTriggerList;
    in.prevPosition = [](int list) {
        triggerLists().prevPosition(list);
    };
    in.nextPosition = [](int list) {
        triggerLists().nextPosition(list);
    };
}

// The clock, capture list, clock triggers and joystick reach the cue list through these.
void wireTimecodeAndClock()
{
    TimecodeClock &tc = timecodeClock();
    TimecodeCapture &capture = timecodeCapture();
    MidiInHooks &in = midiin().hooks();
    in.qframe = [&tc](int data) {
        tc.qframe(data);
    };
    in.fframe = [&tc](const QString &h, const QString &m, const QString &sec, const QString &f) {
        tc.fframe(h, m, sec, f);
    };
    // The sink stays attached for good and tests the open flag for each time received, so closing
    // the capture window stops the feed without detaching anything.
    tc.setCaptureSink([&capture](const TimecodeTime &t) {
        if (timecodeCaptureOpen())
            capture.receiveTimeCode(t);
    });
    // Two follow-ups to a copy from the capture list: the clock orders its keys again, and the cue
    // list is updated only if it is visible with the expanded view on.
    capture.setAfterCopy([&tc] { tc.orderKeys(); },
                         [] {
                             if (showData().workspaceLayout.clist.visible
                                 && settings().general.expandedView)
                                 cueListOperator().updateCuelist();
                         });

    ClockTriggerActions &a = clockTriggers().actions();
    ControlOperations &control = programControl();
    a.go = [&control] {
        control.go();
    };
    a.stopStage = [&control] {
        control.stopStage();
    };
    // The logging switch is read for each event, so turning it on or off takes effect at the next
    // one.
    a.log = [](const QString &text) {
        if (operationsLog().logShowOperations())
            operationsLog().opEvent(text);
    };

    JoystickHooks &j = joystickControl().hooks();
    j.modalOpen = [] {
        return showData().workspaceLayout.modalOpen == -1;
    };
    j.cueListVisible = [] {
        return showData().workspaceLayout.clist.visible != 0;
    };
    j.focusCueList = [] {
        runHook(clist().hooks().focusCueList);
    };
    j.go = [&control] {
        control.go();
    };
    j.stopStage = [&control] {
        control.stopStage();
    };
    // The header is recognised by its cue number 0.00 and not by its index. With no valid
    // selection the answer is false.
    j.headerSelected = [] {
        const auto *cues = clist().cueArray();
        const int i = clist().state().selectedCueIndex;
        return cues && i >= 0 && size_t(i) < cues->size()
            && (*cues)[size_t(i)].cueNumber == QLatin1String("0.00");
    };
    // The opposite default to headerSelected: with no valid selection this answers true. With 10
    // cues and a selected index of -1, headerSelected gives false and lastSelected gives true.
    // Otherwise a cue is last when its nextCue is NO_NEXT_CUE.
    j.lastSelected = [] {
        const auto *cues = clist().cueArray();
        const int i = clist().state().selectedCueIndex;
        return !cues || i < 0 || size_t(i) >= cues->size()
            || (*cues)[size_t(i)].nextCue == NO_NEXT_CUE;
    };
    // The standby flag is passed through unchanged; control decides what it means for the
    // selection.
    j.highlightPrev = [&control](bool standby) {
        control.selectPrevious(standby);
    };
    j.highlightNext = [&control](bool standby) {
        control.selectNext(standby);
    };
    j.restartShow = [&control] {
        control.restartShow();
    };
    j.cueBack = [&control] {
        control.back();
    };
    j.goSelected = [&control] {
        control.goSelected();
    };
    j.nextAct = [&control] {
        control.nextAct();
    };
    j.pauseAllAudio = [&control] {
        control.pauseAllPlayers();
    };
    j.resumeAllAudio = [&control] {
        control.resumeAllPlayers();
    };
    j.stopAllAudio = [&control] {
        control.stopAllPlayers();
    };
    j.fadeAllAudio = [&control](int seconds) {
        control.fadeAllPlayers(seconds);
    };
    j.fireTriggerList = [](int list) {
        triggerLists().fireTrigger(list);
    };
    wireJoystickSettings();
    wireMidiCueControl(j);
}

void afterShowOpened()
{
    // Built for every show, whether or not a window is open, because timecode triggers do not
    // depend on one. The lists below are refreshed only when their window is visible or loaded.
    timecodeClock().buildTable();
    if (showData().workspaceLayout.clockTrigger.visible)
        clockTriggers().updateFromArray();
    if (extTrig().isLoaded())
        triggerLists().refreshTrigList();
    if (sysCommand().isLoaded())
        sysCommand().updateCommand();
}

} // namespace

SysCommandWindow &sysCommand()
{
    // Lives until the program ends.
    static SysCommandWindow *window = [] {
        auto *w = new SysCommandWindow(sysCommandEditor());
        // The window is the connection's context object, so Qt drops the connection with it and
        // the captured pointer is not used after that. Events changed elsewhere reach an existing
        // window this way.
        QObject::connect(&systemCommands(), &SystemCommands::eventsChanged, w,
                         [w] { w->updateEvents(); });
        QObject::connect(w, &SysCommandWindow::closedByOperator,
                         [] { KVX().setTicked(kSysCommandMenu, false); });
        return w;
    }();
    return *window;
}

// Like sysCommand(), creates its window on the first call, even if the caller only wants to ask
// isLoaded(). The window is made hidden and is filled by a separate load().
TriggerListWindow &extTrig()
{
    static TriggerListWindow *window = [] {
        auto *w = new TriggerListWindow(triggerLists());
        QObject::connect(w, &TriggerListWindow::closedByOperator,
                         [] { KVX().setTicked(kExtTrigMenu, false); });
        return w;
    }();
    return *window;
}

void showSysCommandWindow()
{
    SysCommandWindow &w = sysCommand();
    // Loaded on every opening and before it is shown, so the operator sees the present contents
    // from the start.
    w.load();
    w.show();
    w.raise();
    w.activateWindow();
    showData().workspaceLayout.sysCommand.visible = -1;
    KVX().setTicked(kSysCommandMenu, true);
}

void showTriggerListWindow()
{
    TriggerListWindow &w = extTrig();
    // Filled again on each opening, as for the command window, but without taking the keyboard
    // focus explicitly.
    w.load();
    w.show();
    w.raise();
    showData().workspaceLayout.extTrig.visible = -1;
    KVX().setTicked(kExtTrigMenu, true);
}

// Fills the cue list's hooks first, then the command and input hooks, and last queues the work
// that has to wait for a start-up stage. The lambdas look up their services when called, so
// nothing here opens a window.
void wireTriggers(StartupServices &s)
{
    CueListHooks &hooks = clist().hooks();
    hooks.cueCommand = [] {
        systemCommands().cueCommand();
        return true;
    };
    hooks.cueCommandArrayPos = [] {
        systemCommands().cueCommandArrayPos();
        return true;
    };
    hooks.updateCommand = [] {
        // A window that is not loaded needs no update, since opening it loads it.
        if (sysCommand().isLoaded())
            sysCommand().updateCommand();
        return true;
    };
    hooks.updateTriglist = [] {
        triggerLists().updateTriglist();
        return true;
    };
    hooks.timecodeCaptureLoaded = [] {
        return timecodeCaptureOpen();
    };
    hooks.captureNow = [](int cueIndex) {
        timecodeCapture().captureNow(cueIndex);
        return true;
    };
    hooks.clockUpdateLink = [](const QString &text) {
        // Both tests matter: without the first, a link update could create the clock window, and
        // without the second it would send link text to a window set to show the clock.
        if (showData().workspaceLayout.clock.visible && settings().general.showLinkTime)
            clockWindow().updateLink(text);
        return true;
    };
    hooks.stopInternalTimecode = [] {
        timecodeClock().stopInternal();
        return true;
    };
    hooks.orderTimecode = [] {
        timecodeClock().orderKeys();
        return true;
    };
    // Restart: every list back to its first entry, the window and the remote app told.
    hooks.resetTriggerLists = [] {
        TriggerLists &t = triggerLists();
        // Lists and entries are both numbered from 1, so the loop includes kLists and a marker of
        // 1 is the first entry. The window is refreshed once, after all markers are set.
        for (int l = 1; l <= TriggerLists::kLists; ++l)
            t.setMarker(l, 1);
        t.refreshTrigList();
        return true;
    };
    // A deleted cue's entries leave the lists, and its command slot is freed: a new cue
    // taking its index must not be fired by them.
    appendCueStep(hooks.dropCueReferences, [](int cue) {
        triggerLists().deletecueassign(cue);
        return true;
    });
    hooks.deleteCommandEvents = [](int slot) {
        systemCommands().killcue(slot);
        return true;
    };
    hooks.pasteCommandEvents = [](int sourceCue, int newCue) {
        systemCommands().pasteSysCommandCue(sourceCue, newCue);
        return true;
    };
    installCommandHooks();
    wireTimecodeAndClock();
    // Gives the log no time at all while the timecode window is not visible; the text is read from
    // the clock at each request.
    operationsLog().setTimecodeSource([]() -> std::optional<QString> {
        if (!showData().workspaceLayout.timecode.visible)
            return std::nullopt;
        return timecodeClock().timecodeText();
    });
    // The same enableJoystick serves the system command and the settings dialog; this version
    // reports true to the start-up sequence.
    s.joyEnable = [] {
        enableJoystick();
        return true;
    };
    s.joyDisable = [] {
        disableJoystick();
        return true;
    };

    // Filed under the window's name; the loader fills the window but does not show it.
    s.serviceWindowLoaders[QStringLiteral("sysCommand")].add(wiringorder::triggers, [] {
        sysCommand().load();
        return true;
    });
    s.serviceWindowLoaders[QStringLiteral("extTrig")].add(wiringorder::triggers, [] {
        extTrig().load();
        return true;
    });
    // The two windows' widgets, hidden, while the splash waits; loading them fills them.
    s.buildDuringSecondWait.add(wiringorder::triggers, [] {
        // The returned references are dropped on purpose: calling each accessor is what builds its
        // window.
        sysCommand();
        extTrig();
    });
    s.mainWindowShown.add(wiringorder::triggers, [] { installMenuCommands(); });
    // Runs at each refresh after a change of show, at this module's place in the wiring order.
    showCommands().hooks().refreshWindows.add(wiringorder::triggers, afterShowOpened);
}

} // namespace kvx

/*
 * Brings the program up in three stages that hand over through two one-shot timers. start() reads
 * the settings and runs stage one, which sets the first timer; its timeout shows the main window
 * disabled and runs stage two, which sets the second; that timeout runs stage three, which loads
 * windows, starts the network roles, may open a show and ends in finish(). The work itself is done
 * by the callables in StartupServices, while paths and flags go into the shared shell state and
 * settings. Between stages control is back in the event loop, so the later ones need it running
 * after start() has returned true.
 */
#include "shell/startup_sequence.h"

#include "platform/ui/prompter.h"
#include "shell/command_line.h"
#include "shell/shell_state.h"
#include "shell/startup_timing.h"
#include "show/declarations.h"
#include "show/file_operations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

namespace {

// Calling an empty std::function throws, so a hook nobody assigned is skipped here.
void call(const std::function<void()> &f)
{
    if (f)
        f();
}

} // namespace

StartupSequence::StartupSequence(ShellState &state, Settings &settings, ShowData &show,
                                 StartupServices &services, TimerService *timers)
    : m_state(state)
    , m_settings(settings)
    , m_show(show)
    , m_services(services)
    , m_timer1(timers)
    , m_timer2(timers)
{
    // Only prepared here: neither timer runs until its stage enables it. The handlers hold this,
    // so the object has to outlive any wait in progress.
    m_timer1.setIntervalMs(kSplashTimer1Ms);
    m_timer1.setTimeoutHandler([this] { splashTimer1(); });
    m_timer2.setIntervalMs(kSplashTimer2Ms);
    m_timer2.setTimeoutHandler([this] { splashTimer2(); });
}

// The order is the load order in stage three. The names are the keys looked up in
// serviceWindowLoaders; one that matches no key there counts as loaded, so a misspelt name goes
// unnoticed.
QStringList StartupSequence::serviceWindows()
{
    return { QStringLiteral("MSC"),        QStringLiteral("MIDIControl"),
             QStringLiteral("midiin"),     QStringLiteral("mediaPlayer"),
             QStringLiteral("midiSeq"),    QStringLiteral("timecode"),
             QStringLiteral("extTrig"),    QStringLiteral("serial"),
             QStringLiteral("sysCommand"), QStringLiteral("wavCallback") };
}

bool StartupSequence::start(const QString &commandLine, const QString &workingDir)
{
    // Kept for stage three, which is entered from a timer with no arguments and works out the show
    // to open from both.
    m_commandLine = commandLine;
    m_workingDir = workingDir;
    if (!commandLine.isEmpty())
        handleCommandLine(commandLine);
    return loadStartupSettings();
}

void StartupSequence::handleCommandLine(const QString &commandLine)
{
    // Anything but the debug flag passes through silently; a show named on the command line is
    // picked up in stage three.
    if (!isDebugViewFlag(commandLine))
        return;
    showMessage(PromptIcon::None, QStringLiteral("KVX Show Control"),
                QStringLiteral("Debug View Parameters Enabled. Shows Must be loaded directly "
                               "from File Menu."));
    m_state.debugView = -1;
}

bool StartupSequence::loadStartupSettings()
{
    using registrycontrols::SettingsSection;
    // doEvents() below can let a shut-down in between two sections. While this flag is set,
    // ShutDown::unload() reads all the sections itself before it saves them, so defaults do not
    // overwrite what is stored.
    m_state.settingsPending = true;
    for (SettingsSection section :
         { SettingsSection::General, SettingsSection::Appearance, SettingsSection::Network,
           SettingsSection::Audio, SettingsSection::Midi }) {
        // A section that cannot be read keeps its defaults; the program still starts.
        if (m_services.readSettings)
            m_services.readSettings(section);
        doEvents();
    }
    m_state.settingsPending = false;
    startupTiming().mark(QStringLiteral("settings read"));
    // Tested after the settings are read, because allowMultipleInstances is one of them. With no
    // callable assigned, no other copy is assumed.
    const bool otherCopy = m_services.anotherInstanceRunning && m_services.anotherInstanceRunning();
    if (otherCopy && !m_settings.general.allowMultipleInstances) {
        // Set ahead of the message, so that a shut-down from here on returns before it writes the
        // settings sections.
        m_state.refusedCopy = true;
        showMessage(PromptIcon::Critical, QStringLiteral("KVX Load Error"),
                    QStringLiteral("KVX already running! If you wish to allow multiple "
                                   "instances of the applications please changes select this "
                                   "options in Application Settings."));
        return false;
    }
    // Qt registers its own controls; there is no common-controls step to take here.
    startupStage1();
    return true;
}

void StartupSequence::startupStage1()
{
    m_state.showFilePath = newShowFilePath();
    m_state.showFileName = newShowFileName();
    // Without modernGuiRun both values are forced on whatever was read. useDefaultTemplate then
    // makes stage three run defaultLayout and updateComments instead of placeCueList.
    if (!m_settings.appearance.modernGuiRun) {
        m_settings.appearance.darkTheme = -1;
        m_settings.general.useDefaultTemplate = -1;
    }
    // Red, green and blue are equal in both greys, so they read the same in RGB and BGR order.
    m_state.darkThemeBackColour = 0x303030;
    m_state.darkThemeForeColour = 0xE0E0E0;
    call(m_services.showSplash);
    doEvents();
    m_state.appTitle = QStringLiteral("QRN Electronics - KVX Show Control");
    m_show.playerSlots = 64;
    m_show.maxPlayers = 64;
    m_show.seqPlayerCount = 4;
    startupTiming().timerWait(QStringLiteral("splash timer 1"), kSplashTimer1Ms);
    // Enabled before the slow work below, so the two overlap: wiring that takes 250 ms leaves
    // about 350 of the 600 ms to wait.
    m_timer1.setEnabled(true);
    // The busy pointer is read from the cursor theme (an animated one: megabytes) when
    // first used: now, while the timer waits, and not before the splash can be seen.
    if (m_services.setBusyCursor)
        m_services.setBusyCursor(true);
    // Has to come before control returns to the event loop, since the first timeout shows the main
    // window made here.
    if (m_services.wireProgram) {
        m_services.wireProgram();
        startupTiming().mark(QStringLiteral("main window made and modules wired"));
    }
}

void StartupSequence::splashTimer1()
{
    startupTiming().mark(QStringLiteral("splash timer 1 fired"));
    m_services.showMainWindowDisabled();
    startupTiming().mark(QStringLiteral("main window shown, disabled"));
    call(m_services.focusSplash);
    if (m_services.setSplashStatus)
        m_services.setSplashStatus(QStringLiteral("Status: Loading Program Settings...."));
    startupStage2();
}

void StartupSequence::startupStage2()
{
    // Stage two has no error path of its own: a service that fails has reported itself,
    // and the program comes up without it.
    run(m_services.startAudioSystem);
    startupTiming().mark(QStringLiteral("audio engine started"));
    run(m_services.initShowData);
    run(m_services.initProgramData);
    run(m_services.initConnectedMachines);
    m_show.showStoredValue = 10;
    startupTiming().timerWait(QStringLiteral("splash timer 2"), kSplashTimer2Ms);
    // As in stage one, the wait starts first and the building of hidden windows runs inside it.
    m_timer2.setEnabled(true);
    if (!m_services.buildDuringSecondWait.empty()) {
        m_services.buildDuringSecondWait.run();
        startupTiming().mark(QStringLiteral("hidden windows built"));
    }
}

void StartupSequence::splashTimer2()
{
    startupTiming().mark(QStringLiteral("splash timer 2 fired"));
    startupStage3();
}

// The first step that returns false ends the stage through failed(), which skips the steps after
// it but still reaches finish(), so the finished handler runs on failure too.
void StartupSequence::startupStage3()
{
    auto failed = [this] {
        declarations::showErrorBox(QStringLiteral("Splash create Application"),
                                   QStringLiteral("Failure on initialisation"));
        call(m_services.unloadSplash);
        finish();
    };

    doEvents();
    call(m_services.enableMainWindow);
    if (m_services.recentListUpdate && !m_services.recentListUpdate(false))
        return failed();
    doEvents();
    for (const QString &window : serviceWindows()) {
        if (!m_services.loadServiceWindow(window))
            return failed();
    }
    startupTiming().mark(QStringLiteral("service windows loaded"));
    if (!run(m_services.initRemoteControl))
        return failed();
    doEvents();
    // The result is held back until windowsPlaced has run, as failed() would leave before it. Both
    // choices are members of the same type, so the conditional yields a reference and copies no
    // callable.
    const bool placed = run(m_settings.general.useDefaultTemplate ? m_services.defaultLayout
                                                                  : m_services.placeCueList);
    m_services.windowsPlaced.run();
    if (!placed)
        return failed();
    if (m_settings.general.expandedView && !run(m_services.setExpandedView))
        return failed();
    // The chain stops at the first failure, so the cue list is not redrawn after a failed reset of
    // the position.
    if (!run(m_services.resetCuePosition) || !run(m_services.updateCuelist)
        || !run(m_services.updateCueStatus))
        return failed();
    if (m_settings.general.useDefaultTemplate && !run(m_services.updateComments))
        return failed();
    startupTiming().mark(QStringLiteral("windows placed, cue list drawn"));
    doEvents();
    if (!run(m_services.preloadEditor) || !run(m_services.setStaticWindows))
        return failed();
    // Off is a step of its own, not merely the absence of joyEnable.
    if (!run(m_settings.general.joyControl ? m_services.joyEnable : m_services.joyDisable))
        return failed();
    const NetworkSettings &net = m_settings.network;
    // nonet wins over netmaster: with both set, only disableNetwork runs. Remote and OSC are
    // tested separately below, whatever nonet says.
    if (net.nonet) {
        if (!run(m_services.disableNetwork))
            return failed();
    } else if (!run(net.netmaster ? m_services.enableMaster : m_services.enableSlave)) {
        return failed();
    }
    if (net.remoteEnable && !run(m_services.enableRemoteNet))
        return failed();
    if (net.oscEnable && !run(m_services.enableOscNet))
        return failed();
    call(m_services.unloadSplash);
    if (m_services.setBusyCursor)
        m_services.setBusyCursor(false);
    startupTiming().mark(QStringLiteral("editor, joystick and network roles ready"));

    // A show named on the command line takes precedence: this branch returns before the last show
    // is considered.
    const QString namedShow = showPathFromCommandLine(m_commandLine, m_workingDir);
    if (!namedShow.isEmpty()) {
        // openShow takes the path from the shell state, so it must be set before the call.
        m_state.showFilePath = namedShow;
        m_state.showFileName = FileOperations::fileNameOf(namedShow);
        if (!m_services.openShowAtStartup(true))
            return failed();
        call(m_services.unloadSplash);
        return finish();
    }

    GeneralSettings &general = m_settings.general;
    const QString &last = general.recent[1];
    // ShutDown::unload() clears recentopen when the program ends with no show open, and then
    // nothing is reopened here.
    if (!last.isEmpty() && general.optionsLoadStartup && general.recentopen) {
        // Unlike the other services, an unassigned fileExists counts as a no and leads to the
        // warning below.
        const bool exists = m_services.fileExists ? m_services.fileExists(last) : false;
        if (exists) {
            m_state.showFilePath = last;
            m_state.showFileName = FileOperations::fileNameOf(last);
            // A show that fails to open here does not go through failed(): the windows and
            // services are already up, so the operator is told and the start-up ends normally.
            if (!m_services.openShowAtStartup(true)) {
                showMessage(PromptIcon::Critical, QStringLiteral("File Error"),
                            QStringLiteral("Previous Show Path unavailable!"));
                call(m_services.unloadSplash);
                if (m_services.setBusyCursor)
                    m_services.setBusyCursor(false);
                return finish();
            }
        } else {
            showMessage(PromptIcon::Warning, QStringLiteral("Load Show"),
                        QStringLiteral("Last Show File moved or corrupt!"));
            // Unless something sets it again, the next start does not look for the missing show.
            general.recentopen = 0;
        }
    }
    if (general.startMinimised)
        call(m_services.minimiseMainWindow);
    finish();
}

void StartupSequence::doEvents()
{
    call(m_services.processEvents);
}

bool StartupSequence::run(const StartupServices::Step &step)
{
    return !step || step();
}

void StartupSequence::finish()
{
    if (m_done)
        return;
    // Set before the handler is called, so finished() is already true inside it and a nested
    // finish() does nothing.
    m_done = true;
    if (m_finished)
        m_finished();
}

} // namespace kvx

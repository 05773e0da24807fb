#include "shell/startup_sequence.h"

#include "platform/ui/prompter.h"
#include "shell/command_line.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"

namespace kvx {

namespace {

void call(const std::function<void()> &f)
{
    if (f)
        f();
}

// The program's common error report.
void showErrorReport(const QString &module, const QString &error, const QString &title)
{
    const QString text = QStringLiteral("An error has occurred!\r\nModule: ") + module
                         + QStringLiteral("\r\nError: ") + error;
    showMessage(PromptIcon::Critical,
                title.isEmpty() ? QStringLiteral("KVX Show Control") : title, text);
}

} // namespace

StartupSequence::StartupSequence(ShellState &state, ShellSettings &settings,
                                 StartupServices &services, OneShotTimers &timers)
    : m_state(state)
    , m_settings(settings)
    , m_services(services)
    , m_timers(timers)
{
}

QStringList StartupSequence::serviceWindows()
{
    return {QStringLiteral("MSC"),       QStringLiteral("MIDIControl"),
            QStringLiteral("midiin"),    QStringLiteral("mediaPlayer"),
            QStringLiteral("midiSeq"),   QStringLiteral("timecode"),
            QStringLiteral("extTrig"),   QStringLiteral("serial"),
            QStringLiteral("sysCommand"), QStringLiteral("wavCallback")};
}

bool StartupSequence::start(const QString &commandLine, const QString &workingDir)
{
    m_commandLine = commandLine;
    m_workingDir = workingDir;
    if (!commandLine.isEmpty())
        handleCommandLine(commandLine);
    return loadStartupSettings();
}

void StartupSequence::handleCommandLine(const QString &commandLine)
{
    if (!isDebugViewFlag(commandLine))
        return;
    showMessage(PromptIcon::None, QStringLiteral("KVX Show Control"),
                QStringLiteral("Debug View Parameters Enabled. Shows Must be loaded directly "
                               "from File Menu."));
    m_state.debugView = -1;
}

bool StartupSequence::loadStartupSettings()
{
    for (SettingsSection section : {SettingsSection::General, SettingsSection::Appearance,
                                    SettingsSection::Network, SettingsSection::Audio,
                                    SettingsSection::Midi}) {
        // A section that cannot be read keeps its defaults; the program still starts.
        if (m_services.readSettings)
            m_services.readSettings(section);
        doEvents();
    }
    const bool otherCopy = m_services.anotherInstanceRunning
                           && m_services.anotherInstanceRunning();
    if (otherCopy && !m_settings.allowMultipleInstances) {
        showMessage(PromptIcon::Critical, QStringLiteral("KVX Load Error"),
                    QStringLiteral("KVX already running! If you wish to allow multiple "
                                   "instances of the applications please changes select this "
                                   "options in Application Settings."));
        return false;
    }
    startupStage1();
    return true;
}

void StartupSequence::startupStage1()
{
    if (m_services.setBusyCursor)
        m_services.setBusyCursor(true);
    m_state.showFilePath = newShowFilePath();
    m_state.showFileName = newShowFileName();
    if (!m_settings.modernGuiRun) {
        m_settings.darkTheme = -1;
        m_settings.useDefaultTemplate = -1;
    }
    m_state.darkThemeBackColour = 0x303030;
    m_state.darkThemeForeColour = 0xE0E0E0;
    call(m_services.showSplash);
    doEvents();
    m_state.appTitle = QStringLiteral("QRN Electronics - KVX Show Control");
    m_state.playerSlots = 64;
    m_state.maxPlayers = 64;
    m_state.seqPlayerCount = 4;
    m_timers.startOneShot(kSplashTimer1Ms, [this] { splashTimer1(); });
}

void StartupSequence::splashTimer1()
{
    call(m_services.showMainWindowDisabled);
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
    run(m_services.initShowData);
    run(m_services.initProgramData);
    run(m_services.initConnectedMachines);
    m_state.showStoredValue = 10;
    m_timers.startOneShot(kSplashTimer2Ms, [this] { splashTimer2(); });
}

void StartupSequence::splashTimer2()
{
    startupStage3();
}

void StartupSequence::startupStage3()
{
    auto failed = [this] {
        showErrorReport(QStringLiteral("Splash create Application"),
                        QStringLiteral("Failure on initialisation"), QString());
        call(m_services.unloadSplash);
        finish();
    };

    doEvents();
    call(m_services.enableMainWindow);
    if (m_services.recentListUpdate && !m_services.recentListUpdate(false))
        return failed();
    doEvents();
    for (const QString &window : serviceWindows()) {
        if (m_services.loadServiceWindow && !m_services.loadServiceWindow(window))
            return failed();
    }
    if (!run(m_services.initRemoteControl))
        return failed();
    doEvents();
    if (!run(m_settings.useDefaultTemplate ? m_services.defaultLayout
                                           : m_services.placeCueList))
        return failed();
    if (m_settings.expandedView && !run(m_services.setExpandedView))
        return failed();
    if (!run(m_services.resetCuePosition) || !run(m_services.updateCuelist)
        || !run(m_services.updateCueStatus))
        return failed();
    if (m_settings.useDefaultTemplate && !run(m_services.updateComments))
        return failed();
    doEvents();
    if (!run(m_services.preloadEditor) || !run(m_services.setStaticWindows))
        return failed();
    if (!run(m_settings.joyControl ? m_services.joyEnable : m_services.joyDisable))
        return failed();
    if (m_settings.nonet) {
        if (!run(m_services.disableNetwork))
            return failed();
    } else if (!run(m_settings.netmaster ? m_services.enableMaster : m_services.enableSlave)) {
        return failed();
    }
    if (m_settings.remoteEnable && !run(m_services.enableRemoteNet))
        return failed();
    if (m_settings.oscEnable && !run(m_services.enableOscNet))
        return failed();
    call(m_services.unloadSplash);
    if (m_services.setBusyCursor)
        m_services.setBusyCursor(false);

    const QString namedShow = showPathFromCommandLine(m_commandLine, m_workingDir);
    if (!namedShow.isEmpty()) {
        m_state.showFilePath = namedShow;
        m_state.showFileName = fileNamePart(namedShow);
        if (m_services.openShow && !m_services.openShow(true))
            return failed();
        call(m_services.unloadSplash);
        return finish();
    }

    if (!m_settings.recent1.isEmpty() && m_settings.optionsLoadStartup
        && m_settings.recentopen) {
        const bool exists = m_services.fileExists ? m_services.fileExists(m_settings.recent1)
                                                  : false;
        if (exists) {
            m_state.showFilePath = m_settings.recent1;
            m_state.showFileName = fileNamePart(m_settings.recent1);
            if (m_services.openShow && !m_services.openShow(true)) {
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
            m_settings.recentopen = 0;
        }
    }
    if (m_settings.startMinimised)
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
    m_done = true;
    if (m_finished)
        m_finished();
}

} // namespace kvx

#include "app/wiring/application_startup.h"
#include "app/wiring/expanded_view_wiring.h"

#include "app/wiring/audio_commands_wiring.h"
#include "app/wiring/audio_setup_wiring.h"
#include "app/wiring/audio_tools_wiring.h"
#include "app/wiring/comms_wiring.h"
#include "app/wiring/control_wiring.h"
#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/engine_wiring.h"
#include "app/wiring/hot_cues_wiring.h"
#include "app/wiring/level_adjust_wiring.h"
#include "app/wiring/live_mixer_wiring.h"
#include "app/wiring/media_player_wiring.h"
#include "app/wiring/media_wiring.h"
#include "app/wiring/midi_events_wiring.h"
#include "app/wiring/midi_ports_wiring.h"
#include "app/wiring/msc_wiring.h"
#include "app/wiring/network_wiring.h"
#include "app/wiring/player_editor_wiring.h"
#include "app/wiring/player_overview_wiring.h"
#include "app/wiring/routing_mixer_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "app/wiring/settings_dialog_wiring.h"
#include "app/wiring/shell_wiring.h"
#include "app/wiring/snapshot_wiring.h"
#include "app/wiring/system_level_wiring.h"
#include "app/wiring/timeline_wiring.h"
#include "app/wiring/triggers_wiring.h"
#include "app/wiring/wave_editor_wiring.h"
#include "app/wiring/wiring_order.h"
#include "cuelist/cue_list.h"
#include "platform/ui/qt/qt_prompter.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/startup_timing.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"
#include "shell/workspace.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/startup.h"
#include "show/ui/window_utils.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

namespace kvx {

ApplicationStartup::ApplicationStartup(QtPrompter *prompter, QObject *parent)
    : QObject(parent)
    , m_prompter(prompter)
{
    SplashWindow::preparePicture();
    // On already here, so the wiring itself is measured.
    if (qEnvironmentVariableIsSet("KVX_STARTUP_TIMING"))
        setReportTiming(true);
    startupTiming().mark(QStringLiteral("libraries loaded, application made"));
    wireServices();
    m_sequence
        = std::make_unique<StartupSequence>(shellState(), settings(), showData(), m_services);
    m_sequence->setFinishedHandler([this] { onFinished(); });
}

void ApplicationStartup::setReportTiming(bool on)
{
    m_reportTiming = on;
    if (on && !startupTiming().enabled())
        startupTiming().setEnabled(true);
}

ApplicationStartup::~ApplicationStartup()
{
    SplashWindow::discardPreparedPicture();
    delete m_splash.data();
}

bool ApplicationStartup::start(const QString &commandLine, const QString &workingDir)
{
    if (m_reportTiming)
        m_startMs = startupTiming().now();
    startupTiming().mark(QStringLiteral("entry reached"));
    return m_sequence->start(commandLine, workingDir);
}

void ApplicationStartup::wireServices()
{
    StartupServices &s = m_services;
    // What the start-up needs up to the splash; the main window and the modules are put
    // together while the splash's first timer runs.
    s.wireProgram = [this] {
        wireProgram();
    };
    s.processEvents = [] {
        QCoreApplication::processEvents();
    };
    s.readSettings = [](registrycontrols::SettingsSection section) {
        registrycontrols::readSettings(section);
        return true;
    };
    s.anotherInstanceRunning = [this] {
        return !m_lock->acquire();
    };
    s.setBusyCursor = [](bool busy) {
        SplashWindow::setBusyCursor(busy);
    };

    s.showSplash = [this] {
        if (!m_splash)
            m_splash = new SplashWindow;
        m_splash->loadAndShow();
    };
    s.setSplashStatus = [this](const QString &text) {
        if (m_splash)
            m_splash->setStatus(text);
    };
    s.focusSplash = [this] {
        if (m_splash) {
            m_splash->raise();
            m_splash->activateWindow();
        }
    };
    s.unloadSplash = [this] {
        if (!m_splash)
            return;
        m_splash->unload();
        m_splash->deleteLater();
        m_splash = nullptr;
    };
}

void ApplicationStartup::wireProgram()
{
    StartupServices &s = m_services;
    // The shell's own commands go in first; modules wired below may replace them.
    installShellCommands(KVX());
    // Windows that only hide when closed are really closed once the program ends.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                     [] { declarations::setProgramExiting(true); });

    s.showMainWindow = [this] {
        MainWindow &main = KVX();
        main.setGeneralSettingsSaver([] { registrycontrols::saveGeneralSettings(); });
        if (m_prompter)
            m_prompter->setParentWindow(&main);
        declarations::setMainWindowForDialogs(&main);
        // Where the operator left it: the show's child windows are placed inside it.
        main.showAsStored();
        main.setTakesInput(false);
    };
    s.enableMainWindow = [] {
        KVX().setTakesInput(true);
    };
    s.minimiseMainWindow = [] {
        KVX().showMinimized();
    };

    s.recentListUpdate = [](bool save) {
        KVX().recentlistupdate(save);
        return true;
    };
    s.initShowData = [] {
        Startup::initShowData(showData(), settings().general.useDefaultTemplate);
        return true;
    };
    s.initProgramData = [] {
        Startup::initProgramData(showData());
        return true;
    };
    s.resetCuePosition = [] {
        clist().resetForNewShow();
        return true;
    };
    s.updateCueStatus = [] {
        clist().updatecuestatus();
        return true;
    };
    s.fileExists = [](const QString &path) {
        return QFileInfo(path).isFile();
    };
    s.openShow = [](bool checkMedia) {
        startupTiming().mark(QStringLiteral("show opens"));
        // A file the reader refuses has been reported by it; the program stays on a new
        // show, which is no failure of the start-up.
        showCommands().openShow(checkMedia);
        startupTiming().mark(QStringLiteral("show open, its cues in the list"));
        return true;
    };

    // The layout operations place the windows registered with the workspace; modules act
    // on the placed windows through `windowsPlaced`. The cue list owns `placeCueList` and
    // `setExpandedView`.
    s.defaultLayout = [] {
        workspace().defaultLayout(settings().general.useDefaultTemplate != 0);
        return true;
    };
    // What the layout will show is made, placed and painted once, all hidden, while the
    // splash's second timer waits, so stage three only shows it. Last of the wait's steps:
    // the modules' own come first.
    s.buildDuringSecondWait.add(wiringorder::startupLayout, [] {
        workspace().buildStartupLayoutWindows(settings().general.useDefaultTemplate != 0);
        KVX().paintHiddenChildWindows();
    });

    // Each module wires its own start-up steps, cue-list hooks and menu commands, one
    // call per module, so the start-up names no module's internals. Where several modules
    // take part in one step they register with their number from wiring_order.h, so the
    // order of these calls decides nothing there.
    wireCueList(s);
    programControl(); // every input below acts through it
    wireComms(s);
    wireMscModule(s);
    wireAudioEngine(s, clist().hooks());
    wireAudioCommands(s);
    wireAudioSetup(s);
    wireAudioTools(s);
    wireSystemLevel(s);
    wireSnapshots(s);
    wireMedia(s);
    wireMidiPorts(s);
    wireTriggers(s);
    wireMidiEventsModule(s);
    wireSequences(s);
    wireSettingsAndLock();
    wireCueEditing(s);
    wireHotCues(s);
    wireNetwork(s);
    wireMediaPlayer(s);
    wireExpandedView(s);
    wirePlayerEditor();
    wireRoutingMixer();
    wireLiveMixer();
    wireLevelAdjust(s);
    wirePlayerOverview(s);
    wireTimeline(s);
    wireWaveEditor();
    // Still inside the first timer's wait: the window the timer shows is made ready hidden,
    // already taking no input, as it will be shown.
    KVX().setTakesInput(false);
    KVX().prepareToShow();
}

void ApplicationStartup::onFinished()
{
    // Every module has installed its commands by now: the rest say they are not built,
    // and a command installed under a name no menu item has is a fault worth a line.
    m_unavailable = installUnavailableCommands(KVX());
    // The new show the program started on is as it was made; an opened show was taken as
    // read when it was read.
    if (showCommands().showDataFile().isEmpty())
        showCommands().markUnchanged();
    for (const QString &id : misspeltCommandIds(KVX()))
        std::fprintf(stderr, "kvxpro3: command installed for unknown menu item %s\n",
                     qPrintable(id));
    if (m_reportTiming) {
        const StartupTiming &timing = startupTiming();
        const double ended = timing.now();
        for (const QString &line : timing.stageLines())
            std::fprintf(stderr, "kvxpro3: start-up stage %s\n", qPrintable(line));
        // The timers' waits are the start-up's design; the rest is the program's own work.
        std::fprintf(stderr,
                     "kvxpro3: start-up ended %.0f ms after the process started "
                     "(entry reached at %.0f ms); timers %d ms, own work %.0f ms\n",
                     ended, m_startMs, timing.timersMs(), ended - timing.timersMs());
        std::fprintf(stderr, "kvxpro3: main window caption \"%s\"\n",
                     qPrintable(KVX().windowTitle()));
    }
    // Without a window manager nothing hands the keyboard on when the splash or a start-up
    // window that had it goes: the operator's first Space is for the cue list.
    MainWindow &main = KVX();
    if (!QApplication::activeWindow() && main.isVisible() && !main.isMinimized())
        main.activateWindow();
    emit finished();
    if (!m_screenshotPath.isEmpty()) {
        // Let the last layout and paint events run before the picture is taken.
        QTimer::singleShot(200, this, [this] {
            saveScreenshot();
            QCoreApplication::quit();
        });
    }
}

void ApplicationStartup::saveScreenshot()
{
    MainWindow &main = KVX();
    const QPixmap body = main.grab();
    // No window manager draws a caption under a virtual display: draw the window's own
    // caption text above the picture so it can be checked.
    const int bar = 26;
    QPixmap shot(body.width(), body.height() + bar);
    shot.fill(QColor(0x20, 0x20, 0x20));
    QPainter p(&shot);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    QFont f = p.font();
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRect(8, 0, body.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft,
               main.windowTitle());
    p.drawPixmap(0, bar, body);
    p.end();
    if (!shot.save(m_screenshotPath, "PNG"))
        std::fprintf(stderr, "kvxpro3: cannot write %s\n", qPrintable(m_screenshotPath));
}

void setProgramIdentity()
{
    QApplication::setOrganizationName(QStringLiteral("QRN Electronics"));
    QApplication::setApplicationName(QStringLiteral("KVX Show Control"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

} // namespace kvx

#pragma once
// The program's way up: command line, settings, single-copy rule, splash and the three
// start-up stages split over the splash's two one-shot timers. UI thread only.
#include "platform/timer/one_shot_timer.h"
#include "shell/startup_services.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kvx {

struct Settings;
struct ShellState;
struct ShowData;

class StartupSequence
{
public:
    // The splash timers run on `timers`, or on the program's timer service when null.
    StartupSequence(ShellState &state, Settings &settings, ShowData &show,
                    StartupServices &services, TimerService *timers = nullptr);

    // The entry: reads the command line and the settings, refuses a second copy and starts
    // stage one. False when the program must end at once.
    bool start(const QString &commandLine, const QString &workingDir);

    void handleCommandLine(const QString &commandLine);
    bool loadStartupSettings();
    void startupStage1();
    void splashTimer1();
    void startupStage2();
    void splashTimer2();
    void startupStage3();

    // Called once stage three has ended, on any path.
    void setFinishedHandler(std::function<void()> handler) { m_finished = std::move(handler); }
    bool finished() const { return m_done; }

    // Window loaded hidden in stage three, in order.
    static QStringList serviceWindows();

    static constexpr int kSplashTimer1Ms = 600;
    static constexpr int kSplashTimer2Ms = 800;

private:
    void doEvents();
    bool run(const StartupServices::Step &step);
    void finish();

    ShellState &m_state;
    Settings &m_settings;
    ShowData &m_show;
    StartupServices &m_services;
    OneShotTimer m_timer1; // frmSplash.Timer1
    OneShotTimer m_timer2; // frmSplash.Timer2
    QString m_commandLine;
    QString m_workingDir;
    std::function<void()> m_finished;
    bool m_done = false;
};

} // namespace kvx

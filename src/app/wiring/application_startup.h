#pragma once
// Brings the real program up: wires the start-up sequence to the splash, the main window,
// the single-copy lock and the services that exist so far, and can grab a picture of the
// main window once start-up has ended. UI thread only.
#include "shell/instance_lock.h"
#include "shell/startup_sequence.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

namespace kvx {

class QtPrompter;
class SplashWindow;

class ApplicationStartup : public QObject
{
    Q_OBJECT

public:
    explicit ApplicationStartup(QtPrompter *prompter = nullptr, QObject *parent = nullptr);
    ~ApplicationStartup() override;

    // Runs the program's entry with the command line; false when the program must end.
    bool start(const QString &commandLine, const QString &workingDir);

    // The services the start-up calls; later subsystems assign their members.
    StartupServices &services() { return m_services; }

    // After stage three: save a picture of the main window (with its caption above) to
    // `path` and quit. Used for checks under a virtual display.
    void setScreenshotPath(const QString &path) { m_screenshotPath = path; }
    // After stage three: print the start-up time and its stages to stderr.
    void setReportTiming(bool on);
    // The single-copy lock to check, already being taken (`InstanceLock::acquireAhead`);
    // without one the start-up takes its own. Kept by the caller for the program's run.
    void setInstanceLock(InstanceLock *lock) { m_lock = lock ? lock : &m_ownLock; }

    // The menu items no module installed a command for: they say "not available in this
    // version". Known once the start-up has ended.
    const QStringList &unavailableCommands() const { return m_unavailable; }

signals:
    void finished();

private:
    void wireServices();
    void wireProgram();
    void onFinished();
    void saveScreenshot();

    QtPrompter *m_prompter;
    StartupServices m_services;
    std::unique_ptr<StartupSequence> m_sequence;
    InstanceLock m_ownLock;
    InstanceLock *m_lock = &m_ownLock;
    QPointer<SplashWindow> m_splash;
    QString m_screenshotPath;
    QStringList m_unavailable;
    bool m_reportTiming = false;
    double m_startMs = -1; // when start() was called, since the process started
};

// The application's names (where the settings and folders live) and its one look on every
// desktop; the colour theme is applied over it. Called once the QApplication exists.
void setProgramIdentity();

} // namespace kvx

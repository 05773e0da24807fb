// kvxpro3: the show controller's entry point.
#include "app/display_check.h"
#include "app/font_warm_up.h"
#include "app/wiring/application_startup.h"
#include "app/wiring/media_wiring.h"
#include "app/wiring/shell_wiring.h"
#include "platform/ui/qt/qt_prompter.h"
#include "platform/ui/qt/tracing_prompter.h"
#include "shell/command_line.h"
#include "shell/instance_lock.h"
#include "shell/operations_log.h"
#include "shell/termination_signals.h"
#include "show/settings/registry_controls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    // Before anything slow: a signal from now on is held until the program can save.
    kvx::TerminationSignals::catchEarly();

    // The command line is checked before anything needs a display: a wrong one is told
    // as such, with or without a desktop.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const kvx::CommandLineCheck commandLine
        = kvx::checkCommandLine(rawArguments, QDir::currentPath());
    switch (commandLine.action) {
    case kvx::CommandLineCheck::Action::Help:
        std::printf("%s", qPrintable(kvx::commandLineUsage()));
        return 0;
    case kvx::CommandLineCheck::Action::Version:
        std::printf("%s\n", qPrintable(kvx::programVersionLine()));
        return 0;
    case kvx::CommandLineCheck::Action::Refuse:
        std::fprintf(stderr, "kvxpro3: %s\n%s", qPrintable(commandLine.problem),
                     qPrintable(kvx::commandLineUsage()));
        return 2;
    case kvx::CommandLineCheck::Action::Start:
        break;
    }
    if (const QString problem = kvx::displayProblem(QStringLiteral("kvxpro3"));
        !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    // Taken while the Qt application is being made; the start-up reads the answer.
    kvx::InstanceLock instanceLock;
    instanceLock.acquireAhead();
    kvx::FontConfigWarmUp fonts;
    QApplication app(argc, argv);
    fonts.join();
    kvx::setProgramIdentity();

    // Checks under a virtual display: picture of the main window after start-up, then quit.
    const QString screenshot = commandLine.screenshotPath.isEmpty()
        ? qEnvironmentVariable("KVX_SCREENSHOT")
        : commandLine.screenshotPath;

    // KVX_HEADLESS_PROMPTER answers every question with its default button and prints it
    // to stderr (for scripted runs).
    // KVX_TRACE_PROMPTS: each message box says on stderr that it is up, from inside its own
    // event loop, so that a scripted run can act while it is open; it changes nothing else.
    kvx::QtPrompter prompter;
    kvx::TracingPrompter tracing(prompter);
    const bool headless = qEnvironmentVariableIsSet("KVX_HEADLESS_PROMPTER");
    if (!headless) {
        if (qEnvironmentVariableIsSet("KVX_TRACE_PROMPTS"))
            kvx::setPrompter(&tracing);
        else
            kvx::setPrompter(&prompter);
    }
    // Nobody answers a headless run: the integrity check answers its own questions then.
    kvx::setMediaCheckUnattended(headless);
    // Settings read at start may need correcting; the operator hears of it once.
    kvx::registrycontrols::reportSettingsProblemsToPrompter();

    // KVX_OPERATIONS_LOG_FILE logs show operations from the start and appends every line of
    // the operations log to that file as it happens (for scripted runs that check a show).
    if (const QString logFile = qEnvironmentVariable("KVX_OPERATIONS_LOG_FILE");
        !logFile.isEmpty()) {
        kvx::operationsLog().setLogShowOperations(true);
        QObject::connect(&kvx::operationsLog(), &kvx::OperationsLog::lineAppended,
                         [logFile](const QString &line) {
                             QFile f(logFile);
                             if (f.open(QIODevice::Append | QIODevice::Text))
                                 f.write(line.toUtf8() + '\n');
                         });
    }

    kvx::ApplicationStartup startup(headless ? nullptr : &prompter);
    startup.setInstanceLock(&instanceLock);
    startup.setScreenshotPath(screenshot);
    startup.setReportTiming(qEnvironmentVariableIsSet("KVX_STARTUP_TIMING")
                            || !screenshot.isEmpty());
    // From here a signal is acted on in any event loop, a box's during the start-up too.
    kvx::installTerminationSignals();
    if (!startup.start(kvx::commandLineText(commandLine.startArguments), QDir::currentPath()))
        return 0;
    // The shut-down writes the settings; nothing runs after the loop ends.
    return app.exec();
}

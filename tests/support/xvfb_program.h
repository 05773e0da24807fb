#pragma once
// kvxpro3 as an operator runs it, on a virtual display of its own (xvfb-run -a), for the
// tests that drive the real program with key presses (xdotool) and photograph its windows
// (ImageMagick's import). Every wait is bounded.
//
// The program runs in `dir` with a settings file, an XDG config folder and an operations
// log of its own there, message boxes answered on stderr (the headless prompter) and the
// end of its start-up said on stderr.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace kvx::test {

class XvfbProgram
{
public:
    using Clock = std::chrono::steady_clock;

    // Polls `done` every 20 ms until it holds or `seconds` pass.
    static bool waitUntil(const std::function<bool()> &done, int seconds)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Runs a helper program to its end, at most `seconds`: its standard output on exit
    // status 0, else nothing.
    static std::optional<QByteArray> runFor(const QString &program, const QStringList &args,
                                            const QProcessEnvironment &env
                                            = QProcessEnvironment::systemEnvironment(),
                                            int seconds = 30)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(seconds * 1000)) {
            p.kill();
            p.waitForFinished(2000);
            return std::nullopt;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput();
    }

    // Pixels of one colour ("rgb(r,g,b)") in a PNG (ImageMagick); -1 when it cannot tell.
    // Pixels of `area` for which the ImageMagick fx predicate holds, e.g. "g-r>0.03" for a
    // tint that a gradient never paints in one exact colour.
    static long pixelsWhere(const QString &png, const char *predicate, const QRect &area)
    {
        const auto out
            = runFor(QStringLiteral("convert"),
                     { png, QStringLiteral("-crop"),
                       QStringLiteral("%1x%2+%3+%4")
                           .arg(area.width())
                           .arg(area.height())
                           .arg(area.x())
                           .arg(area.y()),
                       QStringLiteral("+repage"), QStringLiteral("-fx"),
                       QStringLiteral("(%1) ? 1 : 0").arg(QLatin1String(predicate)),
                       QStringLiteral("-format"), QStringLiteral("%[fx:round(mean*w*h)]"),
                       QStringLiteral("info:") });
        return out ? QString::fromLatin1(*out).trimmed().toLong() : -1;
    }

    static long pixelsOf(const QString &png, const char *colour)
    {
        const auto out = runFor(
            QStringLiteral("convert"),
            { png, QStringLiteral("-fill"), QStringLiteral("black"), QStringLiteral("+opaque"),
              QLatin1String(colour), QStringLiteral("-fill"), QStringLiteral("white"),
              QStringLiteral("-opaque"), QLatin1String(colour), QStringLiteral("-format"),
              QStringLiteral("%[fx:round(mean*w*h)]"), QStringLiteral("info:") });
        return out ? QString::fromLatin1(*out).trimmed().toLong() : -1;
    }

    // Starts `program` in `dir` with `args` (a show file, say). `extra` is added to the
    // environment last, so it may replace any of the defaults; JACK_DEFAULT_SERVER names the
    // JACK server when one is wanted.
    XvfbProgram(const QString &program, const QString &dir, const QStringList &args = {},
                const QProcessEnvironment &extra = {})
        : m_dir(dir)
    {
        for (const char *stale : { "run.info", "program.err", "program.out" })
            QFile::remove(dir + QLatin1Char('/') + QLatin1String(stale));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the real X client this time
        env.insert(QStringLiteral("KVX_SETTINGS_FILE"), dir + QStringLiteral("/settings.ini"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
        // A runtime folder of its own holds the single-copy lock: a copy of the program
        // running elsewhere on the machine, or one a failed test left behind, must not
        // refuse this one.
        const QString runtime = dir + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // No session bus here: one named that is not there makes Qt's accessibility bridge
        // give up at once. Without it libdbus forks its autolaunch helper from the
        // program's first label, and a child forked from a threaded sanitizer build can
        // hang before its exec, leaving the start-up waiting on its pipe for ever.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + runtime + QStringLiteral("/no-session-bus"));
        env.insert(QStringLiteral("KVX_OPERATIONS_LOG_FILE"), logPath());
        // Any message box would stop the run: they are answered and written to stderr.
        env.insert(QStringLiteral("KVX_HEADLESS_PROMPTER"), QStringLiteral("1"));
        // Says on stderr when the start-up has ended (the main window takes keys from then).
        env.insert(QStringLiteral("KVX_STARTUP_TIMING"), QStringLiteral("1"));
        for (const QString &key : extra.keys())
            env.insert(key, extra.value(key));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(dir);
        m_process.setStandardErrorFile(dir + QStringLiteral("/program.err"));
        m_process.setStandardOutputFile(dir + QStringLiteral("/program.out"));
        // The shell in between notes the program's pid and display.
        m_process.start(QStringLiteral("xvfb-run"),
                        QStringList { QStringLiteral("-a"), QStringLiteral("-s"),
                                      QStringLiteral("-screen 0 1280x1024x24"),
                                      QStringLiteral("sh"), QStringLiteral("-c"),
                                      QStringLiteral("printf '%s\\n%s\\n%s\\n' $$ \"$DISPLAY\" "
                                                     "\"$XAUTHORITY\" > run.info.tmp && mv "
                                                     "run.info.tmp run.info && exec \"$0\" \"$@\""),
                                      program }
                            + args);
    }
    ~XvfbProgram()
    {
        if (m_session.state() != QProcess::NotRunning) {
            m_session.closeWriteChannel();
            if (!m_session.waitForFinished(5000))
                m_session.kill();
        }
        // A run that failed half-way: the program goes, then xvfb-run tidies its server.
        if (m_pid > 0) {
            // A start-up that never ended is a fault to find: say where the program stands.
            if (!errors().contains(QLatin1String("start-up ended")))
                std::fprintf(stderr, "%s", qPrintable(whereItStands()));
            ::kill(pid_t(m_pid), SIGKILL);
        }
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    XvfbProgram(const XvfbProgram &) = delete;
    XvfbProgram &operator=(const XvfbProgram &) = delete;

    QString dir() const { return m_dir; }
    QString logPath() const { return m_dir + QStringLiteral("/operations.log"); }
    QString log() const { return readText(logPath()); }
    QString errors() const { return readText(m_dir + QStringLiteral("/program.err")); }
    qint64 pid() const { return m_pid; }

    // The pid and display, once the shell has written them.
    bool started()
    {
        QFile f(m_dir + QStringLiteral("/run.info"));
        if (!waitUntil([&] { return f.exists(); }, 20) || !f.open(QIODevice::ReadOnly))
            return false;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (lines.size() < 3)
            return false;
        m_pid = lines[0].toLongLong();
        m_display = lines[1];
        m_xauthority = lines[2];
        return m_pid > 0 && !m_display.isEmpty();
    }

    // started(), then the end of the start-up on stderr (at most `seconds`).
    bool up(int seconds = 60)
    {
        return started()
            && waitUntil([&] { return errors().contains(QLatin1String("start-up ended")); },
                         seconds);
    }

    // xdotool on the program's display; its standard output, or nothing after 10 s.
    std::optional<QString> xdotool(const QStringList &args) const
    {
        const auto out = runFor(QStringLiteral("xdotool"), args, displayEnvironment(), 10);
        return out ? std::optional(QString::fromUtf8(*out).trimmed()) : std::nullopt;
    }
    QProcessEnvironment displayEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("XAUTHORITY"), m_xauthority);
        return env;
    }

    // Where a window stands on the display and how large it is (xdotool's geometry; an
    // invalid rectangle when it cannot tell).
    QRect windowGeometry(const QByteArray &window) const
    {
        const auto out = xdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                   QString::fromLatin1(window) });
        QRect r;
        if (!out)
            return r;
        for (const QString &line : out->split(QLatin1Char('\n'))) {
            const int v = line.section(QLatin1Char('='), 1).toInt();
            if (line.startsWith(QLatin1String("X=")))
                r.moveLeft(v);
            else if (line.startsWith(QLatin1String("Y=")))
                r.moveTop(v);
            else if (line.startsWith(QLatin1String("WIDTH=")))
                r.setWidth(v);
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                r.setHeight(v);
        }
        return r;
    }

    // The id of the first visible window whose title matches the regular expression `name`
    // (xdotool's), waiting at most `seconds` for it; empty when none came.
    QByteArray waitForWindow(const QString &name, int seconds = 30) const
    {
        std::optional<QString> found;
        waitUntil(
            [&] {
                found = xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--name"), name });
                return found && !found->isEmpty();
            },
            seconds);
        return found ? found->section(QLatin1Char('\n'), 0, 0).toLatin1() : QByteArray();
    }

    // Photographs the window titled `name` off the X server, as the operator sees it, into
    // the build folder's "screenshots" folder as `fileName` (a .png). True when saved.
    bool screenshot(const QString &name, const QString &fileName) const
    {
        const QByteArray id = waitForWindow(name);
        if (id.isEmpty())
            return false;
        const QString dir = QStringLiteral(KVX_BINARY_DIR "/screenshots");
        QDir().mkpath(dir);
        const QString path = dir + u'/' + fileName;
        QFile::remove(path);
        // Lets the window finish painting what it was last asked to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return runFor(QStringLiteral("import"),
                      { QStringLiteral("-window"), QString::fromLatin1(id), path },
                      displayEnvironment(), 30)
            && QFile::exists(path);
    }

    // A running `xdotool -` on the program's display: commands go in line by line and
    // take effect at once, so a key press is not delayed by starting a process.
    bool startSession()
    {
        m_session.setProcessEnvironment(displayEnvironment());
        m_session.start(QStringLiteral("xdotool"), { QStringLiteral("-") });
        return m_session.waitForStarted(10000) && session({});
    }
    // Runs `command` in the session; true once the X server has carried it out (the
    // display query after it has been answered). That query asks the server about its
    // screen alone: a query of the window under the pointer made xdotool quit with
    // BadWindow when the command had just closed that window.
    bool session(const QByteArray &command)
    {
        m_session.write(command + "\ngetdisplaygeometry\n");
        static const QRegularExpression answer(QStringLiteral("^\\d+ \\d+$"));
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            while (m_session.canReadLine())
                if (answer.match(QString::fromLatin1(m_session.readLine().trimmed())).hasMatch())
                    return true;
            if (m_session.state() != QProcess::Running)
                return false;
            m_session.waitForReadyRead(100);
        }
        return false;
    }

    // Waits (at most 20 s) until the program's UI thread has been nearly idle for 300 ms
    // (at most one clock tick of CPU): the start-up's and the last command's work is done
    // and a key press meets an idle program.
    bool settled() const
    {
        const QString uiThread = QStringLiteral("/proc/%1/task/%1/stat").arg(m_pid);
        std::vector<long long> polls;
        return waitUntil(
            [&] {
                polls.push_back(cpuTicks(uiThread));
                constexpr size_t kWindow = 15; // polls of 20 ms
                if (polls.size() <= kWindow || polls.back() < 0)
                    return false;
                return polls.back() - polls[polls.size() - 1 - kWindow] <= 1;
            },
            20);
    }

    // Asks the program to end (SIGTERM, as a desktop logout does) and waits for it.
    bool quit()
    {
        if (m_pid <= 0 || ::kill(pid_t(m_pid), SIGTERM) != 0)
            return false;
        m_pid = -1;
        return m_process.waitForFinished(30000);
    }
    int exitCode() const { return m_process.exitCode(); }

    // Each thread of the running program with its state and what it waits in, then its
    // stacks when gdb is installed: for a report of a program that stopped making progress.
    QString whereItStands() const
    {
        if (m_pid <= 0)
            return {};
        const QString proc = QStringLiteral("/proc/%1").arg(m_pid);
        if (!QFile::exists(proc + QStringLiteral("/task")))
            return {};
        QString text = QStringLiteral("kvxpro3 (pid %1) did not end its start-up; its threads:\n")
                           .arg(m_pid);
        const QStringList tasks
            = QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &tid : tasks) {
            const QString task = proc + QStringLiteral("/task/") + tid;
            const QList<QByteArray> stat = statFields(task + QStringLiteral("/stat"));
            const QString state = stat.isEmpty() ? QString() : QString::fromLatin1(stat[0]);
            text += QStringLiteral("  %1 %2 %3 wchan=%4 syscall=%5\n")
                        .arg(tid, readText(task + QStringLiteral("/comm")).trimmed(), state,
                             readText(task + QStringLiteral("/wchan")),
                             readText(task + QStringLiteral("/syscall")).section(u' ', 0, 0));
            // A thread the kernel holds (uninterruptible) outlives SIGKILL: where it waits.
            if (state == QLatin1String("D"))
                text += readText(task + QStringLiteral("/stack"));
        }
        const auto stacks
            = runFor(QStringLiteral("gdb"),
                     { QStringLiteral("-p"), QString::number(m_pid), QStringLiteral("-batch"),
                       QStringLiteral("-ex"), QStringLiteral("thread apply all bt 30") },
                     QProcessEnvironment::systemEnvironment(), 60);
        if (stacks)
            text += QString::fromLocal8Bit(*stacks);
        return text;
    }

    // The fields of a /proc stat file after the command name (which may hold blanks), the
    // state first; none when it cannot be read.
    static QList<QByteArray> statFields(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray line = f.readAll();
        const qsizetype end = line.lastIndexOf(')');
        return end < 0 ? QList<QByteArray>() : line.mid(end + 2).split(' ');
    }

    // The CPU a /proc stat file counts (user and system time, the 12th and 13th fields after
    // the command name) in clock ticks; -1 when it cannot be read.
    static long long cpuTicks(const QString &statPath)
    {
        const QList<QByteArray> f = statFields(statPath);
        return f.size() > 12 ? f[11].toLongLong() + f[12].toLongLong() : -1;
    }

private:

    static QString readText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString m_dir;
    QProcess m_process;
    QProcess m_session;
    qint64 m_pid = -1;
    QString m_display;
    QString m_xauthority;
};

} // namespace kvx::test

// The command-line programs answer --help with their usage and exit 0, refuse bad usage
// with a reason, and say in one line when there is no display instead of aborting.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

struct ToolRun
{
    int code = -1;
    QString out;
    QString err;
};

// `fileSizeLimit` (bytes, 0 for none) is the program's ulimit -f; `output`, when given, is
// where its standard output goes (as "> output" would send it).
ToolRun runTool(const QString &relative, const QStringList &args, bool withDisplay = true,
                rlim_t fileSizeLimit = 0, const QString &output = {})
{
    QProcess p;
    if (!output.isEmpty())
        p.setStandardOutputFile(output);
    if (fileSizeLimit != 0)
        p.setChildProcessModifier([fileSizeLimit] {
            const rlimit r { fileSizeLimit, fileSizeLimit };
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (withDisplay)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    else
        env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KVX_BINARY_DIR "/") + relative, args);
    p.waitForFinished(30000);
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
             QString::fromLocal8Bit(p.readAllStandardOutput()),
             QString::fromLocal8Bit(p.readAllStandardError()) };
}

} // namespace

TEST(ToolUsage, HelpIsNoError)
{
    for (const char *tool : { "tools/showtool/kvx-showtool", "tools/prefwipe/prefwipe",
                              "tools/buttondemo/kvx-buttondemo", "src/kvxpro3" }) {
        const ToolRun r = runTool(QString::fromLatin1(tool), { "--help" }, false);
        EXPECT_EQ(r.code, 0) << tool;
        EXPECT_TRUE(r.out.contains("sage")) << tool << r.out.toStdString();
    }
}

TEST(ToolUsage, BadUsageAndFailuresSayWhy)
{
    ToolRun r = runTool("tools/prefwipe/prefwipe", { "--all" });
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("unexpected argument \"--all\"")) << r.err.toStdString();

    r = runTool("tools/showtool/kvx-showtool", { "frobnicate" });
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("usage:"));

    r = runTool("tools/buttondemo/kvx-buttondemo", { "--screenshot", "/nonexistent/x.png" });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("cannot write the picture to /nonexistent/x.png"));
}

// A show larger than the file-size limit is a failure the tool explains, not a death by
// SIGXFSZ.
TEST(ToolUsage, TheShowToolSaysWhenAFileIsOverTheSizeLimit)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("new.kvx3"));
    const ToolRun r = runTool("tools/showtool/kvx-showtool", { "new", out }, true, 512);
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("larger than the file system or the file-size limit allows"))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

// A dump that cannot be written whole (a full disk, the file-size limit) fails and says
// why, rather than leaving a cut-short file and exit code 0.
TEST(ToolUsage, TheShowToolsDumpFailsWhenItsOutputCannotBeWritten)
{
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("new.kvx3"));
    ASSERT_EQ(runTool("tools/showtool/kvx-showtool", { "new", show }).code, 0);
    struct Case
    {
        QString output;
        rlim_t limit;
        const char *reason;
    };
    const Case cases[] = {
        { QStringLiteral("/dev/full"), 0, "The disk is full" },
        { dir.filePath(QStringLiteral("dump.json")), 4096,
          "The file is larger than the file system or the file-size limit allows" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        const ToolRun r
            = runTool("tools/showtool/kvx-showtool", { "dump", show }, true, c.limit, c.output);
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("kvx-showtool: the output could not be written: ")
                                   + QLatin1String(c.reason)))
            << r.err.toStdString();
    }
    const ToolRun whole = runTool("tools/showtool/kvx-showtool", { "dump", show }, true, 0,
                                  dir.filePath(QStringLiteral("whole.json")));
    EXPECT_EQ(whole.code, 0) << whole.err.toStdString();
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("whole.json"))).size(), 4096);
}

TEST(ToolUsage, NoDisplayIsOneClearLine)
{
    for (const char *tool : { "src/kvxpro3", "tools/prefwipe/prefwipe" }) {
        const ToolRun r = runTool(QString::fromLatin1(tool), {}, false);
        EXPECT_EQ(r.code, 1) << tool;
        EXPECT_TRUE(r.err.contains("no display found")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("xvfb-run -a")) << tool;
    }
}

// kvxpro3 checks its command line before it looks for a display: each wrong one says what
// is wrong (exit 2), --version answers, and only a right one meets the display check.
TEST(ToolUsage, TheShowControllersCommandLineComesBeforeTheDisplay)
{
    QTemporaryDir dir;
    struct Case
    {
        QStringList args;
        int code;
        const char *said; // part of what it printed
    };
    const Case cases[] = {
        { { "--bogus" }, 2, "kvxpro3: unknown option \"--bogus\"\nusage: kvxpro3 [show.kvx3" },
        { { "a", "b" }, 2, "one show at a time" },
        // A show is the open command's to judge, in a box on the display.
        { { dir.filePath("gone.kvx3") }, 1, "no display found" },
        { { dir.path() }, 1, "no display found" },
        { { "--version" }, 0, "kvxpro3 3.5.0 (KVX Show Control, show files 1440)" },
        { {}, 1, "no display found" },
    };
    for (const Case &c : cases) {
        const ToolRun r = runTool(QStringLiteral("src/kvxpro3"), c.args, false);
        const QString said = r.out + r.err;
        EXPECT_EQ(r.code, c.code) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
    }
}

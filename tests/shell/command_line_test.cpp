// Command-line rules: quotes, the debug flag and the show path.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kvx;

// Each line goes through both functions, so a row fixes how they divide the work: a line taken as
// the flag must give no show path. Surrounding quotes and a leading folder do not hide the flag,
// but a change of case does, and the line is then an ordinary file name.
TEST(CommandLine, DebugFlagAndShowPath)
{
    struct Case
    {
        QString line;
        bool debug;
        QString show; // from working folder /work
    };
    const Case cases[] = {
        { "", false, "" },
        { "-debugView", true, "" },
        { "\"-debugView\"", true, "" },
        { "-debugview", false, "/work/-debugview" }, // the flag is case-sensitive
        { "C:\\tools\\-debugView", true, "" },
        { "\"/shows/My Show.kvx3\"", false, "/shows/My Show.kvx3" },
        { "/shows/a.kvx3", false, "/shows/a.kvx3" },
        { "../b.kvx3", false, "/b.kvx3" },
        { "\"\"", false, "" },
        { "\"", false, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(isDebugViewFlag(c.line), c.debug);
        // Relative names are joined to the working folder and tidied: /work with ../b.kvx3 gives
        // /b.kvx3. An absolute path ignores the folder.
        EXPECT_EQ(showPathFromCommandLine(c.line, QStringLiteral("/work")), c.show);
    }
}

TEST(CommandLine, Splitting)
{
    EXPECT_EQ(stripSurroundingQuotes("\"abc\""), "abc");
    // Only a leading quote triggers the stripping, so a lone trailing one stays.
    EXPECT_EQ(stripSurroundingQuotes("abc\""), "abc\"");
    EXPECT_EQ(stripSurroundingQuotes("\"abc"), "ab"); // first and last always dropped
    // An unquoted path with a space arrives as two arguments; joining them with one space restores
    // it.
    EXPECT_EQ(commandLineText({ "My", "Show.kvx3" }), "My Show.kvx3");
}

// The argument list as kvxpro3 checks it before it looks for a display.
TEST(CommandLine, ArgumentsAreCheckedBeforeTheStart)
{
    QTemporaryDir dir;
    using A = CommandLineCheck::Action;
    struct Case
    {
        QStringList args;
        A action;
        // Compared exactly: "--" is consumed, while quotes around a name stay on.
        QStringList start; // what the start-up reads
        // Matched with contains, so a fragment will do, and a row with {} here checks only the
        // action and arguments.
        QString problem; // part of the refusal
    };
    const Case cases[] = {
        { {}, A::Start, {}, {} },
        { { "a.kvx3" }, A::Start, { "a.kvx3" }, {} },
        { { "\"a.kvx3\"" }, A::Start, { "\"a.kvx3\"" }, {} },
        { { "--", "-x.kvx3" }, A::Start, { "-x.kvx3" }, {} },
        { { "-debugView" }, A::Start, { "-debugView" }, {} },
        { { "--version" }, A::Version, {}, {} },
        { { "a.kvx3", "--help" }, A::Help, {}, {} },
        { { "--bogus" }, A::Refuse, {}, "unknown option \"--bogus\"" },
        { { "-x.kvx3" }, A::Refuse, {}, "unknown option" },
        { { "a", "b" }, A::Refuse, {}, "one show at a time, but 2 were given: \"a\", \"b\"" },
        { { "a.kvx3", "-debugView" }, A::Refuse, {}, "not both" },
        // What cannot be read is the open command's to say, in its box.
        { { "gone.kvx3" }, A::Start, { "gone.kvx3" }, {} },
        { { "." }, A::Start, { "." }, {} },
        { { "/dev/null" }, A::Start, { "/dev/null" }, {} },
        { { "--screenshot-after-start" }, A::Refuse, {}, "needs a file name" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Nothing is created in this folder, so a.kvx3 is accepted without existing there.
        const CommandLineCheck got = checkCommandLine(c.args, dir.path());
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.startArguments, c.start);
        EXPECT_TRUE(got.problem.contains(c.problem)) << got.problem.toStdString();
    }
    // The option takes the next argument as its value, and both leave the start arguments: three
    // go in, one remains.
    const CommandLineCheck picture
        = checkCommandLine({ "a.kvx3", "--screenshot-after-start", "s.png" }, dir.path());
    EXPECT_EQ(picture.startArguments, QStringList { "a.kvx3" });
    EXPECT_EQ(picture.screenshotPath, QStringLiteral("s.png"));
}

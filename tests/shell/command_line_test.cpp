// Command-line rules: quotes, the debug flag and the show path.
#include "shell/command_line.h"

#include <gtest/gtest.h>

using namespace kvx;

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
        EXPECT_EQ(showPathFromCommandLine(c.line, QStringLiteral("/work")), c.show);
    }
}

TEST(CommandLine, Splitting)
{
    EXPECT_EQ(stripSurroundingQuotes("\"abc\""), "abc");
    EXPECT_EQ(stripSurroundingQuotes("abc\""), "abc\"");
    EXPECT_EQ(stripSurroundingQuotes("\"abc"), "ab"); // first and last always dropped
    EXPECT_EQ(commandLineText({ "My", "Show.kvx3" }), "My Show.kvx3");
}

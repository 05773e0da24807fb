/*
 * Runs kvx-showtool as a separate process and judges it by its exit code, its output and the files
 * it leaves. Each test works in its own temporary directory and chains commands, the file made by
 * "new" feeding the later ones, so those steps use ASSERT to stop at the first failure. Where
 * KVX_HAVE_SHOWTOOL is not defined, the tests skip themselves.
 */
#include "show_fixture.h"
#include "support/test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    // Stays -1, with both outputs empty, when the tool does not start or runs past the time limit.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun showtool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KVX_BINARY_DIR "/tools/showtool/kvx-showtool"), args);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    // A crash is mapped to -1 as well, so it cannot pass for one of the tool's own exit codes.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

TEST(Showtool, NewRoundtripAndDump)
{
#ifndef KVX_HAVE_SHOWTOOL
    GTEST_SKIP() << "kvx-showtool is not built";
#endif
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kvx3"));
    const QString b = dir.filePath(QStringLiteral("b.kvx3"));
    ASSERT_EQ(showtool({ QStringLiteral("new"), a }).exitCode, 0);
    QString error;
    EXPECT_FALSE(kvx::test::checkShowFile(a, &error).isEmpty()) << error.toStdString();

    ASSERT_EQ(showtool({ QStringLiteral("roundtrip"), a, b }).exitCode, 0);
    // Compares the files byte for byte, so reading and writing again must lose or reorder nothing.
    EXPECT_EQ(kvx::test::readFile(a), kvx::test::readFile(b));

    const ToolRun dump = showtool({ QStringLiteral("dump"), a });
    ASSERT_EQ(dump.exitCode, 0);
    const QJsonObject show = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(show[u"showFormatNumber"].toInt(), 1440);
    EXPECT_EQ(show[u"cueArray"].toArray()[0].toObject()[u"cueNumber"].toString(),
              QStringLiteral("0.00"));
    EXPECT_EQ(show[u"playerNames"].toArray()[64].toString(), QStringLiteral("WAV64"));

    const QString junk = dir.filePath(QStringLiteral("junk.kvx3"));
    QFile f(junk);
    f.open(QIODevice::WriteOnly);
    f.write("not a show");
    f.close();
    const ToolRun bad = showtool({ QStringLiteral("dump"), junk });
    // Exit code 1 stands for a file that cannot be read, 2 for an unknown command.
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("This is not a valid KVX v3 Show Control File!"));
    EXPECT_EQ(showtool({ QStringLiteral("bogus") }).exitCode, 2);
}

TEST(Showtool, PreviousFormatAndOlderFilesRoundTrip)
{
#ifndef KVX_HAVE_SHOWTOOL
    GTEST_SKIP() << "kvx-showtool is not built";
#endif
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kvx3"));
    const QString old = dir.filePath(QStringLiteral("old.kvx3"));
    const QString back = dir.filePath(QStringLiteral("back.kvx3"));
    ASSERT_EQ(showtool({ QStringLiteral("new"), a }).exitCode, 0);
    ASSERT_EQ(showtool({ QStringLiteral("previous"), a, old }).exitCode, 0);
    const QByteArray bytes = kvx::test::readFile(old);
    // The first two bytes are the format number, low byte first: 0x64 + 5 * 256 = 1380, the value
    // the dump reports below. The version text follows, padded with spaces to 8 characters.
    EXPECT_EQ(bytes.mid(32, 10), QByteArray::fromHex("6405") + QByteArray("3.3.3   "));

    const ToolRun dump = showtool({ QStringLiteral("dump"), old });
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(dump.out).object()[u"showFormatNumber"].toInt(), 1380);
    // Read back and saved in the current format, the show follows that format.
    ASSERT_EQ(showtool({ QStringLiteral("roundtrip"), old, back }).exitCode, 0);
    QString error;
    EXPECT_FALSE(kvx::test::checkShowFile(back, &error).isEmpty()) << error.toStdString();
}

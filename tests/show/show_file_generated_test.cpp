// Show files built by an independent generator (tests/show/show_file_generate.py) from the
// format's description, read by the program.
#include "show/show_file_reader.h"

#include "platform/ui/prompter.h"
#include "show/show_file_writer.h"
#include "show/version2_import.h"
#include "show_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvx;

namespace {

// Runs the generator; its summary, or an empty object (and a test failure).
QJsonObject generate(int format, const QString &out, int seed = 1)
{
    // KVX_TEST_FIXTURES must expand to a string literal, because it is joined to the relative path
    // at compile time. cleanPath then folds the "..", giving the show directory beside the
    // fixtures.
    const QString script
        = QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_generate.py"));
    QProcess p;
    p.start(QStringLiteral("python3"),
            { script, QString::number(format), out, QString::number(seed) });
    // The order of the tests matters: exit status and code mean something only once the process
    // has finished, and the code only after a normal exit. A missing python3 or a run of over 60
    // seconds already fails at waitForFinished.
    const bool ran
        = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(ran) << p.readAllStandardError().constData();
    // The generator's standard output must be a single JSON object. Output that does not parse
    // gives an empty object without a failure here, so callers assert that the summary is not
    // empty.
    return ran ? QJsonDocument::fromJson(p.readAllStandardOutput()).object() : QJsonObject {};
}

} // namespace

// Loads a generated file and saves it untouched; equal bytes show that the reader loses nothing
// the writer needs and that both agree on the layout. The load must also raise no message, unlike
// the older formats in the next test.
TEST(GeneratedShowFiles, Format1440ReadAndSavedIsByteIdentical)
{
    QTemporaryDir dir;
    for (int seed : { 1, 2, 3 }) {
        const QString in = dir.filePath(QStringLiteral("gen%1.kvx3").arg(seed));
        const QString out = dir.filePath(QStringLiteral("out%1.kvx3").arg(seed));
        ASSERT_FALSE(generate(1440, in, seed).isEmpty());
        auto show = test::newShow();
        RecordingPrompter prompter;
        ASSERT_EQ(loadShowFile(*show, in), -1) << seed;
        EXPECT_TRUE(prompter.messages.empty());
        ASSERT_EQ(saveShowFile(*show, out), -1) << seed;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full, as
        // EXPECT_EQ would.
        EXPECT_TRUE(test::readFile(out) == test::readFile(in)) << seed;
    }
}

// Loads one file per older format and compares the show with two sources: the generator's summary
// for what the file holds, and fixed values for what the conversion has to supply. Each show is
// then saved again and the result checked.
TEST(GeneratedShowFiles, OlderFormatsAreConvertedAndGetTheirDefaults)
{
    struct Case
    {
        int format;
        int legacyPlayers; // players the file's table holds
        int netRecordsInFile;
        int newRoutingMember; // visibilityGroup of players 0..32 after the load
    };
    const Case cases[] = {
        { 1370, 24, 4, 1 },   { 1380, 32, 4, 1 },   { 1400, 64, 16, 0 },
        { 1410, 64, 16, -9 }, { 1430, 64, 16, -9 }, // -9: as the file has it
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const QString in = dir.filePath(QStringLiteral("gen%1.kvx3").arg(c.format));
        const QJsonObject summary = generate(c.format, in);
        ASSERT_FALSE(summary.isEmpty());
        auto show = test::newShow();
        // Set to a recognisable value before the load, so that the check near the end can tell
        // whether the reader left it alone.
        show->dsListViewSettings.splitRatio = 0.25f;
        RecordingPrompter prompter;
        ASSERT_EQ(loadShowFile(*show, in), -1);
        // Conversion is a success with exactly one warning: the load returns -1, yet the operator
        // is told.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Warning);
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Backward Compatibility"));
        const ShowData &s = *show;
        // The show keeps the number of the format it was read from, such as 1370, even though its
        // contents have been converted.
        EXPECT_EQ(s.showFormatNumber, c.format);

        // Player entries land at their player and column; nothing else is filled in.
        const QJsonArray entries = summary[QStringLiteral("entries")].toArray();
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_EQ(s.playerEntries.columnUpperBound(),
                  summary[QStringLiteral("lastColumn")].toInt());
        // The table spans 64 players whatever the file held, so a 1370 file with 24 players still
        // gives an upper bound of 64.
        EXPECT_EQ(s.playerEntries.playerUpperBound(), 64);
        for (const QJsonValue &v : entries) {
            const QJsonObject e = v.toObject();
            const int player = e[QStringLiteral("player")].toInt();
            // This checks the generator rather than the reader: an entry beyond the format's
            // player count would make the case meaningless.
            EXPECT_LE(player, c.legacyPlayers);
            EXPECT_EQ(s.playerEntries.at(player, e[QStringLiteral("column")].toInt()).fileName,
                      e[QStringLiteral("file")].toString());
        }
        // The loop above proves only that the listed entries arrived; the count catches extra ones
        // created by the load.
        EXPECT_EQ(s.playerEntries.allocatedCount(), entries.size());

        // Network table: what the file holds, then the defaults.
        const QJsonArray addresses = summary[QStringLiteral("netAddresses")].toArray();
        ASSERT_EQ(addresses.size(), c.netRecordsInFile);
        for (int n = 0; n < 16; ++n) {
            const NetConnection &net = s.netConnectionTable[std::size_t(n)];
            if (n < c.netRecordsInFile) {
                EXPECT_EQ(net.address, addresses[n].toString());
                continue;
            }
            // With 4 records in the file, slots 0 to 3 come from it and 4 to 15 are defaults: slot
            // 4 is "Telnet 5" on port 23, slot 7 "Telnet 8", and slot 8 "UDP 1" on port 0. With 16
            // records this part is not reached.
            EXPECT_EQ(net.address, QStringLiteral("0.0.0.0"));
            EXPECT_EQ(net.name,
                      n < 8 ? QStringLiteral("Telnet %1").arg(n + 1)
                            : QStringLiteral("UDP %1").arg(n - 7));
            EXPECT_EQ(net.port, n < 8 ? 23 : 0);
        }

        // Default routings and player names.
        for (int p = 0; p <= 32 && c.newRoutingMember != -9; ++p) {
            // A case with -9 never gets here, since the loop condition is false from the start.
            // Formats 1370 and 1380 expect 1, and 1400 expects 0.
            EXPECT_EQ(s.defaultRouting[std::size_t(p)].visibilityGroup, c.newRoutingMember);
            EXPECT_EQ(s.defaultRouting[std::size_t(p)].dynamic, 0);
        }
        EXPECT_EQ(s.playerNames[1], QStringLiteral("Player 1"));
        EXPECT_EQ(s.playerNames[32], QStringLiteral("Player 32"));
        // Player 64 shows where the name came from: formats with 24 or 32 players expect "WAV64",
        // while those with 64 expect "Player 64".
        EXPECT_EQ(s.playerNames[64],
                  c.legacyPlayers < 64 ? QStringLiteral("WAV64") : QStringLiteral("Player 64"));

        // View and media settings take the older-format defaults.
        EXPECT_EQ(s.dsListViewSettings.group1, -1);
        EXPECT_EQ(s.dsListViewSettings.group4, -1);
        EXPECT_EQ(s.dsListViewSettings.fontSize, 12);
        EXPECT_EQ(s.dsListViewSettings.lockMode, 0);
        EXPECT_EQ(s.showMediaSettings.mediaLocation, QString());
        EXPECT_EQ(s.showMediaSettings.convertFilesOnCopy, -1);
        EXPECT_EQ(s.showMediaSettings.valid, 0);
        // From 1410 on the ratio is not checked; below that, the value set before the load must
        // survive it.
        if (c.format < 1410) {
            EXPECT_EQ(s.dsListViewSettings.splitRatio, 0.25f);
        }

        // Saved in the current format, the show follows that format.
        const QString out = dir.filePath(QStringLiteral("out%1.kvx3").arg(c.format));
        ASSERT_EQ(saveShowFile(*show, out), -1);
        QString error;
        // An empty result from the check counts as failure, and the error text is printed with it.
        EXPECT_FALSE(test::checkShowFile(out, &error).isEmpty()) << error.toStdString();
    }
}

// Takes the older .kvx files through their own import function instead of loadShowFile, then saves
// them with the ordinary save, so an imported show has to be complete enough for the current
// format.
TEST(GeneratedShowFiles, Version2ShowsAreImportedAndSaveAsCurrentShows)
{
    QTemporaryDir dir;
    for (int format : { 1272, 1275, 1280 }) {
        SCOPED_TRACE(format);
        const QString in = dir.filePath(QStringLiteral("gen%1.kvx").arg(format));
        ASSERT_FALSE(generate(format, in).isEmpty());
        auto show = test::newShow();
        // Copied before the import, which changes the show in place, so the two states can be
        // compared afterwards.
        const auto netBefore = show->netConnectionTable;
        RecordingPrompter prompter;
        ASSERT_EQ(importVersion2Show(*show, in), -1);
        EXPECT_EQ(show->playerNames[24], QStringLiteral("Player 24"));
        EXPECT_EQ(show->busMap.size(), 2u);
        // The comparison works both ways: for 1272 and 1275 the network table must equal the copy,
        // while for 1280 it must differ, so an import that ignored the table there would fail.
        EXPECT_EQ(show->netConnectionTable == netBefore, format != 1280);
        const QString out = dir.filePath(QStringLiteral("out%1.kvx3").arg(format));
        ASSERT_EQ(saveShowFile(*show, out), -1);
        QString error;
        EXPECT_FALSE(test::checkShowFile(out, &error).isEmpty()) << error.toStdString();
    }
}

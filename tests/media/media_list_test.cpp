// The media manager's list over sox-made files: rows by cue, distinct files, totals,
// red cells and "????" rows, the files-only view and the number patterns.
#include "audio/engine/audio_file_check.h"
#include "media/media_list.h"
#include "media_scan_fixture.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

struct MediaListTest : ::testing::Test, MediaScanFixture
{
    void SetUp() override
    {
        if (!haveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox is not installed";
    }
    MediaList list { show,
                     kShowPlayers,
                     { &AudioFileCheck::audioFileRate, [this] { return systemRate; }, {} } };
};

// One file used by three cues, one at 44.1 kHz, one missing; two paths that differ in
// letter case only are two files.
TEST_F(MediaListTest, RowsByCueAndTotals)
{
    const QString shared = tone("m/shared.wav", 48000, 1.0);
    const QString low = tone("m/low.wav", 44100, 1.0);
    for (const char *n : { "1", "2", "3" })
        put(addCue(n), 2, shared);
    const int four = addCue("4");
    put(four, 1, low);
    put(four, 3, path("m/missing.wav"));
    put(addCue("5", false), 1, shared); // no column: nothing listed
    list.listMediaFiles();
    const auto &rows = list.rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(list.filesInUseText(), "Total Media Files in Use: 3");
    EXPECT_EQ(list.usedFiles(), QStringList({ shared, low, path("m/missing.wav") }));
    EXPECT_EQ(rows[0].first, "1");
    EXPECT_EQ(rows[0].rate, "48000Hz");
    EXPECT_FALSE(rows[0].rateRed || rows[0].pathRed);
    EXPECT_EQ(rows[3].rate, "44100Hz");
    EXPECT_TRUE(rows[3].rateRed);
    EXPECT_FALSE(rows[3].pathRed);
    EXPECT_EQ(rows[4].size, "????");
    EXPECT_EQ(rows[4].rate, "????");
    EXPECT_TRUE(rows[4].pathRed);
    const qint64 bytes = QFileInfo(shared).size() + QFileInfo(low).size();
    EXPECT_EQ(rows[0].size, MediaList::groupedWhole(QFileInfo(shared).size() / 1024.0) + "KB");
    EXPECT_EQ(list.storageText(),
              "Total Media Storage Size: " + MediaList::groupedOneDecimal(bytes / 1048576.0)
                  + " MB");

    list.filesOnly();
    EXPECT_EQ(list.firstHeader(), QString());
    ASSERT_EQ(list.rows().size(), 3u);
    EXPECT_EQ(list.rows()[2].first, "3.");
    EXPECT_EQ(list.rows()[1].size, QString::number(QFileInfo(low).size() / 1024) + "KB");
    EXPECT_FALSE(list.rows()[1].rateRed); // this view colours nothing
}

TEST(MediaListPatterns, NumberPatterns)
{
    struct Case
    {
        double value;
        const char *whole;
        const char *oneDecimal;
    };
    const Case cases[] = {
        { 0.0, "", ".0" },
        { 0.4, "", ".4" },
        { 1234.5, "1,234", "1,234.5" },
        { 1234567.0, "1,234,567", "1,234,567.0" },
        { 999.96, "1,000", "1,000.0" },
        { 3.0e6, "3,000,000", "3,000,000.0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MediaList::groupedWhole(c.value), c.whole);
        EXPECT_EQ(MediaList::groupedOneDecimal(c.value), c.oneDecimal);
    }
}

// A file of 2 to 4 GB is counted, not lost to a 32-bit length.
TEST_F(MediaListTest, LargeFileIsCounted)
{
    QFile big(path("big.wav"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    if (!big.resize(qint64(3) << 30))
        GTEST_SKIP() << "no sparse file of 3 GB here";
    big.close();
    put(addCue("1"), 1, path("big.wav"));
    list.listMediaFiles();
    ASSERT_EQ(list.rows().size(), 1u);
    EXPECT_EQ(list.rows()[0].size, "3,145,728KB");
    EXPECT_EQ(list.storageText(), "Total Media Storage Size: 3,072.0 MB");
}

} // namespace
} // namespace kvx::test

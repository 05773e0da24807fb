// The sequence player window in the running program: a show whose cue 2.00 plays a long
// sequence on player 1 and whose cue 1.00 holds a 95.4 s sequence on player 2. After GO on
// cue 2.00 and a return to cue 1.00, the window shows player 1 playing (red on light
// green) and player 2 idle with its length, photographed off the X server.
#include "../midi/sequences/sequences_fixture.h"
#include "support/xvfb_program.h"

#include "show/show_file_writer.h"

#include <array>
#include <vector>

#include <QRegularExpression>

namespace kvx::test {
namespace {

using SequencePlayersProgramTest = SequencesFixture;

// Pixels of each colour in a PNG (ImageMagick's histogram): count, red, green, blue.
std::vector<std::array<long, 4>> colourCounts(const QString &png)
{
    const auto out = XvfbProgram::runFor(QStringLiteral("convert"),
                                         { png, QStringLiteral("-format"), QStringLiteral("%c"),
                                           QStringLiteral("histogram:info:-") },
                                         QProcessEnvironment::systemEnvironment(), 30);
    std::vector<std::array<long, 4>> counts;
    const QRegularExpression line(
        QStringLiteral("^\\s*(\\d+):\\s*\\(\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    for (const QString &l : QString::fromLatin1(out.value_or(QByteArray())).split(u'\n')) {
        const auto m = line.match(l);
        if (m.hasMatch())
            counts.push_back({ m.captured(1).toLong(), m.captured(2).toLong(),
                               m.captured(3).toLong(), m.captured(4).toLong() });
    }
    return counts;
}

// Pixels whose colour `pick` accepts.
template<typename Pick> long pixels(const std::vector<std::array<long, 4>> &counts, Pick pick)
{
    long n = 0;
    for (const auto &c : counts)
        n += pick(c[1], c[2], c[3]) ? c[0] : 0;
    return n;
}

TEST_F(SequencePlayersProgramTest, APlayingRowAndAnIdleRowAsTheOperatorSeesThem)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    const int longOne = open("long.kms", { { 0, 0x90, 60, 100 }, { 600000, 0x80, 60, 0 } });
    const int song = open("song.kms", { { 0, 0x90, 62, 100 }, { 95400, 0x80, 62, 0 } });
    select(1);
    setCell(2, song, 0);
    select(2);
    setCell(1, longOne, 0);
    select(1);
    // The running order: the header cue, then cues 1.00 to 3.00.
    for (int i = 0; i <= 3; ++i) {
        if (i > 0)
            show.cueArray[std::size_t(i)].prevCue = int16_t(i - 1);
        show.cueArray[std::size_t(i)].nextCue = int16_t(i == 3 ? NO_NEXT_CUE : i + 1);
        show.cueArray[std::size_t(i)].listRow = int16_t(i + 1);
    }
    const QString showPath = dir.filePath(QStringLiteral("sequences.kvx3"));
    ASSERT_EQ(ShowFileWriter(show).saveShowFile(showPath), -1);

    QTemporaryDir runDir;
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), runDir.path(), { showPath });
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty()) << program.errors().toStdString();
    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    // The show opens on cue 1.00: cue 2.00 selected and fired, then back to cue 1.00.
    ASSERT_TRUE(program.session("key --delay 50 ctrl+Down space ctrl+Up ctrl+Up"));
    ASSERT_TRUE(program.session("key --delay 100 alt+m q"));
    const QString title = QStringLiteral("MIDI Sequence Players - Cue 1.00");
    ASSERT_FALSE(program.waitForWindow(title).isEmpty())
        << program.errors().toStdString() << program.log().toStdString();
    const QString png = QStringLiteral("sequence_players_cue_1.png");
    ASSERT_TRUE(program.screenshot(title, png));
    const auto counts = colourCounts(QStringLiteral(KVX_BINARY_DIR "/screenshots/") + png);
    // The playing row's name box, and its name in red, as deep as reads on the light green
    // (smoothed edges are reddish).
    EXPECT_GT(
        pixels(counts, [](long r, long g, long b) { return r == 192 && g == 255 && b == 192; }),
        500)
        << program.log().toStdString();
    EXPECT_GT(pixels(counts, [](long r, long g, long b) { return r > 150 && g < 80 && b < 80; }),
              20);
    EXPECT_TRUE(program.quit());
}

} // namespace
} // namespace kvx::test

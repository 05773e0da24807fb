// The sequence player window in the running program: a show whose cue 2.00 plays a long
// sequence on player 1 and whose cue 1.00 holds a 95.4 s sequence on player 2. After GO on
// cue 2.00 and a return to cue 1.00, the window shows player 1 playing (red on light
// green) and player 2 idle with its length, photographed off the X server.
#include "../midi/sequences/sequences_fixture.h"
#include "support/xvfb_program.h"

#include "show/show_file_writer.h"

#include <QImage>

namespace kvx::test {
namespace {

using SequencePlayersProgramTest = SequencesFixture;

// Pixels of `colour` in the image.
int countColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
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
    const QString showPath = dir.filePath(QStringLiteral("sequences.kvx3"));
    ASSERT_EQ(ShowFileWriter(show).saveShowFile(showPath), -1);

    QTemporaryDir runDir;
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), runDir.path(), { showPath });
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty()) << program.errors().toStdString();
    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    // Cue 2.00 selected and fired, then back to cue 1.00.
    ASSERT_TRUE(program.session("key --delay 50 Down space Up Up"));
    ASSERT_TRUE(program.session("key --delay 100 alt+m q"));
    const QString title = QStringLiteral("MIDI Sequence Players - Cue 1.00");
    ASSERT_FALSE(program.waitForWindow(title).isEmpty())
        << program.errors().toStdString() << program.log().toStdString();
    const QString png = QStringLiteral("sequence_players_cue_1.png");
    ASSERT_TRUE(program.screenshot(title, png));
    const QImage shot(QStringLiteral(KVX_BINARY_DIR "/screenshots/") + png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(countColour(shot, qRgb(192, 255, 192)), 500); // the playing row's name box
    EXPECT_GT(countColour(shot, qRgb(255, 0, 0)), 10); // its name in red
    EXPECT_TRUE(program.quit());
}

} // namespace
} // namespace kvx::test

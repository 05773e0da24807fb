// The editor's pictures probed pixel by pixel where the line rules matter: marker lines at
// mark - viewStart, grey outside start..end, the end-of-data line of a short file, the
// white loop region of the overview, and the column repaint that removes a cursor.
#include "audio/control/player_entry.h"
#include "audio/engine/peak_file.h"
#include "audio/wave_editor/ui/wave_painter.h"
#include "audio/wave_editor/wave_editor.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// A stereo file of `points` points at 44100 whose bars span rows 60..120 and 240..300.
PeakFileData stereoPeaks(int32_t points)
{
    PeakFileData d;
    d.header.sampleRate = 44100;
    d.header.channels = 2;
    d.header.framesPerPoint = 441;
    d.header.totalFrames = points * 441;
    d.lastPointIndex = points;
    d.sizePoints(points);
    std::fill(d.band1Max.begin(), d.band1Max.end(), int16_t(60));
    std::fill(d.band1Min.begin(), d.band1Min.end(), int16_t(120));
    std::fill(d.band2Max.begin(), d.band2Max.end(), int16_t(240));
    std::fill(d.band2Min.begin(), d.band2Min.end(), int16_t(300));
    return d;
}

class Painter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        show.playerEntries.redim(kShowPlayers, 1);
    }
    void open(int32_t points, int32_t startFrames, int32_t endFrames)
    {
        entry().startMarker = startFrames;
        entry().endMarker = endFrames;
        editor.peaks().assign(stereoPeaks(points));
        ASSERT_TRUE(editor.openOnPeaks(1, 1));
    }
    PlayerEntry &entry() { return show.playerEntries.entry(1, 1); }
    static QColor at(const QImage &img, int x, int y) { return img.pixelColor(x, y); }

    ShowData show;
    WaveEditor editor { show, kShowPlayers };
    QImage wave = WavePainter::emptyWaveView();
    QImage overview = WavePainter::emptyOverview();
};

TEST_F(Painter, WaveViewMarkersAndGreyOutsideTheRange)
{
    open(8000, 441 * 1234, 441 * 1700);
    editor.viewStart = 1000;
    WavePainter painter(editor);
    painter.drawWaveView(wave);
    const QColor green(0, 255, 0), red(255, 0, 0), grey(128, 128, 128), blue(128, 128, 255);
    EXPECT_EQ(at(wave, 234, 0), green); // x = mark - viewStart, full height
    EXPECT_EQ(at(wave, 234, 360), green);
    EXPECT_EQ(at(wave, 700, 200), red);
    EXPECT_EQ(at(wave, 100, 80), grey); // before the start
    EXPECT_EQ(at(wave, 750, 80), grey); // after the end
    EXPECT_EQ(at(wave, 300, 80), blue); // inside, channel 1
    EXPECT_EQ(at(wave, 300, 250), QColor(255, 128, 128));
    EXPECT_EQ(at(wave, 300, 60), QColor(0, 0, 255)); // the bar's end pixels
    EXPECT_EQ(at(wave, 300, 180), grey); // channel separator
    EXPECT_EQ(at(wave, 300, 150), QColor(64, 64, 64));

    // The cursor and its removal by the one-column repaint.
    painter.drawWaveCursor(wave, 300);
    EXPECT_EQ(at(wave, 300, 150), QColor(255, 255, 0));
    painter.repaintWaveColumn(wave, 1300, 300, true);
    EXPECT_EQ(at(wave, 300, 150), QColor(64, 64, 64));
    EXPECT_EQ(at(wave, 300, 90), blue);
    painter.repaintWaveColumn(wave, 1234, 234, true); // a marker column gets its line back
    EXPECT_EQ(at(wave, 234, 150), green);
}

TEST_F(Painter, AShortFileEndsWithAGreyLineAtItsLastPoint)
{
    open(500, 0, 400 * 441);
    WavePainter painter(editor);
    painter.drawWaveView(wave);
    const QColor grey(128, 128, 128);
    EXPECT_EQ(at(wave, 500, 150), grey); // end-of-data line x = n, between the traces
    EXPECT_EQ(at(wave, 600, 90), grey); // centre line beyond the data
    EXPECT_EQ(at(wave, 600, 80), QColor(64, 64, 64)); // no bars there
    EXPECT_EQ(at(wave, 400, 150), QColor(255, 0, 0)); // the end marker
    EXPECT_EQ(at(wave, 399, 80), QColor(128, 128, 255));
    EXPECT_EQ(at(wave, 499, 80), QColor(128, 128, 128)); // after the end marker
    painter.drawOverview(overview);
    EXPECT_EQ(at(overview, 500, 5), grey);
}

TEST_F(Painter, OverviewShowsTheLoopRegionInWhite)
{
    entry().loop1Enabled = 1;
    entry().loop1Start = 441 * 2000;
    entry().loop1End = 441 * 4000;
    entry().loop2Enabled = 0; // "No Loop" draws nothing
    entry().loop2Start = 441 * 5000;
    entry().loop2End = 441 * 6000;
    open(8000, 441 * 1000, 441 * 7000);
    WavePainter painter(editor);
    painter.drawOverview(overview);
    const QColor white(255, 255, 255);
    // Scale 10: loop 1 covers columns 200..400; its marker columns carry their lines.
    EXPECT_EQ(at(overview, 300, 15), white);
    EXPECT_EQ(at(overview, 300, 18), white); // the centre line's loop piece
    EXPECT_EQ(at(overview, 300, 54), white);
    EXPECT_EQ(at(overview, 200, 40), QColor(128, 255, 255));
    EXPECT_EQ(at(overview, 400, 40), QColor(255, 128, 255));
    EXPECT_EQ(at(overview, 550, 15), QColor(128, 128, 255)); // loop 2 off
    EXPECT_EQ(at(overview, 50, 15), QColor(128, 128, 128)); // before the start
    EXPECT_EQ(at(overview, 100, 40), QColor(0, 255, 0));
    EXPECT_EQ(at(overview, 700, 40), QColor(255, 0, 0));
    // An event mark in both pictures.
    editor.cursorPos = 2500;
    ASSERT_TRUE(editor.addEventAtCursor());
    painter.drawOverview(overview);
    EXPECT_EQ(at(overview, 250, 40), QColor(251, 157, 57));
    editor.viewStart = 2000;
    painter.drawWaveView(wave);
    EXPECT_EQ(at(wave, 500, 150), QColor(251, 157, 57));
}

} // namespace
} // namespace kvx::test

// Timeline tracks from real files: sox-made audio, peak files written by the engine's
// scanner (or by Python, broken on purpose), read into the model and painted pixel for
// pixel; and the window over the model, offscreen.
#include "audio/control/player_entry.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/peak_file.h"
#include "audio/engine/peak_file_writer.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/ui/cursor_time_box.h"
#include "audio/timeline/ui/timeline_window.h"
#include "audio/timeline/ui/track_painter.h"
#include "audio/timeline/ui/track_pictures.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "show/player_entry_table.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace kvx;

namespace {

constexpr uint32_t rgb(int r, int g, int b)
{
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

uint32_t pixelAt(const QImage &img, int x, int y)
{
    const QRgb c = img.pixel(x, y);
    return rgb(qRed(c), qGreen(c), qBlue(c));
}

// What `part` of window `w` shows on the screen, once the pending paints are done.
QImage shownOnScreen(QWidget *w, QWidget *part)
{
    QCoreApplication::processEvents();
    const QPoint at = part->mapTo(w, QPoint(0, 0));
    return w->screen()
        ->grabWindow(w->winId(), at.x(), at.y(), part->width(), part->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What `part` shows when it is painted whole.
QImage paintedWhole(QWidget *part)
{
    return part->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct RecordingScan : PeakProgress
{
    QStringList statuses;
    void setStatus(const QString &text) override { statuses << text; }
    void setMaximum(int) override { }
    void setValue(int) override { }
    void setBarVisible(bool) override { }
};

class TimelineTracks : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    PlayerEntryTable entries;
    TimelineModel model { entries, 16 };
    RecordingPrompter prompter;
    int scans = 0;

    void SetUp() override
    {
        entries.redim(16, 2);
        model.services.scanPeaks = [this](const QString &path, PeakProgress *p) {
            ++scans;
            return PeakFileWriter::writePeakFile(path, false, p);
        };
        model.view.setCanvas(1000, 600);
        model.applyTrackTheme(0);
    }
    // A 100 Hz square wave: every 10 ms point holds both its edges, so each column is alike.
    QString square(const QString &name, int channels, const QString &seconds = "2")
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::runProgram("sox",
                                     { "-n", "-r", "44100", "-c", QString::number(channels), "-b",
                                       "16", path, "synth", seconds, "square", "100" }));
        return path;
    }
    void put(int player, const QString &path, float waitMs = 0)
    {
        PlayerEntry e;
        e.filePath = path;
        e.fileName = QFileInfo(path).fileName();
        e.waitTime = waitMs;
        entries.set(player, 1, e);
    }
    // Brings track n's kept picture up to the view and checks it pixel for pixel against
    // one drawn whole; true when it was kept rather than drawn whole.
    bool keptMatchesWhole(TrackPictures &pictures, int n)
    {
        SCOPED_TRACE(testing::Message() << "view at " << model.view.viewStartPx << ", track " << n);
        model.placeTrack(n);
        TimelineTrack &t = *model.track(n);
        const int before = pictures.wholePaints();
        pictures.update(n, t, *model.peaks(n), model.view);
        TimelineTrack fresh = t;
        const QImage whole = TrackPainter::paint(fresh, *model.peaks(n), model.view).image();
        EXPECT_EQ(pictures.image(n).size(), whole.size());
        EXPECT_TRUE(pictures.image(n) == whole);
        EXPECT_EQ(t.fadeInMarkShown, fresh.fadeInMarkShown);
        EXPECT_EQ(t.fadeOutMarkShown, fresh.fadeOutMarkShown);
        return pictures.wholePaints() == before;
    }
    QImage paint(int n)
    {
        model.placeTrack(n);
        return TrackPainter::paint(*model.track(n), *model.peaks(n), model.view).image();
    }
    // A window over a model of its own, with the cursor on a virtual clock, shown at
    // 1200 x 700 on the tracks of cue 3.
    struct ShownCue
    {
        VirtualTimerClock clock;
        TimelineModel m;
        TimelineWindow *w;
        ShownCue(PlayerEntryTable &entries, const TimelineModel &like)
            : m(entries, 16, &clock)
        {
            m.services.scanPeaks = like.services.scanPeaks;
            m.applyTrackTheme(0);
            w = new TimelineWindow(m);
            w->resize(1200, 700);
            w->show();
            m.showCue(3, 1);
            w->showCueTracks(QStringLiteral(" 3 - Tracks"));
        }
        ~ShownCue() { delete w; }
        ShownCue(const ShownCue &) = delete;
        ShownCue &operator=(const ShownCue &) = delete;
    };
};

} // namespace

TEST_F(TimelineTracks, MissingPeakFileIsScannedThenDrawnAtEachLevel)
{
    put(1, square("mono.wav", 1));
    put(9, square("stereo.wav", 2));
    model.showCue(1, 1);
    RecordingScan progress;
    model.loadTrackPeaks(1, &progress);
    model.loadTrackPeaks(9, nullptr);
    EXPECT_EQ(scans, 2);
    ASSERT_FALSE(progress.statuses.isEmpty());
    EXPECT_TRUE(progress.statuses.first().startsWith("Locating File"));
    EXPECT_TRUE(QFile::exists(dir.filePath("mono.kpf")));
    ASSERT_TRUE(model.track(1)->peaksLoaded);
    EXPECT_EQ(model.peaks(9)->channels, 2);
    EXPECT_TRUE(prompter.messages.empty());

    const uint32_t wave1 = rgb(0, 0, 128);
    const QImage mono = paint(1);
    ASSERT_EQ(mono.height(), 74);
    EXPECT_EQ(pixelAt(mono, 100, 36), wave1); // centre line
    EXPECT_EQ(pixelAt(mono, 100, 20), wave1); // inside the band
    EXPECT_EQ(pixelAt(mono, 100, 72), rgb(192, 192, 255)); // below it: the clip's back
    // Track 9 takes the first colour set again.
    model.view.setTrackHeightLevel(4);
    const QImage stereo = paint(9);
    ASSERT_EQ(stereo.height(), 92);
    EXPECT_EQ(pixelAt(stereo, 100, 22), wave1);
    EXPECT_EQ(pixelAt(stereo, 100, 68), wave1);
    EXPECT_EQ(pixelAt(stereo, 100, 45), rgb(192, 192, 255)); // between the bands
    EXPECT_EQ(pixelAt(stereo, 100, 1), rgb(192, 192, 255));

    // The clip's last column carries the full-height repeat line.
    EXPECT_EQ(pixelAt(stereo, 199, 45), wave1);

    // A second load finds the peak file current and does not scan again.
    model.track(1)->peaksLoaded = false;
    model.loadTrackPeaks(1, nullptr);
    EXPECT_EQ(scans, 2);
}

TEST_F(TimelineTracks, DisabledClipIsGreyAndFadeInShrinksTheBand)
{
    put(1, square("mono.wav", 1));
    entries.entry(1, 1).disabled = -1;
    put(2, square("fade.wav", 1));
    entries.entry(2, 1).fadeTime() = 1.0f; // 100 px
    model.showCue(1, 1);
    model.loadTrackPeaks(1, nullptr);
    model.loadTrackPeaks(2, nullptr);
    const QImage grey = paint(1);
    EXPECT_EQ(pixelAt(grey, 100, 72), rgb(180, 180, 180));
    EXPECT_EQ(pixelAt(grey, 100, 36), rgb(160, 160, 160));
    // Half-way into the fade-in the band is half as tall: row 22 lies inside the band
    // after the fade and outside it half-way in.
    const QImage fade = paint(2);
    EXPECT_EQ(pixelAt(fade, 150, 22), rgb(128, 64, 64));
    EXPECT_EQ(pixelAt(fade, 50, 22), rgb(255, 224, 192));
    EXPECT_EQ(pixelAt(fade, 50, 30), rgb(128, 64, 64));
}

TEST_F(TimelineTracks, BrokenPeakFilesAreReportedAndStaleOnesRescanned)
{
    // Truncated inside the first band, and a band claiming 0x7FFFFFFF points.
    const char kWriter[] = R"PY(
import struct, sys
def text(s): return struct.pack('<H', len(s)) + s
head = b'KVXP' + struct.pack('<ihhihi', 44100, 16, 1, 88200, 441, 44100) + text(sys.argv[2].encode()) \
    + text(b'') + text(b'') + struct.pack('<ihiii', 0, 10, 441, 2, 0) + struct.pack('<i', 99)
body = struct.pack('<i', int(sys.argv[3], 0)) + b'\x00\x01' * 10
open(sys.argv[1], 'wb').write(head + body)
)PY";
    const QString audio = square("broken.wav", 1);
    put(1, audio);
    model.showCue(1, 1);
    for (const char *bound : { "99", "0x7FFFFFFF" }) {
        SCOPED_TRACE(bound);
        ASSERT_TRUE(test::runProgram("python3",
                                     { "-c", kWriter, dir.filePath("broken.kpf"), audio, bound }));
        prompter.messages.clear();
        TimelineTrack &t = *model.track(1);
        EXPECT_FALSE(model.readPeakFile(1, t.peakFilePath));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Timeline"));
        EXPECT_TRUE(prompter.messages[0].text.contains("Unable to load peak file"));
        EXPECT_FALSE(t.peaksLoaded);
        EXPECT_EQ(pixelAt(paint(1), 100, 36), rgb(192, 192, 255)); // no waveform, no crash
    }
    // A peak file of the right shape but another file's path is scanned over.
    const QString other = square("other.wav", 1, "1");
    ASSERT_EQ(PeakFileWriter::writePeakFile(other, false, nullptr), 0);
    QFile::remove(dir.filePath("broken.kpf"));
    ASSERT_TRUE(QFile::copy(dir.filePath("other.kpf"), dir.filePath("broken.kpf")));
    model.loadTrackPeaks(1, nullptr);
    EXPECT_EQ(scans, 1);
    EXPECT_TRUE(model.track(1)->peaksLoaded);
    EXPECT_EQ(model.peaks(1)->upper1.size(), 201u); // two seconds, not one
}

TEST_F(TimelineTracks, WindowPlaysFromTheCursorAndOutlivesItsClosing)
{
    put(1, square("mono.wav", 1), 2500);
    int starts = 0;
    model.services.playFromCursor = [&](int, int64_t, int) {
        ++starts;
        model.playbackStarted();
    };
    auto *w = new TimelineWindow(model);
    w->resize(1200, 700);
    w->show();
    model.showCue(3, 1);
    w->showCueTracks(QStringLiteral(" 3 - Tracks"));
    EXPECT_EQ(w->cueDescription()->text(), QStringLiteral(" 3 - Tracks"));
    const TimelineTrack &t = *model.track(1);
    ASSERT_TRUE(t.peaksLoaded);
    EXPECT_EQ(t.imageLeft, 250);
    EXPECT_EQ(w->trackImage(1).height(), 74);

    // A click on the track's clip selects it: its clip takes the highlight back colour.
    QTest::mouseClick(w->trackArea(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    EXPECT_EQ(model.selectedTrack(), 1);
    EXPECT_EQ(pixelAt(w->trackImage(1), 100, 72), rgb(0, 0, 32));
    w->rulerClicked(37);
    EXPECT_EQ(w->cursorTimeBox()->time(), QStringLiteral("00:00.37"));
    // A new time repaints the readout: the window then holds what a whole repaint draws.
    CursorTimeBox *box = w->cursorTimeBox();
    const QImage at37 = shownOnScreen(w, box);
    EXPECT_EQ(at37, paintedWhole(box));
    for (const int x : { 512, 1513, 37 }) {
        w->rulerClicked(x);
        const QImage shown = shownOnScreen(w, box);
        EXPECT_EQ(shown, paintedWhole(box)) << x;
        EXPECT_EQ(shown == at37, x == 37) << x;
    }
    EXPECT_EQ(box->time(), QStringLiteral("00:00.37"));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(w, &space);
    EXPECT_TRUE(model.playing());
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(w->playButton()->styleSheet().contains("#c0ffc0"));
    QCoreApplication::sendEvent(w, &space);
    EXPECT_FALSE(model.playing());

    w->close();
    EXPECT_FALSE(w->isVisible());
    model.cueDeleted();
    w->showNoCue();
    EXPECT_EQ(w->cueDescription()->text(), QStringLiteral("<No Cue Data to Display>"));
    QCoreApplication::sendEvent(w, &space);
    EXPECT_EQ(starts, 1);
    delete w;
}

TEST(TrackPainter, NeverReadsOutsideThePeakRows)
{
    // Peak rows far shorter than the clip claims, a clip of width 0 repeating for ever,
    // and a channel count the drawing does not know.
    TimelineView view;
    view.setCanvas(300, 200);
    view.viewStartPx = 5000;
    TrackPeaks peaks;
    peaks.lower1 = peaks.lower2 = { 340, 340, 340 };
    peaks.upper1 = peaks.upper2 = { 20, 20, 20 };
    struct Case
    {
        const char *what;
        int32_t clipStart, width, startPx;
        bool loopAll;
        int16_t channels;
    };
    const Case cases[] = {
        { "clip longer than its peaks", 4900, 1000, 0, false, 1 },
        { "zero-width loop-all", 0, 0, 0, true, 2 },
        { "start marker past the peaks", 4990, 500, 7000, false, 2 },
        { "three channels", 4900, 1000, 0, false, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TimelineTrack t;
        t.hasData = t.peaksLoaded = true;
        t.loopAll = c.loopAll;
        t.clipStart = c.clipStart;
        t.drawWidth = c.width;
        t.clipEnd = c.clipStart + c.width;
        t.startMarkerPx = c.startPx;
        t.endMarkerPx = c.startPx + c.width;
        t.fadeOutStart = c.width;
        t.clipColour = rgb(1, 2, 3);
        t.waveColour = rgb(200, 0, 0);
        peaks.channels = c.channels;
        view.placeTrackImage(t, 0);
        ASSERT_TRUE(t.imageVisible);
        const QImage img = TrackPainter::paint(t, peaks, view).image();
        ASSERT_EQ(img.width(), 300);
        EXPECT_EQ(pixelAt(img, 150, 10), rgb(1, 2, 3)); // no band drawn there
        GdiSurface s(300, view.trackHeight);
        TrackPainter::repairColumn(s, t, peaks, view, 150);
    }
}

TEST_F(TimelineTracks, ALoopedClipShowsItsPassesUnrolled)
{
    // Loop 1 from 3 s to 5 s of a 10 s file, played three times: 14 s of clip; each pass
    // starts after a black line, and the wave-coloured loop-back line stands where it ends.
    put(1, square("loop.wav", 1, "10"));
    PlayerEntry &e = entries.entry(1, 1);
    e.loop1Enabled = 2;
    e.loop1Count = 3;
    e.loop1Start = 300 * 441;
    e.loop1End = 500 * 441;
    model.view.setCanvas(1500, 600);
    model.showCue(1, 1);
    model.loadTrackPeaks(1, nullptr);
    ASSERT_EQ(model.track(1)->drawWidth, 1400);
    const QImage img = paint(1);
    ASSERT_EQ(img.width(), 1400);
    const uint32_t wave = rgb(0, 0, 128);
    for (int end : { 500, 700, 900 }) {
        SCOPED_TRACE(end);
        EXPECT_EQ(pixelAt(img, end - 1, 72), 0u);
        EXPECT_EQ(pixelAt(img, end, 72), wave);
        EXPECT_EQ(pixelAt(img, end + 50, 72), rgb(192, 192, 255));
    }
}

TEST_F(TimelineTracks, CursorStepsShowWhatAWholeRepaintShows)
{
    // A cursor tick repaints only the columns the line leaves and enters, copied from the
    // kept area: after each tick, after a change of the clips and after a page turned, the
    // window shows what painting the area whole shows, and the readout the cursor's time.
    put(1, square("a.wav", 2, "12"), 300);
    put(2, square("b.wav", 1, "3"), 1000);
    ShownCue cue(entries, model);
    TimelineModel &m = cue.m;
    TimelineWindow *w = cue.w;
    QWidget *area = w->trackArea();
    const int width = m.view.canvasWidth;
    m.playbackStarted();
    int ticks = 0;
    const auto tickTo = [&](int last, int every) {
        for (; ticks < last; ++ticks) {
            cue.clock.advance(TimelineModel::kCursorIntervalMs);
            if (ticks % every == 0 || ticks + 1 == last) {
                SCOPED_TRACE(testing::Message() << "cursor at " << m.view.cursorViewPixel());
                EXPECT_EQ(shownOnScreen(w, area), paintedWhole(area));
                EXPECT_EQ(w->cursorTimeBox()->time(), m.view.cursorText());
            }
        }
    };
    tickTo(20, 1);
    // A selected clip takes other colours: the ticks copy the new clips.
    m.selectTrack(1);
    w->redrawTracks();
    tickTo(30, 1);
    // On past the right edge: the page turns and the ticks go on over the new page.
    tickTo(width / 4 + 12, 40);
    EXPECT_GT(m.view.viewStartPx, 0);
    m.commandStopPlayback();
}

TEST_F(TimelineTracks, TheGridLiesInTheLanesAndUnderNoPicture)
{
    // One line a second and one at the right edge over the empty lanes, the rows' borders
    // full width, and a clip's picture over both, from a scrolled view too.
    put(1, square("a.wav", 2, "12"), 350);
    ShownCue cue(entries, model);
    TimelineModel &m = cue.m;
    TimelineWindow *w = cue.w;
    QWidget *area = w->trackArea();
    const uint32_t grid = w->colours().grid, lane = w->colours().laneBack;
    ASSERT_NE(grid, lane);
    for (const int32_t start : { 0, 130 }) {
        SCOPED_TRACE(testing::Message() << "view at " << start);
        m.view.scrollTo(start);
        w->redrawTracks();
        const QImage img = paintedWhole(area);
        const TimelineView &v = m.view;
        const int firstGrid = (100 - start % 100) % 100; // the first whole second in view
        const int emptyRow = v.trackTop(3) + v.trackPitch / 2;
        EXPECT_EQ(pixelAt(img, v.canvasWidth - 1, emptyRow), grid); // the right edge
        EXPECT_EQ(pixelAt(img, firstGrid + 100, emptyRow), grid);
        EXPECT_EQ(pixelAt(img, firstGrid + 150, emptyRow), lane);
        EXPECT_EQ(pixelAt(img, firstGrid + 150, v.trackTop(2)), grid); // a border
        const TimelineTrack &t = *m.track(1);
        const int clipRow = v.trackTop(1) + 10;
        if (t.imageLeft > 20) {
            EXPECT_EQ(pixelAt(img, t.imageLeft / 2, clipRow), lane);
        }
        // Under the picture a grid column shows what the columns beside it show.
        const int inClip
            = std::max(firstGrid, ((t.imageLeft + 101) / 100) * 100 + firstGrid % 100) + 200;
        ASSERT_LT(inClip + 1, t.imageLeft + t.imageWidth);
        EXPECT_NE(pixelAt(img, inClip, clipRow), grid);
        EXPECT_EQ(pixelAt(img, inClip, clipRow), pixelAt(img, inClip + 1, clipRow));
        EXPECT_EQ(pixelAt(img, inClip, clipRow), pixelAt(img, inClip - 1, clipRow));
    }
}

TEST_F(TimelineTracks, KeptPicturesMatchPicturesDrawnWhole)
{
    // A scroll keeps what stays in view and draws only what comes in: after every step the
    // kept picture is pixel for pixel the one drawn whole, with fades whose handles come
    // and go at the edges, a clip whose start crosses the left edge, and a loop-all clip.
    put(1, square("a.wav", 2, "12"), 1500);
    entries.entry(1, 1).fadeTime() = 0.6f;
    entries.entry(1, 1).fadeOutTime = 2.25f;
    put(2, square("b.wav", 1, "3"));
    entries.entry(2, 1).loopAll = -1;
    entries.entry(2, 1).fadeTime() = 0.3f;
    model.view.setCanvas(500, 600);
    model.showCue(1, 1);
    model.loadTrackPeaks(1, nullptr);
    model.loadTrackPeaks(2, nullptr);
    model.selectTrack(1);
    TrackPictures pictures(16);
    const int32_t starts[] = { 0, 37, 137, 150, 151, 260, 640, 1200, 1090, 1180, 1390, 1400, 10 };
    int stepsWithoutWholePaint = 0;
    for (const int32_t start : starts) {
        model.view.scrollTo(start);
        for (int n : { 1, 2 })
            stepsWithoutWholePaint += keptMatchesWhole(pictures, n);
    }
    // Only the first picture, the jumps past a whole view and the steps where a handle or
    // the clip's start crosses an edge are drawn whole: ten of the twenty-six.
    EXPECT_EQ(stepsWithoutWholePaint, 16);
    // Long runs of small steps each way, as an auto-scroll makes: a kept picture runs off
    // the end of its room and is moved back, and still matches at every step.
    const int wholeBefore = pictures.wholePaints();
    for (int32_t start = 0; start <= 1400; start += 23) {
        model.view.scrollTo(start);
        keptMatchesWhole(pictures, 1);
        keptMatchesWhole(pictures, 2);
    }
    for (int32_t start = 1400; start >= 0; start -= 19) {
        model.view.scrollTo(start);
        keptMatchesWhole(pictures, 1);
        keptMatchesWhole(pictures, 2);
    }
    EXPECT_LT(pictures.wholePaints() - wholeBefore, 12);
    // A changed clip is drawn whole.
    model.selectTrack(2);
    model.placeTrack(1);
    const int before = pictures.wholePaints();
    pictures.update(1, *model.track(1), *model.peaks(1), model.view);
    EXPECT_EQ(pictures.wholePaints(), before + 1);
}

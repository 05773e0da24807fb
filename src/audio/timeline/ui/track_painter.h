#pragma once
// Draws a track's clip picture of the cue timeline from its peak rows: the waveform bands
// with their fade shaping, the repeat line, the centre lines and the fade handles, pixel
// for pixel (a line leaves out its end point, a filled rectangle its right and bottom
// edges). Reads the placement the model computed; never reads outside the peak arrays.
// UI thread.
#include "audio/timeline/timeline_model.h"
#include "widgets/gdi_surface.h"

namespace kvx {

class TrackPainter
{
public:
    static constexpr uint32_t kDisabledWave = 0xA0A0A0; // RGB(160,160,160)
    static constexpr uint32_t kDisabledClip = 0xB4B4B4; // RGB(180,180,180)

    // The picture of track `t` as it stands over the view (imageWidth x trackHeight);
    // an empty surface when the picture is hidden.
    static GdiSurface paint(TimelineTrack &t, const TrackPeaks &peaks, const TimelineView &view);
    // Columns [from, to) of that picture alone: the same pixels the whole picture has there.
    static GdiSurface paintColumns(const TimelineTrack &t, const TrackPeaks &peaks,
                                   const TimelineView &view, int from, int to);
    // Whether the fade-in and the fade-out handles lie on the picture in this view.
    static bool fadeInShown(const TimelineTrack &t, const TimelineView &view);
    static bool fadeOutShown(const TimelineTrack &t, const TimelineView &view);
    // Whether a clip with loop 1 set shows its passes unrolled in this view.
    static bool drawsLoopPasses(const TimelineTrack &t, const TimelineView &view);
    // The clip's back colour: grey for a disabled clip that is not selected.
    static uint32_t backColour(const TimelineTrack &t);
    // Redraws one column over the back colour, as the cursor leaves it.
    static void repairColumn(GdiSurface &s, TimelineTrack &t, const TrackPeaks &peaks,
                             const TimelineView &view, int x);

private:
    // The surface's pixels, looked up once for all the columns of a picture.
    struct Pixels;
    static void drawColumn(const Pixels &s, const TimelineTrack &t, const TrackPeaks &peaks,
                           const TimelineView &view, int x, int32_t clipPx, int64_t k,
                           uint32_t colour, bool shaped = true);
    // A clip with loop 1 set, unrolled: head, the passes of the loop, tail; no fade
    // shaping, a black line before each pass.
    static void drawLoopedClip(GdiSurface &s, const TimelineTrack &t, const TrackPeaks &peaks,
                               const TimelineView &view, uint32_t colour);
    // A line in the wave colour at each loop-back point in view.
    static void drawLoopLines(GdiSurface &s, const TimelineTrack &t, const TimelineView &view);
    static void drawFadeOverlay(GdiSurface &s, TimelineTrack &t, const TimelineView &view,
                                uint32_t colour);
};

} // namespace kvx

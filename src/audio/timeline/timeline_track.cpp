/*
 * Turns a player entry and the figures of its file into the frame and pixel geometry of one
 * timeline track. The fill runs in a fixed order: raw markers, file figures, a missing end marker,
 * pixels, loops, clip extent and finally fades, and each stage reads what the earlier ones stored.
 * Values it has to correct go back into the entry, and the result flags tell the caller which.
 */
#include "audio/timeline/timeline_track.h"

#include "audio/control/player_entry.h"
#include "audio/engine/peak_file.h"

#include <cmath>

namespace kvx::TimelineGeometry {

int32_t nearest(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v);
    // The limits are tested before the cast because converting a double outside the int32 range is
    // undefined behaviour.
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return int32_t(r);
}

int32_t divideRounded(int64_t a, int64_t b, int32_t fallback)
{
    return b == 0 ? fallback : nearest(double(a) / double(b));
}

FillResult fill(TimelineTrack &t, PlayerEntry &e, const TrackFileFigures &file, int32_t nameWidth)
{
    FillResult result;
    t.hasData = false;
    if (e.filePath.isEmpty() || e.action != 0) {
        t.peaksLoaded = false;
        t.level = 0;
        t.fileName.clear();
        t.filePath.clear();
        return result;
    }
    t.hasData = true;
    t.peaksLoaded = false;
    t.level = e.level();
    t.fileName = e.fileName;
    t.filePath = e.filePath;
    t.startMarker = e.startMarker;
    t.loopStart = e.loop1Start;
    t.loopEnd = e.loop1End;
    t.loopPasses = e.loop1Count;
    t.extraLoopPasses = int16_t(e.loop1Count - 1);
    t.loopType = e.loop1Enabled;
    t.loopAll = e.loopAll != 0;
    t.disabled = e.disabled != 0;
    t.clipStart = nearest(double(e.waitTime) / kMsPerPixel);
    t.nameWidth = nameWidth;
    if (e.filePath.size() >= 3)
        t.peakFilePath = PeakFile::pathFor(e.filePath);
    // With a file that did not open, the rate and length of the previous fill stay in place and
    // the conversions below still use them.
    if (file.opened) {
        t.sampleRate = file.sampleRate;
        // A pixel is a hundredth of a second, so 44100 Hz gives 441 samples per pixel.
        t.samplesPerPixel = nearest(file.sampleRate / 100.0);
        t.fileLengthSamples = file.totalFrames;
        t.peakPointCount = file.pointCount;
    }
    if (e.endMarker == 0) {
        e.endMarker = t.fileLengthSamples;
        result.endMarkerSet = true;
    }
    t.endMarker = e.endMarker;

    const int32_t spp = t.samplesPerPixel;
    t.fileLengthPx = divideRounded(t.fileLengthSamples, spp, t.fileLengthPx);
    t.startMarkerPx = divideRounded(t.startMarker, spp, t.startMarkerPx);
    t.endMarkerPx = divideRounded(t.endMarker, spp, t.endMarkerPx);
    t.loopStartPx = divideRounded(t.loopStart, spp, t.loopStartPx);
    t.loopEndPx = divideRounded(t.loopEnd, spp, t.loopEndPx);
    t.loopLengthPx = t.loopEndPx - t.loopStartPx;
    t.loopLengthSamples = t.loopEnd - t.loopStart;
    // Type 2 keeps the pass count copied from the entry; an endless loop is drawn with a fixed
    // number of passes so that the clip has a finite width.
    if (t.loopType == 0) {
        t.loopPasses = 1;
        t.extraLoopPasses = 0;
    } else if (t.loopType == 1) {
        t.loopPasses = kEndlessLoopPasses;
        t.extraLoopPasses = kEndlessLoopPasses - 1;
    }
    // Three passes of a 200 px loop add 400 px, since the first pass already lies between the
    // markers.
    t.extraLoopsPx = t.extraLoopPasses * t.loopLengthPx;
    t.loopsEndPx = t.loopEndPx + t.extraLoopsPx;
    t.drawWidth = (t.endMarkerPx - t.startMarkerPx) + t.extraLoopsPx;
    t.lengthSamples
        = int64_t(t.endMarker - t.startMarker) + int64_t(t.extraLoopPasses) * t.loopLengthSamples;
    t.clipEnd = t.drawWidth + t.clipStart;
    t.fileEndPx = (t.fileLengthPx - t.startMarkerPx) + t.extraLoopsPx + t.clipStart;
    t.fadeInEnd = nearest(double(e.fadeTime()) * 1000.0 / kMsPerPixel);
    t.fadeOutStart = t.drawWidth - nearest(double(e.fadeOutTime) * 1000.0 / kMsPerPixel);

    // A 300 px clip with a 5 s fade-in has its end at 500, which becomes 280, and 2.8 s is stored
    // in the entry.
    if (t.fadeInEnd > t.drawWidth) {
        t.fadeInEnd = t.drawWidth - kFadeGapPx;
        // A clip narrower than the gap has no room for a fade-in at all.
        e.fadeTime() = std::max(0.0f, float(t.fadeInEnd * kMsPerPixel / 1000.0));
        result.fadeInClamped = true;
    }
    // Runs after the fade-in clamp because it builds on its result: with a fade-in ending at 280
    // the fade-out may start at 300 at the earliest, which leaves a 300 px clip a fade-out of 0 s.
    if (t.fadeOutStart < t.fadeInEnd + kFadeGapPx) {
        t.fadeOutStart = t.fadeInEnd + kFadeGapPx;
        e.fadeOutTime
            = std::max(0.0f, float((t.drawWidth - t.fadeOutStart) * kMsPerPixel / 1000.0));
        result.fadeOutClamped = true;
    }
    return result;
}

int32_t fileLengthMs(const TimelineTrack &t)
{
    if (t.sampleRate == 0)
        return 0;
    const float q = float(double(t.lengthSamples) / double(t.sampleRate));
    return int32_t(std::floor(double(q) * 1000.0));
}

} // namespace kvx::TimelineGeometry

#pragma once
// One track of the cue timeline: the clip of one player of the shown cue, in pixels of
// 10 ms, filled from its player entry, and the peak rows it is drawn from. Plain data and
// arithmetic; UI thread.
#include <QString>

#include <cstdint>
#include <vector>

namespace kvx {

struct PlayerEntry;

// The waveform overview of a track: per 10 ms point the lower and upper row of each
// channel's band, in a frame 0..360 (one band centred at 180, two at 90 and 270).
struct TrackPeaks
{
    std::vector<int16_t> lower1, upper1, lower2, upper2;
    int16_t channels = 0;
    uint32_t generation = 0; // counts every read, so a kept picture knows it is stale
};

struct TimelineTrack
{
    bool hasData = false;
    bool peaksLoaded = false;
    bool disabled = false;
    bool loopAll = false;
    float level = 0;
    QString fileName;
    QString filePath;
    QString peakFilePath;
    int32_t nameWidth = 0;

    // The file, as the engine reports it.
    int32_t sampleRate = 0;
    int32_t samplesPerPixel = 0;
    int32_t fileLengthSamples = 0;
    int32_t peakPointCount = 0;

    // Markers and loop 1 in frames and in file pixels.
    int32_t startMarker = 0, endMarker = 0, loopStart = 0, loopEnd = 0;
    int32_t loopLengthSamples = 0;
    int32_t fileLengthPx = 0, startMarkerPx = 0, endMarkerPx = 0;
    int32_t loopStartPx = 0, loopEndPx = 0, loopLengthPx = 0, loopsEndPx = 0, extraLoopsPx = 0;
    int16_t loopType = 0; // 0 none, 1 until exit, 2 set times
    int16_t loopPasses = 1;
    int16_t extraLoopPasses = 0;

    // The clip on the timeline (timeline pixels) and inside itself (clip pixels).
    int32_t clipStart = 0, clipEnd = 0, drawWidth = 0, fileEndPx = 0;
    int64_t lengthSamples = 0;
    int32_t fadeInEnd = 0, fadeOutStart = 0;

    // Where the track's picture stands over the view (placeTrackImage).
    bool imageVisible = false;
    int32_t imageLeft = 0, imageWidth = 0, firstPeakIndex = 0, hiddenLeftPx = 0;
    int32_t clipEndX = 0, fadeInMarkX = 0, fadeOutMarkX = 0;
    bool fadeInMarkShown = false, fadeOutMarkShown = false;

    // Colours (RGB, red in the lowest byte).
    uint32_t normalClipColour = 0, normalWaveColour = 0;
    uint32_t highlightClipColour = 0, highlightWaveColour = 0;
    uint32_t clipColour = 0, waveColour = 0;
    bool highlighted = false;
};

// The figures of a track's file; a file that does not open leaves `opened` false.
struct TrackFileFigures
{
    bool opened = false;
    int32_t sampleRate = 0;
    int32_t totalFrames = 0;
    int32_t pointCount = 0;
};

namespace TimelineGeometry {

constexpr int32_t kMsPerPixel = 10;
constexpr int16_t kEndlessLoopPasses = 5;
// A fade-in longer than the clip is cut to this much less than the clip, and the fade-out
// begins at least this far after the fade-in ends.
constexpr int32_t kFadeGapPx = 20;

// Nearest whole number, halves to even.
int32_t nearest(double v);
// round(a / b), or `fallback` when b is 0.
int32_t divideRounded(int64_t a, int64_t b, int32_t fallback);

// Which entry fields the fill corrected (the end marker completed, a fade clamped).
struct FillResult
{
    bool endMarkerSet = false;
    bool fadeInClamped = false;
    bool fadeOutClamped = false;
};

// Fills `track` from `entry`; an entry without a file or with another action than play
// empties it and keeps its old geometry. Corrections are written back into the entry;
// fade times are never stored negative.
FillResult fill(TimelineTrack &track, PlayerEntry &entry, const TrackFileFigures &file,
                int32_t nameWidth);

// The played length in whole ms (0 when the rate is 0).
int32_t fileLengthMs(const TimelineTrack &track);

} // namespace TimelineGeometry

} // namespace kvx

#pragma once
// The per-player plan of a start from a point of a cue's time line, and the level at which a
// player starts when that point lies inside one of its fades. Plain data and pure
// arithmetic; used on the UI thread.
#include <cstdint>

namespace kvx {

struct PlayerStartPlan
{
    int32_t remainingWaitMs = 0; // pre-wait still to run; 0 = start at once
    int32_t startFrames = 0; // offset from the start marker, in the file's frames
    int32_t elapsedMs = 0; // from the end of the pre-wait to the position
    int32_t fadeInMs = 0;
    int32_t fadeOutMs = 0;
    int32_t fadeOutStartMs = 0; // elapsed time at which the automatic fade-out begins
    int32_t fadeInLeftMs = 0;
    int32_t fadeOutLeftMs = 0;
    float startLevel = 0; // dB, when the position lies inside a fade
};

// The level (dB) `pointMs` into a fade of `fadeLengthMs`: up from silence to `levelDb` when
// `fadeIn`, else down from `levelDb` to silence. Linear in fader position, as the fades run.
float entryStartOffset(int32_t fadeLengthMs, int32_t pointMs, float levelDb, bool fadeIn);

// What a play entry does at `positionMs` after its cue fired, from its pre-wait, play length
// and repetition. `passedOver`: it would have finished by then and does not repeat.
struct StartPoint
{
    bool passedOver = false;
    int32_t remainingWaitMs = 0;
    int32_t elapsedMs = 0;
    int32_t startFrames = 0;
};
StartPoint planStartPoint(float waitTimeMs, int32_t playLengthMs, bool loopAll, int64_t positionMs,
                          int32_t fileRate);

// The same for a track of the cue timeline, whose file length, clip width (pixels of 10 ms)
// and rate the timeline reports: a repeating clip repeats every clip width; no rate check is
// made. A repeating clip of width 0 cannot be placed and is passed over.
StartPoint planTimelineStartPoint(float waitTimeMs, int32_t fileLengthMs, int32_t clipWidthPx,
                                  bool loopAll, int64_t cursorMs, int32_t trackRate);

// The fade a player started at `elapsedMs` into its entry is inside (none: `fadeMs` 0):
// from `startLevel` to `targetLevel` over `fadeMs`. The automatic fade-out wins over the
// fade-in when both apply.
struct StartFade
{
    int32_t fadeMs = 0;
    float startLevel = 0;
    float targetLevel = 0;
};
StartFade planStartFade(PlayerStartPlan &plan, float fadeInSeconds, float fadeOutSeconds,
                        float levelDb, int32_t playLengthMs);

} // namespace kvx

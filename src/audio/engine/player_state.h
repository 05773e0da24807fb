#pragma once
// The run-time record of each player (what it plays, where, its loops, levels and fades)
// and the per-player meter and position record the GUI tick fills. Written on the UI
// thread only: the render threads hand their news over as queued records.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace kvx {

inline constexpr int kLevelSlots = 65; // slot 0 the player's level, 1..64 the outputs

struct PlayerState
{
    using Slots = std::array<float, kLevelSlots>;
    using Flags = std::array<int16_t, kLevelSlots>;

    // Flags are -1/0.
    int16_t playing = 0; // also while paused
    int16_t paused = 0;
    int16_t waiting = 0;
    int16_t finished = 0;
    int16_t fading = 0;
    int16_t levelChanged = 0;
    int16_t preloadedCue = 0;
    int16_t repeatWhole = 0;
    int16_t restarting = 0; // a restart from a position runs: its stop reports no end
    int16_t autoFollow = 0;

    QString fileName;
    QString filePath;
    int16_t lengthMinutes = 0;
    int16_t lengthSeconds = 0;
    int32_t bitsPerSample = 0;
    int32_t sampleRate = 0; // the file's rate: positions count in its frames
    int32_t channels = 0;
    int32_t bytesPerFrame = 0;
    int16_t originalBits = 0;

    // Byte positions of the 32-bit float decode stream (frames x bytesPerFrame).
    int32_t startFrames = 0;
    int64_t startBytes = 0;
    int64_t startPosBytes = 0;
    int64_t preparedStartBytes = 0;
    int64_t endBytes = 0;
    int32_t endFrames = 0;
    int64_t remainingBytes = 0;
    int64_t lengthBytes = 0;
    int32_t lengthFrames = 0;

    int64_t loop1StartBytes = 0;
    int64_t loop1EndBytes = 0;
    int64_t loop2StartBytes = 0;
    int64_t loop2EndBytes = 0;
    int16_t loop1Count = 0; // 9999 = endless
    int16_t loop2Count = 0;
    int16_t loop1Pass = 0;
    int16_t loop2Pass = 0;
    int16_t loop1Active = 0;
    int64_t loop2Active = 0;
    int16_t inLoop1 = 0;
    int64_t inLoop2 = 0;

    int16_t routingUsed = 0; // 0 bus, 1 mono output, 2 multi
    int16_t primaryBus = 0;
    int16_t asioBus = 0;
    float autoFadeTime = 0;

    // Levels (dB) and pan (-100..100).
    Slots levels {}; // [0] the player's level, [1..64] the outputs of multi routing
    Flags levelDirty {};
    float pan = 0;
    int16_t routingGroup = 0;
    int16_t silenced = 0;
    int16_t cueIndex = 0;
    int16_t startCue = 0; // the cue the player was started for

    // A repositioning while paused, applied by the next resume.
    int16_t seekPending = 0;
    int64_t pausedSeekPosition = 0; // frames of the file
    int32_t pausedSeekMs = 0; // a whole-cue seek while paused: ms from the cue's start

    // Fades, in fader units (see fader_law.h).
    int32_t fadeSteps = 0;
    int32_t fadeStepCount = 0;
    Slots faderPosition {};
    Slots faderTarget {};
    Slots fadeIncrement {};
    Slots secondHalfIncrement {};
    Flags levelFading {};
    float panPosition = 0;
    float panTarget = 0;
    float panIncrement = 0;
    int16_t fadeKind = 0; // 0 fade/duck, 1 group or all fade, 2 cross-fade
    int32_t halfSteps = 0;
    float duckReturnLevel = 0;

    // Mute and solo (silenced above is what they decide), and the player whose seek holds
    // this one paused at a located position (0: none).
    int16_t muted = 0;
    int16_t soloed = 0;
    int16_t pauseSeekLeader = 0;

    float &level() { return levels[0]; }
    float level() const { return levels[0]; }
};

struct PlayerRuntime
{
    double position = 0; // frames of the file
    int32_t levelLeft = 0; // 0..32768
    int32_t levelRight = 0;
    int32_t meterLeft = 0; // the levels on the meters' stepped logarithmic scale
    int32_t meterRight = 0;
    int16_t inLoop1 = 0;
    int16_t inLoop2 = 0;
};

// playerStates and playerRuntime, players 0..playerCount, zeroed at every start.
struct PlayerTable
{
    std::vector<PlayerState> states;
    std::vector<PlayerRuntime> runtime;

    void reset(int playerCount)
    {
        states.assign(size_t(playerCount + 1), PlayerState {});
        runtime.assign(size_t(playerCount + 1), PlayerRuntime {});
    }
    int count() const { return int(states.size()) - 1; }
};

} // namespace kvx

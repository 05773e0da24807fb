#pragma once
// What one player does in one audio cue, with its timed cue events. Saved whole in the
// show file; plain data, used on the UI thread.
#include <QString>
#include <array>
#include <cstdint>

namespace kvx {

// A timed event inside a player's file.
struct CueEvent
{
    int32_t position = 0; // sample frames
    int16_t eventType = 0; // 0 none, 1 GO, 2 GO once, 3 send, 4 send once
    int16_t value = 0; // target cue index; below 1 = no target
    uint32_t reserved1 = 0; // carried bit for bit
    int16_t reserved2 = 0;
    int16_t enabled = 0; // -1/0
    QString label;
    int16_t everyPass = 0; // -1/0

    bool operator==(const CueEvent &) const = default;
};

inline constexpr int kPlayerOutputs = 64; // outputs 1..64 of the per-output arrays
inline constexpr int kCueEventsPerEntry = 33;

struct PlayerEntry
{
    using OutputFloats = std::array<float, kPlayerOutputs + 1>;
    using OutputInts = std::array<int16_t, kPlayerOutputs + 1>;

    QString fileName; // empty = no file; "**BLANK_ENTRY**" marks a released column
    QString filePath;
    int16_t lengthSeconds = 0;
    int16_t lengthMinutes = 0;
    uint32_t reserved1 = 0; // carried bit for bit
    QString fileDateTime;
    int16_t reserved2 = 0;
    int32_t sampleRate = 0;
    int16_t loopAll = 0;
    int16_t pan = 0;
    int16_t action = 0; // 0 play, 1 stop, 2 fade ... 11 un-duck
    int16_t syncPlayer = 0;
    int16_t routingType = 0; // 0 bus, 1 mono, 2 multi
    OutputFloats levels {}; // [0] = level, [1..64] = output levels (dB)
    OutputInts outputFlags {};
    OutputFloats fadeTimes {}; // [0] = fade time (s)
    OutputInts reserved3 {};
    OutputInts reserved4 {};
    int16_t controlGroup = 0;
    int16_t patch = 0;
    int16_t routingGroup = 0;
    int16_t autoFollow = 0;
    int32_t startMarker = 0;
    int16_t loop1Enabled = 0;
    int32_t loop1Start = 0;
    int32_t loop1End = 0;
    int16_t loop1Count = 0;
    int16_t loop2Enabled = 0;
    int32_t loop2Start = 0;
    int32_t loop2End = 0;
    int16_t loop2Count = 0;
    int32_t endMarker = 0;
    uint32_t reserved5 = 0; // carried bit for bit
    float fadeOutTime = 0.0f;
    float waitTime = 0.0f; // milliseconds
    int16_t disabled = 0;
    int16_t inUse = 0;
    int16_t trimmed = 0;
    int16_t markerFlag = 0;
    std::array<CueEvent, kCueEventsPerEntry> cueEvents {};
    int16_t reserved6 = 0;
    int16_t reserved7 = 0;

    float &level() { return levels[0]; }
    float level() const { return levels[0]; }
    float &fadeTime() { return fadeTimes[0]; }
    float fadeTime() const { return fadeTimes[0]; }

    bool operator==(const PlayerEntry &) const = default;
};

} // namespace kvx

#pragma once
// One snapshot of every player with the cue that was current and the auto-link time left.
// Plain data, held in memory only. UI thread.
#include <QString>

#include <cstdint>
#include <vector>

namespace kvx {

struct PlayerSnapshot
{
    QString fileName;
    int16_t playState = 0; // 0 idle, 1 playing, 2 fading, 3 paused
    int32_t fadeValue = 0; // percent of the fade run, shown while fading
    int16_t rootCue = 0; // cue that started the player; below 1: none
    QString positionText;
    // What a recall needs to set the player up again.
    int16_t column = 0; // the column of the player's entry in `rootCue`
    float level = 0; // dB
    float pan = 0;
    float fadeTarget = 0; // dB
    int32_t fadeLeftMs = 0;
    int64_t positionFrames = 0;
    int32_t loopPass = 0;
};

struct SnapshotEntry
{
    int16_t cueIndex = 0;
    QString cueNumber; // of `cueIndex` when taken: a recall checks the cue is still there
    float linkTime = 0; // auto-link time left, milliseconds
    QString takenAt;
    QString description;
    std::vector<PlayerSnapshot> players; // [0] unused: players count from 1
};

} // namespace kvx

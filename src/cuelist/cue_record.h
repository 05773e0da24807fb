#pragma once
// One cue of the show: the record the cue list, every event module and the show file
// share. Plain data; owned by the show-data object and used on the UI thread.
#include <QString>
#include <array>
#include <cstdint>

namespace kvx {

// Chain markers of the running order (kept in CueRecord::nextCue).
inline constexpr int16_t NO_NEXT_CUE = 999;
inline constexpr int16_t DELETED_CUE = 997;

struct CueRecord
{
    QString cueNumber; // "0.00" style text; "997" in a deleted slot
    QString description;
    int16_t linkCue = 0; // cue GO goes to after this one; 0 = nextCue
    float linkTime = 0.0f; // auto-link delay in seconds; 0 = none
    int16_t nextCue = 0; // running order; NO_NEXT_CUE ends it
    int16_t prevCue = 0;
    int16_t listRow = 0; // 1-based row in the cue list
    QString notes;
    int16_t mediaPlayerEvent = 0;
    int16_t midiEvent = 0; // first MIDI event of the cue's chain; 0 = none
    int16_t playerColumn = 0; // column in playerEntries; 0 = no audio
    int16_t triggerType = 0; // 0 none, 1 note on, 2 program change, 3 timecode
    int16_t triggerHours = 0;
    int16_t triggerMinutes = 0;
    int16_t triggerSeconds = 0;
    int16_t triggerFrames = 0;
    QString page;
    QString actName;
    int16_t triggerProgram = 0;
    int16_t triggerNote = 0;
    int16_t jumpOverGo = 0; // -1/0
    int16_t mscEvent = 0; // first MSC/MMC/SysEx event; 0 = none
    int16_t sequenceRow = 0;
    int16_t dataOnly = 0; // -1/0
    int32_t colour = 0; // RGB text colour of the row; 0 = default
    std::array<uint8_t, 8> reservedA {}; // carried through unchanged
    int16_t serialSlot = 0;
    QString reservedTextA;
    QString reservedTextB;
    int16_t reservedB = 0;
    int16_t commandSlot = 0;
    std::array<uint8_t, 4> reservedC {}; // carried through unchanged
    int16_t exportRule = 0;
    QString reservedTextC;
    int16_t jumpOverBack = 0; // -1/0

    bool operator==(const CueRecord &) const = default;
};

} // namespace kvx

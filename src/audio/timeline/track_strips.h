#pragma once
// The level side of the timeline's track strips without their pictures: the fader knob's
// pixel and the level it stands for, a level written through to the shown cue's entry and
// the live player, the meter bars that rise at once and fall 4 pixels a refresh, and the
// delay caption. UI thread only.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kvx {

class TimelineModel;
class TrackCommands;

struct StripState
{
    int32_t knobX = 1; // 1..95
    float faderPosition = -100;
    float level = -100; // dB
    int32_t meterLeft = 0, meterRight = 0; // 0..62
};

class TrackStrips
{
public:
    static constexpr int32_t kKnobMin = 1, kKnobMax = 95, kMeterHeight = 62, kMeterFall = 4;

    TrackStrips(TimelineModel &model, TrackCommands &commands);

    // A fader move reached the shown cue's entry: the views and the live player follow.
    std::function<void(int track, float level)> levelWritten;
    // Whether the cue list shows expanded rows (their refresh is deferred).
    std::function<bool()> expandedView;

    const StripState &state(int track) const;
    // The level of a knob pixel.
    static float levelAtKnob(int32_t knobX);
    static QString levelText(float level);
    // "1.50s" for a clip starting at pixel 150.
    static QString delayText(int32_t clipStart);

    // Puts the knob at a level; the caption keeps the level set.
    void setFaderLevel(int track, float level);
    // A drag put the knob at `knobX` (held within the travel): the level is derived from
    // the knob and written through.
    void knobDragged(int track, int32_t knobX);
    // A meter refresh with the player's peaks (full scale 32768); a stopped player empties.
    void meterReading(int track, int32_t left, int32_t right, bool playing);
    void resetMeter(int track);

private:
    StripState *strip(int track);

    TimelineModel &m_model;
    TrackCommands &m_commands;
    std::vector<StripState> m_strips; // 0 unused
};

} // namespace kvx

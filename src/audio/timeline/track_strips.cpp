/*
 * Keeps one state per track that ties together a knob pixel, a fader position from -100 to 0 and a
 * level in dB. Setting a level works towards the knob and stops at the strip and its track, while
 * dragging works from the knob and also writes the shown cue's entry. Meter bars live in the same
 * state but change independently of the level.
 */
#include "audio/timeline/track_strips.h"

#include "audio/control/player_entry.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/track_commands.h"
#include "platform/call_hook.h"
#include "show/conversions.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Stands in for a track number out of range, so state() can always return a reference.
const StripState kNoStrip;

// Linear over the travel: pixel 1 gives -100, 48 gives -50 and 95 gives 0.
float positionAtKnob(int32_t knobX)
{
    return float(knobX - TrackStrips::kKnobMin)
        / float(TrackStrips::kKnobMax - TrackStrips::kKnobMin) * 100.0f
        - 100.0f;
}

} // namespace

TrackStrips::TrackStrips(TimelineModel &model, TrackCommands &commands)
    : m_model(model)
    , m_commands(commands)
    , m_strips(size_t(model.trackCount()) + 1)
{
}

StripState *TrackStrips::strip(int track)
{
    return track >= 1 && size_t(track) < m_strips.size() ? &m_strips[size_t(track)] : nullptr;
}

const StripState &TrackStrips::state(int track) const
{
    return track >= 1 && size_t(track) < m_strips.size() ? m_strips[size_t(track)] : kNoStrip;
}

float TrackStrips::levelAtKnob(int32_t knobX)
{
    return conversions::faderToDb(positionAtKnob(knobX));
}

QString TrackStrips::levelText(float level)
{
    return QString::number(double(level), 'f', 1);
}

QString TrackStrips::delayText(int32_t clipStart)
{
    return QString::number(double(clipStart) / 100.0, 'f', 2) + QLatin1Char('s');
}

void TrackStrips::setFaderLevel(int track, float level)
{
    StripState *s = strip(track);
    if (!s)
        return;
    // The level is kept to a tenth (-6.04 becomes -6.0) and is not read back from the knob, whose
    // whole pixels are coarser.
    s->level = float(std::nearbyint(double(level) * 10.0) / 10.0);
    s->faderPosition = conversions::dbToFader(level);
    const double x = (double(s->faderPosition) + 100.0) / 100.0 * (kKnobMax - kKnobMin) + kKnobMin;
    s->knobX = std::clamp<int32_t>(int32_t(std::floor(x)), kKnobMin, kKnobMax);
    if (TimelineTrack *t = m_model.track(track))
        t->level = s->level;
}

void TrackStrips::knobDragged(int track, int32_t knobX)
{
    StripState *s = strip(track);
    TimelineTrack *t = m_model.track(track);
    if (!s || !t)
        return;
    // Clamped first, so a drag past either end yields the level of that end.
    s->knobX = std::clamp(knobX, kKnobMin, kKnobMax);
    s->faderPosition = positionAtKnob(s->knobX);
    s->level = conversions::faderToDb(s->faderPosition);
    t->level = s->level;
    // Without a shown cue there is no entry to write; the strip and the track still keep the new
    // level.
    if (!m_model.cueShown())
        return;
    // The stored level follows every move, file or not.
    m_model.shownEntry(track).level() = s->level;
    callHook(levelWritten, track, s->level);
    if (t->hasData && askHook(expandedView))
        m_commands.scheduleCueListRefresh();
}

void TrackStrips::meterReading(int track, int32_t left, int32_t right, bool playing)
{
    StripState *s = strip(track);
    if (!s)
        return;
    if (!playing) {
        resetMeter(track);
        return;
    }
    // A peak of 32768 comes to about 61.6 of 62 pixels. A bar at 30 with a new height of 10 drops
    // to 26, while one at 12 goes straight to 10, so it never falls below the new height.
    const auto bar = [](int32_t shown, int32_t peak) {
        const int32_t h = std::clamp(
            TimelineGeometry::nearest(double(peak) / 33000.0 * kMeterHeight), 0, kMeterHeight);
        return h >= shown - kMeterFall ? h : shown - kMeterFall;
    };
    s->meterLeft = bar(s->meterLeft, left);
    s->meterRight = bar(s->meterRight, right);
}

void TrackStrips::resetMeter(int track)
{
    if (StripState *s = strip(track))
        s->meterLeft = s->meterRight = 0;
}

} // namespace kvx

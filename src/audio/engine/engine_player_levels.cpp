// Levels, pan and routing of the players of both drivers, and the fades of the fade timer.
#include "audio/control/player_entry.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_players.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/audio_library.h"
#include "platform/numeric/numeric.h"
#include "show/conversions.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

using audio::Handle;
using conversions::dbToFader;
using conversions::faderToDb;

namespace {

// Lowest level handled here. Driver 0 scales volumes from it: -100 dB becomes 0 and 0 dB becomes
// 1.
constexpr float kFloorDb = -100.f;

// Returns a routing only when it is marked fixed; null tells the caller to use the entry's own.
// The pointer refers into the show data, so use it before that table can change.
const DefaultRouting *fixedRouting(const ShowData &show, int player)
{
    if (player < 0 || size_t(player) >= show.defaultRouting.size())
        return nullptr;
    const DefaultRouting &d = show.defaultRouting[size_t(player)];
    return d.fixed ? &d : nullptr;
}

} // namespace

// --- levels and routing ----------------------------------------------------------------------

void EnginePlayers::applyLevels(PlayerState &state, int player, bool force, bool immediate)
{
    audio::AudioLibrary &lib = m_engine.library();
    // The system level adds to the player's in dB: -10 and -6 give -16.
    float a = globals.systemLevelDb + state.level();
    // The stored level stays: clearing a mute and applying again restores the sound.
    if (a < kFloorDb || globals.systemMuted || state.silenced)
        a = kFloorDb;
    const bool win = windows();
    // A step in level heard at once would click: it slides unless asked not to.
    const int slideMs = immediate ? 0 : numeric::roundToInt(globals.levelSlideTime * 1000.0);
    if (state.routingUsed != 2) {
        // Driver 0 plays on its primary split, with the linear pan of a stereo position.
        const Handle h = win ? primarySplit(state, player) : decode(player);
        if (win)
            lib.setPanCurve(audio::Curve::Linear);
        // Pan -100..100 becomes -1..1, and the volume is linear in dB: -20 dB gives 0.8.
        lib.slideAttribute(h, audio::Attribute::Pan, state.pan / 100.f, slideMs);
        lib.slideAttribute(h, audio::Attribute::Volume, (a + 100.f) / 100.f, slideMs);
        return;
    }
    const auto &splits = arrays().splits;
    const float pan = std::clamp(state.pan, -100.f, 100.f);
    // Bus b owns outputs 2b-1 and 2b, so bus 3 drives 5 and 6. The second test keeps the loop
    // within the split table.
    for (int b = 1; b <= m_engine.busCount && size_t(b) < size_t(splits.upperBound2() + 1); ++b) {
        const size_t l = size_t(2 * b - 1), r = size_t(2 * b);
        if (!m_engine.busMapped(b))
            continue;
        // Dirty flags mark changed outputs only. A change of the player's level, the system level
        // or the pan touches every bus without marking any, so it needs force.
        if (!force && !state.levelDirty[l] && !state.levelDirty[r])
            continue;
        // Output and player levels add in dB. With both sides at -10 and pan 30, the left falls to
        // -40 and the right stays at -10.
        float left = state.levels[l] + a;
        float right = state.levels[r] + a;
        // The pan lowers the far side in dB.
        if (pan >= 0)
            left -= pan;
        else
            right += pan;
        const Handle split = splits(player, b);
        if (win) {
            // The louder side sets the volume; a logarithmic pan of the difference lowers
            // the other. Outputs far below the floor would pan past the ends: held there.
            lib.setPanCurve(audio::Curve::Logarithmic);
            // Left -10 and right -40 give d = -30, so pan -0.3, and the louder left sets the
            // volume to 0.9.
            const float d = std::max(right - left, kFloorDb);
            lib.slideAttribute(split, audio::Attribute::Pan, std::clamp(d / 100.f, -1.f, 1.f),
                               slideMs);
            const float loud = std::max(std::max(left, right), kFloorDb);
            lib.slideAttribute(split, audio::Attribute::Volume, (loud + 100.f) / 100.f, slideMs);
            state.levelDirty[l] = 0;
            state.levelDirty[r] = 0;
            continue;
        }
        // -100 dB is off, as a muted or bus-routed player is: silence, not 10^-5.
        const auto gain = [](float db) {
            return db <= kFloorDb ? 0.f : WaveEngineAsio::dbToGain(db);
        };
        const float gl = gain(left);
        const float gr = gain(right);
        // Stereo goes left to left and right to right with nothing crossing over. The shorter form
        // has one gain for each side, as a mono source needs.
        const std::vector<float> rows = state.channels == 2
            ? std::vector<float> { gl, 0.f, 0.f, gr }
            : std::vector<float> { gl, gr };
        // The matrix takes its slide in seconds, where slideAttribute above takes milliseconds.
        lib.setMatrix(split, rows, immediate ? 0.f : globals.levelSlideTime);
        state.levelDirty[l] = 0;
        state.levelDirty[r] = 0;
    }
}

// A routing group above 0 that the show holds overrides the entry's own levels; 0, a negative
// number or one past the table falls back to them. The output number is not checked, so callers
// keep it below kLevelSlots.
float EnginePlayers::entryOutputLevel(const PlayerEntry &entry, int16_t group, int output) const
{
    const ShowData &show = m_engine.show();
    if (group > 0 && size_t(group) < show.routingGroups.size())
        return show.routingGroups[size_t(group)].outputLevels[size_t(output)];
    return entry.levels[size_t(output)];
}

// Copies the entry's level, pan and outputs into the state without sending anything; applyLevels
// does that afterwards. routePlayer must have set routingUsed first, as it selects the case.
void EnginePlayers::applyRouting(const PlayerEntry &entry, PlayerState &state, int player)
{
    state.level() = entry.level();
    const DefaultRouting *fixed = fixedRouting(m_engine.show(), player);
    switch (state.routingUsed) {
    case 1: {
        const int n = fixed ? fixed->patch : entry.patch;
        // A single output is reached by panning hard to one side of its bus: patch 5 is the left
        // of bus 3, patch 6 the right.
        state.pan = n % 2 != 0 ? -100.f : 100.f;
        break;
    }
    case 2:
        state.pan = entry.pan;
        state.routingGroup = fixed ? fixed->patch : entry.routingGroup;
        for (int k = 1; k <= 2 * m_engine.busCount && k < kLevelSlots; ++k) {
            state.levels[size_t(k)] = entryOutputLevel(entry, state.routingGroup, k);
            // Marked even when the level is unchanged, since the split that receives it may be
            // new.
            state.levelDirty[size_t(k)] = -1;
        }
        break;
    default:
        state.pan = entry.pan;
        break;
    }
}

// For a fade-in the outputs take their final levels at once and only the player's own level rises
// from the floor, which is why keepOutputs is true. An entry without a fade time starts at its
// full level.
void EnginePlayers::setupRouting(const PlayerEntry &entry, PlayerState &state, int player,
                                 bool fadeIn)
{
    applyRouting(entry, state, player);
    if (fadeIn && entry.fadeTime() > 0) {
        state.level() = kFloorDb;
        fadeToEntryLevels(entry, state, player, true, false);
    }
}

// --- fades -----------------------------------------------------------------------------------

int32_t EnginePlayers::fadeSteps(float seconds, int minimum) const
{
    // A 2 s fade on a 50 ms timer takes 40 steps. The period is held to at least 1 and the result
    // to the minimum, so neither this division nor the increments divide by zero.
    const int32_t steps = int32_t(
        numeric::roundHalfEven(double(seconds) * 1000.0 / std::max(1, globals.fadeTimerPeriod)));
    return std::max(steps, minimum);
}

// One timer serves all players, so it is started only when it is not running. Steps and increments
// should be in the state before this call, as the next tick uses them.
void EnginePlayers::startFade(PlayerState &state)
{
    state.fading = -1;
    if (!globals.fadeTimerRunning) {
        globals.fadeTimerRunning = -1;
        if (hooks.startFadeTimer)
            hooks.startFadeTimer();
    }
}

namespace {

// Only the player's own level moves; pan and outputs stay.
void levelOnly(PlayerState &state, int outputs, float from, float to, int32_t steps)
{
    state.fadeSteps = steps;
    state.fadeStepCount = 0;
    state.faderPosition[0] = from;
    state.faderTarget[0] = to;
    // Steps are equal in fader position, not in dB; fadeStep converts back on each tick. The step
    // count must be at least 1.
    state.fadeIncrement[0] = (to - from) / float(steps);
    // fadeStep writes the pan from panPosition, so that has to start at the present pan even
    // though it does not move.
    state.panPosition = state.pan;
    state.panTarget = state.pan;
    state.panIncrement = 0;
    // fadeStep passes this flag to applyLevels as force, so a level that stands still is not sent
    // to every bus on each tick.
    state.levelFading[0] = state.fadeIncrement[0] != 0 ? -1 : 0;
    for (int k = 1; k <= outputs && k < kLevelSlots; ++k)
        state.levelFading[size_t(k)] = 0;
}

} // namespace

// The target of -100 lies below the -99 at which fadeStep stops a player, so a completed fade-out
// ends in a stop.
void EnginePlayers::startFadeOut(int32_t seconds, PlayerState &state, int player)
{
    (void)player;
    levelOnly(state, 2 * m_engine.busCount, dbToFader(state.level()), kFloorDb,
              fadeSteps(float(seconds), 1));
    startFade(state);
    if (hooks.refresh)
        hooks.refresh(-1);
}

// The start level is sent before the fade is planned; otherwise a sounding player would keep its
// former level until the first tick.
void EnginePlayers::startFadeIn(PlayerState &state, int player, float startDb, float targetDb,
                                int32_t milliseconds)
{
    state.level() = startDb;
    // A player that is not sounding yet starts at the level, not sliding into it.
    applyLevels(state, player, true, !state.playing);
    levelOnly(state, 2 * m_engine.busCount, dbToFader(startDb), dbToFader(targetDb),
              fadeSteps(float(milliseconds) / 1000.f, 1));
    startFade(state);
}

// Plans a fade and sends nothing: it fills in start, target and increment for level, pan and
// outputs, and fadeStep carries them out. keepLevel holds the player's level and keepOutputs the
// bus outputs; the pan moves to the entry's either way. With cross, each output gets one increment
// for each half of the fade.
void EnginePlayers::setEntryFade(const PlayerEntry &entry, PlayerState &state, bool keepOutputs,
                                 bool keepLevel, bool cross)
{
    // A crossfade needs two steps at least, one for each half.
    const int32_t steps = fadeSteps(entry.fadeTime(), cross ? 2 : 1);
    state.fadeSteps = steps;
    state.fadeStepCount = 0;
    const float n = float(steps);
    state.faderPosition[0] = dbToFader(state.level());
    state.faderTarget[0] = keepLevel ? state.faderPosition[0] : dbToFader(entry.level());
    state.fadeIncrement[0] = (state.faderTarget[0] - state.faderPosition[0]) / n;
    state.panPosition = state.pan;
    state.panTarget = entry.pan;
    state.panIncrement = (state.panTarget - state.panPosition) / n;
    // The pan counts too: it marks no output dirty, so without force applyLevels would skip the
    // buses.
    state.levelFading[0] = state.fadeIncrement[0] != 0 || state.panIncrement != 0 ? -1 : 0;
    if (state.routingUsed != 2)
        return;
    const int outputs = std::min(2 * int(m_engine.busCount), kLevelSlots - 1);
    if (keepOutputs) {
        for (int k = 1; k <= outputs; ++k)
            state.levelFading[size_t(k)] = 0;
        return;
    }
    const float c = dbToFader(globals.activeXFadeCurve);
    // Ties round to even: 41 steps give a first half of 20.
    if (cross)
        state.halfSteps = std::max(1, int32_t(numeric::roundHalfEven(steps / 2.0)));
    const float half = float(std::max(1, state.halfSteps));
    for (int k = 1; k <= outputs; ++k) {
        const size_t i = size_t(k);
        const float p = dbToFader(state.levels[i]);
        const float t = dbToFader(entryOutputLevel(entry, entry.routingGroup, k));
        state.faderPosition[i] = p;
        state.faderTarget[i] = t;
        if (!cross) {
            state.fadeIncrement[i] = (t - p) / n;
        } else if (float(p + c) < t) {
            // Rising: all but the last C in the first half.
            state.fadeIncrement[i] = (t - c - p) / half;
            // With p = -60, t = 0, C = 10 and a half of 10 steps, the output climbs 5 a step to
            // -10, then 1 a step to 0.
            state.secondHalfIncrement[i] = c / half;
        } else if (float(t + c) < p) {
            // Falling: only C in the first half, the rest in the second.
            state.fadeIncrement[i] = -c / half;
            // With p = 0, t = -60, C = 10 and a half of 10 steps, it falls 1 a step to -10, then 5
            // a step to -60.
            state.secondHalfIncrement[i] = (t - (p - c)) / half;
        } else {
            // Start and target lie within C of each other: one straight ramp, with the same
            // increment in both halves.
            state.fadeIncrement[i] = (t - p) / n;
            state.secondHalfIncrement[i] = state.fadeIncrement[i];
        }
        state.levelFading[i] = state.fadeIncrement[i] != 0 ? -1 : 0;
    }
}

void EnginePlayers::fadeToEntryLevels(const PlayerEntry &entry, PlayerState &state, int player,
                                      bool keepOutputs, bool keepLevel)
{
    (void)player;
    setEntryFade(entry, state, keepOutputs, keepLevel, false);
    startFade(state);
}

// fadeStep changes to the second-half increments only while fadeKind is 2, a field this method
// leaves to its caller.
void EnginePlayers::crossFadeToEntryLevels(const PlayerEntry &entry, PlayerState &state, int player,
                                           bool keepOutputs, bool keepLevel)
{
    (void)player;
    setEntryFade(entry, state, keepOutputs, keepLevel, true);
    startFade(state);
}

void EnginePlayers::duckTo(const PlayerEntry &entry, PlayerState &state, float targetDb)
{
    const int32_t steps = fadeSteps(entry.fadeTime(), 1);
    levelOnly(state, 2 * m_engine.busCount, dbToFader(state.level()),
              dbToFader(std::max(targetDb, kFloorDb)), steps);
    // The duck entry's pan moves with the level.
    state.panTarget = entry.pan;
    state.panIncrement = (state.panTarget - state.panPosition) / float(steps);
    // Forces the send when only the pan moves and the level is already at its target.
    if (state.panIncrement != 0)
        state.levelFading[0] = -1;
    startFade(state);
}

// Stores the present level for unduckPlayer, then lowers it: -6 with a depth of 12 goes to -18.
// Call it once per duck, since a second call would store the lowered level as the one to return
// to.
void EnginePlayers::duckPlayer(const PlayerEntry &entry, PlayerState &state, float depthDb)
{
    state.duckReturnLevel = state.level();
    duckTo(entry, state, state.level() - depthDb);
}

void EnginePlayers::unduckPlayer(const PlayerEntry &entry, PlayerState &state)
{
    duckTo(entry, state, state.duckReturnLevel);
}

// One tick of the fade timer for all players. Paused players are passed over without counting a
// step, so their fade goes on from the same place after a resume.
void EnginePlayers::fadeStep()
{
    const int outputs = std::min(2 * int(m_engine.busCount), kLevelSlots - 1);
    for (int p = 0; p <= m_table.count(); ++p) {
        PlayerState &s = state(p);
        if (!s.playing || !s.fading || s.paused)
            continue;
        ++s.fadeStepCount;
        s.faderPosition[0] += s.fadeIncrement[0];
        s.level() = faderToDb(s.faderPosition[0]);
        // With routing type 1 the pan selects the output's side, so a fade must not move it.
        if (s.routingUsed != 1) {
            s.panPosition += s.panIncrement;
            s.pan = s.panPosition;
        }
        if (s.routingUsed == 2) {
            for (int k = 1; k <= outputs; ++k) {
                const size_t i = size_t(k);
                if (!s.levelFading[i])
                    continue;
                s.faderPosition[i] += s.fadeIncrement[i];
                s.levels[i] = faderToDb(s.faderPosition[i]);
                s.levelDirty[i] = -1;
            }
        }
        // Changed after the step that ends the first half: with 20 steps and halfSteps 10, steps 1
        // to 10 use the first increments and 11 to 20 the second.
        if (s.fadeKind == 2 && s.fadeStepCount >= s.halfSteps)
            for (int k = 1; k <= outputs; ++k)
                s.fadeIncrement[size_t(k)] = s.secondHalfIncrement[size_t(k)];
        if (s.fadeStepCount >= s.fadeSteps) {
            s.fading = 0;
            if (s.autoFollow) {
                // Cleared before the hook runs, so one fade starts the next cue once only.
                s.autoFollow = 0;
                if (hooks.autoFollowCue)
                    hooks.autoFollowCue(p);
            }
            if (s.faderPosition[0] < -99.f)
                stopPlayer(s, p, true);
            stopFadeTimerIfIdle();
            if (hooks.refresh)
                hooks.refresh(p);
        }
        // The player's level and pan act on every bus, so a move of either forces them all;
        // otherwise only the outputs marked above are sent.
        applyLevels(s, p, s.levelFading[0] != 0, false);
    }
}

// The level stays where the fade had brought it; nothing is sent or restored.
void EnginePlayers::cancelFade(int player)
{
    if (!validPlayer(player) || !state(player).fading)
        return;
    state(player).fading = 0;
    stopFadeTimerIfIdle();
}

// Takes every running fade straight to its target level and outputs. A player that ends below -99
// dB is stopped, as at the end of a normal fade, but the follow-on hook is not called from here.
void EnginePlayers::endAllFades()
{
    const int outputs = std::min(2 * int(m_engine.busCount), kLevelSlots - 1);
    for (int p = 0; p <= m_table.count(); ++p) {
        PlayerState &s = state(p);
        if (!s.fading)
            continue;
        s.level() = faderToDb(s.faderTarget[0]);
        if (s.routingUsed == 2)
            for (int k = 1; k <= outputs; ++k)
                if (s.levelFading[size_t(k)]) {
                    s.levels[size_t(k)] = faderToDb(s.faderTarget[size_t(k)]);
                    s.levelDirty[size_t(k)] = -1;
                }
        applyLevels(s, p, true, false);
        if (s.level() < -99.f)
            stopPlayer(s, p, true);
        s.fading = 0;
    }
    // Asked once after the loop, when no player is marked as fading any more.
    stopFadeTimerIfIdle();
}

} // namespace kvx

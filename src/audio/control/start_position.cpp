// Starting a cue's play entries from a point of its time line, and locating a paused cue
// there: every player is planned, opened and prepared first, then the ones already past
// their pre-wait start together and the others get the rest of their pre-wait.
#include "audio/control/start_position.h"
#include "audio/control/audio_control.h"
#include "audio/control/playing_file_watch.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_players.h"
#include "platform/numeric/numeric.h"
#include "show/conversions.h"
#include "show/player_entry_table.h"

#include <QFileInfo>

#include <limits>

namespace kvx {

namespace {

constexpr float kSilenceDb = -100.f;
constexpr int kPlanSlots = 65; // players 0..64

int32_t nearest(double x)
{
    return int32_t(numeric::roundHalfEven(x));
}

} // namespace

float entryStartOffset(int32_t fadeLengthMs, int32_t pointMs, float levelDb, bool fadeIn)
{
    const float d = float(pointMs) / float(fadeLengthMs);
    const double f = conversions::dbToFader(levelDb);
    const double v = fadeIn ? -100.0 + double(d) * (f + 100.0) : f - double(d) * (f + 100.0);
    return conversions::faderToDb(float(nearest(v)));
}

namespace {

// A file of `lengthMs` whose repetition (when `loopAll`) comes every `periodMs`.
StartPoint placeAt(double waitMs, int64_t lengthMs, int64_t periodMs, bool loopAll,
                   int64_t positionMs, int32_t rate)
{
    StartPoint s;
    const double position = double(positionMs);
    if (!loopAll && waitMs + double(lengthMs) <= position) {
        s.passedOver = true;
        return s;
    }
    if (waitMs > position) {
        s.remainingWaitMs = nearest(waitMs - position);
        return s;
    }
    s.elapsedMs = nearest(position - waitMs);
    if (loopAll && periodMs <= 0) {
        s.passedOver = true; // nothing to repeat
        return s;
    }
    const int64_t t = loopAll ? s.elapsedMs % periodMs : s.elapsedMs;
    s.startFrames = nearest(double(t) / 1000.0 * rate);
    return s;
}

} // namespace

StartPoint planStartPoint(float waitTimeMs, int32_t playLengthMs, bool loopAll, int64_t positionMs,
                          int32_t fileRate)
{
    return placeAt(waitTimeMs, playLengthMs, playLengthMs, loopAll, positionMs, fileRate);
}

StartPoint planTimelineStartPoint(float waitTimeMs, int32_t fileLengthMs, int32_t clipWidthPx,
                                  bool loopAll, int64_t cursorMs, int32_t trackRate)
{
    return placeAt(waitTimeMs, fileLengthMs, int64_t(clipWidthPx) * 10, loopAll, cursorMs,
                   trackRate);
}

StartFade planStartFade(PlayerStartPlan &plan, float fadeInSeconds, float fadeOutSeconds,
                        float levelDb, int32_t playLengthMs)
{
    StartFade fade;
    plan.fadeInMs = nearest(double(fadeInSeconds) * 1000.0);
    plan.fadeOutMs = nearest(double(fadeOutSeconds) * 1000.0);
    const int32_t elapsed = plan.elapsedMs;
    if (plan.fadeInMs > 0 && elapsed > 0 && elapsed < plan.fadeInMs) {
        plan.fadeInLeftMs = plan.fadeInMs - elapsed;
        plan.startLevel = entryStartOffset(plan.fadeInMs, elapsed, levelDb, true);
        fade = { plan.fadeInLeftMs, plan.startLevel, levelDb };
    }
    if (plan.fadeOutMs > 0) {
        plan.fadeOutStartMs = playLengthMs - plan.fadeOutMs;
        if (elapsed > plan.fadeOutStartMs) {
            plan.fadeOutLeftMs = playLengthMs - elapsed;
            // A repeating entry started past its first pass has no fade-out time left: it
            // starts at its level and the prepared fade-out sync takes over.
            if (plan.fadeOutLeftMs > 0) {
                plan.startLevel = entryStartOffset(plan.fadeOutMs, elapsed - plan.fadeOutStartMs,
                                                   levelDb, false);
                fade = { plan.fadeOutLeftMs, plan.startLevel, kSilenceDb };
            }
        }
    }
    return fade;
}

void AudioControl::prepareColumnFrom(int column, int32_t positionMs, int cueIndex, bool hold,
                                     bool timeline)
{
    EnginePlayers &players = m_engine.players();
    // Local lists: a cue fired while pending events run below fills its own.
    std::vector<int> toStart;
    std::vector<int> toWait;
    std::vector<PlayerStartPlan> plan(kPlanSlots);
    const int count = std::min(playerCount(), kPlanSlots - 1);
    for (int p = 1; p <= count; ++p) {
        if (!m_entries.contains(p, column))
            continue;
        PlayerEntry &e = m_entries.entry(p, column);
        PlayerState &s = *state(p);
        if (e.filePath.isEmpty() || e.action != 0 || e.disabled != 0)
            continue;
        if (!QFileInfo::exists(e.filePath))
            continue;
        int32_t lengthMs = 0;
        StartPoint point;
        if (timeline) {
            // The timeline's own figures; it makes no rate check.
            auto ask = [p](const std::function<int32_t(int)> &f, int32_t fallback) {
                return f ? f(p) : fallback;
            };
            lengthMs = ask(views.timelineTrackLengthMs, 0);
            point = planTimelineStartPoint(e.waitTime, lengthMs, ask(views.timelineTrackWidth, 0),
                                           e.loopAll != 0, positionMs,
                                           ask(views.timelineTrackRate, 44100));
        } else {
            if (!checkEntryRate(p, column))
                continue;
            lengthMs = entryPlayLengthMs;
            point = planStartPoint(e.waitTime, lengthMs, e.loopAll != 0, positionMs, entryFileRate);
        }
        // Locating leaves a player whose entry has already finished as it is.
        if (hold && point.passedOver)
            continue;
        // A player still counting down its pre-wait is stopped too, or its countdown would
        // start it a second time.
        if (s.playing || s.waiting)
            stopPlayer(p, false);
        if (point.passedOver)
            continue;
        PlayerStartPlan &pl = plan[size_t(p)];
        pl.remainingWaitMs = point.remainingWaitMs;
        pl.elapsedMs = point.elapsedMs;
        pl.startFrames = point.startFrames;
        if (players.asioOpenFile(e, s, p) > 0)
            continue;
        if (players.asioPrepareBuffer(pl.startFrames, s, e, p, column, pl.startFrames == 0, true)
            > 0)
            continue;
        m_fileWatch->opened(p, e.filePath);
        const StartFade fade = planStartFade(pl, e.fadeTime(), e.fadeOutTime, e.level(), lengthMs);
        if (fade.fadeMs > 0)
            players.startFadeIn(s, p, fade.startLevel, fade.targetLevel, fade.fadeMs);
        (pl.remainingWaitMs > 0 ? toWait : toStart).push_back(p);
        s.startCue = int16_t(cueIndex);
        s.cueIndex = int16_t(cueIndex);
    }
    m_playersToStart = toStart;
    m_playersToWait = toWait;
    m_startPlan = plan;
    AudioEngine::doEvents();
    m_playersToStart = std::move(toStart);
    m_playersToWait = std::move(toWait);
    m_startPlan = std::move(plan);
}

void AudioControl::startPlayerEntryFrom(int column, int32_t positionMs, int cueIndex)
{
    prepareColumnFrom(column, positionMs, cueIndex, false);
    startPrepared();
}

void AudioControl::playTimelineTrack(int column, int32_t cursorMs, int cueIndex)
{
    stopAllPlayers();
    prepareColumnFrom(column, cursorMs, cueIndex, false, true);
    AudioViewHooks::tell(views.timelineStartComplete);
    startPrepared();
}

void AudioControl::startPrepared()
{
    const std::vector<int> toStart = m_playersToStart;
    const std::vector<int> toWait = m_playersToWait;
    const std::vector<PlayerStartPlan> plan = m_startPlan;
    m_engine.players().playPlayers(toStart);
    for (int p : toWait) {
        setPlayerWaitTimer(p, plan[size_t(p)].remainingWaitMs);
        state(p)->waiting = -1;
    }
    refreshPlayerDisplays(false, 0);
}

bool AudioControl::startPlayerEntryAt(int64_t minutes, int64_t seconds, int64_t hundredths,
                                      int column, int cueIndex)
{
    const int64_t ms = minutes * 60000 + seconds * 1000 + hundredths * 10;
    if (ms < std::numeric_limits<int32_t>::min() || ms > std::numeric_limits<int32_t>::max())
        return false;
    startPlayerEntryFrom(column, int32_t(ms), cueIndex);
    return true;
}

void AudioControl::locatePausedCue(int column, int32_t positionMs, int cueIndex, int leaderPlayer)
{
    prepareColumnFrom(column, positionMs, cueIndex, true);
    // Held, not started: a resume restarts the cue from the leader's seek position.
    for (int p : std::vector<int>(m_playersToStart)) {
        PlayerState &s = *state(p);
        s.playing = -1;
        s.paused = -1;
        s.pauseSeekLeader = int16_t(leaderPlayer);
    }
    refreshPlayerDisplays(false, 0);
}

} // namespace kvx

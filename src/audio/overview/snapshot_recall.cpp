/*
 * Captures one record per player into element 0 of the list and later drives the players back to
 * such records. fillSnapshot writes only element 0 while recallPlayers takes only k of 1 or more,
 * so a capture must be stored in the list before restore or standby can use it. Both run through
 * recallPlayers, which opens each saved player with snapshotSetup and lets snapshotSetupFade
 * continue one that was fading. Player numbers start at 1 and index the records directly, so
 * record 0 stays unused.
 */
#include "audio/overview/snapshot_recall.h"

#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_players.h"
#include "audio/engine/player_state.h"
#include "audio/overview/snapshot_list.h"
#include "show/conversions.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Folds the flags into one code: 0 not playing, 1 playing, 2 fading, 3 paused. Paused is tested
// before fading, so a player paused in mid-fade is saved as 3 and its fade values are not kept.
int16_t playStateOf(const PlayerState &s)
{
    if (!s.playing)
        return 0;
    if (s.paused)
        return 3;
    return s.fading ? 2 : 1;
}

} // namespace

int SnapshotRecall::playerCount() const
{
    // The table may be shorter than the show's count while no engine has started.
    return std::min(m_control.playerCount(), m_control.engine().playerTable().count());
}

SnapshotRecall::SnapshotRecall(AudioControl &control, SnapshotList &list)
    : m_control(control)
    , m_list(list)
{
}

void SnapshotRecall::fillSnapshot()
{
    SnapshotEntry &e = m_list.memory();
    // An unset hook gives a neutral value: cue 0, an empty number, link time 0.
    e.cueIndex = int16_t(cues.currentCue ? cues.currentCue() : 0);
    e.cueNumber = cues.cueNumber ? cues.cueNumber(e.cueIndex) : QString();
    e.linkTime = float(cues.linkTimeLeftMs ? cues.linkTimeLeftMs() : 0.0);
    e.takenAt = cues.now
        ? cues.now()
        : QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss dd/MM/yyyy"));
    const int count = playerCount();
    // One record more than there are players, so that player p sits at index p. assign also wipes
    // the previous capture, which lets the loop skip idle players and leave their defaults.
    e.players.assign(size_t(std::max(count, 0) + 1), PlayerSnapshot {});
    EnginePlayers &players = m_control.engine().players();
    const int period = std::max(1, int(players.globals.fadeTimerPeriod));
    for (int p = 1; p <= count; ++p) {
        m_control.readPlayerLevels(p); // the position as heard now, not at the last tick
        const PlayerState &s = m_control.engine().playerTable().states[size_t(p)];
        const PlayerRuntime &r = m_control.engine().playerTable().runtime[size_t(p)];
        PlayerSnapshot &ps = e.players[size_t(p)];
        ps.playState = playStateOf(s);
        if (ps.playState == 0)
            continue;
        ps.fileName = s.fileName;
        ps.rootCue = s.startCue;
        ps.column = int16_t(
            m_control.cueList.playerColumn ? m_control.cueList.playerColumn(s.startCue) : 0);
        ps.level = s.level();
        ps.pan = s.pan;
        // The frame is kept as read, but the text counts from the entry's start: position 88200
        // with start 44100 formats 44100 frames.
        ps.positionFrames = int64_t(r.position);
        ps.positionText = conversions::formatMinSecHundredths(
            double(ps.positionFrames - s.startFrames), s.sampleRate);
        ps.loopPass = s.loop1Pass;
        // The step test guards the division. Step 30 of 120 with a period of 50 gives a value of
        // 25 and (120 - 30) * 50 = 4500 left.
        if (ps.playState == 2 && s.fadeSteps > 0) {
            ps.fadeValue = int32_t(int64_t(s.fadeStepCount) * 100 / s.fadeSteps);
            ps.fadeTarget = conversions::faderToDb(s.faderTarget[0]);
            ps.fadeLeftMs = std::max(0, s.fadeSteps - s.fadeStepCount) * period;
        }
    }
}

bool SnapshotRecall::snapshotSetup(int player, int k, bool play)
{
    const SnapshotEntry *e = m_list.snapshot(k);
    // The player must exist both in the snapshot and now, because the count may have changed since
    // the capture.
    if (!e || player < 1 || size_t(player) >= e->players.size() || player > playerCount())
        return false;
    const PlayerSnapshot &ps = e->players[size_t(player)];
    if (ps.playState == 0 || ps.column == 0)
        return false;
    m_control.setPlayerLevel(player, ps.level);
    m_control.setPlayerPan(player, ps.pan);
    // A nonzero result means the open failed; the level and pan set above are not put back.
    if (m_control.playPlayerFrom(player, ps.column, ps.positionFrames, ps.rootCue) != 0)
        return false;
    PlayerState &s = m_control.engine().playerTable().states[size_t(player)];
    s.loop1Pass = int16_t(ps.loopPass);
    // The saved level stands, not the entry's: the player was maybe moved or fading.
    m_control.setPlayerLevel(player, ps.level);
    // A player saved paused is set up paused, RESTORE or not.
    if (!play || ps.playState == 3) {
        m_control.pausePlayer(player, false);
        // The resume takes up exactly the saved frame.
        m_control.startPlayerEntry(player, ps.positionFrames, 0);
    }
    return true;
}

bool SnapshotRecall::snapshotSetupFade(int player, int k)
{
    const SnapshotEntry *e = m_list.snapshot(k);
    if (!e || player < 1 || size_t(player) >= e->players.size() || player > playerCount())
        return false;
    const PlayerSnapshot &ps = e->players[size_t(player)];
    PlayerState &s = m_control.engine().playerTable().states[size_t(player)];
    // The player must already be playing, so snapshotSetup has to succeed first.
    if (ps.playState != 2 || !s.playing)
        return false;
    m_control.engine().players().startFadeIn(s, player, ps.level, ps.fadeTarget,
                                             std::max(ps.fadeLeftMs, 1));
    return true;
}

void SnapshotRecall::resetOtherPlayers(int k)
{
    const SnapshotEntry *e = m_list.snapshot(k);
    if (!e)
        return;
    for (int p = 1; p <= playerCount(); ++p) {
        // A player beyond the snapshot's records counts as idle: with 8 players saved and 12 now,
        // 9 to 12 are stopped.
        const bool wasIdle = size_t(p) >= e->players.size() || e->players[size_t(p)].playState == 0;
        if (wasIdle)
            m_control.stopPlayer(p, false);
    }
}

bool SnapshotRecall::recallPlayers(int k, bool play)
{
    const SnapshotEntry *e = m_list.snapshot(k);
    if (k < 1 || !e)
        return false;
    for (int p = 1; p < int(e->players.size()); ++p) {
        if (e->players[size_t(p)].playState < 1)
            continue;
        // One player that cannot be set up does not hold up the others.
        if (snapshotSetup(p, k, play) && e->players[size_t(p)].playState == 2)
            snapshotSetupFade(p, k);
    }
    if (cues.refreshPlayerDisplays)
        cues.refreshPlayerDisplays();
    // True says that the snapshot exists, not that every player could be set up.
    return true;
}

bool SnapshotRecall::restore(int k, const Scope &scope)
{
    if (!recallPlayers(k, true))
        return false;
    const SnapshotEntry &e = *m_list.snapshot(k);
    if (scope.recallCue && cues.cuePosition)
        cues.cuePosition(e.cueIndex, e.cueNumber, double(e.linkTime));
    if (scope.includeData && cues.cueData)
        cues.cueData(e.cueIndex, e.cueNumber);
    // Running last, this also stops players idle in the snapshot that the cue hooks above have
    // started.
    if (scope.resetPlayers)
        resetOtherPlayers(k);
    return true;
}

bool SnapshotRecall::standby(int k)
{
    return recallPlayers(k, false);
}

} // namespace kvx

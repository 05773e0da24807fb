// Live levels, pan, routing, fades, the system level and the system mute of the players,
// and storing the live mix back into the cues.
#include "audio/control/audio_control.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_players.h"
#include "platform/numeric/numeric.h"
#include "show/player_entry_table.h"
#include "show/settings/settings.h"

namespace kvx {

int AudioControl::playingColumn(const PlayerState &s) const
{
    return cueColumn(s.cueIndex);
}

// The setters below store into the player's state first and then call this, so a player that is
// not playing, or a number without a state, costs nothing at the engine.
void AudioControl::applyIfPlaying(int player)
{
    PlayerState *s = state(player);
    if (s && s->playing)
        m_engine.players().applyLevels(*s, player, true, false);
}

void AudioControl::setPlayerLevel(int player, float db)
{
    // Kept also while the player is silent: its next start or level application uses it.
    if (PlayerState *s = state(player)) {
        s->level() = db;
        applyIfPlaying(player);
    }
}

void AudioControl::setPlayerOutputLevel(int player, int output, float db)
{
    // The span points at this local pair, which is enough because the call uses it before
    // returning.
    const std::pair<int, float> one(output, db);
    setPlayerOutputLevels(player, std::span(&one, 1));
}

void AudioControl::setPlayerOutputLevels(int player, std::span<const std::pair<int, float>> levels)
{
    // Unlike the main level and the pan, output levels given to a silent player are dropped, not
    // kept for its next start.
    PlayerState *s = state(player);
    if (!s || !s->playing)
        return;
    bool any = false;
    for (const auto &[output, db] : levels) {
        // An output outside 0 to kLevelSlots - 1 is skipped on its own; the rest of the batch
        // still goes through.
        if (output < 0 || output >= kLevelSlots)
            continue;
        s->levels[size_t(output)] = db;
        // The mark goes with the false passed to applyLevels below; the calls that pass true set
        // no marks.
        s->levelDirty[size_t(output)] = -1;
        any = true;
    }
    // One application serves the whole batch, and none is made when every output was out of range.
    if (any)
        m_engine.players().applyLevels(*s, player, false, false);
}

void AudioControl::setPlayerPan(int player, float pan)
{
    PlayerState *s = state(player);
    // A mono output has no pan.
    if (!s || s->routingUsed == 1)
        return;
    s->pan = pan;
    applyIfPlaying(player);
}

void AudioControl::reapplyRouting()
{
    EnginePlayers &players = m_engine.players();
    for (int p = 1; p <= playerCount(); ++p) {
        PlayerState &s = *state(p);
        if (!s.playing)
            continue;
        const int column = playingColumn(s);
        // The entry may be gone from the table, so contains has to pass before at is called.
        if (column < 1 || !m_entries.contains(p, column))
            continue;
        // The live mixer's RESTORE: what was changed live (level, pan, the outputs) gives
        // way to the entry the player holds.
        players.applyRouting(m_entries.at(p, column), s, p);
        // Follows the routing so that the levels go out after the entry has replaced the live
        // values.
        players.applyLevels(s, p, true, false);
    }
}

void AudioControl::storeLiveLevels()
{
    for (int p = 1; p <= playerCount(); ++p) {
        PlayerState &s = *state(p);
        if (!s.levelChanged)
            continue;
        // Cleared before the entry is looked up: a change with no entry to go to is dropped, not
        // tried again at the next store.
        s.levelChanged = 0;
        const int column = playingColumn(s);
        if (column < 1 || !m_entries.contains(p, column))
            continue;
        PlayerEntry &e = m_entries.entry(p, column);
        e.level() = s.level();
        // The entry holds whole pan steps, and halves go to the even neighbour: 2.5 is stored as 2
        // and 3.5 as 4.
        e.pan = int16_t(numeric::roundHalfEven(s.pan));
        if (AudioViewHooks::ask(views.expandedView))
            AudioViewHooks::tell(views.editSpecifiedCue, int(s.cueIndex));
    }
}

void AudioControl::fadePlayer(int player, int seconds)
{
    PlayerState *s = state(player);
    if (!s || !s->playing)
        return;
    m_engine.players().startFadeOut(seconds, *s, player);
    requestGuiUpdate(player);
}

void AudioControl::fadeAllPlayers(int seconds)
{
    for (int p = 1; p <= playerCount(); ++p)
        if (state(p)->playing)
            m_engine.players().startFadeOut(seconds, *state(p), p);
    // A single update with -1 in place of a player number covers the whole loop.
    requestGuiUpdate(-1);
}

void AudioControl::cancelPlayerFade(int player)
{
    PlayerState *s = state(player);
    if (!s || !s->fading)
        return;
    m_engine.players().cancelFade(player);
    requestGuiUpdate(player);
}

void AudioControl::fadeTimerTick()
{
    m_engine.players().fadeStep();
}

void AudioControl::applySystemLevel()
{
    // System level and mute sit in the engine's shared globals, not in the player states, so a
    // change has to be applied again to each playing player.
    for (int p = 1; p <= playerCount(); ++p)
        applyIfPlaying(p);
}

void AudioControl::setSystemLevel(float db)
{
    // Kept as the System Level fader keeps it: the level is there after a restart.
    settings().audio.systemLevelDb = db;
    // Must be set before applySystemLevel, which takes no level of its own.
    m_engine.players().globals.systemLevelDb = db;
    applySystemLevel();
    if (AudioViewHooks::ask(views.sysLevelShown))
        AudioViewHooks::tell(views.updateSysLevel);
}

float AudioControl::systemLevelDb() const
{
    // The cast only gives a const method access to players(); nothing is changed through it.
    return const_cast<AudioEngine &>(m_engine).players().globals.systemLevelDb;
}

bool AudioControl::systemMuted() const
{
    return const_cast<AudioEngine &>(m_engine).players().globals.systemMuted != 0;
}

void AudioControl::muteSystem()
{
    // The system level itself is left alone, so unmuting returns to it, including a level set
    // during the mute.
    m_engine.players().globals.systemMuted = -1;
    applySystemLevel();
    AudioViewHooks::tell(views.remoteAudioMuteOn);
}

void AudioControl::unmuteSystem()
{
    m_engine.players().globals.systemMuted = 0;
    applySystemLevel();
    AudioViewHooks::tell(views.remoteAudioMuteOff);
}

} // namespace kvx

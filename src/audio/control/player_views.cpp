// The views of the players (live and routing mixers, player editor, file overview,
// timeline meters) told of changes while they are open, the GUI tick's meters, enabling and
// disabling a player's entry by system command, and small queries.
#include "audio/control/audio_control.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/engine_players.h"
#include "platform/audio/audio_library.h"
#include "platform/timer/periodic_timer.h"
#include "show/conversions.h"
#include "show/player_entry_table.h"

#include <cmath>

namespace kvx {

using H = AudioViewHooks;

void AudioControl::refreshPlayerDisplays(bool onePlayer, int player)
{
    if (!onePlayer)
        player = 0;
    if (H::ask(views.playerMixerShown))
        H::tell(views.updatePlayerMixerAll, player);
    if (H::ask(views.wavPlayerShown))
        H::tell(views.updateWavPlayer, onePlayer, player);
    if (H::ask(views.dslistShown))
        H::tell(views.updateDsList);
    if (H::ask(views.routingMixerShown))
        H::tell(views.updateRoutingMixer);
    H::tell(cueList.playerViewsRefreshed, onePlayer ? player : -1);
}

void AudioControl::refreshPlayerLists(int player)
{
    if (H::ask(views.playerMixerReady))
        H::tell(views.updatePlayerMixerAll, player);
    if (H::ask(views.dslistLoaded))
        H::tell(views.updateDsList);
}

void AudioControl::refreshPlayerNames()
{
    if (H::ask(views.playerMixerLoaded))
        H::tell(views.playerMixerRefreshNames);
    if (H::ask(views.dslistLoaded))
        H::tell(views.redrawDsList);
}

void AudioControl::updateMetersAndPositions()
{
    for (int p = 1; p <= playerCount(); ++p)
        if (state(p)->playing)
            readPlayerLevels(p);
    if (H::ask(views.routingMixerReady))
        H::tell(views.routingMixerMeters);
    if (H::ask(views.playerMixerReady))
        H::tell(views.playerMixerMeters);
    if (H::ask(views.timelineReady))
        H::tell(views.timelineMeters);
    if (m_guiStatsTick == 0) {
        if (H::ask(views.wavPlayerLoaded))
            H::tell(views.wavPlayerPlayStatus);
        if (H::ask(views.dslistLoaded))
            H::tell(views.dslistPosition);
    }
    if (++m_guiStatsTick >= activeGuiStatsRefresh)
        m_guiStatsTick = 0;
}

void AudioControl::takeOverGuiTick()
{
    // The engine keeps running the timer (and its 2 s meter hold); only the work changes.
    m_engine.setGuiTickHandler([this] { updateMetersAndPositions(); });
}

void AudioControl::readPlayerLevels(int player)
{
    PlayerState *s = state(player);
    if (!s)
        return;
    if (!s->playing) {
        clearPlayerRuntime(player);
        return;
    }
    PlayerRuntime &r = m_engine.playerTable().runtime[size_t(player)];
    m_engine.players().readLevels(*s, r, player);
    // A paused player moved to a new place shows that place before it resumes.
    if (s->paused && s->seekPending)
        r.position = double(s->pausedSeekPosition);
    r.meterLeft = conversions::logStepScale(r.levelLeft);
    r.meterRight = conversions::logStepScale(r.levelRight);
}

void AudioControl::clearPlayerRuntime(int player)
{
    if (!state(player))
        return;
    PlayerRuntime &r = m_engine.playerTable().runtime[size_t(player)];
    r.levelLeft = r.levelRight = r.meterLeft = r.meterRight = 0;
}

void AudioControl::setEntryDisabled(int player, int cue, int16_t disabled)
{
    const int column = cueColumn(cue);
    // System commands name the player: one outside the table changes nothing.
    if (column < 1 || column > m_entries.columnUpperBound() || player < 1
        || player > m_entries.playerUpperBound())
        return;
    const PlayerEntry &e = m_entries.at(player, column);
    // An empty play entry has nothing to enable or disable.
    if (!(e.filePath.isEmpty() && e.action <= 0))
        m_entries.entry(player, column).disabled = disabled;
    refreshPlayerDisplays(true, player);
    if (H::ask(views.expandedView))
        H::tell(views.editSpecifiedCue, cue);
}

void AudioControl::enablePlayerEntry(int player, int cue)
{
    setEntryDisabled(player, cue, 0);
}

void AudioControl::disablePlayerEntry(int player, int cue)
{
    setEntryDisabled(player, cue, -1);
}

float AudioControl::engineCpuUsage()
{
    return m_engine.library().cpuLoad();
}

QString AudioControl::driverName() const
{
    return AudioEngine::driverName(m_engine.active().activeDriverType);
}

bool AudioControl::checkEntryRate(int player, int column)
{
    const PlayerEntry &e = m_entries.at(player, column);
    entryFileRate = AudioFileCheck::audioFileRate(e.filePath);
    // A rate of 0 leaves the play length of the last entry checked as it was.
    if (entryFileRate <= 0)
        return false;
    const float seconds = float(double(e.endMarker - e.startMarker) / double(entryFileRate));
    entryPlayLengthMs = int32_t(std::floor(double(seconds) * 1000.0));
    return entryPlayLengthMs > 0;
}

} // namespace kvx

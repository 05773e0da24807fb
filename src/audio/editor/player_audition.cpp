/*
 * Turns transport clicks into calls on the audio control and keeps a TransportView, announced
 * through the changed callback. Player state and runtime are looked up again for each use, so no
 * pointer is kept between calls. Ticks reach updatePlayStatus for the name, bar, time and loop
 * light, while showTransport and the click handlers set the play, pause and stop lights. A seek
 * runs press, move, release: m_seekHeld keeps the ticks off the bar in between, and only the
 * release moves the player.
 */
#include "audio/editor/player_audition.h"

#include "audio/control/audio_control.h"
#include "audio/editor/player_editor.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "show/conversions.h"
#include "show/declarations.h"

#include <cmath>

namespace kvx {

namespace {

// Widened to 64 bits before subtracting; an end marker before the start marker counts as a length
// of 0.
int64_t playFramesOf(const PlayerState &s)
{
    return std::max<int64_t>(0, int64_t(s.endFrames) - int64_t(s.startFrames));
}

} // namespace

PlayerAudition::PlayerAudition(PlayerEditor &editor, AudioControl &control)
    : m_editor(editor)
    , m_control(control)
{
}

// Null when the shown player has no slot. The pointer leads into the engine's own vector, so it
// must not be kept: a resize would leave it dangling.
PlayerState *PlayerAudition::shownState()
{
    std::vector<PlayerState> &states = m_control.engine().playerTable().states;
    const int p = m_editor.shownPlayer();
    return p >= 0 && size_t(p) < states.size() ? &states[size_t(p)] : nullptr;
}

const PlayerRuntime *PlayerAudition::shownRuntime()
{
    const std::vector<PlayerRuntime> &r = m_control.engine().playerTable().runtime;
    const int p = m_editor.shownPlayer();
    return p >= 0 && size_t(p) < r.size() ? &r[size_t(p)] : nullptr;
}

bool PlayerAudition::engineRunning()
{
    return m_control.engine().audioEngineRunning != 0;
}

void PlayerAudition::tell()
{
    if (changed)
        changed();
}

// Changes the view only; the caller calls tell() once its other changes are in.
void PlayerAudition::lights(bool play, bool pause, bool stop)
{
    m_view.playLit = play;
    m_view.pauseLit = pause;
    m_view.stopLit = stop;
}

void PlayerAudition::showTransport()
{
    const PlayerState *s = shownState();
    if (!s || !s->playing) {
        showIdleTransport();
        return;
    }
    lights(!s->paused, s->paused != 0, true);
    tell();
}

void PlayerAudition::showIdleTransport()
{
    m_view.barValue = 0;
    m_view.filePlaying = QStringLiteral("<No File Playing>");
    m_view.timeText = QStringLiteral("00:00 / 00:00");
    lights(false, false, false);
    m_view.loopLit = false;
    tell();
}

QString PlayerAudition::timeText(int64_t frames, const PlayerState &s) const
{
    // A player with no rate yet (nothing opened) shows no time rather than dividing by 0.
    if (s.sampleRate <= 0)
        return QString();
    return conversions::formatMinSec(double(frames), double(s.sampleRate)) + QStringLiteral(" / ")
        + conversions::twoDigits(s.lengthMinutes) + QLatin1Char(':')
        + conversions::twoDigits(s.lengthSeconds);
}

void PlayerAudition::updatePlayStatus()
{
    const PlayerState *s = shownState();
    const PlayerRuntime *r = shownRuntime();
    if (m_seekHeld || !s || !r || !s->playing)
        return;
    m_view.filePlaying = s->fileName;
    if (s->sampleRate <= 0) {
        m_view.barMaximum = 0;
        m_view.barValue = 0;
        m_view.timeText.clear();
    } else {
        const int64_t frames = playFramesOf(*s);
        m_view.barMaximum = frames;
        // The bar counts from the start marker: position 72000 with the marker at 48000 shows
        // 24000.
        const int64_t progress = int64_t(r->position) - s->startFrames;
        // Past the end the bar stays full, and before the marker it stays at 0.
        m_view.barValue = progress < frames ? std::max<int64_t>(progress, 0) : m_view.barMaximum;
        m_view.timeText = timeText(std::max<int64_t>(progress, 0), *s);
    }
    m_view.loopLit = r->inLoop1 != 0 || r->inLoop2 != 0;
    tell();
}

void PlayerAudition::cancelAuditionLoops()
{
    const PlayerState *s = shownState();
    if (s && s->playing)
        m_control.cancelLoopsByMode(m_editor.shownPlayer());
}

void PlayerAudition::playPlayer()
{
    if (!engineRunning() || !m_editor.entryShown())
        return;
    // Only a Play entry (code 0) can be auditioned.
    if (m_editor.view().action != 0)
        return;
    lights(true, false, true);
    tell();
    const int player = m_editor.shownPlayer();
    const PlayerState *s = shownState();
    // A paused player goes on from where it stands instead of starting again from the marker.
    if (s && s->playing && s->paused) {
        m_control.resumePlayer(player, true);
        m_control.refreshPlayerLists(player);
        return;
    }
    if (m_control.playPlayerFrom(player, m_editor.shownColumn(), 0, m_editor.selectedCue()) != 0)
        declarations::showErrorBox(QStringLiteral("wavPlayer playPlayer"),
                                   QStringLiteral("Cannot send Play Command"),
                                   QStringLiteral("wavPlayer"));
}

void PlayerAudition::pausePlayer()
{
    const PlayerState *s = shownState();
    if (!engineRunning() || !s || !s->playing)
        return;
    const int player = m_editor.shownPlayer();
    // One button does both, judged by the player's state and not by which light is on.
    if (s->paused) {
        m_control.resumePlayer(player, true);
        lights(true, false, true);
    } else {
        m_control.pausePlayer(player, true);
        lights(false, true, true);
    }
    m_control.refreshPlayerLists(player);
    tell();
}

void PlayerAudition::stopAudition()
{
    m_control.stopPlayer(m_editor.shownPlayer(), true);
    // Needed here because updatePlayStatus returns early for a stopped player and would leave the
    // lights on.
    showIdleTransport();
}

void PlayerAudition::showSeek(double x, double width, const PlayerState &s)
{
    const double frames = double(playFramesOf(s));
    // On a bar 200 wide over 480000 frames, x = 50 gives 50 / 200 * 480000 = 120000. A width of 0
    // gives 0 instead of a division by it.
    m_seekPosition = width > 0 ? std::llround(x / width * frames) : 0;
    m_view.timeText = timeText(m_seekPosition, s);
    // In frames, the unit updatePlayStatus gives barMaximum.
    m_view.barValue = m_seekPosition;
    tell();
}

void PlayerAudition::seekPressed(double x, double width)
{
    const PlayerState *s = shownState();
    if (!s || !s->playing)
        return;
    showSeek(x, width, *s);
    // From here until the release the ticks leave the view alone, or they would pull the bar back
    // to the playing position.
    m_seekHeld = true;
}

void PlayerAudition::seekMoved(double x, double width)
{
    const PlayerState *s = shownState();
    // Outside the bar the chosen point stays where it was.
    if (!s || !s->playing || !m_seekHeld || x < 0 || x > width)
        return;
    showSeek(x, width, *s);
}

void PlayerAudition::seekReleased()
{
    // A release without a press on a playing player (it was stopped then) moves nothing.
    const bool held = m_seekHeld;
    // Cleared whatever the player's state, or the ticks would stay shut out after a stop during
    // the drag.
    m_seekHeld = false;
    const PlayerState *s = shownState();
    // The seek position counts from the start marker, the call from the start of the file: marker
    // 48000 and seek 120000 give 168000.
    if (held && s && s->playing)
        m_control.startPlayerEntry(m_editor.shownPlayer(), s->startFrames + m_seekPosition, 0);
}

} // namespace kvx

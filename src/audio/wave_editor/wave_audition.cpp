/*
 * Plays the editor's working entry on player 0 and lets the cursor follow it. start sets the
 * entry's markers up for one of five modes, starts the player and puts the markers back; tick, to
 * be called repeatedly while playing, reads the position, moves the cursor and turns pages. stop
 * and a tick that finds the play over both finish in end. m_mode ties them together: 0 means no
 * audition, 1 to 5 the running mode.
 */
#include "audio/wave_editor/wave_audition.h"

#include "audio/control/audio_control.h"
#include "audio/control/player_entry.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "audio/wave_editor/wave_editor.h"
#include "audio/wave_editor/wave_time_text.h"
#include "audio/wave_editor/wave_view_math.h"
#include "platform/numeric/numeric.h"

#include <algorithm>

namespace kvx {

WaveAudition::WaveAudition(WaveEditor &editor, AudioControl &audio)
    : m_editor(editor)
    , m_audio(audio)
{
}

int32_t WaveAudition::pointOf(double frames) const
{
    return WaveViewMath::pointOfFrames(frames, m_editor.peaks().framesPerHundredth());
}

bool WaveAudition::playing() const
{
    const PlayerTable &t = m_audio.engine().playerTable();
    return !t.states.empty() && t.states[0].playing != 0;
}

bool WaveAudition::start(int mode)
{
    if (mode < 1 || mode > 5 || !m_editor.shown())
        return false;
    m_lastCursor = m_editor.cursorPos;
    PlayerEntry &e = m_editor.working();
    // The modes write into the working entry itself, so its own markers are kept here and put back
    // right after the start call.
    const int32_t savedStart = e.startMarker, savedEnd = e.endMarker;
    const int32_t n = m_editor.peaks().pointCount();
    const int32_t cursorFrames = WaveTimeText::wholeFrames(m_editor.cursorSamplesText());
    switch (mode) {
    case 1:
        e.startMarker = cursorFrames;
        e.endMarker = 0; // the engine plays to the file end
        break;
    case 2:
        m_editor.viewStart = WaveViewMath::viewStartForMark(
            m_editor.markers().mark(WaveMarker::Start), m_editor.viewStart, n);
        break;
    case 3:
        e.startMarker = cursorFrames;
        break;
    case 4:
        e.startMarker = e.endMarker = 0;
        m_editor.viewStart = 0;
        break;
    case 5:
        e.startMarker = e.loop1Start;
        m_editor.viewStart = WaveViewMath::viewStartForMark(
            m_editor.markers().mark(WaveMarker::Loop1In), m_editor.viewStart, n);
        break;
    }
    // The result is not looked at: a player that did not start ends the audition at the
    // first tick.
    m_audio.playPlayerFrom(0, 0, 0, 0);
    e.startMarker = savedStart;
    e.endMarker = savedEnd;
    m_mode = mode;
    // -1 means no click is waiting.
    m_clickPos = -1;
    return true;
}

void WaveAudition::stop()
{
    // The position is read before the stop clears the player's run-time record.
    m_audio.readPlayerLevels(0);
    m_stopPosition = m_audio.engine().playerTable().runtime[0].position;
    m_audio.stopPlayer(0, true);
    end(true);
}

WaveAudition::Tick WaveAudition::tick()
{
    if (m_mode == 0)
        return Tick::Idle;
    m_audio.readPlayerLevels(0);
    const PlayerRuntime &r = m_audio.engine().playerTable().runtime[0];
    m_frames = int32_t(numeric::roundHalfEven(r.position));
    m_pos = pointOf(m_frames);
    // Modes 1 and 4 start with an end marker of 0, but the entry's own marker is back by now, so
    // the file length is the end here.
    const int32_t endFrames
        = m_mode == 1 || m_mode == 4 ? m_editor.peaks().frames() : m_editor.working().endMarker;
    if (m_frames >= endFrames || !playing()) {
        end(false);
        return Tick::Ended;
    }
    // Meters rise at once and fall by at most 1100 a tick: from 9000, a level of 2000 shows 7900
    // and a level of 8500 shows 8500.
    m_meterLeft = std::max(m_meterLeft - 1100, r.levelLeft);
    m_meterRight = std::max(m_meterRight - 1100, r.levelRight);
    if (m_pos == m_lastCursor)
        return Tick::Same;
    m_inLoop = r.inLoop1 != 0 || r.inLoop2 != 0;
    m_editor.cursorPos = m_pos;
    const int32_t n = m_editor.peaks().pointCount();
    Tick result = Tick::Moved;
    if (m_pos > m_editor.viewStart + WaveViewMath::kViewWidth) {
        m_editor.viewStart = WaveViewMath::pageTurnStart(m_pos, n);
        result = Tick::PageTurned;
    }
    m_editor.cursorPos = std::min(m_editor.cursorPos, n);
    // Keeps the position before the cap at n, as the Same test compares with it.
    m_lastCursor = m_pos;
    return result;
}

void WaveAudition::end(bool manual)
{
    if (manual) {
        m_frames
            = std::min(int32_t(numeric::roundHalfEven(m_stopPosition)), m_editor.peaks().frames());
    } else {
        m_frames
            = m_mode == 1 || m_mode == 4 ? m_editor.peaks().frames() : m_editor.working().endMarker;
    }
    m_lastCursor = m_pos;
    m_pos = pointOf(m_frames);
    m_mode = 0;
    m_meterLeft = m_meterRight = 0;
    m_inLoop = false;
    // A click during play takes effect now, in the view it was made in: clicked at x 120 with
    // viewStart 1600, the cursor goes to 1720 even if play has since paged on.
    if (m_clickPos != -1) {
        m_editor.viewStart = m_clickViewStart;
        m_editor.cursorPos = m_editor.viewStart + m_clickX;
        m_clickPos = -1;
    }
}

void WaveAudition::clickAt(int x)
{
    m_clickX = x;
    m_clickViewStart = m_editor.viewStart;
    m_clickPos = m_editor.viewStart + x;
}

void WaveAudition::cancelLoops()
{
    m_audio.cancelLoopsByMode(0);
}

} // namespace kvx

#pragma once
// The editor's audition: the working entry played as player 0 through the audio control
// in one of five modes (from the cursor to the file end, the cue range, from the cursor
// to the cue end, the whole file, from loop 1 in), followed tick by tick (position,
// meters, loop indicator, page turns) until the mode's end point or a stop. The window
// owns the 30 ms timer and calls tick(). UI thread.
#include <cstdint>

namespace kvx {

class AudioControl;
class WaveEditor;

class WaveAudition
{
public:
    enum class Tick { Idle, Same, Moved, PageTurned, Ended };

    WaveAudition(WaveEditor &editor, AudioControl &audio);

    // Modes 1..5; any other value starts nothing. False when nothing started.
    bool start(int mode);
    // A stop by the operator.
    void stop();
    Tick tick();
    // Natural (false) or manual (true) end: the final position, meters cleared, and the
    // cursor onto a point clicked during the audition.
    void end(bool manual);
    // A click in the wave view at column x while playing.
    void clickAt(int x);
    void cancelLoops();

    int playMode() const { return m_mode; }
    int32_t playFrames() const { return m_frames; }
    int32_t playPos() const { return m_pos; }
    int32_t lastCursorPos() const { return m_lastCursor; }
    int32_t meterLeft() const { return m_meterLeft; }
    int32_t meterRight() const { return m_meterRight; }
    bool inLoop() const { return m_inLoop; }
    int32_t clickPos() const { return m_clickPos; }
    int clickX() const { return m_clickX; }

private:
    int32_t pointOf(double frames) const;
    bool playing() const;

    WaveEditor &m_editor;
    AudioControl &m_audio;
    int m_mode = 0;
    int32_t m_frames = 0;
    int32_t m_pos = 0;
    int32_t m_lastCursor = 0;
    int32_t m_meterLeft = 0;
    int32_t m_meterRight = 0;
    bool m_inLoop = false;
    int32_t m_clickPos = -1;
    int m_clickX = 0;
    int32_t m_clickViewStart = 0;
    double m_stopPosition = 0;
};

} // namespace kvx

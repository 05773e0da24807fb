#pragma once
// The player editor's transport: auditions the shown entry on its own player (play from
// the start marker, pause and resume, stop, seek on the progress bar, cancel loops) and
// keeps the transport pictures, file name, bar and time following that player from the
// audio control's GUI ticks. UI thread only.
#include <QString>

#include <cstdint>
#include <functional>

namespace kvx {

class AudioControl;
class PlayerEditor;
struct PlayerRuntime;
struct PlayerState;

// What the transport shows.
struct TransportView
{
    bool playLit = false, pauseLit = false, stopLit = false, loopLit = false;
    QString filePlaying = QStringLiteral("<No File Playing>");
    QString timeText = QStringLiteral("00:00 / 00:00");
    int64_t barMaximum = 100;
    int64_t barValue = 0;
};

class PlayerAudition
{
public:
    PlayerAudition(PlayerEditor &editor, AudioControl &control);

    // Told after the view changed.
    std::function<void()> changed;

    const TransportView &view() const { return m_view; }
    bool seekHeld() const { return m_seekHeld; }
    int64_t seekPosition() const { return m_seekPosition; }

    // At every redraw of the editor: the idle, paused or playing pictures.
    void showTransport();
    void showIdleTransport();
    // The GUI-tick refresh of file name, bar, time and loop picture.
    void updatePlayStatus();
    void cancelAuditionLoops();

    void playPlayer();
    void pausePlayer();
    void stopAudition();

    // The progress bar: x in the bar's own units, 0..width.
    void seekPressed(double x, double width);
    void seekMoved(double x, double width);
    void seekReleased();

private:
    PlayerState *shownState();
    const PlayerRuntime *shownRuntime();
    bool engineRunning();
    void lights(bool play, bool pause, bool stop);
    void showSeek(double x, double width, const PlayerState &s);
    QString timeText(int64_t frames, const PlayerState &s) const;
    void tell();

    PlayerEditor &m_editor;
    AudioControl &m_control;
    TransportView m_view;
    bool m_seekHeld = false;
    int64_t m_seekPosition = 0;
};

} // namespace kvx

#pragma once
// The master level on the System Level window's fader: the slider position <-> dB mapping
// and what a move of the fader does to the players, the stored setting and the remote
// surfaces. UI thread.
#include <QString>

#include <functional>

namespace kvx {

class AudioControl;

class SystemLevel
{
public:
    explicit SystemLevel(AudioControl &control);

    // Sends the new level to the control surfaces and OSC clients; unset: nobody listens.
    std::function<void()> levelChanged;

    // Position 0 (top) to 100 (bottom) on the fader law, kept to the tenth of a dB shown.
    static float positionLevel(int position);
    // The nearest whole position of a level, halves to the even position.
    static int levelPosition(float db);
    // One decimal, as the window shows it ("-41.0").
    static QString levelText(float db);

    // The operator moved the fader: the level is stored and, unless the system is muted,
    // applied to the playing players at once. Returns the level now held.
    float moveFader(int position);
    float level() const;

private:
    AudioControl &m_control;
};

} // namespace kvx

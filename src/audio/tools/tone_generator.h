#pragma once
// The line-up tone generator's logic: frequency, level, the output list (stereo buses or
// single outputs), SLATE on every bus, ACTIVATE with its warning, and the sound check that
// steps the tone from output to output. Its window shows this state and forwards the
// operator's clicks; the tone itself is made by ToneEngine. UI thread only.
#include "audio/tools/tone_engine.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace kvx {

class AudioEngine;
class PeriodicTimer;
class TimerService;

class ToneGenerator
{
public:
    static constexpr std::array<int16_t, 5> kFrequencies { 100, 500, 1000, 5000, 10000 };
    static constexpr std::array<int16_t, 5> kAttenuations { 0, -1000, -1500, -2000, -3000 };

    // Timers bind to `timers` (null: the program's timer service).
    explicit ToneGenerator(AudioEngine &engine, TimerService *timers = nullptr);
    ~ToneGenerator();
    ToneGenerator(const ToneGenerator &) = delete;
    ToneGenerator &operator=(const ToneGenerator &) = delete;

    // Opening the window: false, after saying so, when no audio runs (the window then
    // closes). Otherwise 500 Hz at -15 dB, 2 s steps, the buses listed, the first selected.
    bool load();
    // Closing the window: the tone stops.
    void unload();

    // --- what other modules call -------------------------------------------------------
    // After the audio system restarted: stops the tone and lists the outputs again.
    void updateDevices();
    void runTone();
    void stopTone();
    // Acts as ACTIVATE when the tone runs (so it stops).
    void stopFromSettings();

    // --- the operator's input ---------------------------------------------------------
    void activate(); // asks before it starts; stops without asking
    void slate();
    void setFrequency(int index); // 0..4 of kFrequencies
    void setAttenuation(int index); // 0..4 of kAttenuations
    void setDisplayByOutput(bool byOutput);
    void selectOutput(int listIndex);
    void setCycling(bool pressed);
    void setDuration(const QString &seconds);
    // One step of the sound check (the cycle timer calls it).
    void cycleStep();

    // --- state --------------------------------------------------------------------------
    int16_t slateMode = 0;
    int16_t toneRunning = 0;
    int16_t toneFrequency = 0;
    int16_t toneAttenuation = 0;
    int16_t outputIndex = 0; // list index + 1; 0 until an entry was selected
    int16_t displayByOutput = 0;

    const QStringList &outputs() const { return m_outputs; }
    int selectedOutput() const { return m_selected; } // -1: none
    bool cycling() const { return m_cycling; }
    int64_t cycleIntervalMs() const;
    bool cycleTimerRunning() const;
    ToneEngine &engine() { return m_tone; }

    // Called after every change the window shows.
    std::function<void()> changed;

private:
    void fillOutputList();
    void notify();

    AudioEngine &m_engine;
    ToneEngine m_tone;
    std::unique_ptr<PeriodicTimer> m_cycleTimer;
    QStringList m_outputs;
    int m_selected = -1;
    bool m_cycling = false;
};

// The program's tone generator, over audioEngine() (created on first use).
ToneGenerator &toneGenerator();

} // namespace kvx

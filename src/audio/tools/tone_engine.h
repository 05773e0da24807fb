#pragma once
// Plays the line-up tone on the active driver: builds the tone block once per start, opens
// it as a looping memory stream and routes it to one bus, one side of a bus or every
// mapped bus (driver 0: a split on each bus's output device; driver 1: into each bus's
// pair mixer). The tone never passes through a player. UI thread only.
#include "platform/audio/audio_types.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace kvx {

class AudioEngine;

class ToneEngine
{
public:
    explicit ToneEngine(AudioEngine &engine);
    ~ToneEngine();
    ToneEngine(const ToneEngine &) = delete;
    ToneEngine &operator=(const ToneEngine &) = delete;

    // Starts the tone, replacing any earlier one. `outputNumber` is a bus (1-based), or
    // with `byOutput` an output (odd: the left side of bus (n + 1) / 2, even: its right);
    // `allBuses` sends it to every mapped bus instead. `attenuation` in hundredths of a
    // dB below full scale. An unmapped bus or a failed stream gives silence, no message.
    void runGenerator(int16_t outputNumber, int16_t allBuses, int16_t frequency,
                      int16_t attenuation, int16_t byOutput);
    // Stops the tone on every bus it plays on; safe when nothing plays. Errors ignored.
    void stopGenerator(int16_t allBuses);

    // The block of the last start (header and samples): kept until the next start.
    const QByteArray &toneBuffer() const { return m_block; }
    audio::Handle toneStream() const { return m_stream; }
    // Per bus 0..busCount: the split playing the tone there (0: none).
    const std::vector<audio::Handle> &toneSplits() const { return m_splits; }

private:
    bool mapped(int bus) const;
    void freeTone();
    void routeWave(int bus, float volume, float pan);
    void routeAsio(int bus, float volume, float pan, bool viaSplit,
                   std::vector<audio::Handle> &started);

    AudioEngine &m_engine;
    QByteArray m_block;
    audio::Handle m_stream = 0;
    std::vector<audio::Handle> m_splits;
    int m_firstSplit = 0; // driver 0: the split the others are linked to
};

} // namespace kvx

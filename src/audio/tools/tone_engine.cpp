/*
 * Opens a generated tone as one looping memory source and routes it to buses. Driver 0 plays
 * linked splits on output devices, while driver 1 adds sources to bus mixers and starts them
 * together. Routing only prepares the sources and runGenerator() starts them at the end, so that
 * several buses begin at once. Each start first frees the previous tone, as does each stop.
 */
#include "audio/tools/tone_engine.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "audio/tools/tone_block.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/frame_source.h"
#include "platform/numeric/numeric.h"
#include "show/show_data.h"

namespace kvx {

using audio::AudioError;
using audio::Handle;

ToneEngine::ToneEngine(AudioEngine &engine)
    : m_engine(engine)
{
}

ToneEngine::~ToneEngine() = default;

bool ToneEngine::mapped(int bus) const
{
    return m_engine.busMapped(bus);
}

void ToneEngine::freeTone()
{
    // Freeing the source frees its splits and takes it out of any mixer. A handle of a
    // library that a restart replaced is refused, which is harmless.
    if (m_stream)
        m_engine.library().freeStream(m_stream);
    m_stream = 0;
    // The bus number is the index, so there is one entry more than buses and entry 0 stays unused.
    // That also lets m_firstSplit use 0 for "no split yet".
    m_splits.assign(size_t(std::max<int>(m_engine.busCount, 0)) + 1, 0);
    m_firstSplit = 0;
}

void ToneEngine::runGenerator(int16_t outputNumber, int16_t allBuses, int16_t frequency,
                              int16_t attenuation, int16_t byOutput)
{
    const int driver = m_engine.active().activeDriverType;
    // This return comes before freeTone(), so with another driver type an earlier tone is left as
    // it was.
    if (driver != 0 && driver != 1)
        return;
    audio::AudioLibrary &lib = m_engine.library();
    // Only whole decibels count. An attenuation of -2000 gives -20 dB and so a volume of (-20 +
    // 100) / 100 = 0.8.
    const int db = numeric::roundToInt(attenuation / 100.0);
    freeTone();
    const float rate = m_engine.active().activeSampleRate;
    // The samples follow the active rate, and the source below gets the same rate rounded. If the
    // two differed, the tone would change pitch.
    m_block = toneBlock(buildToneSamples(frequency, rate), rate);
    auto source = std::make_unique<audio::MemorySource>(toneFrames(m_block), 2,
                                                        numeric::roundToInt(rate), true);
    if (lib.createStream(std::move(source), audio::kNoSoundDevice, m_stream) != AudioError::Ok) {
        m_stream = 0;
        return;
    }
    // On the engine's logarithmic volume curve 0..1 spans -100..0 dB.
    const float volume = float(db + 100) / 100.f;
    // Full pan must silence the other side, not only lower it.
    const audio::Curve panCurve = lib.panCurve();
    // The pan curve belongs to the library, not to this tone, so the old one is put back after
    // routing. Nothing between here and there may return early.
    lib.setPanCurve(audio::Curve::Linear);
    // Only routeAsio() fills this list, so for driver 0 it stays empty and playTogether() is not
    // called.
    std::vector<Handle> started;
    if (allBuses) {
        for (int b = 1; b <= m_engine.busCount; ++b) {
            if (!mapped(b))
                continue;
            if (driver == 0)
                routeWave(b, volume, 0.f);
            else
                routeAsio(b, volume, 0.f, true, started);
        }
    } else {
        int bus = outputNumber;
        float pan = 0.f;
        if (byOutput) {
            // Outputs count in pairs: output 3 is the left side of bus (3 + 1) / 2 = 2, and output
            // 4 the right side of bus 5 / 2 = 2.
            pan = outputNumber % 2 != 0 ? -1.f : 1.f;
            bus = (outputNumber + 1) / 2;
        }
        // With an unmapped bus the stream stays open but unheard, until the next start or stop
        // frees it.
        if (mapped(bus)) {
            if (driver == 0)
                routeWave(bus, volume, pan);
            else
                routeAsio(bus, volume, pan, false, started);
        }
    }
    lib.setPanCurve(panCurve);
    // Playing the first split starts the linked ones too, so the others must not be played one by
    // one.
    if (driver == 0 && m_firstSplit)
        lib.play(m_splits[size_t(m_firstSplit)], true);
    if (!started.empty())
        lib.playTogether(started);
}

// Gives the bus a split of its own on its output device. If that fails, this bus stays silent and
// the remaining ones are still routed.
void ToneEngine::routeWave(int bus, float volume, float pan)
{
    audio::AudioLibrary &lib = m_engine.library();
    const int index = m_engine.busDeviceIndex(bus);
    Handle split = 0;
    if (lib.createSplit(m_stream, m_engine.wave().libraryDevice(index), split) != AudioError::Ok)
        return;
    // The bus was found mapped by the caller; it indexes the vector that freeTone() sized to
    // busCount + 1.
    m_splits[size_t(bus)] = split;
    lib.setAttribute(split, audio::Attribute::Volume, volume);
    lib.setAttribute(split, audio::Attribute::Pan, pan);
    // One play starts every bus's split on the same call.
    if (m_firstSplit)
        lib.setLink(m_splits[size_t(m_firstSplit)], split);
    else
        m_firstSplit = bus;
}

void ToneEngine::routeAsio(int bus, float volume, float pan, bool viaSplit,
                           std::vector<Handle> &started)
{
    audio::AudioLibrary &lib = m_engine.library();
    const auto &mixers = m_engine.asio().handles().asioBusMixers;
    const int index = m_engine.busDeviceIndex(bus);
    // The index is checked before use because a bus may have no mixer in the list, or an empty
    // handle there.
    if (index < 0 || size_t(index) >= mixers.size() || !mixers[size_t(index)])
        return;
    const uint32_t flags = audio::MixFlag::Paused | audio::MixFlag::Buffer;
    // A single bus takes the stream itself, so m_splits keeps 0 for it; volume and pan then apply
    // to the stream.
    Handle source = m_stream;
    if (viaSplit) {
        // Several buses read the one source through splits of their own.
        if (lib.createSplit(m_stream, audio::kNoSoundDevice, source) != AudioError::Ok)
            return;
        m_splits[size_t(bus)] = source;
    }
    lib.setAttribute(source, audio::Attribute::Volume, volume);
    lib.setAttribute(source, audio::Attribute::Pan, pan);
    // Sources join the mixer paused and are listed only if that succeeded, so playTogether() gets
    // no source that has no mixer.
    if (lib.mixerAdd(mixers[size_t(index)], source, flags) == AudioError::Ok)
        started.push_back(source);
}

void ToneEngine::stopGenerator(int16_t allBuses)
{
    (void)allBuses; // the tone is stopped wherever it plays
    audio::AudioLibrary &lib = m_engine.library();
    // Under driver 1 m_firstSplit is 0, and freeing the stream alone ends the tone by taking it
    // out of the mixers.
    if (m_firstSplit && size_t(m_firstSplit) < m_splits.size())
        lib.stop(m_splits[size_t(m_firstSplit)]);
    freeTone();
}

} // namespace kvx

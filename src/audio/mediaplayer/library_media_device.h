#pragma once
// The media player's real device: WAV and MP3 files decoded by our audio library, MIDI
// files rendered by FluidSynth first, played on one output of the library (the active
// driver's default output), never through the show's players. UI thread only.
#include "audio/mediaplayer/media_device.h"
#include "platform/audio/audio_types.h"

#include <functional>

namespace kvx {

namespace audio {
class AudioLibrary;
} // namespace audio

class LibraryMediaDevice final : public MediaDevice
{
public:
    struct Output
    {
        audio::AudioLibrary *library = nullptr;
        audio::DeviceId device = 0; // 0: no output open
    };
    // `output` is asked at every open, so a restarted engine is followed; `soundFont`
    // names the sound font for MIDI files (empty: the default one).
    LibraryMediaDevice(std::function<Output()> output, std::function<QString()> soundFont);
    ~LibraryMediaDevice() override;

    bool open(const QString &path) override;
    QString problemWith(const QString &path) const override;
    void close() override;
    QString fileName() const override { return m_fileName; }
    QString lastError() const override { return m_error; }
    bool isOpen() const override;
    void play(double fromMs = -1.0) override;
    void stop() override;
    void rewind() override;
    double position() const override;
    double length() const override;
    bool atEnd() const override;

private:
    static bool isMidi(const QString &path);
    double toMs(int64_t frames) const;

    std::function<Output()> m_output;
    std::function<QString()> m_soundFont;
    audio::AudioLibrary *m_library = nullptr;
    audio::Handle m_stream = 0;
    QString m_fileName;
    QString m_error;
    double m_lengthMs = 0.0;
    bool m_started = false;
};

} // namespace kvx

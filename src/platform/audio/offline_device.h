#pragma once
// A device without hardware: it renders when the caller advances its clock (render() runs
// the render cycle synchronously on the caller's thread) and can write what each stereo
// output pair played to a WAV file. Used by sample-exact tests and offline bouncing.
// Caller's thread only.
#include "platform/audio/audio_device.h"

#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace kvx::audio {

class OfflineDevice final : public AudioDevice
{
public:
    OfflineDevice(detail::Reclaimer &reclaimer, int eventFd, int sampleRate, int channels,
                  int blockFrames);
    ~OfflineDevice() override;

    std::string name() const override { return "Offline"; }
    AudioError start() override;
    void stop() override;
    bool running() const override { return m_running; }
    int periodFrames() const override { return m_block; }
    int latencyFrames() const override { return 0; }

    // Renders `frames` frames in blocks of periodFrames(); copies them interleaved to `out`
    // (channels() floats per frame) when given, and to the recordings. Silence while
    // stopped. Returns the frames rendered.
    int64_t render(int64_t frames, float *out = nullptr);

    // Writes output pair `pair` (channels 2 x pair and 2 x pair + 1) as 32-bit float WAV
    // from the next render on; the file is completed by stopRecording() or the destructor.
    AudioError recordPair(int pair, const std::string &path);
    void stopRecording();

private:
    const int m_block;
    bool m_running = false;
    std::vector<float> m_planes;
    std::vector<float> m_interleaved;
    std::vector<SNDFILE *> m_files; // one per pair, null when not recording
};

} // namespace kvx::audio

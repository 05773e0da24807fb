/*
 * Renders audio on the calling thread in blocks, with one plane per channel, and interleaves each
 * block for the caller and for the WAV files being recorded. render() drives it: start() and
 * stop() only flip the flag that picks between the render cycle and silence, and recordPair()
 * fills the file slots that the render loop writes to.
 */
#include "platform/audio/offline_device.h"

#include "platform/audio/decode/sndfile_library.h"
#include "platform/audio/detail/mix_kernels.h"

#include <algorithm>
#include <cstring>

namespace kvx::audio {

// m_block is declared before the buffers, so its clamped value already sizes them. The slot count
// rounds up: 5 channels give 3 pairs.
OfflineDevice::OfflineDevice(detail::Reclaimer &reclaimer, int eventFd, int sampleRate,
                             int channels, int blockFrames)
    : AudioDevice(reclaimer, eventFd, sampleRate, channels)
    , m_block(std::clamp(blockFrames, 1, 8192))
    , m_planes(size_t(channels) * size_t(m_block), 0.f)
    , m_interleaved(size_t(channels) * size_t(m_block), 0.f)
    , m_files(size_t((channels + 1) / 2), nullptr)
{
}

OfflineDevice::~OfflineDevice()
{
    stopRecording();
}

AudioError OfflineDevice::start()
{
    m_running = true;
    return AudioError::Ok;
}

void OfflineDevice::stop()
{
    m_running = false;
}

int64_t OfflineDevice::render(int64_t frames, float *out)
{
    const int ch = channels();
    float *planes[kMaxChannels];
    for (int c = 0; c < ch; ++c)
        planes[c] = m_planes.data() + size_t(c) * size_t(m_block);
    int64_t done = 0;
    while (done < frames) {
        // The last block may be short: 1200 frames with a block of 512 run as 512, 512 and 176.
        const int n = int(std::min<int64_t>(m_block, frames - done));
        if (m_running) {
            renderPlanes(planes, n);
        } else {
            // The planes still hold the previous block, so they are cleared; recordings then get
            // silence of the same length while stopped.
            for (int c = 0; c < ch; ++c)
                std::memset(planes[c], 0, size_t(n) * sizeof(float));
        }
        if (out)
            detail::interleave(out + done * ch, planes, ch, n);
        for (size_t p = 0; p < m_files.size(); ++p) {
            if (!m_files[p])
                continue;
            // With 5 channels the third pair takes planes[4] for both sides, since there is no
            // planes[5].
            const float *pair[2]
                = { planes[2 * p], planes[std::min<size_t>(2 * p + 1, size_t(ch - 1))] };
            detail::interleave(m_interleaved.data(), pair, 2, n);
            sndfile().sf_writef_float(m_files[p], m_interleaved.data(), n);
        }
        done += n;
    }
    return done;
}

AudioError OfflineDevice::recordPair(int pair, const std::string &path)
{
    if (pair < 0 || size_t(pair) >= m_files.size())
        return AudioError::Handle;
    // The old file is closed first, so the same path can be opened again; if opening then fails,
    // the pair is left unrecorded.
    if (m_files[size_t(pair)]) {
        sndfile().sf_close(m_files[size_t(pair)]);
        m_files[size_t(pair)] = nullptr;
    }
    SF_INFO info {};
    info.samplerate = sampleRate();
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    if (!SndfileLibrary::get())
        return AudioError::FileOpen;
    SNDFILE *f = sndfile().sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        return AudioError::FileOpen;
    m_files[size_t(pair)] = f;
    return AudioError::Ok;
}

void OfflineDevice::stopRecording()
{
    for (auto &f : m_files) {
        if (f)
            sndfile().sf_close(f);
        f = nullptr;
    }
}

} // namespace kvx::audio

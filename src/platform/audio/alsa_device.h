#pragma once
// An ALSA playback PCM as an output device: one render thread per opened device that
// renders a period and writes it (blocking) to the PCM. The thread asks for real-time
// (SCHED_FIFO) scheduling and logs when the system refuses. UI thread: list, open, start,
// stop; the device's own thread renders.
#include "platform/audio/audio_device.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace kvx::audio {

class AlsaDevice final : public AudioDevice
{
public:
    enum class SampleFormat { Float, Int32, Int16 };

    // Every playback PCM that ALSA's name hints list, "default" first.
    static std::vector<DeviceInfo> list();
    // `bufferFrames` 0: three periods. The PCM may round both; periodFrames() and
    // latencyFrames() give what it took.
    static AudioError open(detail::Reclaimer &reclaimer, int eventFd, const std::string &pcm,
                           int sampleRate, int periodFrames, std::unique_ptr<AlsaDevice> &out,
                           int bufferFrames = 0);
    // A PCM opened and set up before it is needed (the start-up does it while its splash
    // waits), kept until an open() with the same name, rate, period and buffer takes it over;
    // any other open() and dropAhead() close it. One at a time; one that fails to open leaves
    // nothing and says nothing, and the open() after it tries again and reports.
    static void openAhead(const std::string &pcm, int sampleRate, int periodFrames,
                          int bufferFrames = 0);
    static void dropAhead();
    static bool aheadWaiting();
    ~AlsaDevice() override;
    // Whether open() took over the PCM that openAhead() set up.
    bool openedAhead() const { return m_openedAhead; }

    std::string name() const override { return m_name; }
    AudioError start() override;
    void stop() override;
    bool running() const override { return m_running.load() && failure() == DeviceFailure::None; }
    int periodFrames() const override { return m_period; }
    int latencyFrames() const override { return m_bufferFrames; }
    // Write errors the device recovered from (underruns).
    uint64_t xruns() const override { return m_xruns.load(std::memory_order_relaxed); }
    // Whether the render thread got real-time scheduling when it last started.
    bool realtime() const { return m_realtime; }
    // Priority asked for (SCHED_FIFO, clamped to what the system offers).
    static constexpr int kRealtimePriority = 70;

private:
    AlsaDevice(detail::Reclaimer &reclaimer, int eventFd, snd_pcm_t *pcm, std::string name,
               int sampleRate, int channels, int period, int bufferFrames, SampleFormat format,
               bool paced);
    void run();
    void requestRealtime();

    snd_pcm_t *m_pcm;
    std::string m_name;
    int m_period;
    int m_bufferFrames;
    SampleFormat m_format;
    bool m_paced; // the PCM does not block (null PCM): keep real time ourselves
    std::atomic<bool> m_running { false };
    std::atomic<uint64_t> m_xruns { 0 };
    std::thread m_thread;
    bool m_realtime = false;
    bool m_openedAhead = false;
};

} // namespace kvx::audio

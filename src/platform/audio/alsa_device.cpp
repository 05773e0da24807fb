/*
 * Lists ALSA playback PCMs, sets one up and feeds it from a render thread. openAhead() and open()
 * both go through setUpPcm(); a PCM set up ahead waits in one static slot until open() takes it
 * over or dropAhead() closes it. open() builds a stopped device; start() prepares the PCM and
 * launches run(), which renders planes, interleaves them, converts them if needed and writes a
 * period at a time. stop() clears m_running, which ends that loop, and joins the thread before the
 * PCM is dropped or closed.
 */
#include "platform/audio/alsa_device.h"

#include "platform/audio/alsa_library.h"
#include "platform/audio/detail/mix_kernels.h"

#include <QLoggingCategory>
#include <QString>
#include <alsa/asoundlib.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

namespace kvx::audio {

Q_LOGGING_CATEGORY(lcAlsa, "kvx.audio.alsa")

std::vector<DeviceInfo> AlsaDevice::list()
{
    std::vector<DeviceInfo> out;
    DeviceInfo def;
    def.name = "default";
    def.driver = "default";
    def.isDefault = true;
    // Goes in first, so the list holds "default" even when the library or its hints are
    // unavailable; the loop below skips that name to avoid a duplicate.
    out.push_back(def);
    void **hints = nullptr;
    if (!AlsaLibrary::get())
        return out;
    if (alsa().snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return out;
    for (void **h = hints; *h; ++h) {
        char *name = alsa().snd_device_name_get_hint(*h, "NAME");
        char *desc = alsa().snd_device_name_get_hint(*h, "DESC");
        char *ioid = alsa().snd_device_name_get_hint(*h, "IOID");
        // No IOID means both directions.
        const bool playback = !ioid || std::strcmp(ioid, "Output") == 0;
        if (name && playback && std::strcmp(name, "default") != 0) {
            DeviceInfo d;
            d.driver = name;
            d.name = desc ? std::string(desc) : std::string(name);
            // Descriptions run over several lines; the first names the device.
            if (auto nl = d.name.find('\n'); nl != std::string::npos)
                d.name = d.name.substr(0, nl);
            out.push_back(d);
        }
        // The hint strings are the caller's to free, and free() ignores null, so a missing hint
        // needs no check.
        free(name);
        free(desc);
        free(ioid);
    }
    alsa().snd_device_name_free_hint(hints);
    return out;
}

namespace {

// A playback PCM opened and set up, not yet a device.
struct SetUpPcm
{
    // A plain handle with no destructor: copying the struct shares the PCM, so exactly one holder
    // has to close it.
    snd_pcm_t *pcm = nullptr;
    unsigned channels = 0;
    snd_pcm_uframes_t period = 0;
    snd_pcm_uframes_t buffer = 0;
    AlsaDevice::SampleFormat format = AlsaDevice::SampleFormat::Float;
    bool paced = false;
};

// Writes `out` only on success, when the PCM passes to the caller; a failure after the open closes
// it first. Each hardware setting narrows what is left for the next, so the order of the calls is
// an order of priority.
AudioError setUpPcm(const std::string &pcmName, int sampleRate, int periodFrames, int bufferFrames,
                    SetUpPcm &out)
{
    snd_pcm_t *pcm = nullptr;
    if (!AlsaLibrary::get())
        return AudioError::Driver;
    // Mode 0 is blocking, which lets snd_pcm_writei() in run() hold the thread to the device's
    // pace.
    int err = alsa().snd_pcm_open(&pcm, pcmName.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (err < 0) {
        if (err == -EBUSY)
            return AudioError::Busy;
        if (err == -ENOENT || err == -ENODEV)
            return AudioError::Device;
        return AudioError::Driver;
    }
    // As the library's alloca macros do, through the opened library.
    auto *hw = static_cast<snd_pcm_hw_params_t *>(alloca(alsa().snd_pcm_hw_params_sizeof()));
    std::memset(hw, 0, alsa().snd_pcm_hw_params_sizeof());
    auto fail = [&](AudioError e) {
        alsa().snd_pcm_close(pcm);
        return e;
    };
    if (alsa().snd_pcm_hw_params_any(pcm, hw) < 0
        || alsa().snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0)
        return fail(AudioError::Format);
    using SampleFormat = AlsaDevice::SampleFormat;
    SampleFormat format = SampleFormat::Float;
    // Float needs no conversion in run(), so it is tried first; 32-bit and then 16-bit integers
    // follow only on refusal.
    if (alsa().snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_FLOAT_LE) < 0) {
        format = SampleFormat::Int32;
        if (alsa().snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S32_LE) < 0) {
            format = SampleFormat::Int16;
            if (alsa().snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) < 0)
                return fail(AudioError::Format);
        }
    }
    unsigned channels = 2;
    // Takes the nearest count to two, so a mono-only PCM gives 1. The upper limit matters because
    // run() keeps its plane pointers in an array of kMaxChannels.
    if (alsa().snd_pcm_hw_params_set_channels_near(pcm, hw, &channels) < 0 || channels < 1
        || channels > unsigned(kMaxChannels))
        return fail(AudioError::Format);
    unsigned rate = unsigned(sampleRate);
    // The rate has to match exactly: the device is built with the requested rate, and any other
    // would shift speed and pitch.
    if (alsa().snd_pcm_hw_params_set_rate(pcm, hw, rate, 0) < 0)
        return fail(AudioError::Frequency);
    // The buffer first: it bounds the latency the user chose; the period then divides it.
    const snd_pcm_uframes_t wantPeriod = snd_pcm_uframes_t(std::max(32, periodFrames));
    // At least two periods, so one can play while the next is written. With a period of 256, a
    // request of 0 gives 768 and a request of 300 gives 512.
    snd_pcm_uframes_t buffer = bufferFrames > 0
        ? std::max<snd_pcm_uframes_t>(snd_pcm_uframes_t(bufferFrames), 2 * wantPeriod)
        : 3 * wantPeriod;
    snd_pcm_uframes_t period = wantPeriod;
    if (alsa().snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) < 0
        || alsa().snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr) < 0)
        return fail(AudioError::Format);
    if (alsa().snd_pcm_hw_params(pcm, hw) < 0)
        return fail(AudioError::Format);
    // Read back after the install: these are the sizes in force, and the device's period and
    // latency come from them.
    alsa().snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
    alsa().snd_pcm_hw_params_get_buffer_size(hw, &buffer);
    // Start once the buffer is full; wake the writer a period at a time.
    auto *sw = static_cast<snd_pcm_sw_params_t *>(alloca(alsa().snd_pcm_sw_params_sizeof()));
    std::memset(sw, 0, alsa().snd_pcm_sw_params_sizeof());
    // The threshold is rounded down to whole periods, as run() writes whole periods: a buffer of
    // 1000 with a period of 256 starts at 768, after three writes.
    if (alsa().snd_pcm_sw_params_current(pcm, sw) < 0
        || alsa().snd_pcm_sw_params_set_start_threshold(pcm, sw, buffer - buffer % period) < 0
        || alsa().snd_pcm_sw_params_set_avail_min(pcm, sw, period) < 0
        || alsa().snd_pcm_sw_params(pcm, sw) < 0)
        return fail(AudioError::Format);
    out = SetUpPcm { pcm,    channels, period,
                     buffer, format,   alsa().snd_pcm_type(pcm) == SND_PCM_TYPE_NULL };
    return AudioError::Ok;
}

// The PCM openAhead() set up, and what it was asked for.
struct AheadPcm
{
    // The request as made, before the PCM rounds it, because open() compares it with its own
    // request.
    std::string name;
    int sampleRate = 0;
    int periodFrames = 0;
    int bufferFrames = 0;
    SetUpPcm pcm;
};

// Shared by openAhead(), dropAhead(), aheadWaiting() and open() without a lock, so they have to
// stay on one thread.
std::optional<AheadPcm> &aheadPcm()
{
    static std::optional<AheadPcm> ahead;
    return ahead;
}

void quietAlsaErrors(const char *, int, const char *, int, const char *, ...) { }

} // namespace

void AlsaDevice::openAhead(const std::string &pcm, int sampleRate, int periodFrames,
                           int bufferFrames)
{
    // Empties the slot first, so that storing the new PCM cannot overwrite a handle still open.
    dropAhead();
    if (!AlsaLibrary::get())
        return;
    AheadPcm a { pcm, sampleRate, periodFrames, bufferFrames, {} };
    // A try before it is needed: what ALSA says of a PCM that fails is left to the open that
    // follows, which asks again and says it once.
    alsa().snd_lib_error_set_handler(quietAlsaErrors);
    const AudioError e = setUpPcm(pcm, sampleRate, periodFrames, bufferFrames, a.pcm);
    // Null restores ALSA's default handler, whether or not the set-up worked, so that later errors
    // are printed again.
    alsa().snd_lib_error_set_handler(nullptr);
    if (e == AudioError::Ok)
        aheadPcm() = std::move(a);
}

void AlsaDevice::dropAhead()
{
    // The slot is filled only after a successful set-up, so a filled slot also means that alsa()
    // has an open library behind it.
    if (std::optional<AheadPcm> &a = aheadPcm()) {
        alsa().snd_pcm_close(a->pcm.pcm);
        a.reset();
    }
}

bool AlsaDevice::aheadWaiting()
{
    return aheadPcm().has_value();
}

AudioError AlsaDevice::open(detail::Reclaimer &reclaimer, int eventFd, const std::string &pcmName,
                            int sampleRate, int periodFrames, std::unique_ptr<AlsaDevice> &out,
                            int bufferFrames)
{
    SetUpPcm pcm;
    bool ahead = false;
    if (std::optional<AheadPcm> &a = aheadPcm(); a && a->name == pcmName
        && a->sampleRate == sampleRate && a->periodFrames == periodFrames
        && a->bufferFrames == bufferFrames) {
        pcm = a->pcm;
        // Clears the record without closing the PCM: the handle now belongs to `pcm`, then to the
        // device, whose destructor closes it.
        a.reset();
        ahead = true;
    } else {
        // Closed first: a hardware PCM opens only once.
        dropAhead();
        if (const AudioError e = setUpPcm(pcmName, sampleRate, periodFrames, bufferFrames, pcm);
            e != AudioError::Ok)
            return e;
    }
    out.reset(new AlsaDevice(reclaimer, eventFd, pcm.pcm, pcmName, sampleRate, int(pcm.channels),
                             int(pcm.period), int(pcm.buffer), pcm.format, pcm.paced));
    out->m_openedAhead = ahead;
    return AudioError::Ok;
}

AlsaDevice::AlsaDevice(detail::Reclaimer &reclaimer, int eventFd, snd_pcm_t *pcm, std::string name,
                       int sampleRate, int channels, int period, int bufferFrames,
                       SampleFormat format, bool paced)
    : AudioDevice(reclaimer, eventFd, sampleRate, channels)
    , m_pcm(pcm)
    , m_name(std::move(name))
    , m_period(period)
    , m_bufferFrames(bufferFrames)
    , m_format(format)
    , m_paced(paced)
{
}

AlsaDevice::~AlsaDevice()
{
    // The render thread writes to m_pcm, so it has to be gone before the close.
    stop();
    alsa().snd_pcm_close(m_pcm);
}

AudioError AlsaDevice::start()
{
    if (running())
        return AudioError::Ok;
    // A device that failed is started afresh: its old thread has already left its loop.
    stop();
    // Until the old failure is cleared, running() stays false and a new failure is not reported,
    // as only the first is recorded.
    clearFailure();
    if (alsa().snd_pcm_prepare(m_pcm) < 0)
        return AudioError::Start;
    // Set before the thread exists: run() tests it first and would otherwise leave at once.
    m_running.store(true);
    m_thread = std::thread([this] { run(); });
    requestRealtime();
    return AudioError::Ok;
}

void AlsaDevice::stop()
{
    // A thread that ended on a failure leaves m_running true, so stop() still gets to the join; a
    // repeated stop() returns here.
    if (!m_running.exchange(false))
        return;
    if (m_thread.joinable())
        m_thread.join();
    // Discards what is still queued instead of playing it out, once no write can be in progress.
    alsa().snd_pcm_drop(m_pcm);
}

void AlsaDevice::requestRealtime()
{
    sched_param param {};
    param.sched_priority = std::clamp(kRealtimePriority, sched_get_priority_min(SCHED_FIFO),
                                      sched_get_priority_max(SCHED_FIFO));
    // The call returns its error number instead of setting errno, hence strerror(err) below. The
    // thread is already running, so a refusal only leaves its priority as it was.
    const int err = pthread_setschedparam(m_thread.native_handle(), SCHED_FIFO, &param);
    m_realtime = err == 0;
    if (m_realtime) {
        qCInfo(lcAlsa).noquote() << QStringLiteral("ALSA %1: render thread runs at real-time "
                                                   "priority %2")
                                        .arg(QString::fromStdString(m_name))
                                        .arg(param.sched_priority);
    } else {
        qCWarning(lcAlsa).noquote()
            << QStringLiteral("ALSA %1: real-time scheduling refused (%2); the render "
                              "thread runs at normal priority")
                   .arg(QString::fromStdString(m_name), QString::fromLocal8Bit(strerror(err)));
    }
}

void AlsaDevice::run()
{
    const int ch = channels();
    // Everything the loop touches is allocated here, before the first period.
    std::vector<float> planes(size_t(ch) * size_t(m_period));
    std::vector<float> interleaved(size_t(ch) * size_t(m_period));
    // Only the chosen integer format gets a conversion buffer; with Float both stay empty and
    // `interleaved` is written directly.
    std::vector<int32_t> i32(m_format == SampleFormat::Int32 ? interleaved.size() : 0);
    std::vector<int16_t> i16(m_format == SampleFormat::Int16 ? interleaved.size() : 0);
    // One pointer per channel into `planes`: with a period of 256, channel 1 starts at element
    // 256.
    float *p[kMaxChannels];
    for (int c = 0; c < ch; ++c)
        p[c] = planes.data() + size_t(c) * size_t(m_period);
    auto next = std::chrono::steady_clock::now();
    // For example, 480 frames at 48000 Hz last 10,000,000 ns.
    const auto periodTime = std::chrono::nanoseconds(int64_t(1e9 * m_period / sampleRate()));
    while (m_running.load(std::memory_order_acquire)) {
        renderPlanes(p, m_period);
        detail::interleave(interleaved.data(), p, ch, m_period);
        const void *data = interleaved.data();
        if (m_format == SampleFormat::Int32) {
            // 2147483520 is the largest float below 2^31; scaling 1.0 by 2^31 itself would
            // overflow int32_t.
            for (size_t i = 0; i < interleaved.size(); ++i)
                i32[i] = int32_t(std::clamp(interleaved[i], -1.f, 1.f) * 2147483520.f);
            data = i32.data();
        } else if (m_format == SampleFormat::Int16) {
            // Full scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767. The clamp keeps
            // louder samples from wrapping.
            for (size_t i = 0; i < interleaved.size(); ++i)
                i16[i] = int16_t(std::lrint(std::clamp(interleaved[i], -1.f, 1.f) * 32767.f));
            data = i16.data();
        }
        snd_pcm_sframes_t w = alsa().snd_pcm_writei(m_pcm, data, snd_pcm_uframes_t(m_period));
        if (w < 0) {
            m_xruns.fetch_add(1, std::memory_order_relaxed);
            // After an underrun or a suspend this readies the PCM again and the loop goes on with
            // a new period; the 1 keeps ALSA from printing a message.
            if (alsa().snd_pcm_recover(m_pcm, int(w), 1) < 0) {
                // The thread ends here; the UI thread learns it from the failure event.
                reportFailure(DeviceFailure::RecoveryFailed);
                break;
            }
        }
        if (m_paced) {
            // Steps from the previous deadline, not from the current time, so rendering time does
            // not add up to drift.
            next += periodTime;
            std::this_thread::sleep_until(next);
        }
    }
}

} // namespace kvx::audio

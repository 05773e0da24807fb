// The real-time contract, checked: a busy graph (file streams looping through their loop
// sections and refilling, a resampled file, splits, a nested mixer, matrices, slides,
// position syncs posting records, a channel-mix effect, sources coming and going) renders
// a few thousand blocks, and the render thread takes no heap allocation and no mutex.
// This program replaces malloc & co. and pthread_mutex_lock to count the calls made
// while the render flag of the calling thread is set; other threads are not counted.
#include "../audio_test_util.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "platform/audio/sync_context.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include <dlfcn.h>
#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KVX_GUARD_OFF 1 // the sanitizers own malloc and the mutexes
#endif

namespace {
thread_local bool t_rendering = false;
std::atomic<uint64_t> g_allocations { 0 };
std::atomic<uint64_t> g_locks { 0 };

inline void countAllocation()
{
    if (t_rendering)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#ifndef KVX_GUARD_OFF
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);

void *malloc(size_t n)
{
    countAllocation();
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size)
{
    countAllocation();
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n)
{
    countAllocation();
    return __libc_realloc(p, n);
}
void free(void *p)
{
    if (p)
        countAllocation();
    __libc_free(p);
}
void *aligned_alloc(size_t alignment, size_t n)
{
    countAllocation();
    return __libc_memalign(alignment, n);
}
void *memalign(size_t alignment, size_t n)
{
    countAllocation();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void **out, size_t alignment, size_t n)
{
    countAllocation();
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : ENOMEM;
}

int pthread_mutex_lock(pthread_mutex_t *m)
{
    using Lock = int (*)(pthread_mutex_t *);
    static Lock real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (t_rendering)
        g_locks.fetch_add(1, std::memory_order_relaxed);
    return real(m);
}
} // extern "C"
#endif

using namespace kvx::audio;

namespace {

QString writeTone(const QTemporaryDir &dir, const char *name, int rate, double hz, int seconds)
{
    const QString path = dir.filePath(name);
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!f)
        return {};
    const std::vector<float> v = test::sine(rate * seconds, 2, hz, 0.5f, rate);
    sf_writef_float(f, v.data(), rate * seconds);
    sf_close(f);
    return path;
}

struct Wrap
{
    int64_t to;
    std::atomic<int> count { 0 };
};

void wrapTo(SyncContext &c, uint64_t user)
{
    auto *w = reinterpret_cast<Wrap *>(user);
    c.setPosition(w->to);
    w->count.fetch_add(1, std::memory_order_relaxed);
    c.post(kFirstUserEvent, uint64_t(c.frame()));
}

void report(SyncContext &c, uint64_t)
{
    c.post(kFirstUserEvent + 1, uint64_t(c.frame()));
}

} // namespace

TEST(RealTimeGuard, ABusyGraphRendersWithoutAllocatingOrLocking)
{
#ifdef KVX_GUARD_OFF
    GTEST_SKIP() << "allocation counting is off under sanitizers";
#endif
    QTemporaryDir dir;
    const QString at48 = writeTone(dir, "a48.wav", 48000, 440, 6);
    const QString at44 = writeTone(dir, "b44.wav", 44100, 660, 6);
    ASSERT_FALSE(at48.isEmpty());
    ASSERT_FALSE(at44.isEmpty());

    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openOfflineDevice(48000, 4, dev), AudioError::Ok);
    OfflineDevice *off = lib.offlineDevice(dev);
    off->start();
    Handle mixer = 0, inner = 0;
    ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, mixer), AudioError::Ok);
    ASSERT_EQ(lib.bindOutput(dev, 0, mixer), AudioError::Ok);
    ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, inner), AudioError::Ok);
    ASSERT_EQ(lib.mixerAdd(mixer, inner, MixFlag::Matrix), AudioError::Ok);

    // A 1 s loop inside its section, and a 3 s one on a resampled file that runs past its
    // section and so needs the ring refilled behind it.
    Handle fileA = 0, fileB = 0;
    ASSERT_EQ(lib.createFileStream(at48, kNoSoundDevice, fileA, 48000), AudioError::Ok);
    ASSERT_EQ(lib.createFileStream(at44, kNoSoundDevice, fileB, 48000), AudioError::Ok);
    Wrap wrapA { 48000 }, wrapB { 10000 };
    SyncHandle s = 0;
    ASSERT_EQ(lib.setLoopSection(fileA, 0, 48000), AudioError::Ok);
    ASSERT_EQ(lib.setSync(fileA, SyncType::Position, 96000, SyncFlag::MixTime, wrapTo,
                          reinterpret_cast<uint64_t>(&wrapA), s),
              AudioError::Ok);
    ASSERT_EQ(lib.setLoopSection(fileB, 1, 10000), AudioError::Ok);
    ASSERT_EQ(lib.setSync(fileB, SyncType::Position, 10000 + 3 * 44100, SyncFlag::MixTime, wrapTo,
                          reinterpret_cast<uint64_t>(&wrapB), s),
              AudioError::Ok);
    ASSERT_EQ(lib.mixerAdd(mixer, fileA, MixFlag::Matrix), AudioError::Ok);
    ASSERT_EQ(lib.mixerAdd(inner, fileB, 0), AudioError::Ok);

    // Three splits of a looping memory stream into a bus on the device, with syncs of
    // their own.
    Handle decode = 0;
    ASSERT_EQ(
        lib.createStream(std::make_unique<MemorySource>(test::sine(48000, 2, 220), 2, 48000, true),
                         kNoSoundDevice, decode),
        AudioError::Ok);
    ASSERT_EQ(lib.setChannelMix(decode, { 1, -1 }), AudioError::Ok);
    Handle splits[3] = {};
    for (Handle &sp : splits) {
        ASSERT_EQ(lib.createSplit(decode, kNoSoundDevice, sp), AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(mixer, sp, MixFlag::Matrix), AudioError::Ok);
        for (int64_t f = 1000; f < 48000; f += 12000)
            ASSERT_EQ(lib.setSync(sp, SyncType::Position, f, 0, report, 0, s), AudioError::Ok);
    }
    // Two more without syncs, which take the frames the first one pulled.
    for (int k = 0; k < 2; ++k) {
        Handle follower = 0;
        ASSERT_EQ(lib.createSplit(decode, kNoSoundDevice, follower), AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(mixer, follower, MixFlag::Matrix), AudioError::Ok);
    }
    // A stream of its own on the third and fourth outputs.
    Handle direct = 0;
    ASSERT_EQ(lib.createStream(test::sineSource(48000 * 60, 2, 100, 0.25f), kNoSoundDevice, direct),
              AudioError::Ok);
    ASSERT_EQ(lib.bindOutput(dev, 2, direct), AudioError::Ok);
    ASSERT_TRUE(lib.prepare(fileA, 5000));
    ASSERT_TRUE(lib.prepare(fileB, 5000));

    uint64_t records = 0;
    float peakSeen = 0.f;
    std::vector<float> out(256 * 4);
    constexpr int kBlocks = 4000;
    for (int b = 0; b < kBlocks; ++b) {
        // The UI thread's side: slides, matrices, sources added and freed (lists swapped).
        if (b % 40 == 0) {
            lib.slideAttribute(fileA, Attribute::Volume, (b / 40) % 2 ? 0.3f : 1.f, 200);
            lib.slideAttribute(splits[b / 40 % 3], Attribute::Pan, (b / 40) % 2 ? -1.f : 1.f, 100);
            lib.setMatrix(fileA, { 1.f, 0.f, 0.f, (b / 40) % 2 ? 1.f : 0.5f }, 0.05f);
            lib.setAttribute(inner, Attribute::Volume, (b / 40) % 2 ? 0.5f : 0.8f);
        }
        if (b % 150 == 0) {
            Handle brief = 0;
            lib.createStream(test::constSource(3000, { 0.1f, 0.1f }), kNoSoundDevice, brief);
            lib.mixerAdd(mixer, brief, MixFlag::AutoFree);
        }
        t_rendering = true;
        off->render(256, out.data());
        t_rendering = false;
        peakSeen = std::max(peakSeen, test::peak(out, 4, 0, 0, 256));
        records += uint64_t(lib.processEvents([](const UiEvent &) {}));
        // Offline rendering outruns the disk; give the feeder the time real playback has.
        if (b % 8 == 0) {
            lib.prepare(fileA, 200);
            lib.prepare(fileB, 200);
        }
    }
    EXPECT_EQ(g_allocations.load(), 0u) << "heap calls on the render thread";
    EXPECT_EQ(g_locks.load(), 0u) << "mutex locks on the render thread";
    // The graph really was busy.
    EXPECT_GT(wrapA.count.load(), 10);
    EXPECT_GT(wrapB.count.load(), 3);
    EXPECT_GT(records, 20u);
    EXPECT_GT(peakSeen, 0.1f);
}

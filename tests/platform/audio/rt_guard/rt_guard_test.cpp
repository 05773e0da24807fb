// The real-time contract, checked: a busy graph (file streams looping through their loop
// sections and refilling, a resampled file, files mixed straight from their rings in one
// pass and in pairs and through splits, a nested mixer, matrices, slides,
// position syncs posting records, a channel-mix effect, sources coming and going) renders
// on the offline device and through the JACK device on a private dummy server, and its
// render thread calls nothing that can block or reach Qt: no heap call, no lock of any kind
// (mutexes, reader/writer locks, condition variables, semaphores, and so std::mutex,
// std::shared_mutex and std::condition_variable), no blocking system call (read, write,
// sleeps, poll, select) and no Qt (signals, invokeMethod, events, log messages).
// This program defines those functions itself, each forwarding to the real one found with
// dlsym(RTLD_NEXT), and counts the calls made while the calling thread is marked as
// rendering: the offline test marks itself around render(); the JACK process callback is
// marked by wrapping what jack_set_process_callback registers, so nothing of JACK's own
// thread outside our callback is counted. One call is let through: the 8-byte write that
// wakes another thread through a non-blocking eventfd, which cannot block.
#include "../audio_test_util.h"
#include "../jack/jack_server.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/jack_device.h"
#include "platform/audio/offline_device.h"
#include "platform/audio/sync_context.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/eventfd.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KVX_GUARD_OFF 1 // the sanitizers own malloc, the locks and the system calls
#endif

namespace {

// Every watched function, with the kind of call it is reported as.
#define KVX_WATCHED(X)                                                                             \
    X(malloc, "heap allocation")                                                                   \
    X(calloc, "heap allocation")                                                                   \
    X(realloc, "heap allocation")                                                                  \
    X(free, "heap allocation")                                                                     \
    X(aligned_alloc, "heap allocation")                                                            \
    X(memalign, "heap allocation")                                                                 \
    X(posix_memalign, "heap allocation")                                                           \
    X(pthread_mutex_lock, "lock")                                                                  \
    X(pthread_mutex_trylock, "lock")                                                               \
    X(pthread_mutex_timedlock, "lock")                                                             \
    X(pthread_mutex_clocklock, "lock")                                                             \
    X(pthread_rwlock_rdlock, "lock")                                                               \
    X(pthread_rwlock_wrlock, "lock")                                                               \
    X(pthread_rwlock_tryrdlock, "lock")                                                            \
    X(pthread_rwlock_trywrlock, "lock")                                                            \
    X(pthread_rwlock_timedrdlock, "lock")                                                          \
    X(pthread_rwlock_timedwrlock, "lock")                                                          \
    X(pthread_rwlock_clockrdlock, "lock")                                                          \
    X(pthread_rwlock_clockwrlock, "lock")                                                          \
    X(pthread_cond_wait, "lock")                                                                   \
    X(pthread_cond_timedwait, "lock")                                                              \
    X(pthread_cond_clockwait, "lock")                                                              \
    X(sem_wait, "lock")                                                                            \
    X(sem_timedwait, "lock")                                                                       \
    X(read, "blocking system call")                                                                \
    X(write, "blocking system call")                                                               \
    X(usleep, "blocking system call")                                                              \
    X(nanosleep, "blocking system call")                                                           \
    X(clock_nanosleep, "blocking system call")                                                     \
    X(poll, "blocking system call")                                                                \
    X(ppoll, "blocking system call")                                                               \
    X(select, "blocking system call")                                                              \
    X(QMetaObject_activate, "Qt call (signal)")                                                    \
    X(QMetaObject_invokeMethod, "Qt call")                                                         \
    X(QCoreApplication_postEvent, "Qt call")                                                       \
    X(QCoreApplication_sendEvent, "Qt call")                                                       \
    X(qt_message, "Qt call (log message)")

enum Fn {
#define KVX_ENUM(name, kind) k_##name,
    KVX_WATCHED(KVX_ENUM)
#undef KVX_ENUM
        kFnCount
};

struct Watched
{
    const char *name;
    const char *kind;
};
constexpr Watched kWatched[kFnCount] = {
#define KVX_ROW(name, kind) { #name, kind },
    KVX_WATCHED(KVX_ROW)
#undef KVX_ROW
};

thread_local bool t_rendering = false;
thread_local int t_forwarding = 0; // inside a watched call: what it does itself is its own
std::atomic<uint64_t> g_calls[kFnCount];
std::atomic<uint64_t> g_markedCycles { 0 }; // JACK process cycles run as rendering

inline void watch(Fn f)
{
    if (t_rendering && t_forwarding == 0)
        g_calls[f].fetch_add(1, std::memory_order_relaxed);
}

struct Forwarding
{
    Forwarding() { ++t_forwarding; }
    ~Forwarding() { --t_forwarding; }
};

// The real function behind a watched one, looked up once.
template<typename F> F realFn(const char *symbol)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

// Non-blocking eventfds (by descriptor): a render thread may wake another thread with one.
constexpr int kMaxFd = 4096;
std::atomic<bool> g_wakeFd[kMaxFd];

void resetCalls()
{
    for (auto &c : g_calls)
        c.store(0);
}

// What the render thread called that it must not, one line per function; empty if nothing.
std::string findings()
{
    std::string out;
    for (int f = 0; f < kFnCount; ++f) {
        if (const uint64_t n = g_calls[f].load())
            out += std::string("  ") + kWatched[f].kind + ": " + kWatched[f].name + " x"
                + std::to_string(n) + "\n";
    }
    return out;
}

QtMessageHandler g_previousHandler = nullptr;
void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    watch(k_qt_message);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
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
    watch(k_malloc);
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size)
{
    watch(k_calloc);
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n)
{
    watch(k_realloc);
    return __libc_realloc(p, n);
}
void free(void *p)
{
    if (p)
        watch(k_free);
    __libc_free(p);
}
void *aligned_alloc(size_t alignment, size_t n)
{
    watch(k_aligned_alloc);
    return __libc_memalign(alignment, n);
}
void *memalign(size_t alignment, size_t n)
{
    watch(k_memalign);
    return __libc_memalign(alignment, n);
}
int posix_memalign(void **out, size_t alignment, size_t n)
{
    watch(k_posix_memalign);
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : ENOMEM;
}

// Counts a call of `name` on the render thread and forwards it to the real function.
#define KVX_FORWARD(ret, name, params, args)                                                       \
    ret name params                                                                                \
    {                                                                                              \
        watch(k_##name);                                                                           \
        static const auto real = realFn<ret(*) params>(#name);                                     \
        Forwarding inside;                                                                         \
        return real args;                                                                          \
    }

KVX_FORWARD(int, pthread_mutex_lock, (pthread_mutex_t * m), (m))
KVX_FORWARD(int, pthread_mutex_trylock, (pthread_mutex_t * m), (m))
KVX_FORWARD(int, pthread_mutex_timedlock, (pthread_mutex_t * m, const timespec *t), (m, t))
KVX_FORWARD(int, pthread_mutex_clocklock, (pthread_mutex_t * m, clockid_t c, const timespec *t),
            (m, c, t))
KVX_FORWARD(int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
KVX_FORWARD(int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
KVX_FORWARD(int, pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l))
KVX_FORWARD(int, pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l))
KVX_FORWARD(int, pthread_rwlock_timedrdlock, (pthread_rwlock_t * l, const timespec *t), (l, t))
KVX_FORWARD(int, pthread_rwlock_timedwrlock, (pthread_rwlock_t * l, const timespec *t), (l, t))
KVX_FORWARD(int, pthread_rwlock_clockrdlock, (pthread_rwlock_t * l, clockid_t c, const timespec *t),
            (l, c, t))
KVX_FORWARD(int, pthread_rwlock_clockwrlock, (pthread_rwlock_t * l, clockid_t c, const timespec *t),
            (l, c, t))
KVX_FORWARD(int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t *m), (c, m))
KVX_FORWARD(int, pthread_cond_timedwait,
            (pthread_cond_t * c, pthread_mutex_t *m, const timespec *t), (c, m, t))
KVX_FORWARD(int, pthread_cond_clockwait,
            (pthread_cond_t * c, pthread_mutex_t *m, clockid_t k, const timespec *t), (c, m, k, t))
KVX_FORWARD(int, sem_wait, (sem_t * s), (s))
KVX_FORWARD(int, sem_timedwait, (sem_t * s, const timespec *t), (s, t))
KVX_FORWARD(ssize_t, read, (int fd, void *buf, size_t n), (fd, buf, n))
KVX_FORWARD(int, usleep, (useconds_t us), (us))
KVX_FORWARD(int, nanosleep, (const timespec *t, timespec *rest), (t, rest))
KVX_FORWARD(int, clock_nanosleep, (clockid_t c, int flags, const timespec *t, timespec *rest),
            (c, flags, t, rest))
KVX_FORWARD(int, poll, (pollfd * fds, nfds_t n, int timeout), (fds, n, timeout))
KVX_FORWARD(int, ppoll, (pollfd * fds, nfds_t n, const timespec *t, const sigset_t *mask),
            (fds, n, t, mask))
KVX_FORWARD(int, select, (int n, fd_set *r, fd_set *w, fd_set *e, timeval *t), (n, r, w, e, t))
#undef KVX_FORWARD

ssize_t write(int fd, const void *buf, size_t n)
{
    const bool wakeUp = n == sizeof(uint64_t) && fd >= 0 && fd < kMaxFd
        && g_wakeFd[fd].load(std::memory_order_relaxed);
    if (!wakeUp)
        watch(k_write);
    static const auto real = realFn<ssize_t (*)(int, const void *, size_t)>("write");
    return real(fd, buf, n);
}

int eventfd(unsigned int count, int flags)
{
    static const auto real = realFn<int (*)(unsigned int, int)>("eventfd");
    const int fd = real(count, flags);
    if (fd >= 0 && fd < kMaxFd)
        g_wakeFd[fd].store((flags & EFD_NONBLOCK) != 0);
    return fd;
}

int close(int fd)
{
    if (fd >= 0 && fd < kMaxFd)
        g_wakeFd[fd].store(false);
    static const auto real = realFn<int (*)(int)>("close");
    return real(fd);
}

// JACK runs our process callback on its own thread: that callback, and only it, renders.
namespace {
struct MarkedCallback
{
    JackProcessCallback callback = nullptr;
    void *arg = nullptr;
};
MarkedCallback g_marked[8];
std::atomic<int> g_markedCount { 0 };

int markedProcess(jack_nframes_t frames, void *slot)
{
    auto *m = static_cast<MarkedCallback *>(slot);
    t_rendering = true;
    const int r = m->callback(frames, m->arg);
    t_rendering = false;
    g_markedCycles.fetch_add(1, std::memory_order_relaxed);
    return r;
}
} // namespace

int jack_set_process_callback(jack_client_t *client, JackProcessCallback callback, void *arg)
{
    static const auto real = realFn<int (*)(jack_client_t *, JackProcessCallback, void *)>(
        "jack_set_process_callback");
    const int slot = g_markedCount.fetch_add(1) % 8;
    g_marked[slot] = { callback, arg };
    return real(client, &markedProcess, &g_marked[slot]);
}
} // extern "C"

// Qt's own entry points for signals, queued calls and events (the symbols Qt exports).
void QMetaObject::activate(QObject *sender, const QMetaObject *m, int index, void **argv)
{
    watch(k_QMetaObject_activate);
    static const auto real = realFn<void (*)(QObject *, const QMetaObject *, int, void **)>(
        "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    Forwarding inside;
    real(sender, m, index, argv);
}

bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot,
                                   Qt::ConnectionType type, void *ret)
{
    watch(k_QMetaObject_invokeMethod);
    static const auto real
        = realFn<bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *)>(
            "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14"
            "ConnectionTypeEPv");
    Forwarding inside;
    return real(object, slot, type, ret);
}

bool QMetaObject::invokeMethod(QObject *obj, const char *member, Qt::ConnectionType type,
                               QGenericReturnArgument ret, QGenericArgument a0, QGenericArgument a1,
                               QGenericArgument a2, QGenericArgument a3, QGenericArgument a4,
                               QGenericArgument a5, QGenericArgument a6, QGenericArgument a7,
                               QGenericArgument a8, QGenericArgument a9)
{
    watch(k_QMetaObject_invokeMethod);
    using Real = bool (*)(QObject *, const char *, Qt::ConnectionType, QGenericReturnArgument,
                          QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                          QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                          QGenericArgument, QGenericArgument);
    static const auto real
        = realFn<Real>("_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGeneric"
                       "ReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_");
    Forwarding inside;
    return real(obj, member, type, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
}

void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    watch(k_QCoreApplication_postEvent);
    static const auto real = realFn<void (*)(QObject *, QEvent *, int)>(
        "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    Forwarding inside;
    real(receiver, event, priority);
}

bool QCoreApplication::sendEvent(QObject *receiver, QEvent *event)
{
    watch(k_QCoreApplication_sendEvent);
    static const auto real = realFn<bool (*)(QObject *, QEvent *)>(
        "_ZN16QCoreApplication9sendEventEP7QObjectP6QEvent");
    Forwarding inside;
    return real(receiver, event);
}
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

// The busy graph on a device of four outputs at 48 kHz, and the UI thread's side of it.
struct BusyGraph
{
    explicit BusyGraph(AudioLibrary &library)
        : lib(library)
    {
    }

    AudioLibrary &lib;
    QTemporaryDir dir;
    Handle mixer = 0, inner = 0, pairBus = 0, fileA = 0, fileB = 0;
    Handle splits[3] = {};
    Handle ringFiles[3] = {}; // played from their rings: two as a pair, one through splits
    Wrap wrapA { 48000 }, wrapB { 10000 };
    uint64_t records = 0;

    void build(DeviceId dev)
    {
        const QString at48 = writeTone(dir, "a48.wav", 48000, 440, 6);
        const QString at44 = writeTone(dir, "b44.wav", 44100, 660, 6);
        ASSERT_FALSE(at48.isEmpty());
        ASSERT_FALSE(at44.isEmpty());
        ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, mixer),
                  AudioError::Ok);
        ASSERT_EQ(lib.bindOutput(dev, 0, mixer), AudioError::Ok);
        ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, inner),
                  AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(mixer, inner, MixFlag::Matrix), AudioError::Ok);

        // A 1 s loop inside its section, and a 3 s one on a resampled file that runs past its
        // section and so needs the ring refilled behind it.
        ASSERT_EQ(lib.createFileStream(at48, kNoSoundDevice, fileA, 48000), AudioError::Ok);
        ASSERT_EQ(lib.createFileStream(at44, kNoSoundDevice, fileB, 48000), AudioError::Ok);
        SyncHandle s = 0;
        ASSERT_EQ(lib.setLoopSection(fileA, 0, 48000), AudioError::Ok);
        ASSERT_EQ(lib.setSync(fileA, SyncType::Position, 96000, SyncFlag::MixTime, wrapTo,
                              reinterpret_cast<uint64_t>(&wrapA), s),
                  AudioError::Ok);
        ASSERT_EQ(lib.setLoopSection(fileB, 1, 10000), AudioError::Ok);
        ASSERT_EQ(lib.setSync(fileB, SyncType::Position, 10000 + 3 * 44100, SyncFlag::MixTime,
                              wrapTo, reinterpret_cast<uint64_t>(&wrapB), s),
                  AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(mixer, fileA, MixFlag::Matrix), AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(inner, fileB, 0), AudioError::Ok);

        // Files long enough to play from their rings throughout (no loops): two side by side
        // in a bus of their own, mixed in one pass, and one through two splits.
        ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, pairBus),
                  AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(mixer, pairBus, 0), AudioError::Ok);
        const char *names[3] = { "c.wav", "d.wav", "e.wav" };
        for (int k = 0; k < 3; ++k) {
            const QString path = writeTone(dir, names[k], 48000, 330 + 110 * k, 30);
            ASSERT_FALSE(path.isEmpty());
            ASSERT_EQ(lib.createFileStream(path, kNoSoundDevice, ringFiles[k], 48000),
                      AudioError::Ok);
            if (k < 2) {
                ASSERT_EQ(lib.mixerAdd(pairBus, ringFiles[k], 0), AudioError::Ok);
                continue;
            }
            for (int n = 0; n < 2; ++n) {
                Handle sp = 0;
                ASSERT_EQ(lib.createSplit(ringFiles[k], kNoSoundDevice, sp), AudioError::Ok);
                ASSERT_EQ(lib.mixerAdd(mixer, sp, MixFlag::Matrix), AudioError::Ok);
                ASSERT_EQ(lib.setMatrix(sp, { 0.5f, 0.f, 0.f, n ? 0.25f : 0.5f }), AudioError::Ok);
            }
        }

        // Three splits of a looping memory stream into a bus on the device, with syncs of
        // their own.
        Handle decode = 0;
        ASSERT_EQ(lib.createStream(
                      std::make_unique<MemorySource>(test::sine(48000, 2, 220), 2, 48000, true),
                      kNoSoundDevice, decode),
                  AudioError::Ok);
        ASSERT_EQ(lib.setChannelMix(decode, { 1, -1 }), AudioError::Ok);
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
        ASSERT_EQ(
            lib.createStream(test::sineSource(48000 * 60, 2, 100, 0.25f), kNoSoundDevice, direct),
            AudioError::Ok);
        ASSERT_EQ(lib.bindOutput(dev, 2, direct), AudioError::Ok);
        for (Handle h : { fileA, fileB, ringFiles[0], ringFiles[1], ringFiles[2] })
            ASSERT_TRUE(lib.prepare(h, 5000));
    }
    // Offline rendering outruns the disk; the feeder is given the time real playback has.
    void letTheFeederCatchUp()
    {
        for (Handle h : { fileA, fileB, ringFiles[0], ringFiles[1], ringFiles[2] })
            lib.prepare(h, 200);
    }
    // Frames the ring-played files went through: each must have moved on.
    int64_t leastRingFilePosition() const
    {
        int64_t least = INT64_MAX;
        for (Handle h : ringFiles) {
            int64_t at = 0;
            lib.position(h, at);
            least = std::min(least, at);
        }
        return least;
    }

    // The UI thread's side at step `b` (one step per block rendered): slides, matrices,
    // sources added and freed (lists swapped), records drained.
    void uiStep(int b)
    {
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
        // A GO's start, announced and posted (a cycle waits for it), and one announced that
        // never comes (a preload: the cycles wait a moment, then go on).
        if (b % 150 == 50) {
            lib.announceStart();
            Handle go = 0;
            lib.createStream(test::constSource(3000, { 0.1f, 0.1f }), kNoSoundDevice, go);
            lib.mixerAdd(mixer, go, MixFlag::AutoFree | MixFlag::Paused);
            lib.playTogether({ go });
        }
        if (b % 150 == 100) {
            lib.announceStart();
            lib.openFilesTogether({}, 48000);
        }
        records += uint64_t(lib.processEvents([](const UiEvent &) {}));
    }
};

// A signal of code built into this program (Qt's own objects signal from inside Qt).
class Beacon : public QObject
{
    Q_OBJECT
signals:
    void fired();
};

// Counting starts clean, and Qt's log messages are watched as well.
void startWatching()
{
    static const bool installed = [] {
        g_previousHandler = qInstallMessageHandler(watchMessages);
        return true;
    }();
    (void)installed;
    resetCalls();
}

} // namespace

// The guard itself: each kind of call it must catch, made on a thread marked as rendering,
// is counted under its own name (so a build where the interposing stops working cannot pass
// the tests below by seeing nothing).
TEST(RealTimeGuard, SeesEachKindOfForbiddenCall)
{
#ifdef KVX_GUARD_OFF
    GTEST_SKIP() << "call counting is off under sanitizers";
#else
    Beacon beacon;
    int pipeFds[2] = { -1, -1 };
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::mutex mutex;
    std::shared_mutex shared;
    std::condition_variable_any condition;
    const timespec tiny { 0, 1000 };
    char byte = 'x';
    const struct
    {
        const char *what;
        Fn counted;
        std::function<void()> call;
    } cases[] = {
        { "new", k_malloc,
          [] {
              delete new std::string(100, 'x');
          } },
        { "std::mutex", k_pthread_mutex_lock,
          [&] {
              std::lock_guard lock(mutex);
          } },
        { "std::shared_mutex shared", k_pthread_rwlock_rdlock,
          [&] {
              std::shared_lock lock(shared);
          } },
        { "std::shared_mutex", k_pthread_rwlock_wrlock,
          [&] {
              std::unique_lock lock(shared);
          } },
        { "std::condition_variable", k_pthread_cond_clockwait,
          [&] {
              std::unique_lock lock(mutex);
              condition.wait_for(lock, std::chrono::microseconds(1));
          } },
        { "write", k_write,
          [&] {
              EXPECT_EQ(::write(pipeFds[1], &byte, 1), 1);
          } },
        { "read", k_read,
          [&] {
              EXPECT_EQ(::read(pipeFds[0], &byte, 1), 1);
          } },
        { "usleep", k_usleep,
          [] {
              ::usleep(1);
          } },
        { "nanosleep", k_nanosleep,
          [&] {
              ::nanosleep(&tiny, nullptr);
          } },
        { "clock_nanosleep", k_clock_nanosleep,
          [&] {
              ::clock_nanosleep(CLOCK_MONOTONIC, 0, &tiny, nullptr);
          } },
        { "poll", k_poll,
          [&] {
              pollfd p { pipeFds[0], POLLIN, 0 };
              ::poll(&p, 1, 0);
          } },
        { "a signal", k_QMetaObject_activate,
          [&] {
              emit beacon.fired();
          } },
        { "invokeMethod", k_QMetaObject_invokeMethod,
          [&] {
              QMetaObject::invokeMethod(
                  &beacon, [] {}, Qt::QueuedConnection);
          } },
        { "postEvent", k_QCoreApplication_postEvent,
          [&] {
              QCoreApplication::postEvent(&beacon, new QEvent(QEvent::User));
          } },
        { "a log message", k_qt_message,
          [] {
              qWarning("from the render thread");
          } },
    };
    startWatching();
    for (const auto &c : cases) {
        resetCalls();
        t_rendering = true;
        c.call();
        t_rendering = false;
        EXPECT_GT(g_calls[c.counted].load(), 0u)
            << c.what << " went unseen as " << kWatched[c.counted].name;
    }
    // A wake-up through a non-blocking eventfd is the one write let through.
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    resetCalls();
    const uint64_t one = 1;
    t_rendering = true;
    EXPECT_EQ(::write(wake, &one, sizeof one), ssize_t(sizeof one));
    t_rendering = false;
    EXPECT_EQ(findings(), "");
    ::close(wake);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    QCoreApplication::removePostedEvents(&beacon);
#endif
}

TEST(RealTimeGuard, ABusyGraphRendersOfflineWithoutAForbiddenCall)
{
#ifdef KVX_GUARD_OFF
    GTEST_SKIP() << "call counting is off under sanitizers";
#endif
    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openOfflineDevice(48000, 4, dev), AudioError::Ok);
    OfflineDevice *off = lib.offlineDevice(dev);
    off->start();
    BusyGraph graph(lib);
    graph.build(dev);
    ASSERT_FALSE(HasFatalFailure());

    startWatching();
    float peakSeen = 0.f;
    std::vector<float> out(256 * 4);
    constexpr int kBlocks = 4000;
    for (int b = 0; b < kBlocks; ++b) {
        graph.uiStep(b);
        t_rendering = true;
        off->render(256, out.data());
        t_rendering = false;
        peakSeen = std::max(peakSeen, test::peak(out, 4, 0, 0, 256));
        if (b % 8 == 0)
            graph.letTheFeederCatchUp();
    }
    graph.uiStep(kBlocks);
    const std::string found = findings();
    EXPECT_TRUE(found.empty()) << "the render thread made calls it must not make:\n" << found;
    // The graph really was busy.
    EXPECT_GT(graph.wrapA.count.load(), 10);
    EXPECT_GT(graph.wrapB.count.load(), 3);
    EXPECT_GT(graph.records, 20u);
    EXPECT_GT(peakSeen, 0.1f);
    EXPECT_GT(graph.leastRingFilePosition(), int64_t(kBlocks - 8) * 256);
}

TEST(RealTimeGuard, TheSameGraphPlaysThroughJackWithoutAForbiddenCall)
{
#ifdef KVX_GUARD_OFF
    GTEST_SKIP() << "call counting is off under sanitizers";
#endif
    auto server = test::JackServer::startPatiently(48000, 256, 4, "kvxguard_");
    ASSERT_NE(server, nullptr) << "jackd did not come up";
    JackConfig opts;
    opts.serverName = server->name();
    opts.clientName = "kvx-guard";
    opts.connectPorts = true;
    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openJackDevice(opts, dev), AudioError::Ok);
    JackDevice *jack = lib.jackDevice(dev);
    ASSERT_EQ(jack->channels(), 4);
    BusyGraph graph(lib);
    graph.build(dev);
    ASSERT_FALSE(HasFatalFailure());

    startWatching();
    const uint64_t cyclesBefore = g_markedCycles.load();
    ASSERT_EQ(jack->start(), AudioError::Ok);
    // Six seconds of the server's time, the UI side stepping about once per period.
    constexpr int64_t kFrames = 6 * 48000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    float peakSeen = 0.f;
    for (int b = 0; jack->framesRendered() < kFrames && jack->running()
         && std::chrono::steady_clock::now() < deadline;
         ++b) {
        graph.uiStep(b);
        float left = 0.f, right = 0.f;
        lib.level(graph.mixer, 0.1f, left, right);
        peakSeen = std::max(peakSeen, left);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    jack->stop();
    graph.uiStep(0);
    EXPECT_GE(jack->framesRendered(), kFrames) << "the JACK device stopped rendering";
    EXPECT_GT(g_markedCycles.load() - cyclesBefore, 500u) << "the process callback went unwatched";
    const std::string found = findings();
    EXPECT_TRUE(found.empty()) << "the JACK render callback made calls it must not make:\n"
                               << found;
    EXPECT_GT(graph.wrapA.count.load(), 2);
    EXPECT_GT(graph.wrapB.count.load(), 0);
    EXPECT_GT(graph.records, 20u);
    EXPECT_GT(peakSeen, 0.1f);
    EXPECT_GT(graph.leastRingFilePosition(), 4 * 48000);
}

#include "rt_guard_test.moc"

#include "audio/mediaplayer/midi_file_renderer.h"

#include "platform/registry/guarded_file_read.h"

#include <QFileInfo>

#include <fluidsynth.h>

#include <dlfcn.h>
#include <memory>
#include <mutex>

namespace kvx {

namespace {

// FluidSynth, opened the first time a MIDI file is rendered instead of at every start of
// the program: it brings some thirty shared libraries of its own (SDL, PulseAudio, ...).
#define KVX_FLUID_FUNCTIONS(X)                                                                     \
    X(new_fluid_settings)                                                                          \
    X(delete_fluid_settings)                                                                       \
    X(fluid_settings_setnum)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_settings_setint)                                                                       \
    X(new_fluid_synth)                                                                             \
    X(delete_fluid_synth)                                                                          \
    X(fluid_synth_sfload)                                                                          \
    X(fluid_synth_write_float)                                                                     \
    X(new_fluid_player)                                                                            \
    X(delete_fluid_player)                                                                         \
    X(fluid_player_add_mem)                                                                        \
    X(fluid_player_play)                                                                           \
    X(fluid_player_get_status)                                                                     \
    X(fluid_set_log_function)

struct FluidSynth
{
#define KVX_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    KVX_FLUID_FUNCTIONS(KVX_FLUID_POINTER)
#undef KVX_FLUID_POINTER
};

// Null when the library cannot be opened; `why` says why.
const FluidSynth *fluidSynth(QString *why)
{
    static FluidSynth lib;
    static QString failure;
    static std::once_flag once;
    std::call_once(once, [] {
        void *handle = ::dlopen(KVX_FLUIDSYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = QString::fromLocal8Bit(::dlerror());
            return;
        }
#define KVX_FLUID_LOOKUP(name)                                                                     \
    lib.name = reinterpret_cast<decltype(lib.name)>(::dlsym(handle, #name));                       \
    if (!lib.name && failure.isEmpty())                                                            \
        failure = QStringLiteral("no %1 in %2")                                                    \
                      .arg(QLatin1String(#name), QLatin1String(KVX_FLUIDSYNTH_SONAME));
        KVX_FLUID_FUNCTIONS(KVX_FLUID_LOOKUP)
#undef KVX_FLUID_LOOKUP
    });
    if (why)
        *why = failure;
    return failure.isEmpty() ? &lib : nullptr;
}

constexpr int kBlock = 512;
// Far above any song (a long one with every controller is a few hundred kilobytes).
constexpr qint64 kMaxMidiFileBytes = qint64(16) << 20;
// Releases ring out after the last event; a file never renders past an hour.
constexpr double kTailSeconds = 1.0;
constexpr double kMaxSeconds = 3600.0;

// Only made once the library is open.
struct SynthDeleter
{
    void operator()(fluid_settings_t *s) const { fluidSynth(nullptr)->delete_fluid_settings(s); }
    void operator()(fluid_synth_t *s) const { fluidSynth(nullptr)->delete_fluid_synth(s); }
    void operator()(fluid_player_t *p) const { fluidSynth(nullptr)->delete_fluid_player(p); }
};

void quietLog(int, const char *, void *) { }

} // namespace

QString MidiFileRenderer::defaultSoundFont()
{
    return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

bool MidiFileRenderer::render(const QString &path, const QString &soundFont, int sampleRate,
                              std::vector<float> &frames, QString &error)
{
    frames.clear();
    const QString font = soundFont.isEmpty() ? defaultSoundFont() : soundFont;
    if (!QFileInfo(font).isReadable()) {
        error = QStringLiteral("The sound font for MIDI files cannot be read: %1").arg(font);
        return false;
    }
    // Read here, by the rules for every file a show names, and handed to FluidSynth from
    // memory: its own reading would block on a FIFO and never end on a device.
    QByteArray bytes;
    QString unread;
    if (!readGuardedFile(path, kMaxMidiFileBytes, QStringLiteral("MIDI file"), bytes, unread)) {
        error = QStringLiteral("The file cannot be read: %1 (%2)").arg(path, unread);
        return false;
    }
    // FluidSynth takes any file into its play list and only finds out while playing.
    const QByteArray magic = bytes.left(4);
    if (magic != "MThd" && magic != "RIFF") {
        error = QStringLiteral("The file is not a MIDI file that can be played: %1").arg(path);
        return false;
    }
    QString why;
    const FluidSynth *fs = fluidSynth(&why);
    if (!fs) {
        error = QStringLiteral("MIDI files cannot be played: FluidSynth is not available (%1)")
                    .arg(why);
        return false;
    }
    // FluidSynth would print its own complaints to the terminal; ours say what failed.
    for (int level : { FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG })
        fs->fluid_set_log_function(level, quietLog, nullptr);

    std::unique_ptr<fluid_settings_t, SynthDeleter> settings(fs->new_fluid_settings());
    fs->fluid_settings_setnum(settings.get(), "synth.sample-rate", double(sampleRate));
    // The player follows the rendered samples, not the wall clock, so it renders at once.
    fs->fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fs->fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(fs->new_fluid_synth(settings.get()));
    if (!synth
        || fs->fluid_synth_sfload(synth.get(), font.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        error = QStringLiteral("The sound font for MIDI files cannot be loaded: %1").arg(font);
        return false;
    }
    std::unique_ptr<fluid_player_t, SynthDeleter> player(fs->new_fluid_player(synth.get()));
    if (!player
        || fs->fluid_player_add_mem(player.get(), bytes.constData(), size_t(bytes.size()))
            != FLUID_OK
        || fs->fluid_player_play(player.get()) != FLUID_OK) {
        error = QStringLiteral("The file is not a MIDI file that can be played: %1").arg(path);
        return false;
    }
    std::vector<float> left(kBlock), right(kBlock);
    const auto maxFrames = int64_t(kMaxSeconds * sampleRate);
    int64_t tail = int64_t(kTailSeconds * sampleRate);
    int64_t done = 0;
    while (done < maxFrames && tail > 0) {
        if (fs->fluid_player_get_status(player.get()) != FLUID_PLAYER_PLAYING)
            tail -= kBlock;
        fs->fluid_synth_write_float(synth.get(), kBlock, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < kBlock; ++i) {
            frames.push_back(left[std::size_t(i)]);
            frames.push_back(right[std::size_t(i)]);
        }
        done += kBlock;
    }
    return true;
}

} // namespace kvx

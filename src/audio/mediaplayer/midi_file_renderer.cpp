#include "audio/mediaplayer/midi_file_renderer.h"

#include <QFile>
#include <QFileInfo>

#include <fluidsynth.h>

#include <memory>

namespace kvx {

namespace {

constexpr int kBlock = 512;
// Releases ring out after the last event; a file never renders past an hour.
constexpr double kTailSeconds = 1.0;
constexpr double kMaxSeconds = 3600.0;

struct SynthDeleter
{
    void operator()(fluid_settings_t *s) const { delete_fluid_settings(s); }
    void operator()(fluid_synth_t *s) const { delete_fluid_synth(s); }
    void operator()(fluid_player_t *p) const { delete_fluid_player(p); }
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The file cannot be read: %1").arg(path);
        return false;
    }
    // FluidSynth takes any file into its play list and only finds out while playing.
    const QByteArray magic = file.read(4);
    if (magic != "MThd" && magic != "RIFF") {
        error = QStringLiteral("The file is not a MIDI file that can be played: %1").arg(path);
        return false;
    }
    file.close();
    // FluidSynth would print its own complaints to the terminal; ours say what failed.
    for (int level : { FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG })
        fluid_set_log_function(level, quietLog, nullptr);

    std::unique_ptr<fluid_settings_t, SynthDeleter> settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", double(sampleRate));
    // The player follows the rendered samples, not the wall clock, so it renders at once.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth
        || fluid_synth_sfload(synth.get(), font.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        error = QStringLiteral("The sound font for MIDI files cannot be loaded: %1").arg(font);
        return false;
    }
    std::unique_ptr<fluid_player_t, SynthDeleter> player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add(player.get(), path.toLocal8Bit().constData()) != FLUID_OK
        || fluid_player_play(player.get()) != FLUID_OK) {
        error = QStringLiteral("The file is not a MIDI file that can be played: %1").arg(path);
        return false;
    }
    std::vector<float> left(kBlock), right(kBlock);
    const auto maxFrames = int64_t(kMaxSeconds * sampleRate);
    int64_t tail = int64_t(kTailSeconds * sampleRate);
    int64_t done = 0;
    while (done < maxFrames && tail > 0) {
        if (fluid_player_get_status(player.get()) != FLUID_PLAYER_PLAYING)
            tail -= kBlock;
        fluid_synth_write_float(synth.get(), kBlock, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < kBlock; ++i) {
            frames.push_back(left[std::size_t(i)]);
            frames.push_back(right[std::size_t(i)]);
        }
        done += kBlock;
    }
    return true;
}

} // namespace kvx

/*
 * Plays one file at a time as a stream of the audio library. open() checks the path, renders a
 * MIDI file to samples in memory or has the library open any other file, then keeps the library
 * pointer and the stream handle for the transport methods. Those ask isOpen() before they touch
 * the stream, because the library can be replaced while this object lives; toMs() leaves that
 * check to its callers.
 */
#include "audio/mediaplayer/library_media_device.h"
#include "audio/mediaplayer/midi_file_renderer.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/frame_source.h"

#include <QFileInfo>

namespace kvx {

LibraryMediaDevice::LibraryMediaDevice(std::function<Output()> output,
                                       std::function<QString()> soundFont)
    : m_output(std::move(output))
    , m_soundFont(std::move(soundFont))
{
}

// The stream is left to the library, which frees what it holds when it goes: the player
// lives as long as the program, whose library may be gone first.
LibraryMediaDevice::~LibraryMediaDevice() = default;

bool LibraryMediaDevice::isMidi(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("mid") || ext == QLatin1String("midi")
        || ext == QLatin1String("rmi");
}

// The stream is gone when the engine restarted (a fresh library, or every stream freed).
bool LibraryMediaDevice::isOpen() const
{
    if (!m_library || m_stream == 0)
        return false;
    // The output is asked on each call, and the pointers are compared before valid() is called,
    // since m_library may point to a library that no longer exists.
    const Output now = m_output ? m_output() : Output {};
    return now.library == m_library && m_library->valid(m_stream);
}

QString LibraryMediaDevice::problemWith(const QString &path) const
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return QStringLiteral("The file does not exist: %1").arg(path);
    if (!file.isReadable())
        return QStringLiteral("The file cannot be read: %1").arg(path);
    if (isMidi(path)) {
        const QString font = m_soundFont ? m_soundFont() : QString();
        const QString used = font.isEmpty() ? MidiFileRenderer::defaultSoundFont() : font;
        if (!QFileInfo(used).isReadable())
            return QStringLiteral("The sound font for MIDI files cannot be read: %1").arg(used);
    }
    return {};
}

bool LibraryMediaDevice::open(const QString &path)
{
    close();
    // Stored after close(), which empties the name. It stays set when a later step fails, so
    // fileName() alone does not tell that a file is open.
    m_fileName = path;
    m_error.clear();
    const Output out = m_output ? m_output() : Output {};
    if (!out.library || out.device == 0) {
        m_error = QStringLiteral("No audio output is open.");
        return false;
    }
    m_error = problemWith(path);
    if (!m_error.isEmpty())
        return false;
    audio::Handle h = 0;
    audio::AudioError e = audio::AudioError::Ok;
    if (isMidi(path)) {
        // The samples are rendered at the device's own rate, or at 48000 when the library does not
        // find the device, and the same rate goes to the stream.
        const audio::AudioDevice *dev = out.library->device(out.device);
        const int rate = dev ? dev->sampleRate() : 48000;
        std::vector<float> frames;
        if (!MidiFileRenderer::render(path, m_soundFont ? m_soundFont() : QString(), rate, frames,
                                      m_error))
            return false;
        e = out.library->createStream(
            std::make_unique<audio::MemorySource>(std::move(frames), 2, rate), out.device, h);
    } else {
        e = out.library->createFileStream(path, out.device, h);
    }
    if (e != audio::AudioError::Ok) {
        m_error = QStringLiteral("The file cannot be played: %1 [Error=%2]").arg(path).arg(int(e));
        return false;
    }
    audio::StreamInfo info;
    out.library->info(h, info);
    // The library and handle are stored only once the stream exists, so isOpen() is false after
    // each earlier return.
    m_library = out.library;
    m_stream = h;
    m_lengthMs = info.lengthSeconds > 0 ? info.lengthSeconds * 1000.0 : 0.0;
    m_started = false;
    return true;
}

void LibraryMediaDevice::close()
{
    // A stream whose library has been replaced is only forgotten, since there is nothing left to
    // free it from.
    if (isOpen())
        m_library->freeStream(m_stream);
    m_library = nullptr;
    m_stream = 0;
    m_fileName.clear();
    m_lengthMs = 0.0;
    m_started = false;
}

void LibraryMediaDevice::play(double fromMs)
{
    if (!isOpen())
        return;
    // A negative fromMs goes on from the present place, except at the end, where the maximum with
    // 0.0 turns -1.0 into frame 0 and the file starts over. A value of 2500 seeks to 2.5 seconds.
    if (fromMs >= 0.0 || atEnd()) {
        int64_t frame = 0;
        m_library->secondsToFrames(m_stream, std::max(fromMs, 0.0) / 1000.0, frame);
        m_library->setPosition(m_stream, frame);
    }
    m_library->play(m_stream);
    m_started = true;
}

void LibraryMediaDevice::stop()
{
    if (isOpen())
        m_library->pause(m_stream);
    // atEnd() looks at the stream's state only while this is set, so a stream halted here is not
    // taken for one that has played out.
    m_started = false;
}

void LibraryMediaDevice::rewind()
{
    if (!isOpen())
        return;
    m_library->pause(m_stream);
    m_library->setPosition(m_stream, 0);
    m_started = false;
}

double LibraryMediaDevice::toMs(int64_t frames) const
{
    double s = 0.0;
    m_library->framesToSeconds(m_stream, frames, s);
    return s * 1000.0;
}

double LibraryMediaDevice::position() const
{
    if (!isOpen())
        return 0.0;
    int64_t frame = 0;
    m_library->position(m_stream, frame);
    return toMs(frame);
}

double LibraryMediaDevice::length() const
{
    return isOpen() ? m_lengthMs : 0.0;
}

// A stream that was started and stands stopped has played out its data.
bool LibraryMediaDevice::atEnd() const
{
    if (!isOpen())
        return false;
    if (m_started && m_library->state(m_stream) == audio::ActiveState::Stopped)
        return true;
    // A length of 0 means unknown here and never counts as the end by position.
    return m_lengthMs > 0 && position() >= m_lengthMs;
}

} // namespace kvx

/*
 * A disc is played as one stream that runs from the chosen position to the end of the last track.
 * play() wraps the disc in a CdStreamSource and gives it to the audio library; stop() notes the
 * position and frees the stream. The position comes from the stream while its handle is valid and
 * from m_positionMs otherwise, so whatever ends a stream must store the position first if it is to
 * be kept. Times are milliseconds on the disc, not within a track.
 */
#include "audio/cdplayer/libcdio_cd_device.h"
#include "audio/cdplayer/cd_disc.h"
#include "audio/cdplayer/cd_stream_source.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"

#include <QFileInfo>

namespace kvx {

namespace {

constexpr double kMsPerSector = 1000.0 / CdDisc::kSectorsPerSecond;

} // namespace

LibcdioCdDevice::LibcdioCdDevice(QString source, std::function<Output()> output)
    : m_source(std::move(source))
    , m_output(std::move(output))
{
}

LibcdioCdDevice::~LibcdioCdDevice()
{
    close();
}

bool LibcdioCdDevice::open()
{
    close();
    m_disc = CdDisc::open(m_source);
    if (!m_disc)
        return false;
    m_positionMs = trackStart(1);
    return true;
}

void LibcdioCdDevice::close()
{
    freeStream();
    m_disc.reset();
    m_positionMs = 0.0;
}

int LibcdioCdDevice::tracks()
{
    if (!m_disc)
        return 0;
    // An image taken away, or a drive whose disc changed, has no tracks until reopened.
    if ((!m_source.isEmpty() && !QFileInfo::exists(m_source)) || m_disc->mediaChanged()) {
        close();
        return 0;
    }
    return m_disc->tracks();
}

double LibcdioCdDevice::trackStart(int track) const
{
    if (!m_disc || track < 1 || track > m_disc->tracks())
        return 0.0;
    return m_disc->firstSector(track) * kMsPerSector;
}

double LibcdioCdDevice::trackLength(int track) const
{
    if (!m_disc || track < 1 || track > m_disc->tracks())
        return 0.0;
    return m_disc->sectorCount(track) * kMsPerSector;
}

// Picks the last track that starts at or before the time. With starts at 2000 and 180000, 179999
// gives track 1 and 180000 gives track 2; a time before the first start, or no disc, gives 1.
int LibcdioCdDevice::trackAt(double ms) const
{
    int track = 1;
    for (int t = 1; m_disc && t <= m_disc->tracks(); ++t)
        if (ms >= trackStart(t))
            track = t;
    return track;
}

void LibcdioCdDevice::freeStream()
{
    // The library is asked whether the handle is still valid before it is freed. Clearing both
    // members afterwards makes position() fall back to m_positionMs.
    if (m_library && m_stream && m_library->valid(m_stream))
        m_library->freeStream(m_stream);
    m_library = nullptr;
    m_stream = 0;
}

double LibcdioCdDevice::streamPosition() const
{
    int64_t frame = 0;
    double s = 0.0;
    // Callers must have checked that the stream is valid, since m_library is used here without a
    // test.
    m_library->position(m_stream, frame);
    m_library->framesToSeconds(m_stream, frame, s);
    return m_streamStartMs + s * 1000.0;
}

void LibcdioCdDevice::play(double fromMs)
{
    if (!m_disc)
        return;
    // A negative time means go on from here. It has to be worked out before freeStream(), which
    // forgets the stream that knows the position.
    const double from = fromMs >= 0.0 ? fromMs : position();
    freeStream();
    const Output out = m_output ? m_output() : Output {};
    if (!out.library || out.device == 0) {
        m_positionMs = from;
        return;
    }
    // The start of the track after the last serves as the end of the audio.
    const int end = m_disc->firstSector(m_disc->tracks() + 1);
    const int first = std::clamp(int(from / kMsPerSector), m_disc->firstSector(1), end);
    const int count = end - first;
    const audio::AudioDevice *dev = out.library->device(out.device);
    auto source = std::make_unique<CdStreamSource>(
        [disc = m_disc](int f, int n, int16_t *o) { return disc->readSectors(f, n, o); }, first,
        count, dev ? dev->sampleRate() : CdStreamSource::kRate);
    source->waitUntilReady(2000);
    audio::Handle h = 0;
    if (out.library->createStream(std::move(source), out.device, h) != audio::AudioError::Ok)
        return;
    m_library = out.library;
    m_stream = h;
    // The start is taken from the sector, not from the time asked for, so the position matches
    // what is heard. At 75 sectors a second, 100 ms falls in sector 7, which starts at 93.3 ms.
    m_streamStartMs = first * kMsPerSector;
    m_library->play(h);
}

void LibcdioCdDevice::stop()
{
    if (m_library && m_stream && m_library->valid(m_stream))
        m_positionMs = streamPosition();
    freeStream();
}

// Goes to the start of the track now playing, not to the one before it, and leaves playback
// stopped there. The position stop() stores is replaced at once.
void LibcdioCdDevice::prev()
{
    const double at = position();
    stop();
    m_positionMs = trackStart(trackAt(at));
}

double LibcdioCdDevice::position() const
{
    if (m_library && m_stream && m_library->valid(m_stream))
        return streamPosition();
    return m_positionMs;
}

} // namespace kvx

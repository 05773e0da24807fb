#include "audio/cdplayer/libcdio_cd_device.h"
#include "audio/cdplayer/cd_stream_source.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"

#include <QFileInfo>

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <mutex>

namespace kvx {

namespace {

constexpr double kMsPerSector = 1000.0 / 75.0;

} // namespace

// The open drive, with paranoia's reader when the drive offers one (a disc image reads
// its sectors straight). The stream's reader thread and the UI thread share it.
struct LibcdioCdDevice::Disc
{
    CdIo_t *cdio = nullptr;
    cdrom_drive_t *drive = nullptr;
    cdrom_paranoia_t *paranoia = nullptr;
    std::mutex lock;

    bool readSectors(int first, int count, int16_t *out);

    ~Disc()
    {
        if (paranoia)
            cdio_paranoia_free(paranoia);
        if (drive)
            cdio_cddap_close_no_free_cdio(drive);
        if (cdio)
            cdio_destroy(cdio);
    }
};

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
    // A missing image or drive is one cheap check, not a driver error every tick.
    if (!m_source.isEmpty() && !QFileInfo::exists(m_source))
        return false;
    static std::once_flag quiet;
    std::call_once(quiet, [] { cdio_loglevel_default = CDIO_LOG_ERROR; });
    auto disc = std::make_shared<Disc>();
    const QByteArray path = m_source.toLocal8Bit();
    disc->cdio = cdio_open(m_source.isEmpty() ? nullptr : path.constData(), DRIVER_UNKNOWN);
    if (!disc->cdio)
        return false;
    const track_t first = cdio_get_first_track_num(disc->cdio);
    const track_t count = cdio_get_num_tracks(disc->cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return false;
    for (int t = first; t < first + count; ++t)
        m_firstSectors.push_back(int(cdio_get_track_lsn(disc->cdio, track_t(t))));
    m_firstSectors.push_back(int(cdio_get_track_lsn(disc->cdio, CDIO_CDROM_LEADOUT_TRACK)));
    if (cdio_get_driver_id(disc->cdio) != DRIVER_BINCUE) {
        disc->drive = cdio_cddap_identify_cdio(disc->cdio, CDDA_MESSAGE_FORGETIT, nullptr);
        if (disc->drive && cdio_cddap_open(disc->drive) == 0) {
            disc->paranoia = cdio_paranoia_init(disc->drive);
            paranoia_modeset(disc->paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        }
    }
    m_disc = std::move(disc);
    m_positionMs = trackStart(1);
    return true;
}

void LibcdioCdDevice::close()
{
    freeStream();
    m_disc.reset();
    m_firstSectors.clear();
    m_positionMs = 0.0;
}

int LibcdioCdDevice::tracks()
{
    if (!m_disc)
        return 0;
    // An image taken away, or a drive whose disc changed, has no tracks until reopened.
    if (!m_source.isEmpty() && !QFileInfo::exists(m_source)) {
        close();
        return 0;
    }
    if (cdio_get_driver_id(m_disc->cdio) != DRIVER_BINCUE
        && cdio_get_media_changed(m_disc->cdio) == 1) {
        close();
        return 0;
    }
    return int(m_firstSectors.size()) - 1;
}

double LibcdioCdDevice::trackStart(int track) const
{
    if (track < 1 || track >= int(m_firstSectors.size()))
        return 0.0;
    return m_firstSectors[std::size_t(track - 1)] * kMsPerSector;
}

double LibcdioCdDevice::trackLength(int track) const
{
    if (track < 1 || track >= int(m_firstSectors.size()))
        return 0.0;
    return (m_firstSectors[std::size_t(track)] - m_firstSectors[std::size_t(track - 1)])
        * kMsPerSector;
}

int LibcdioCdDevice::trackAt(double ms) const
{
    int track = 1;
    for (int t = 1; t < int(m_firstSectors.size()); ++t)
        if (ms >= trackStart(t))
            track = t;
    return track;
}

// Reader thread of the stream (and none other at a time, by the lock).
bool LibcdioCdDevice::Disc::readSectors(int first, int count, int16_t *out)
{
    std::lock_guard<std::mutex> hold(lock);
    if (paranoia) {
        cdio_paranoia_seek(paranoia, first, SEEK_SET);
        for (int i = 0; i < count; ++i) {
            const int16_t *sector = cdio_paranoia_read(paranoia, nullptr);
            if (!sector)
                return false;
            std::copy(sector, sector + CDIO_CD_FRAMESIZE_RAW / 2,
                      out + i * CDIO_CD_FRAMESIZE_RAW / 2);
        }
        return true;
    }
    return cdio_read_audio_sectors(cdio, out, lsn_t(first), uint32_t(count)) == DRIVER_OP_SUCCESS;
}

void LibcdioCdDevice::freeStream()
{
    if (m_library && m_stream && m_library->valid(m_stream))
        m_library->freeStream(m_stream);
    m_library = nullptr;
    m_stream = 0;
}

double LibcdioCdDevice::streamPosition() const
{
    int64_t frame = 0;
    double s = 0.0;
    m_library->position(m_stream, frame);
    m_library->framesToSeconds(m_stream, frame, s);
    return m_streamStartMs + s * 1000.0;
}

void LibcdioCdDevice::play(double fromMs)
{
    if (!m_disc || m_firstSectors.size() < 2)
        return;
    const double from = fromMs >= 0.0 ? fromMs : position();
    freeStream();
    const Output out = m_output ? m_output() : Output {};
    if (!out.library || out.device == 0) {
        m_positionMs = from;
        return;
    }
    const int first
        = std::clamp(int(from / kMsPerSector), m_firstSectors.front(), m_firstSectors.back());
    const int count = m_firstSectors.back() - first;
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
    m_streamStartMs = first * kMsPerSector;
    m_library->play(h);
}

void LibcdioCdDevice::stop()
{
    if (m_library && m_stream && m_library->valid(m_stream))
        m_positionMs = streamPosition();
    freeStream();
}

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

/*
 * Opens a drive or disc image through libcdio, records where its tracks start and reads raw audio
 * sectors from it. open() fills the handles and the sector table once, and the other methods rely
 * on both being set. Reads go through paranoia when open() could start it, else straight through
 * libcdio, under one lock.
 */
#include "audio/cdplayer/cd_disc.h"

#include <QFileInfo>

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

namespace kvx {

// Each handle is null until it is opened, so an early return from open() frees just what was
// gained. The order matters: paranoia works on the drive and the drive on cdio, which the drive's
// close leaves open for the last step.
struct CdDisc::Handles
{
    CdIo_t *cdio = nullptr;
    cdrom_drive_t *drive = nullptr;
    cdrom_paranoia_t *paranoia = nullptr;

    ~Handles()
    {
        if (paranoia)
            cdio_paranoia_free(paranoia);
        if (drive)
            cdio_cddap_close_no_free_cdio(drive);
        if (cdio)
            cdio_destroy(cdio);
    }
};

std::shared_ptr<CdDisc> CdDisc::open(const QString &source)
{
    // A missing image or drive is one cheap check, not a driver error every time.
    if (!source.isEmpty() && !QFileInfo::exists(source))
        return nullptr;
    static std::once_flag quiet;
    std::call_once(quiet, [] { cdio_loglevel_default = CDIO_LOG_ERROR; });
    std::shared_ptr<CdDisc> disc(new CdDisc);
    disc->m_h = std::make_unique<Handles>();
    Handles &h = *disc->m_h;
    const QByteArray path = source.toLocal8Bit();
    h.cdio = cdio_open(source.isEmpty() ? nullptr : path.constData(), DRIVER_UNKNOWN);
    if (!h.cdio)
        return nullptr;
    const track_t first = cdio_get_first_track_num(h.cdio);
    const track_t count = cdio_get_num_tracks(h.cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return nullptr;
    // Tracks are stored by place, not by disc number: with first 3 and count 2 the table holds the
    // starts of 3 and 4, then the lead-out, and callers see tracks 1 and 2.
    for (int t = first; t < first + count; ++t)
        disc->m_firstSectors.push_back(int(cdio_get_track_lsn(h.cdio, track_t(t))));
    disc->m_firstSectors.push_back(int(cdio_get_track_lsn(h.cdio, CDIO_CDROM_LEADOUT_TRACK)));
    if (!disc->isImage()) {
        h.drive = cdio_cddap_identify_cdio(h.cdio, CDDA_MESSAGE_FORGETIT, nullptr);
        // If the drive cannot be opened this way, paranoia stays null and readSectors uses the
        // plain read; the disc is still returned.
        if (h.drive && cdio_cddap_open(h.drive) == 0) {
            h.paranoia = cdio_paranoia_init(h.drive);
            // The XOR takes the never-skip bit out of the full mode, so a damaged spot is given up
            // after some retries instead of holding the reader indefinitely.
            paranoia_modeset(h.paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        }
    }
    return disc;
}

// Defined here because Handles is complete only in this file, which unique_ptr needs to delete it.
CdDisc::~CdDisc() = default;

int CdDisc::firstSector(int track) const
{
    // The limit is the table's size, not tracks(), so that the lead-out can be asked for;
    // sectorCount of the last track needs it.
    if (track < 1 || track > int(m_firstSectors.size()))
        return 0;
    return m_firstSectors[std::size_t(track - 1)];
}

bool CdDisc::isImage() const
{
    return cdio_get_driver_id(m_h->cdio) == DRIVER_BINCUE;
}

bool CdDisc::mediaChanged() const
{
    // Driver errors are negative and so do not count as a change.
    return !isImage() && cdio_get_media_changed(m_h->cdio) == 1;
}

bool CdDisc::readSectors(int first, int count, int16_t *out)
{
    // Seek and reads share paranoia's one cursor, so the lock must span both.
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_h->paranoia) {
        cdio_paranoia_seek(m_h->paranoia, first, SEEK_SET);
        for (int i = 0; i < count; ++i) {
            const int16_t *sector = cdio_paranoia_read(m_h->paranoia, nullptr);
            if (!sector)
                return false;
            // The returned buffer belongs to paranoia and is reused by the next read, hence the
            // copy. A sector is 2352 bytes or 1176 values, so sector 2 lands at out + 2352. After
            // a failure the sectors before it are already in `out`.
            std::copy(sector, sector + CDIO_CD_FRAMESIZE_RAW / 2,
                      out + i * CDIO_CD_FRAMESIZE_RAW / 2);
        }
        return true;
    }
    return cdio_read_audio_sectors(m_h->cdio, out, lsn_t(first), uint32_t(count))
        == DRIVER_OP_SUCCESS;
}

} // namespace kvx

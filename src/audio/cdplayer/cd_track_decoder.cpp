/*
 * One CD track is decoded to float frames for the audio::Decoder interface. open() splits the path
 * with parse(), finds the disc and track, and fills in the format and length; readFrames() then
 * reads whole sectors into m_block and copies out the part asked for. m_frame, counted from the
 * track's start, is the one position that reading and seeking share.
 */
#include "audio/cdplayer/cd_track_decoder.h"

#include "audio/cdplayer/cd_disc.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kvx {

bool CdTrackDecoder::parse(const QString &path, QString &source, int &track)
{
    // Case, spaces after "track" and leading zeros are ignored: "Track07.cda" and "track 7.cda"
    // both give 7. "Track00.cda" matches too, but gives 0 and is turned down by the last line.
    static const QRegularExpression name(QStringLiteral("^track\\s*0*(\\d+)\\.cda$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const int slash = path.lastIndexOf(u'/');
    const QRegularExpressionMatch m = name.match(path.mid(slash + 1));
    if (!m.hasMatch())
        return false;
    track = m.captured(1).toInt();
    // A slash at index 0, as in "/Track01.cda", leaves the source empty just as a bare name does.
    source = slash > 0 ? path.left(slash) : QString();
    return track > 0;
}

std::unique_ptr<audio::Decoder> CdTrackDecoder::open(const QString &path, QString &error)
{
    QString source;
    int track = 0;
    if (!parse(path, source, track)) {
        error = QStringLiteral("not a CD track name (TrackNN.cda)");
        return nullptr;
    }
    std::shared_ptr<CdDisc> disc = CdDisc::open(source);
    if (!disc) {
        error = QStringLiteral("no audio CD in %1")
                    .arg(source.isEmpty() ? QStringLiteral("the drive") : source);
        return nullptr;
    }
    if (track > disc->tracks()) {
        error = QStringLiteral("the disc has no track %1").arg(track);
        return nullptr;
    }
    std::unique_ptr<CdTrackDecoder> d(new CdTrackDecoder);
    d->m_disc = std::move(disc);
    d->m_firstSector = d->m_disc->firstSector(track);
    audio::DecoderInfo &info = d->m_info;
    info.sampleRate = 44100;
    info.channels = 2;
    info.bits = 16;
    info.lengthFrames = int64_t(d->m_disc->sectorCount(track)) * CdDisc::kFramesPerSector;
    info.container = QStringLiteral("CDDA");
    info.codec = QStringLiteral("PCM_16");
    d->m_block.resize(std::size_t(CdDisc::kSectorsPerRead) * CdDisc::kFramesPerSector * 2);
    return d;
}

int64_t CdTrackDecoder::readFrames(float *dst, int64_t frames)
{
    const int64_t length = m_info.lengthFrames;
    int64_t done = 0;
    while (done < frames && m_frame < length) {
        const int sector = int(m_frame / CdDisc::kFramesPerSector);
        // Reads begin on a sector boundary, so the frames before the position are skipped in the
        // block. With 588 frames to a sector, frame 1000 is in sector 1 at offset 412.
        const int offset = int(m_frame % CdDisc::kFramesPerSector);
        const int sectors = int(std::min<int64_t>(
            CdDisc::kSectorsPerRead, (length - 1) / CdDisc::kFramesPerSector - sector + 1));
        // Frames already delivered are reported first. m_frame still stands at the sector that
        // failed, so the next call tries it again and returns -1 if it fails once more.
        if (!m_disc->readSectors(m_firstSector + sector, sectors, m_block.data()))
            return done > 0 ? done : -1;
        const int64_t have = int64_t(sectors) * CdDisc::kFramesPerSector - offset;
        const int64_t n = std::min({ have, frames - done, length - m_frame });
        const int16_t *from = m_block.data() + std::size_t(offset) * 2;
        for (int64_t i = 0; i < n * 2; ++i)
            dst[done * 2 + i] = from[i] / 32768.f;
        done += n;
        m_frame += n;
    }
    return done;
}

bool CdTrackDecoder::seekFrame(int64_t frame)
{
    // The length itself is a valid target; the next read there returns 0 frames.
    if (frame < 0 || frame > m_info.lengthFrames)
        return false;
    m_frame = frame;
    return true;
}

} // namespace kvx

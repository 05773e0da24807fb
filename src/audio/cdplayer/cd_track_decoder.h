#pragma once
// One track of an audio CD as a decoder, so the converter can make a WAV of it. Linux has
// no track files: a track is named "<drive or image>/TrackNN.cda" (the folder part is a
// drive's device path, e.g. /dev/cdrom, or a .cue disc image; "/TrackNN.cda" alone is
// the default drive), and its audio is read digitally off the disc. One thread at a time.
#include "platform/audio/decode/decoder.h"

#include <memory>
#include <vector>

namespace kvx {

class CdDisc;

class CdTrackDecoder final : public audio::Decoder
{
public:
    // The drive or image and the track number a "TrackNN.cda" path names; false when it
    // names none.
    static bool parse(const QString &path, QString &source, int &track);
    // Null with `error` set when there is no such disc or track.
    static std::unique_ptr<audio::Decoder> open(const QString &path, QString &error);

protected:
    int64_t readFrames(float *dst, int64_t frames) override;
    bool seekFrame(int64_t frame) override;

private:
    CdTrackDecoder() = default;

    std::shared_ptr<CdDisc> m_disc;
    int m_firstSector = 0;
    int64_t m_frame = 0;
    std::vector<int16_t> m_block;
};

} // namespace kvx

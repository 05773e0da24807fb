#pragma once
// An opened audio CD: libcdio's drive (or a BIN/CUE disc image, which libcdio opens like
// a drive) with its table of contents, and libcdio-paranoia's digital read when the
// drive offers one (an image's sectors are read straight). Shared by the CD player's
// device and the conversion of a CD track; a stream's reader thread reads sectors while
// the UI thread holds it, one read at a time.
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace kvx {

class CdDisc
{
public:
    static constexpr int kSectorsPerSecond = 75;
    static constexpr int kFramesPerSector = 588; // 44.1 kHz stereo, 16 bit
    // What the player and the converter read at a time: a third of a second.
    static constexpr int kSectorsPerRead = 25;

    // The disc in `source` (a drive's device path or a .cue image; empty: the system's
    // default drive); null when there is no drive, no disc or no track.
    static std::shared_ptr<CdDisc> open(const QString &source);
    ~CdDisc();
    CdDisc(const CdDisc &) = delete;
    CdDisc &operator=(const CdDisc &) = delete;

    int tracks() const { return int(m_firstSectors.size()) - 1; }
    // First sector of track 1..tracks(); tracks() + 1 gives the lead-out. 0 out of range.
    int firstSector(int track) const;
    int sectorCount(int track) const { return firstSector(track + 1) - firstSector(track); }
    bool isImage() const;
    // True once a drive reports that its disc was changed or taken out.
    bool mediaChanged() const;
    // Reads `count` sectors from `first` into `out` (16-bit stereo, 1176 values each).
    bool readSectors(int first, int count, int16_t *out);

private:
    CdDisc() = default;

    struct Handles;
    std::unique_ptr<Handles> m_h;
    std::vector<int> m_firstSectors; // tracks 1..n, then the lead-out
    std::mutex m_lock;
};

} // namespace kvx

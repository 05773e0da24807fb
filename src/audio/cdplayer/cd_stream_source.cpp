/*
 * Sectors of a disc are carried from a reader thread to the render thread through a ring of stereo
 * floats. run() reads a block, scales it to floats, resamples it when the output rate is not
 * 44100, and gives it to push(), which waits for room; read() takes frames out without locking or
 * waiting. m_written and m_read are running totals in output frames: their difference is what the
 * ring holds, and each one's remainder by m_ringFrames is its slot. push() alone stores the first
 * and read() alone the second.
 */
#include "audio/cdplayer/cd_stream_source.h"

#include "platform/audio/decode/resampler.h"

#include <chrono>
#include <cstring>

namespace kvx {

namespace {

constexpr int64_t kRingSeconds = 4;

} // namespace

// m_total is in output frames, multiplied before dividing so that little is lost: 44100 disc
// frames at a 48000 output give 48000. The thread starts in the body, once the members run() uses
// are set up.
CdStreamSource::CdStreamSource(SectorReader reader, int firstSector, int sectorCount,
                               int outputRate)
    : m_reader(std::move(reader))
    , m_first(firstSector)
    , m_sectors(std::max(sectorCount, 0))
    , m_rate(outputRate > 0 ? outputRate : kRate)
    , m_total(int64_t(m_sectors) * kFramesPerSector * m_rate / kRate)
    , m_ring(std::size_t(kRingSeconds * m_rate * 2))
    , m_ringFrames(kRingSeconds * m_rate)
{
    m_thread = std::thread([this] { run(); });
}

CdStreamSource::~CdStreamSource()
{
    // The flag must be set before the join: a reader waiting in push() for room would otherwise
    // never leave its loop once nothing empties the ring.
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool CdStreamSource::ready() const
{
    // Ready means 22050 frames are in, or the whole stretch if it is shorter; without the minimum
    // a very short stretch would never become ready.
    const int64_t want = std::min<int64_t>(m_total, kRate / 2);
    return m_written.load(std::memory_order_acquire) >= want;
}

// Waits for room in the ring, then copies frames in; frames past the length are dropped.
void CdStreamSource::push(const float *frames, int64_t count)
{
    int64_t written = m_written.load(std::memory_order_relaxed);
    count = std::min(count, m_total - written);
    while (!m_quit && count > 0) {
        // The acquire pairs with the release in read(), so a slot is overwritten after its old
        // frame has been copied out.
        const int64_t room = m_ringFrames - (written - m_read.load(std::memory_order_acquire));
        const int64_t n = std::min(room, count);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        for (int64_t f = 0; f < n; ++f) {
            const std::size_t at = std::size_t(((written + f) % m_ringFrames) * 2);
            m_ring[at] = frames[f * 2];
            m_ring[at + 1] = frames[f * 2 + 1];
        }
        written += n;
        frames += n * 2;
        count -= n;
        // Published after the samples are stored, so a render thread that sees the new total also
        // sees the frames it covers.
        m_written.store(written, std::memory_order_release);
    }
}

void CdStreamSource::run()
{
    const int64_t blockFrames = int64_t(CdDisc::kSectorsPerRead) * kFramesPerSector;
    std::vector<int16_t> block(std::size_t(blockFrames) * 2);
    std::vector<float> in(block.size());
    audio::Resampler resampler;
    const bool convert = m_rate != kRate && resampler.init(kRate, m_rate, 2);
    std::vector<float> out(convert ? std::size_t(resampler.outputFramesFor(blockFrames) + 64) * 2
                                   : 0);
    for (int sector = 0; !m_quit && sector < m_sectors; sector += CdDisc::kSectorsPerRead) {
        const int count = std::min(CdDisc::kSectorsPerRead, m_sectors - sector);
        const int64_t frames = int64_t(count) * kFramesPerSector;
        if (!m_reader(m_first + sector, count, block.data()))
            std::fill(block.begin(), block.end(), int16_t(0));
        for (int64_t i = 0; i < frames * 2; ++i)
            in[std::size_t(i)] = block[std::size_t(i)] / 32768.f;
        if (!convert) {
            push(in.data(), frames);
            continue;
        }
        int64_t used = 0;
        // The converter may take less than it is offered, so the rest is offered again. A pass
        // that neither takes nor makes anything ends the loop instead of spinning.
        while (used < frames && !m_quit) {
            int64_t took = 0;
            const int64_t made = resampler.process(in.data() + used * 2, frames - used, out.data(),
                                                   int64_t(out.size() / 2), &took);
            push(out.data(), made);
            used += took;
            if (took == 0 && made == 0)
                break;
        }
    }
    if (convert)
        for (int64_t made;
             !m_quit && (made = resampler.flush(out.data(), int64_t(out.size() / 2))) > 0;)
            push(out.data(), made);
    // Whatever the converter's rounding left short is silence, so the stream still ends.
    std::fill(in.begin(), in.end(), 0.f);
    while (!m_quit && m_written.load() < m_total)
        push(in.data(), std::min<int64_t>(blockFrames, m_total - m_written.load()));
}

// Render thread: copies what the reader has put in, silence for the rest of the block
// (the disc is late), and nothing once the last sector has played.
int64_t CdStreamSource::read(float *dst, int64_t frames) noexcept
{
    int64_t pos = m_read.load(std::memory_order_relaxed);
    const int64_t wanted = std::min(frames, m_total - pos);
    if (wanted <= 0)
        return 0;
    const int64_t have = std::min(wanted, m_written.load(std::memory_order_acquire) - pos);
    for (int64_t f = 0; f < have; ++f) {
        const std::size_t at = std::size_t(((pos + f) % m_ringFrames) * 2);
        dst[f * 2] = m_ring[at];
        dst[f * 2 + 1] = m_ring[at + 1];
    }
    if (have < wanted) {
        std::memset(dst + have * 2, 0, std::size_t((wanted - have) * 2) * sizeof(float));
        if (have <= 0)
            return wanted; // silence while the drive catches up; the position waits
    }
    // The position moves by the real frames, not by the silence added. With 512 wanted and 200
    // there, 312 are silent and the next call goes on at frame 200 of the block, so late audio is
    // delayed, not skipped.
    m_read.store(pos + have, std::memory_order_release);
    return wanted;
}

} // namespace kvx

#pragma once
// The audio of a stretch of a disc as a frame source: a reader thread pulls sectors
// (paranoia's digital read, or the image's sectors) into a ring that the render thread
// empties; a ring that runs dry plays silence rather than ending. The stream ends after
// the last sector. Reader thread and render thread; made and freed on the UI thread.
#include "audio/cdplayer/cd_disc.h"
#include "platform/audio/frame_source.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace kvx {

class CdStreamSource final : public audio::FrameSource
{
public:
    // Reads `count` sectors from `first` with `readSectors`(first, count, out 16-bit
    // stereo): true on success; a failed read gives silence for its sectors.
    using SectorReader = std::function<bool(int first, int count, int16_t *out)>;
    // Delivered at `outputRate` (the device's), converted on the reader thread.
    CdStreamSource(SectorReader reader, int firstSector, int sectorCount, int outputRate);
    ~CdStreamSource() override;

    static constexpr int kFramesPerSector = CdDisc::kFramesPerSector;
    static constexpr int kRate = 44100;

    int channels() const noexcept override { return 2; }
    int sampleRate() const noexcept override { return m_rate; }
    int64_t lengthFrames() const noexcept override { return m_total; }
    int64_t position() const noexcept override { return m_read.load(std::memory_order_acquire); }
    int64_t read(float *dst, int64_t frames) noexcept override; // render thread
    bool seek(int64_t) noexcept override { return false; }
    bool atEnd() const noexcept override { return position() >= m_total; }
    bool ready() const override;

private:
    void run();
    void push(const float *frames, int64_t count);

    SectorReader m_reader;
    const int m_first;
    const int m_sectors;
    const int m_rate;
    const int64_t m_total; // frames
    std::vector<float> m_ring; // interleaved stereo
    const int64_t m_ringFrames;
    std::atomic<int64_t> m_written { 0 }; // frames the reader has put in
    std::atomic<int64_t> m_read { 0 }; // frames the render thread has taken
    std::atomic<bool> m_quit { false };
    std::thread m_thread;
};

} // namespace kvx

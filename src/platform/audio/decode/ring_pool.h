#pragma once
// Read-ahead rings are large (about a second of audio). Allocating one and touching its
// pages costs the opening thread about a quarter of a millisecond, which a GO of many
// players would pay on the UI thread. The pool keeps spare rings of the size last asked
// for (the opened device's rate, stereo), made by the feeder thread while it has nothing
// else to do, and keeps closed sources' rings of that size for reuse.
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kvx::audio {

class RingPool
{
public:
    using Ring = std::unique_ptr<float[]>;

    // A GO of a whole cue of players (64) allocates nothing: a second of stereo at 48 kHz
    // each, about 25 MB held while the device is open.
    static constexpr size_t kSpares = 64;
    static constexpr size_t kMaxKept = 64;

    static RingPool &instance();
    RingPool(const RingPool &) = delete;
    RingPool &operator=(const RingPool &) = delete;

    // Opening threads: a ring of `floats` samples, contents undefined; a kept one when
    // there is, else a new one whose pages the first writes fault in.
    Ring take(size_t floats);
    // Any thread but the render thread: kept for reuse when it has the size asked for and
    // there is room, else freed.
    void give(Ring ring, size_t floats);
    // Has the feeder keep kSpares rings of `floats` samples ready.
    void expect(size_t floats);
    // Kept rings of `floats` samples.
    size_t kept(size_t floats) const;
    // Rings take() had to make because none was kept.
    size_t madeOnTake() const;

private:
    RingPool() = default;
    friend struct RingPoolFiller;
    // Feeder thread: makes one missing spare; true when it did.
    bool topUp();

    mutable std::mutex m_mutex;
    std::vector<std::pair<size_t, Ring>> m_kept;
    size_t m_target = 0;
    size_t m_madeOnTake = 0;
    std::chrono::steady_clock::time_point m_lastTake;
    bool m_registered = false;
};

} // namespace kvx::audio

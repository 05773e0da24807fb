#pragma once
// What the tests' JACK capture process (capture_peer/) keeps for the test that started it,
// in a shared memory file both map: lock-free atomics only, so that the two processes may
// read and write them at any time.
#include <atomic>
#include <cstdint>

namespace kvx::audio::test {

struct CaptureState
{
    static constexpr int kMaxPorts = 8;
    std::atomic<int32_t> ready { 0 }; // 1: ports registered, active and connected; -1: failed
    std::atomic<float> peak[kMaxPorts] = {};
    std::atomic<uint32_t> firstSound { 0 }; // frame time of the first non-zero sample, 0: none
    std::atomic<uint32_t> frameTime { 0 }; // the frame time at the end of the last cycle
};

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free,
              "shared between processes");

} // namespace kvx::audio::test

#pragma once
// Plain types shared by the audio library's public calls: handles, flags, curves, sync
// callbacks and the value records that travel from the render threads to the UI thread.
#include <cstdint>
#include <string>

namespace kvx::audio {

// Streams, split streams and mixers are named by handles; 0 is "none". A freed handle is
// refused with AudioError::Handle, so stale handles in the engine's arrays are harmless.
using Handle = uint32_t;
using SyncHandle = uint32_t;
// 0 is the no-sound device (decoding only, pulled by the caller); opened devices get 1...
using DeviceId = int;
inline constexpr DeviceId kNoSoundDevice = 0;

inline constexpr int kMaxChannels = 64; // per stream, mixer and device
inline constexpr int kBlockFrames = 256; // largest block rendered in one step

// How an attribute value 0..1 (volume) or -1..+1 (pan) turns into a gain.
enum class Curve : uint8_t {
    Linear, // volume v gives gain v; pan p lowers the other side to 1 - |p|
    Logarithmic, // volume v gives (v - 1) x 100 dB; pan p lowers the other side by |p| x 100 dB
};

enum class Attribute : uint8_t { Volume, Pan };

// Flags of mixers (createMixer).
namespace MixerFlag {
inline constexpr uint32_t NonStop = 1u << 0; // keeps producing (silence) with no active source
inline constexpr uint32_t End = 1u << 1; // ends once every source has ended
} // namespace MixerFlag

// Flags of a source inside a mixer (mixerAdd, mixerSetFlags).
namespace MixFlag {
inline constexpr uint32_t Paused = 1u << 0; // the mixer skips the source
inline constexpr uint32_t AutoFree = 1u << 1; // the source is freed once it has ended
inline constexpr uint32_t Matrix = 1u << 2; // the source's channel matrix applies
inline constexpr uint32_t Buffer = 1u << 3; // accepted for levels/positions; no effect here
} // namespace MixFlag

enum class SyncType : uint8_t {
    Position, // playback reaches a frame
    End, // the stream's data ends
};

namespace SyncFlag {
// Fires when the frame is decoded (before it is mixed); may reposition the stream so the
// next frame decoded is the new position. Without it the sync fires when the frame is
// consumed by its mixer or device.
inline constexpr uint32_t MixTime = 1u << 0;
inline constexpr uint32_t OneTime = 1u << 1; // removed after it fired once
} // namespace SyncFlag

class SyncContext;
// Runs on a render thread: real-time contract (no lock, no allocation, no Qt, no I/O).
using SyncProc = void (*)(SyncContext &context, uint64_t user);

// Value record handed from a sync to the UI thread (SyncContext::post). Kinds below 100
// are the library's own.
struct UiEvent
{
    uint32_t kind = 0;
    uint32_t handle = 0;
    uint64_t value = 0;
};
inline constexpr uint32_t kFirstUserEvent = 100;

struct DeviceInfo
{
    std::string name; // shown to the user
    std::string driver; // what opens it (ALSA PCM name, "jack", "offline")
    bool enabled = true;
    bool isDefault = false;
};

struct StreamInfo
{
    int sampleRate = 0;
    int channels = 0;
    int64_t lengthFrames = -1; // -1 when unknown or endless
    bool decodeOnly = true; // false for streams that play on a device
    bool isMixer = false;
    bool isSplit = false;
    DeviceId device = kNoSoundDevice;
};

enum class ActiveState : uint8_t { Stopped, Playing, Paused, Stalled };

} // namespace kvx::audio

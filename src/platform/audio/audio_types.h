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

// Library records that processEvents() hands on (the rest of the kinds below 100 it
// handles itself).
namespace LibraryEvent {
// A device stopped on its own; handle: its DeviceId, value: a DeviceFailure. Posted once
// per failure.
inline constexpr uint32_t DeviceFailed = 2;
} // namespace LibraryEvent

enum class DeviceFailure : uint8_t {
    None = 0,
    ServerShutdown = 1, // the JACK server went away (or threw the client out)
    RecoveryFailed = 2, // an ALSA write error the PCM could not recover from
    Stalled = 3, // the render thread stopped without a word from the driver (engine's watchdog)
};

// What went wrong on a device so far, for the driver information window.
struct DeviceCounts
{
    uint64_t xruns = 0; // under/overruns the driver reported (ALSA recovered writes, JACK xruns)
    uint64_t droppedEvents = 0; // records its render thread could not post (queue full)
    DeviceFailure failure = DeviceFailure::None;
};

struct DeviceInfo
{
    std::string name; // shown to the user
    std::string driver; // what opens it (ALSA PCM name, "jack", "offline")
    bool enabled = true;
    bool isDefault = false;
};

// Rates: a stream delivers `sampleRate` frames per second (its device's or mixer's rate),
// while its length and positions count frames of its file at `fileRate`. Convert with
// AudioLibrary::framesToSeconds / secondsToFrames, never with sampleRate.
struct StreamInfo
{
    int sampleRate = 0; // rate it delivers
    int fileRate = 0; // rate its positions and length count in (the file's own)
    int channels = 0;
    int64_t lengthFrames = -1; // in file frames; -1 when unknown or endless
    double lengthSeconds = -1.0; // -1 when unknown or endless
    int bits = 0; // stored resolution: 8, 16, 24, 32, 64; 0 for compressed files
    bool isFloat = false; // stored as floating point (memory sources and mixers are)
    std::string container; // "WAV", "FLAC", "MP3", ...; empty for memory sources and mixers
    std::string codec; // "PCM_16", "FLOAT", "VORBIS", ...
    uint64_t underruns = 0; // reads that found the read-ahead empty (file streams)
    bool decodeOnly = true; // false for streams that play on a device
    bool isMixer = false;
    bool isSplit = false;
    DeviceId device = kNoSoundDevice;
};

enum class ActiveState : uint8_t { Stopped, Playing, Paused, Stalled };

} // namespace kvx::audio

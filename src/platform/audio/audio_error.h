#pragma once
// Error codes of the audio library. Every failing call returns one; the engine shows the
// number in its "[Error=n]" messages, so the numbers are stable and never reused.
#include <cstdint>

namespace kvx::audio {

enum class AudioError : int {
    Ok = 0,
    Memory = 1, // out of memory or of a preallocated table (handles, syncs, links)
    FileOpen = 2, // a file could not be opened
    Driver = 3, // the device's driver (ALSA, JACK) refused or failed
    Handle = 5, // no such stream, mixer, sync or device (also one already freed)
    Format = 6, // unsupported sample format, channel count or matrix shape
    Position = 7, // position outside the stream
    Init = 8, // the library or the device is not set up
    Start = 9, // the device could not be started
    Already = 14, // already set up / already in that mixer / already linked
    NotAvailable = 18, // the call does not apply to this kind of stream
    DecodeOnly = 19, // the stream is a decoding one and cannot be played on a device
    Device = 23, // no such device, or it is not enabled
    NoPlay = 24, // the stream is not playing
    Frequency = 25, // sample rates differ and no resampler is available
    NotFile = 27, // the stream does not come from a file
    FileForm = 41, // the file's format is not recognised (or its data is broken)
    Codec = 44, // the container is known but its codec is not available
    NoHardware = 29, // the device offers no output channels
    Ended = 45, // the stream has ended
    Busy = 46, // the device is in use by another program
    Unknown = -1,
};

// Short stable name for logs and tests ("Handle", "Frequency" ...).
const char *errorName(AudioError error) noexcept;

inline int errorCode(AudioError error) noexcept
{
    return static_cast<int>(error);
}

} // namespace kvx::audio

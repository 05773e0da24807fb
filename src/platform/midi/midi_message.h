#pragma once
// One received MIDI message as the input thread hands it to the UI thread: a small,
// trivially copyable record that fits the lock-free queue. Plain data; any thread.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kvx::midi {

// The longest system-exclusive message an input port passes on. MSC, MMC and MTC full
// frames are far shorter; longer dumps are dropped rather than cut, so that nothing acts
// on half a message.
inline constexpr std::size_t kMaxSysExBytes = 256;

struct MidiInMessage
{
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint16_t sysExLength = 0; // bytes in sysEx, F0 to F7 inclusive; 0 unless status is F0
    uint32_t timeStampMs = 0; // milliseconds on the port's clock (since it was opened)
    std::array<uint8_t, kMaxSysExBytes> sysEx {};
};

// Bytes a short message of this status carries on the wire (status included): 3 for
// note, key pressure, controller, pitch bend and song position; 2 for program change,
// channel pressure, quarter frame and song select; 1 for the rest.
int shortMessageLength(uint8_t status);

// Turns raw bytes from a port into a record. False when the bytes are no complete
// message: empty, a data byte where the status should be, a short message missing its
// data, or a system-exclusive message without F0 ... F7 or longer than kMaxSysExBytes.
// Real-time safe: no allocation, no lock.
bool decodeMidiBytes(const uint8_t *bytes, std::size_t length, uint32_t timeStampMs,
                     MidiInMessage &out);

// Bytes to put on the wire for a short message (length as shortMessageLength()).
// Status values below 0x80 or 0xF0 (system exclusive) give length 0.
int encodeShortMessage(int status, int data1, int data2, uint8_t (&out)[3]);

} // namespace kvx::midi

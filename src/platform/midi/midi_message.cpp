/*
 * Converts between raw MIDI bytes and records, with the status byte alone fixing the length of a
 * short message. Decoding refuses a data byte with its top bit set, while encoding masks it off.
 */
#include "platform/midi/midi_message.h"

#include <cstring>

namespace kvx::midi {

int shortMessageLength(uint8_t status)
{
    if (status < 0x80)
        return 0;
    if (status < 0xF0) {
        // The low four bits are the channel: 0x93 gives 0x90 and length 3, 0xC5 gives 0xC0 and
        // length 2.
        const uint8_t kind = status & 0xF0;
        return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    }
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1;
    }
}

bool decodeMidiBytes(const uint8_t *bytes, std::size_t length, uint32_t timeStampMs,
                     MidiInMessage &out)
{
    if (!bytes || length == 0 || bytes[0] < 0x80)
        return false;
    // Written before the remaining checks, so after a false return `out` may be partly filled.
    out.status = bytes[0];
    out.data1 = 0;
    out.data2 = 0;
    out.sysExLength = 0;
    out.timeStampMs = timeStampMs;
    if (bytes[0] == 0xF0) {
        if (length < 2 || length > kMaxSysExBytes || bytes[length - 1] != 0xF7)
            return false;
        // Checks only what lies between the frame bytes: for F0 7E F7 that is 7E.
        for (std::size_t i = 1; i + 1 < length; ++i)
            if (bytes[i] >= 0x80)
                return false;
        std::memcpy(out.sysEx.data(), bytes, length);
        out.sysExLength = uint16_t(length);
        return true;
    }
    const int need = shortMessageLength(bytes[0]);
    // Bytes beyond the needed length are ignored.
    if (int(length) < need)
        return false;
    for (int i = 1; i < need; ++i)
        if (bytes[i] >= 0x80)
            return false;
    if (need > 1)
        out.data1 = bytes[1];
    if (need > 2)
        out.data2 = bytes[2];
    return true;
}

int encodeShortMessage(int status, int data1, int data2, uint8_t (&out)[3])
{
    if (status < 0x80 || status > 0xFF || status == 0xF0)
        return 0;
    const int n = shortMessageLength(uint8_t(status));
    out[0] = uint8_t(status);
    // Both data bytes are written even when the length is 1 or 2; a value of 200 becomes 72.
    out[1] = uint8_t(data1 & 0x7F);
    out[2] = uint8_t(data2 & 0x7F);
    return n;
}

} // namespace kvx::midi

#pragma once
// Where MSC, MMC and SysEx messages leave the program: MIDI output port A or B. The MIDI
// port module provides the real outputs; tests put in a recorder. UI thread only.
#include <QByteArray>

namespace kvx {

enum class MidiOutPort { A, B };

// The stored port byte of an event: any non-zero value means port A.
constexpr MidiOutPort portOfByte(int portByte)
{
    return portByte != 0 ? MidiOutPort::A : MidiOutPort::B;
}
constexpr uint8_t byteOfPort(MidiOutPort port)
{
    return port == MidiOutPort::A ? 255 : 0;
}

class MscOutput
{
public:
    virtual ~MscOutput() = default;
    virtual bool isOpen(MidiOutPort port) const = 0;
    // Sends one whole system-exclusive message (F0 .. F7). A closed port drops it.
    virtual void sendSysex(MidiOutPort port, const QByteArray &message) = 0;
};

} // namespace kvx

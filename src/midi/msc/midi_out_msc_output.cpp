/*
 * Adapts the MscOutput interface to MidiOut: the port value selects which open state is read, or
 * which port letter goes along with the message.
 */
#include "midi/msc/midi_out_msc_output.h"

#include "midi/ports/midi_out.h"

namespace kvx {

MidiOutMscOutput::MidiOutMscOutput(MidiOut &out)
    : m_out(out)
{
}

bool MidiOutMscOutput::isOpen(MidiOutPort port) const
{
    return port == MidiOutPort::A ? m_out.portAOpen() : m_out.portBOpen();
}

void MidiOutMscOutput::sendSysex(MidiOutPort port, const QByteArray &message)
{
    m_out.MIDISendSysEx(message,
                        port == MidiOutPort::B ? QStringLiteral("B") : QStringLiteral("A"));
}

} // namespace kvx

#include "midi/msc/msc_sender.h"

#include "midi/msc/msc_event_store.h"

namespace kvx {

MscSender::MscSender(MscEventStore &store)
    : m_store(store)
{
}

void MscSender::cueMsc(int cue)
{
    for (int index : m_store.chain(cue))
        sendMscEvent(index);
}

void MscSender::sendMscEvent(int eventIndex)
{
    if (!m_store.validEvent(eventIndex))
        return;
    const MscEvent &e = m_store.event(eventIndex);
    send(portOfByte(e.port), e.outputString);
}

void MscSender::send(MidiOutPort port, const QByteArray &message)
{
    // An empty SysEx would reach the port as nothing but a status byte.
    if (outputDisabled() || !m_output || message.isEmpty())
        return;
    m_output->sendSysex(port, message);
}

} // namespace kvx

#pragma once
// Sends the MSC-kind events of a fired cue, in chain order, each on its own port.
// Messages go out as stored; nothing is recomposed at firing time. UI thread only.
#include "midi/msc/msc_output.h"

#include <functional>

namespace kvx {

class MscEventStore;

class MscSender
{
public:
    explicit MscSender(MscEventStore &store);

    // The output (not owned); without one nothing is sent.
    void setOutput(MscOutput *output) { m_output = output; }
    MscOutput *output() const { return m_output; }
    // The program's switch that silences all MIDI output.
    void setOutputDisabledQuery(std::function<bool()> query) { m_disabled = std::move(query); }
    bool outputDisabled() const { return m_disabled && m_disabled(); }

    // Every event of `cue`'s chain, back to back.
    void cueMsc(int cue);
    // One event on its port.
    void sendMscEvent(int eventIndex);
    // One message on `port`. An empty message sends nothing.
    void send(MidiOutPort port, const QByteArray &message);

private:
    MscEventStore &m_store;
    MscOutput *m_output = nullptr;
    std::function<bool()> m_disabled;
};

} // namespace kvx

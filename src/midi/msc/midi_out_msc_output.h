#pragma once
// MSC output through the program's MIDI ports A and B (`midiout`). UI thread only.
#include "midi/msc/msc_output.h"

namespace kvx {

class MidiOut;

class MidiOutMscOutput : public MscOutput
{
public:
    explicit MidiOutMscOutput(MidiOut &out);
    bool isOpen(MidiOutPort port) const override;
    void sendSysex(MidiOutPort port, const QByteArray &message) override;

private:
    MidiOut &m_out;
};

} // namespace kvx

#pragma once
// A small show with cues 1..n in running order, the cue list on it, the MIDI event service
// and a loopback bus with port A and port B open, for the MIDI event tests.
#include "cuelist/cue_list.h"
#include "midi/events/midi_control.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/loopback_midi.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {

class MidiEventsFixture : public ::testing::Test
{
protected:
    MidiEventsFixture()
    {
        Startup::initShowData(show, false);
        Startup::initProgramData(show);
        cues.setCueArray(&show.cueArray);
        bus.addDevice(QStringLiteral("synth A"));
        bus.addDevice(QStringLiteral("synth B"));
        show.midiPortASetting = 2; // device 0
        show.midiPortBSetting = 3; // device 1
        out.OpenMIDI();
        control.sender().setOutput(&out);
        config.midi.mixerPC = 16;
        config.midi.mixerPort = 1;
        config.general.expandedView = 0;
        config.appearance.colMem = 0;
        makeCues(3);
    }

    // Cues 1..n ("1.00" ...) in running order after the header cue.
    void makeCues(int n)
    {
        show.cueArray.assign(std::size_t(n) + 1, CueRecord {});
        for (int i = 0; i <= n; ++i) {
            CueRecord &c = show.cueArray[std::size_t(i)];
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.description = QStringLiteral("Cue %1").arg(i);
            c.nextCue = int16_t(i == n ? NO_NEXT_CUE : i + 1);
            c.prevCue = int16_t(i == 0 ? NO_NEXT_CUE : i - 1);
            c.listRow = int16_t(i + 1);
        }
    }
    void select(int cue)
    {
        cues.itemClick(cue);
        control.UpdateMIDI();
    }
    // Stores an event straight into the cue's chain, as a loaded show holds it.
    int put(int cue, const char *kind, int device, int v1, int v2, bool portA = true,
            const QString &comment = {})
    {
        MidiEventStore &s = control.store();
        const int i = s.allocateMidiEvent();
        MidiEvent &e = *s.event(i);
        e = MidiEvent {};
        e.kind = QLatin1String(kind);
        e.device = int16_t(device);
        e.value1 = int16_t(v1);
        e.value2 = int16_t(v2);
        e.port = portA ? MIDI_PORT_A : MIDI_PORT_B;
        e.comment = comment;
        e.next = MIDI_CHAIN_END;
        s.appendMidiEventToCue(cue, i);
        return i;
    }
    std::vector<int> chain(int cue) { return control.store().chainOf(cue); }
    // What a device received, as hex lines ("90 3C 64").
    QStringList heard(int device) const
    {
        QStringList lines;
        for (const QByteArray &m : bus.sent(device))
            lines << QString::fromLatin1(m.toHex(' ').toUpper());
        return lines;
    }

    RecordingPrompter prompter;
    ShowData show;
    Settings config;
    midi::LoopbackMidiBus bus;
    MidiOut out { &bus, &show, &config.midi };
    CueList cues;
    MidiControl control { show, cues, &config };
};

} // namespace kvx::test

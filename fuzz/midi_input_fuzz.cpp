// Feeds arbitrary bytes to the cue-control input as a burst of raw port messages (each
// prefixed by its length byte): decoding, the SysEx reader (MSC, MMC, MTC full frames)
// and the whole dispatch must take them without a crash, a read past a message's end or
// a cue index the show does not hold.
#include "cuelist/cue_list.h"
#include "midi/ports/incoming_sysex.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/loopback_midi.h"
#include "platform/midi/midi_input_port.h"
#include "shell/operations_log.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

struct Rig
{
    Rig()
    {
        bus.addDevice(QStringLiteral("desk"));
        bus.addDevice(QStringLiteral("thru"));
        cues.resize(4);
        for (int i = 0; i < 4; ++i) {
            cues[size_t(i)].cueNumber = QStringLiteral("%1.00").arg(i);
            cues[size_t(i)].nextCue = int16_t(i == 3 ? kvx::NO_NEXT_CUE : i + 1);
        }
        list.setCueArray(&cues);
        // A log of its own, off: the program's log would keep every GO line of the run.
        list.setOperationsLog(&log);
        show.midiCueTriggers.assign(130, kvx::MidiCueTrigger {});
        // Entries that name cues the show holds, does not hold, and negative ones.
        for (int n = 0; n < 130; ++n)
            show.midiCueTriggers[size_t(n)] = { int16_t(n % 7 - 2), int16_t(n % 5) };
        ms.noteTrig.fill(-1);
        ms.pcTrig.fill(-1);
        ms.noteTrig[1] = 60;
        ms.pcTrig[15] = 3;
        ms.midiThru = 2;
        ms.mixerUseAllInputs = -1;
        ms.cueControlInPort = 1;
        ms.mscID = 5;
        show.midiPortASetting = 3;
        out.OpenMIDI();
        kvx::MidiInWiring w;
        w.factory = &bus;
        w.show = &show;
        w.midiSettings = &ms;
        w.cueList = &list;
        w.out = &out;
        in = std::make_unique<kvx::MidiIn>(w);
        in->MIDIINOpen();
        in->openMonitor();
    }

    kvx::midi::LoopbackMidiBus bus;
    std::vector<kvx::CueRecord> cues;
    kvx::OperationsLog log;
    kvx::CueList list;
    kvx::ShowData show;
    kvx::MidiSettings ms;
    kvx::MidiOut out { &bus, &show, &ms };
    std::unique_ptr<kvx::MidiIn> in;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "midi_input_fuzz";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static Rig rig;

    // The reader alone, with and without an own ID, on the whole input.
    for (const QString &id : { QString(), QStringLiteral("05"), QStringLiteral("7F") }) {
        const kvx::IncomingSysEx r = kvx::parseIncomingSysEx(data, size, id);
        if (r.action == kvx::SysExAction::FullFrame)
            for (const QString &f : r.frame)
                if (f.size() != 2)
                    std::abort();
        if (r.action == kvx::SysExAction::MscFire && (r.fireList < 1 || r.fireList > 4))
            std::abort();
    }

    // The whole input path: a burst of messages, then one drain.
    size_t at = 0;
    while (at < size) {
        const size_t n = std::min<size_t>(data[at], size - at - 1);
        rig.bus.inject(0, QByteArray(reinterpret_cast<const char *>(data + at + 1), qsizetype(n)));
        at += 1 + n;
    }
    rig.in->handleCueControlInput();
    rig.in->handleRemoteMixerInput();
    rig.bus.clearSent();
    rig.list.resetForNewShow();
    if (rig.in->MIDIInput1().queuedCount() != 0)
        std::abort();
    return 0;
}

// Feeds arbitrary bytes, as one OSC datagram, to both readers and routes what they accept
// through the address table to the operations bound as the program binds them: a small show
// in a cue list with its control operations and trigger lists, and the audio control of an
// offline engine with a MIDI output. No crash, no read out of bounds, and whatever arrives,
// the cue list's cues and the lists' markers stay inside the show.
#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "midi/ports/midi_out.h"
#include "network/link/machine_link.h"
#include "network/network_binding.h"
#include "network/osc/osc_dispatch.h"
#include "network/osc/osc_link.h"
#include "network/osc/osc_message.h"
#include "network_fuzz_support.h"
#include "platform/midi/loopback_midi.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/player_entry_table.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/trigger_lists.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

using namespace kvx;

constexpr int kCues = 6;

struct Machine
{
    Machine()
    {
        fuzz::chainCues(show, kCues);
        list.setCueArray(&show.cueArray);
        list.resetForNewShow();
        triggers.setControl(&control);
        fuzz::fillList(triggers, 1, { 2, TriggerLists::kStop, 4 });
        fuzz::fillList(triggers, 2, { TriggerLists::kMark, 3, TriggerLists::kGo });
        bindNetworkToCueList(link, osc, list, control, triggers);
        entries.redim(64, 2);
        engine.active().activeDriverType = 1;
        engine.asio().startOffline(48000, 2, 256);
        bindOscAudio(
            osc.dispatch(), [this]() -> AudioControl & { return audio; }, midi);
    }

    bool inShow() const
    {
        const CueListState &s = list.state();
        const int cues = int(show.cueArray.size());
        for (const int cue : { s.currentCueIndex, s.selectedCueIndex, s.standbyCueIndex })
            if (cue < 0 || cue >= cues)
                return false;
        return fuzz::markersOnTheirLists(triggers);
    }

    VirtualTimerClock clock;
    ShowData show;
    CueList list;
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListControl control { list, op };
    TriggerLists triggers { &show, &list };
    MachineLink link;
    OscLink osc;
    AudioEngine engine { show, &clock };
    PlayerEntryTable entries;
    AudioControl audio { engine, entries, &clock };
    midi::LoopbackMidiBus bus;
    ShowData midiShow;
    MidiSettings midiSettings;
    MidiOut midi { &bus, &midiShow, &midiSettings };
};

Machine *g_machine = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // Full mixer control: every address group is served.
    settings().network.oscFullMixerControl = -1;
    static Machine machine;
    g_machine = &machine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    const OscDispatch &dispatch = g_machine->osc.dispatch();
    if (const auto m = osc::parsePacket(datagram))
        dispatch.route(*m);
    if (const auto m = osc::parseText(datagram))
        dispatch.route(*m);
    // Whatever was started runs a little, as the program's timers would run it.
    g_machine->clock.advance(50);
    if (!g_machine->inShow())
        std::abort();
    return 0;
}

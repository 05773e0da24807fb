/*
 * Reads and edits the desk's program changes in the event chains of cues. MixerSnapshot decides
 * from the current settings which events belong to the desk, while the store holds the events and
 * their chains. Replication and offset walk the cues as runningOrder lists them, so "the last
 * value" and a range follow the show's order, not the cue array. Both work on stored numbers;
 * shownProgramNumber serves the displayed text. Both finish with the refresh callback when one is
 * set.
 */
#include "midi/events/mixer_program_changes.h"

#include "midi/events/midi_event_store.h"
#include "midi/events/mixer_snapshot.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <limits>

namespace kvx {

// Follows nextCue from cue 0. If cue 0 leads to 2, 2 to 1 and 1 back to 0, the result is 0, 2, 1.
// An empty cue array gives an empty order.
std::vector<int> runningOrder(const ShowData &show)
{
    std::vector<int> order;
    const auto &cues = show.cueArray;
    std::vector<bool> seen(cues.size(), false);
    for (int i = 0; i >= 0 && std::size_t(i) < cues.size() && !seen[std::size_t(i)];) {
        seen[std::size_t(i)] = true;
        order.push_back(i);
        const int next = cues[std::size_t(i)].nextCue;
        if (next == NO_NEXT_CUE)
            break;
        i = next;
    }
    return order;
}

// A stored 4 shows as 4 with the port's option on and as 5 with it off. A device outside the
// option table counts as off.
int shownProgramNumber(const ShowData &show, const MidiEvent &e)
{
    const auto &options = show.midiChannelOptions;
    bool fromZero = false;
    if (e.device >= 0 && std::size_t(e.device) < options.size()) {
        const MidiChannelOption &o = options[std::size_t(e.device)];
        fromZero = (e.port != 0 ? o.pcBaseA : o.pcBaseB) != 0;
    }
    return fromZero ? e.value1 : e.value1 + 1;
}

MixerProgramChanges::MixerProgramChanges(MidiEventStore &store, const MidiSettings *midi)
    : m_store(store)
    , m_midi(midi)
{
}

const MidiSettings &MixerProgramChanges::midi() const
{
    return m_midi ? *m_midi : settings().midi;
}

QString MixerProgramChanges::getMixerPC(int cueIndex) const
{
    const MixerSnapshot mixer = MixerSnapshot::from(midi());
    const bool controllers = mixer.useMixerConversion == 2;
    QString text;
    for (int i : m_store.chainOf(cueIndex)) {
        const MidiEvent &e = *m_store.event(i);
        if (controllers) {
            // The desk's controllers stand for its snapshots here; the last one counts.
            if (mixer.sendCC && mixer.isMixerController(e))
                text = QStringLiteral("%1,%2").arg(e.value1).arg(e.value2);
        } else if (mixer.isMixerProgramChange(e)) {
            // Outside controller mode the first match in the chain decides, as in getMixerVal, but
            // here in shown numbering.
            return QString::number(shownProgramNumber(m_store.show(), e));
        }
    }
    return text;
}

// Gives the stored number, not the shown one, so replicateMixerPC can write it to another cue
// unchanged.
int MixerProgramChanges::getMixerVal(int cueIndex) const
{
    const MixerSnapshot mixer = MixerSnapshot::from(midi());
    for (int i : m_store.chainOf(cueIndex))
        if (mixer.isMixerProgramChange(*m_store.event(i)))
            return m_store.event(i)->value1;
    return -1;
}

bool MixerProgramChanges::addMixerPC(int cueIndex, int value)
{
    const int index = m_store.allocateMidiEvent();
    // The event is allocated before the cue is checked, so a bad cue index must give it back.
    // Index 0 means that none was allocated.
    if (index == 0 || !m_store.cue(cueIndex)) {
        declarations::showErrorBox(QStringLiteral("MIDIControl_addMixerPC"),
                                   QStringLiteral("Unable to replicate MIDI data"),
                                   QStringLiteral("Replicate Mixer PC"));
        if (index != 0)
            m_store.freeMidiEvent(index);
        return false;
    }
    MidiEvent &e = *m_store.event(index);
    e.kind = QStringLiteral("Program Change");
    // Stored from 0: desk channel 1 becomes device 0, which MixerSnapshot matches as device + 1.
    e.device = int16_t(midi().mixerPC - 1);
    e.value1 = int16_t(value);
    e.value2 = 0;
    e.comment.clear();
    e.next = MIDI_CHAIN_END;
    e.port = midi().mixerPort;
    return m_store.appendMidiEventToCue(cueIndex, index);
}

bool MixerProgramChanges::replicateMixerPC()
{
    const QString text = QStringLiteral(
        "This will replicate all MIDI Mixer Program Change values down through the cuelist, "
        "adding a value to each cue. This should only be used if the mixer will not send a "
        "mute command upon receipt of Program Change. This action is non-reversable.\r\n\n"
        "Are you sure you wish to continue?");
    if (showMessage(PromptIcon::Question, QStringLiteral("Replicate MIDI Mixer PC"), text,
                    PromptButtons::YesNo)
        != PromptAnswer::Yes)
        return false;
    // For cues holding none, 5, none, 5, 7, none, the third gains a 5 and the last a 7. The first
    // stays empty, as no value precedes it.
    int last = -1;
    for (int cue : runningOrder(m_store.show())) {
        const int v = getMixerVal(cue);
        if (v != -1 && v != last) {
            last = v;
        } else if (v == -1 && last != -1 && !addMixerPC(cue, last)) {
            declarations::showErrorBox(QStringLiteral("MIDIControl replicateMixerPC"),
                                       QStringLiteral("Replication failure. Data may be "
                                                      "inconsistent."),
                                       QStringLiteral("Replicate MIDI PC"));
            // Values added so far stay, and the list is still refreshed.
            break;
        }
    }
    if (m_refresh)
        m_refresh();
    return true;
}

void MixerProgramChanges::offsetPC(int offsetVal, int startArr, int endArr)
{
    const MixerSnapshot mixer = MixerSnapshot::from(midi());
    const std::vector<int> order = runningOrder(m_store.show());
    bool inRange = false;
    bool failed = false;
    for (int cue : order) {
        if (cue == startArr)
            inRange = true;
        if (!inRange)
            continue;
        for (int i : m_store.chainOf(cue)) {
            MidiEvent &e = *m_store.event(i);
            if (!mixer.isMixerProgramChange(e))
                continue;
            // Results below 0 become 0: a stored 3 shifted by -5 gives 0. The sum is an int, so
            // the upper limit can be tested before narrowing.
            const int shifted = std::max(0, e.value1 + offsetVal);
            if (shifted > std::numeric_limits<int16_t>::max()) {
                failed = true;
                // Leaves this chain; the flag then ends the walk over the cues. Events shifted
                // earlier keep their new numbers.
                break;
            }
            e.value1 = int16_t(shifted);
        }
        // Tested after the chain is done, so endArr itself is shifted and equal bounds change one
        // cue.
        if (failed || cue == endArr)
            break;
    }
    if (failed)
        declarations::showErrorBox(QStringLiteral("MIDIControl offsetPC"),
                                   QStringLiteral("Data error. The operation may be incomplete."),
                                   QStringLiteral("Offset MIDI Mixer PC"));
    if (m_refresh)
        m_refresh();
}

} // namespace kvx

// What the three inputs do with each received message: the cue-control dispatcher (its
// modes, cue triggers, live-mixer controllers, MTC, SysEx, monitor and thru), the MIDI
// system commands with their debounce, and the timecode and live-mixer ports.
#include "cuelist/cue_list.h"
#include "midi/ports/incoming_sysex.h"
#include "midi/ports/midi_in.h"

#include "cuelist/control_operations.h"
#include "midi/ports/midi_out.h"
#include "platform/call_hook.h"
#include "platform/midi/midi_input_port.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QMetaObject>

namespace kvx {

namespace {

// True for a note on of any channel, the low four bits being the channel (0x95 is channel 6).
// Velocity is not looked at, so callers must themselves drop a note on with velocity 0, which MIDI
// treats as a note off.
bool isNoteOn(int status)
{
    return status >= 0x90 && status <= 0x9F;
}

bool isProgramChange(int status)
{
    return status >= 0xC0 && status <= 0xCF;
}

// The kinds handed to both capture hooks; they must stay in step with what the takers of
// captureMidiControl and editMidiCapture expect.
constexpr int kCaptureNoteOn = 2;
constexpr int kCaptureProgramChange = 3;

} // namespace

// --- Cue-control port -------------------------------------------------------------------

void MidiIn::handleCueControlInput()
{
    // A modal message shown by a GO lets the event loop run; the outer drain goes on
    // with whatever arrives meanwhile.
    if (m_inCueHandler)
        return;
    // Set for the whole drain, so a nested event returns above and messages keep their order: the
    // next one is dispatched only after the present one has finished.
    m_inCueHandler = true;
    // The mode holds for every message of this event, even if a call made for one of
    // them ends it.
    Mode mode = Mode::Normal;
    // The order is a priority: the controller map's capture wins over the cue editor's, and either
    // wins over recording. Only when none of them is on do messages fire cues.
    if (m_mapCaptureActive)
        mode = Mode::MapCapture;
    else if (askHook(m_hooks.midiCaptureActive))
        mode = Mode::EditCapture;
    else if (askHook(m_hooks.seqRecording))
        mode = Mode::Recording;
    while (m_cueIn->queuedCount() >= 1) {
        const midi::MidiInMessage *head = m_cueIn->head();
        if (!head)
            break;
        // A copy: a command may reopen the ports, which empties the queue.
        const midi::MidiInMessage message = *head;
        dispatch(mode, message);
        m_cueIn->removeHead();
    }
    m_inCueHandler = false;
}

// Hands one message to the taker the mode names. Only Normal reaches cue triggers, timecode, SysEx
// parsing and the monitor; the other modes return before any of that, so a note played to be
// learned does not also fire its cue.
void MidiIn::dispatch(Mode mode, const midi::MidiInMessage &m)
{
    switch (mode) {
    case Mode::MapCapture:
    case Mode::EditCapture: {
        const auto &take
            = mode == Mode::MapCapture ? m_hooks.captureMidiControl : m_hooks.editMidiCapture;
        // Captured on any channel, as cueListenChannel is not consulted here. Velocity 0 is left
        // out, so releasing a key on a device that sends note on with velocity 0 does not capture
        // a second time.
        if (isNoteOn(m.status) && m.data2 >= 1)
            callHook(take, kCaptureNoteOn, int(m.data1));
        if (isProgramChange(m.status))
            callHook(take, kCaptureProgramChange, int(m.data1));
        return;
    }
    case Mode::Recording:
        callHook(m_hooks.recIncoming, int(m.status), int(m.data1), int(m.data2),
                 int(m.timeStampMs));
        // Thru value 1 echoes only while recording, and value 2 only in dispatchNormal; the
        // capture modes echo nothing.
        if (midiSettings().midiThru == 1 && out().portAOpen())
            out().MIDISendNow(m.status, m.data1, m.data2, QStringLiteral("A"));
        return;
    case Mode::Normal:
        dispatchNormal(m);
        return;
    }
}

// Runs one message through independent stages: triggers, controllers, timecode, SysEx, monitor,
// thru. A stage does not consume the message, so a note that fires a cue is still shown in the
// monitor and echoed.
void MidiIn::dispatchNormal(const midi::MidiInMessage &m)
{
    const int status = m.status;
    const int data1 = m.data1;
    const int data2 = m.data2;
    const ShowData &s = show();
    const MidiSettings &ms = midiSettings();

    // Cue triggers and the system commands they run.
    const int channel = s.cueListenChannel;
    // A listen channel of 1 to 16 accepts just that channel: channel 10 gives 143 + 10 = 153
    // (0x99) for notes and 191 + 10 = 201 (0xC9) for programs. Any other value, such as 0, listens
    // to all channels.
    const bool noteOn = channel >= 1 && channel <= 16 ? status == 143 + channel : isNoteOn(status);
    const bool programChange
        = channel >= 1 && channel <= 16 ? status == 191 + channel : isProgramChange(status);
    // Returns 0 for "no cue", both for a number beyond the table and for an entry left at 0, so
    // the callers can test the result directly.
    const auto mappedCue = [&s](int number, bool note) {
        if (number < 0 || number >= int(s.midiCueTriggers.size()))
            return 0;
        const MidiCueTrigger &t = s.midiCueTriggers[size_t(number)];
        return int(note ? t.noteCue : t.programCue);
    };
    // The system command runs before the cue. The two tables are separate, so one note can do
    // both, and the cue is looked up only after the command has returned.
    if (noteOn && !m_triggersDisabled && data2 != 0) {
        lookupMidiSystemCommand(data1, true);
        if (const int cue = mappedCue(data1, true))
            fireMappedCue(cue);
    }
    if (programChange && !m_triggersDisabled) {
        lookupMidiSystemCommand(data1, false);
        if (const int cue = mappedCue(data1, false))
            fireMappedCue(cue);
    }

    // Takes controller messages on channels 1 to 3 only (0xB0 to 0xB2), and only when the mixer
    // may be driven from this port too. The live-mixer port itself passes on every status.
    if (ms.mixerUseAllInputs != 0 && status >= 0xB0 && status <= 0xB2)
        callHook(m_hooks.receiveControllerMessage, status, data1, data2);
    if (status == 0xF1)
        callHook(m_hooks.qframe, data1);
    // Stays empty for anything but a system-exclusive message; the monitor hook gets it either
    // way.
    QString sysexText;
    if (status == 0xF0) {
        sysexText = sysExText(m.sysEx.data(), m.sysExLength);
        parseIncomingSysEx(m.sysEx.data(), m.sysExLength);
    }
    if (m_monitorOpen)
        callHook(m_hooks.monitorInput, status, data1, data2, sysexText,
                 QString::number(m.timeStampMs));
    if (ms.midiThru == 2 && out().portAOpen()) {
        // A system-exclusive message is echoed whole, not as a bare status byte.
        if (status == 0xF0)
            out().MIDISendSysEx(
                QByteArray(reinterpret_cast<const char *>(m.sysEx.data()), m.sysExLength),
                QStringLiteral("A"));
        else
            out().MIDISendNow(status, data1, data2, QStringLiteral("A"));
    }
}

// Fires a cue from the trigger tables and then reports it. cueFired is emitted after goTriggered
// has returned, and not at all for a rejected entry. Index 0 never fires, since it stands for
// "none" in the tables.
void MidiIn::fireMappedCue(int cueIndex)
{
    // The table comes from the show file: an entry that names no live cue fires nothing.
    if (!cueList().isLiveCue(cueIndex) || cueIndex == 0)
        return;
    control().goTriggered(cueIndex);
    emit cueFired(cueIndex);
}

// --- System commands --------------------------------------------------------------------

void MidiIn::lookupMidiSystemCommand(int number, bool isNote)
{
    const MidiSettings &ms = midiSettings();
    const auto &table = isNote ? ms.noteTrig : ms.pcTrig;
    // Rows count from 1 while commands count from 0, so a number found in row 1 runs command 0
    // (GO) and one in row 15 runs command 14 (trigger list 1). If a number is assigned twice, only
    // the lowest row runs.
    for (int r = 1; r <= MidiSettings::triggerCount; ++r) {
        // -1 (unassigned) never equals a received number, which is 0..127.
        if (table[size_t(r)] == number) {
            runMidiSystemCommand(r - 1);
            return;
        }
    }
}

// Maps a command number to its action. The numbers follow the row order of the stored trigger
// tables, so renumbering a case changes what existing assignments do. An unknown number does
// nothing.
void MidiIn::runMidiSystemCommand(int command)
{
    const bool debounceLists = midiSettings().useDebounceTrigger != 0;
    switch (command) {
    case 0:
        // Slot 0 is shared by go, goSelected and nextAct (commands 0, 6 and 9), so they are
        // debounced as one group. Slots 1 to 4 belong to the trigger lists, which makes up
        // kDebounceSlots.
        runDebounced(0, [this] { control().go(); });
        break;
    case 1:
        callHook(m_hooks.stopKey);
        break;
    case 2:
        callHook(m_hooks.highlightPrev, true);
        break;
    case 3:
        callHook(m_hooks.highlightNext, true);
        break;
    case 4:
        callHook(m_hooks.restartShow);
        break;
    case 5:
        callHook(m_hooks.backKey);
        break;
    case 6:
        runDebounced(0, [this] { control().goSelected(); });
        break;
    case 7:
        callHook(m_hooks.highlightPrev, false);
        break;
    case 8:
        callHook(m_hooks.highlightNext, false);
        break;
    case 9:
        runDebounced(0, [this] { callHook(m_hooks.nextAct); });
        break;
    case 10:
        callHook(m_hooks.pauseAllPlayers);
        break;
    case 11:
        callHook(m_hooks.resumeAllPlayers);
        break;
    case 12:
        callHook(m_hooks.stopAllPlayers);
        break;
    case 13:
        callHook(m_hooks.fadeAllPlayers, 5);
        break;
    case 14:
    case 15:
    case 16:
    case 17: {
        // Commands 14 to 17 become lists 1 to 4, and that number is also the debounce slot. Each
        // list thus has its own slot, and a trigger on list 1 does not hold back list 2.
        const int triggerList = command - 13;
        if (debounceLists)
            runDebounced(triggerList,
                         [this, triggerList] { callHook(m_hooks.fireTrigger, triggerList); });
        else
            callHook(m_hooks.fireTrigger, triggerList);
        break;
    }
    case 18:
    case 19:
    case 20:
    case 21:
        // Commands 18 to 21 step lists 1 to 4 back, and 22 to 25 below step them forward; neither
        // is debounced.
        callHook(m_hooks.prevPosition, command - 17);
        break;
    case 22:
    case 23:
    case 24:
    case 25:
        callHook(m_hooks.nextPosition, command - 21);
        break;
    default:
        break;
    }
}

// --- MSC, MMC and full frames -----------------------------------------------------------

void MidiIn::parseIncomingSysEx(const uint8_t *bytes, std::size_t length)
{
    // The qualifier is needed: inside this method the plain name finds the member itself, not the
    // free parser. The parser only classifies the bytes against the own device ID; everything that
    // acts on the result is in the switch.
    const IncomingSysEx in = kvx::parseIncomingSysEx(bytes, length, m_mscIdText);
    CueList &list = cueList();
    // Decides who obeys MMC transport: with the timeline visible, stop, play and deferred play
    // drive it, otherwise they act on the cue list. Fast forward and rewind move the cue highlight
    // in both cases.
    const bool timeline = show().workspaceLayout.timeline.visible != 0;
    switch (in.action) {
    case SysExAction::None:
        break;
    case SysExAction::FullFrame:
        callHook(m_hooks.fframe, in.frame[0], in.frame[1], in.frame[2], in.frame[3]);
        break;
    case SysExAction::MscGo:
        // Goes straight to the control operations, without the debounce that a GO from a note or
        // program change passes through.
        control().go();
        break;
    case SysExAction::MscStop:
        callHook(m_hooks.stopKey);
        break;
    case SysExAction::MscReset:
        callHook(m_hooks.restartShow);
        break;
    case SysExAction::MscAllOff:
        callHook(m_hooks.stopAllPlayers);
        callHook(m_hooks.stopKey);
        break;
    case SysExAction::MscFire:
        callHook(m_hooks.fireTrigger, in.fireList);
        break;
    case SysExAction::MmcStop:
        if (timeline)
            callHook(m_hooks.timelineStopPlayback);
        else
            callHook(m_hooks.stopKey);
        break;
    case SysExAction::MmcPlay:
        if (timeline)
            callHook(m_hooks.timelineStartPlayback);
        else
            control().go();
        break;
    case SysExAction::MmcDeferredPlay:
        if (timeline)
            callHook(m_hooks.timelineRestart);
        else
            control().goSelected();
        break;
    case SysExAction::MmcFastForward: {
        const int selected = list.state().selectedCueIndex;
        // isLiveCue comes first because it guards the array access after it. At the last cue,
        // where nextCue is NO_NEXT_CUE, the command is dropped.
        if (list.isLiveCue(selected) && (*list.cueArray())[size_t(selected)].nextCue != NO_NEXT_CUE)
            callHook(m_hooks.highlightNext, true);
        break;
    }
    case SysExAction::MmcRewind: {
        const int selected = list.state().selectedCueIndex;
        // Stops at the start of the list: neither index 0 nor a cue numbered "0.00" steps back any
        // further.
        if (list.isLiveCue(selected) && selected != 0
            && (*list.cueArray())[size_t(selected)].cueNumber != QLatin1String("0.00"))
            callHook(m_hooks.highlightPrev, true);
        break;
    }
    }
}

// --- Timecode and live-mixer ports ------------------------------------------------------

void MidiIn::handleTimecodeInput()
{
    // One message per event, as the port raises one event per message; a burst is worked
    // off one message per turn of the event loop.
    m_timecodePending = false;
    // An empty queue is normal here, since an earlier turn may already have taken the message this
    // event was raised for.
    const midi::MidiInMessage *head = m_mtcIn->head();
    if (!head)
        return;
    const midi::MidiInMessage m = *head;
    m_mtcIn->removeHead();
    if (m.status == 0xF1) {
        callHook(m_hooks.qframe, int(m.data1));
    } else if (m.status == 0xF0) {
        // Of all the parser can recognise, only a full frame counts on this port; MSC and MMC
        // commands arriving here are ignored.
        const IncomingSysEx in
            = kvx::parseIncomingSysEx(m.sysEx.data(), m.sysExLength, QString(), true);
        if (in.action == SysExAction::FullFrame)
            callHook(m_hooks.fframe, in.frame[0], in.frame[1], in.frame[2], in.frame[3]);
    }
    // Posts one further turn if messages remain. The flag keeps a second turn from being posted
    // when a nested call, made while a hook ran, has already done so.
    if (m_mtcIn->queuedCount() > 0 && !m_timecodePending) {
        m_timecodePending = true;
        QMetaObject::invokeMethod(this, &MidiIn::handleTimecodeInput, Qt::QueuedConnection);
    }
}

void MidiIn::handleRemoteMixerInput()
{
    while (m_mixerIn->queuedCount() >= 1) {
        const midi::MidiInMessage *head = m_mixerIn->head();
        if (!head)
            break;
        const midi::MidiInMessage m = *head;
        // Removed before the hook is called, so a nested call would go on with the next message
        // instead of handling this one twice.
        m_mixerIn->removeHead();
        callHook(m_hooks.receiveControllerMessage, int(m.status), int(m.data1), int(m.data2));
    }
}

} // namespace kvx

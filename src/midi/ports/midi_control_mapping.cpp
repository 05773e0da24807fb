/*
 * Moves MIDI port and trigger choices between the stored settings and a plain MidiControlMapping
 * that a window can edit. Loading turns device numbers into list positions and trigger numbers
 * into cell text; applying runs its checks first, then writes the settings and has MidiIn update
 * its debounce. Program cells are held as shown, so when systemPC is switched,
 * convertProgramColumn has to run once and pcDisplayOffset has to follow, or the stored programs
 * move by one.
 */
#include "midi/ports/midi_control_mapping.h"

#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "midi/ports/midi_output_setup.h"
#include "platform/midi/midi_input_port.h"
#include "platform/midi/midi_output_port.h"
#include "platform/numeric/numeric.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

// Turns a stored number into a list row, or -1 when the list has no such row. With two devices the
// list has three rows, so 2 is kept and 3 becomes -1.
int position(int value, const QStringList &list)
{
    return value >= 0 && value < list.size() ? value : -1;
}

// Undoes the display offset of a cell: with offset 1 the text 128 is stored as 127. An empty cell
// gives -1, the mark for unassigned that loading turns back into an empty cell.
int16_t storedNumber(const QString &cell, int offset)
{
    if (cell.isEmpty())
        return -1;
    return int16_t(numeric::roundToInt(numeric::val(cell) - offset));
}

} // namespace

const QStringList &systemCommandNames()
{
    // Row r belongs to slot r + 1 of noteTrig and pcTrig, so moving a name would put it beside
    // another command's stored numbers. The count has to agree with kSystemCommandCount.
    static const QStringList names {
        QStringLiteral("GO NEXT CUE"),     QStringLiteral("STOP CURRENT ACTION"),
        QStringLiteral("STANDBY -"),       QStringLiteral("STANDBY +"),
        QStringLiteral("RESTART SHOW"),    QStringLiteral("CUE BACK"),
        QStringLiteral("GO SELECTED CUE"), QStringLiteral("PREVIEW -"),
        QStringLiteral("PREVIEW +"),       QStringLiteral("GO NEXT ACT"),
        QStringLiteral("PAUSE ALL AUDIO"), QStringLiteral("RESUME ALL AUDIO"),
        QStringLiteral("STOP ALL AUDIO"),  QStringLiteral("FADE ALL AUDIO"),
        QStringLiteral("TRIGLIST 1 GO"),   QStringLiteral("TRIGLIST 2 GO"),
        QStringLiteral("TRIGLIST 3 GO"),   QStringLiteral("TRIGLIST 4 GO"),
        QStringLiteral("TRIGLIST 1 PREV"), QStringLiteral("TRIGLIST 2 PREV"),
        QStringLiteral("TRIGLIST 3 PREV"), QStringLiteral("TRIGLIST 4 PREV"),
        QStringLiteral("TRIGLIST 1 NEXT"), QStringLiteral("TRIGLIST 2 NEXT"),
        QStringLiteral("TRIGLIST 3 NEXT"), QStringLiteral("TRIGLIST 4 NEXT"),
    };
    return names;
}

QStringList inputDeviceList(midi::MidiInputPort &port)
{
    return midiDeviceList(0, port.deviceCount(), [&port](int i) { return port.deviceName(i); });
}

MidiControlMapping loadMidiControlMapping(MidiIn &in, MidiOut &out, const ShowData &show,
                                          const MidiSettings &ms)
{
    MidiControlMapping m;
    m.cueInList = inputDeviceList(in.MIDIInput1());
    m.mtcInList = inputDeviceList(in.MIDIInput2());
    m.mixerInList = inputDeviceList(in.MIDIRemoteIn());
    midi::MidiOutputPort &remote = out.MIDIRemoteOut();
    m.mixerOutList = midiDeviceList(0, remote.deviceCount(),
                                    [&remote](int i) { return remote.deviceName(i); });
    // The lists have to be filled by now, because a position is checked against the length of its
    // list.
    m.cueIn = position(ms.cueControlInPort, m.cueInList);
    m.mtcIn = position(ms.mtcInPort, m.mtcInList);
    m.mixerIn = position(ms.mixerControlInPort, m.mixerInList);
    m.mixerOut = position(ms.mixerControlOutPort, m.mixerOutList);
    m.mixerMode = ms.mixerControllerType == 0 ? 0 : -1;
    m.listenChannel
        = show.cueListenChannel >= 0 && show.cueListenChannel <= 16 ? show.cueListenChannel : -1;
    m.mscId = ms.mscID >= 0 && ms.mscID <= 127 ? ms.mscID : -1;
    m.thru = ms.midiThru == 1 || ms.midiThru == 2 ? ms.midiThru : 0;
    m.cuePC = ms.cuePC0 == 0;
    m.systemPC = ms.systemPC0 == 0;
    m.pcDisplayOffset = ms.systemPC0 == 0 ? 0 : 1;
    m.useDebounceTrigger = ms.useDebounceTrigger != 0;
    m.debounceText = QString::number(ms.midiGoDebounce);
    m.respondAllInputs = ms.mixerUseAllInputs != 0;
    m.usePortA = ms.mixerUsePortAOutputs != 0;
    m.sendFader = ms.mixerSendFader != 0;
    m.sendPan = ms.mixerSendPan != 0;
    m.sendMute = ms.mixerSendMute != 0;
    m.sendSolo = ms.mixerSendSolo != 0;
    for (int r = 0; r < kSystemCommandCount; ++r) {
        const int note = ms.noteTrig[size_t(r + 1)];
        const int pc = ms.pcTrig[size_t(r + 1)];
        m.noteCells[size_t(r)] = note == -1 ? QString() : QString::number(note);
        m.pcCells[size_t(r)] = pc == -1 ? QString() : QString::number(pc + m.pcDisplayOffset);
    }
    return m;
}

// With an offset of 1, column 3 turns 200 into 128 and 0 into 1, so the number fits 0..127 once
// the offset is taken off again.
QString commitCommandCell(const QString &text, int column, int pcDisplayOffset)
{
    if (text.isEmpty())
        return {};
    const int low = column == 3 ? pcDisplayOffset : 0;
    // A number far out of range must not overflow on its way to the bounds.
    const double x = std::clamp(numeric::fix(numeric::val(text)), double(low), double(low + 127));
    return QString::number(int(x));
}

// Changes the cells alone and keeps no record of the numbering, so a second call in the same
// direction shifts them again.
void convertProgramColumn(MidiControlMapping &m, bool toOneBased)
{
    for (QString &cell : m.pcCells)
        if (!cell.isEmpty())
            cell = QString::number(int(numeric::val(cell)) + (toOneBased ? 1 : -1));
}

bool applyMidiControlMapping(MidiControlMapping &m, MidiIn &in, ShowData &show, MidiSettings &ms,
                             bool *cuePCChanged)
{
    const QString title = QStringLiteral("MIDI Ports");
    const QString inUse
        = QStringLiteral("MIDI Port In Use: Input Ports Must Map to Unique Devices!");
    // Position 0 stands for no device and may be shared, hence the tests for more than 0. The
    // first half compares the cue input with both others, the second adds the timecode and mixer
    // pair: cue 2 with mixer 2 is refused, cue 0 with timecode 0 passes.
    if ((m.cueIn > 0 && (m.cueIn == m.mtcIn || m.cueIn == m.mixerIn))
        || (m.mtcIn > 0 && (m.mtcIn == m.cueIn || m.mtcIn == m.mixerIn))) {
        showMessage(PromptIcon::Critical, title, inUse);
        return false;
    }
    const QString unknown = QLatin1String(kUnknownDevice);
    // QStringList::value gives an empty string for -1, so a port with no selection passes this
    // check.
    if (m.cueInList.value(m.cueIn) == unknown || m.mtcInList.value(m.mtcIn) == unknown
        || m.mixerInList.value(m.mixerIn) == unknown
        || m.mixerOutList.value(m.mixerOut) == unknown) {
        showMessage(PromptIcon::Critical, title,
                    QStringLiteral("The specified MIDI selection is invalid: One or more ports "
                                   "are configured incorrectly. Please choose alternative ports."));
        return false;
    }
    ms.cueControlInPort = int16_t(m.cueIn);
    ms.mtcInPort = int16_t(m.mtcIn);
    show.cueListenChannel = int16_t(m.listenChannel);
    ms.mscID = int16_t(m.mscId);
    ms.mixerControlInPort = int16_t(m.mixerIn);
    ms.mixerControlOutPort = int16_t(m.mixerOut);
    ms.mixerControllerType = int16_t(m.mixerMode);
    ms.mixerSendFader = numeric::toSwitch(m.sendFader);
    ms.mixerSendPan = numeric::toSwitch(m.sendPan);
    ms.mixerSendMute = numeric::toSwitch(m.sendMute);
    ms.mixerSendSolo = numeric::toSwitch(m.sendSolo);
    ms.mixerUseAllInputs = numeric::toSwitch(m.respondAllInputs);
    ms.mixerUsePortAOutputs = numeric::toSwitch(m.usePortA);
    // Text outside 1..999 is replaced in the mapping too, so a form can show the time that was
    // stored: 1500 becomes 200.
    const double debounce = numeric::val(m.debounceText);
    if (debounce < 1 || debounce > 999)
        m.debounceText = QStringLiteral("200");
    ms.midiGoDebounce = int16_t(numeric::roundToInt(numeric::val(m.debounceText)));
    // The time is stored before this call, as MidiIn takes its timer interval from the settings
    // and not from an argument.
    in.updateMIDIDebounce();
    ms.useDebounceTrigger = numeric::toSwitch(m.useDebounceTrigger);
    ms.midiThru = int16_t(m.thru);
    // Written ahead of the command map, which subtracts this value from the program cells.
    ms.systemPC0 = m.systemPC ? 0 : 1;
    const int16_t cuePC0 = m.cuePC ? 0 : 1;
    // Compared before the assignment below, which would make the two values equal.
    if (cuePCChanged)
        *cuePCChanged = cuePC0 != ms.cuePC0;
    ms.cuePC0 = cuePC0;
    // The command map (stored numbers are those carried by the messages).
    for (int r = 0; r < kSystemCommandCount; ++r) {
        ms.noteTrig[size_t(r + 1)] = storedNumber(m.noteCells[size_t(r)], 0);
        ms.pcTrig[size_t(r + 1)] = storedNumber(m.pcCells[size_t(r)], ms.systemPC0);
    }
    return true;
}

} // namespace kvx

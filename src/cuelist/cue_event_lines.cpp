#include "cuelist/cue_event_lines.h"

#include "show/conversions.h"
#include "show/show_data.h"

#include <charconv>
#include <cmath>

namespace kvx {

namespace {

using conversions::twoDigits;

constexpr int kChainEnd = 999;

QString num(int v)
{
    return QString::number(v);
}

template<typename T> const T *element(const std::vector<T> &array, int index)
{
    return index >= 0 && index < int(array.size()) ? &array[size_t(index)] : nullptr;
}

bool isReport(EventTextForm form)
{
    return form == EventTextForm::TextReport || form == EventTextForm::PrintedReport;
}

class LineWriter
{
public:
    LineWriter(const CueEventSources &src, const CueRecord &cue, int cueIndex, EventTextForm form,
               std::vector<EventLine> &out)
        : src(src)
        , show(*src.show)
        , cue(cue)
        , cueIndex(cueIndex)
        , form(form)
        , out(out)
        , pale(cue.jumpOverGo != 0)
    {
    }

    void all()
    {
        trigger();
        mediaPlayer();
        audio();
        midi();
        msc();
        sequences();
        serial();
        commands();
    }

private:
    EventLine &add(EventKind kind, int ordinal, QString text, uint32_t colour, QString key)
    {
        EventLine &l = out.emplace_back();
        l.kind = kind;
        l.ordinal = ordinal;
        l.text = std::move(text);
        l.colour = colour;
        l.key = std::move(key) + QString::number(cueIndex);
        return l;
    }
    uint32_t dimmed(uint32_t colour) const { return pale ? eventcolour::kPale : colour; }

    void trigger()
    {
        const QString text = eventtext::trigger(cue, src.cuePC0);
        if (cue.triggerType >= 1 && cue.triggerType <= 3)
            add(EventKind::Trigger, 0, text, eventcolour::kTrigger, QStringLiteral("TRIG"));
    }

    void mediaPlayer()
    {
        if (cue.mediaPlayerEvent == 0)
            return;
        const MediaFileEvent *e = element(show.mediaEvents, cue.mediaPlayerEvent);
        if (!e)
            return;
        const QString prefix = form == EventTextForm::PrintedReport ? QStringLiteral("MP: ")
                                                                    : QStringLiteral("-MP: ");
        EventLine &l = add(EventKind::MediaPlayer, 0, prefix + e->fileName,
                           dimmed(eventcolour::kMediaPlayer), QStringLiteral("MP"));
        l.linkColoured = true;
    }

    QString audioText(int player, const PlayerEntry &e) const
    {
        QString prefix;
        const QString *name = element(show.playerNames, player);
        if (src.usePlayerNames && name)
            prefix = QLatin1Char('-') + *name;
        else
            prefix = QStringLiteral("-WAV") + num(player);
        prefix += QStringLiteral(": ");
        const QString time = eventtext::seconds(e.fadeTime(), src.locale) + QLatin1Char('s');
        const QString level = QStringLiteral(" [") + eventtext::level(e.level(), src.locale)
            + QStringLiteral("dB]");
        const bool report = isReport(form);
        switch (e.action) {
        case 0:
            if (!src.audioEngineRunning)
                return prefix + e.fileName;
            return prefix + e.fileName + QStringLiteral(" [")
                + (src.routingText ? src.routingText(player, cue.playerColumn) : QString())
                + QStringLiteral(", ") + eventtext::level(e.level(), src.locale)
                + QStringLiteral("dB]");
        case 1:
            return prefix + QStringLiteral("{STOP}");
        case 2:
            return prefix + QStringLiteral("{FADE} ") + time + level;
        case 3:
            return prefix + QStringLiteral("{PAUSE}");
        case 4:
            return prefix + QStringLiteral("{RESUME}");
        case 5:
            return prefix + QStringLiteral("{CANCEL LOOP}");
        case 6:
            return prefix + QStringLiteral("{GRP FADE} ") + time + level;
        case 7:
            return prefix + QStringLiteral("{GRP X-FADE} ") + time + level;
        case 8:
            return prefix + QStringLiteral("{ALL FADE} ") + time + level;
        case 9:
            return prefix + QStringLiteral("{ALL X-FADE} ") + time + level;
        case 10:
            // The cue sheet has always closed these two tags with a parenthesis.
            return prefix + (report ? QStringLiteral("{DUCK18) ") : QStringLiteral("{DUCK18} "))
                + time;
        case 11:
            return prefix + (report ? QStringLiteral("{UN-DUCK) ") : QStringLiteral("{UN-DUCK} "))
                + time;
        default:
            return prefix + QStringLiteral("{ACTION %1}").arg(e.action);
        }
    }

    void audio()
    {
        if (cue.playerColumn == 0)
            return;
        const int players = show.showFileHeader.playerCount;
        const uint32_t theme = src.darkTheme ? eventcolour::kAudioDark : eventcolour::kAudio;
        for (int p = 1; p <= players; ++p) {
            const PlayerEntry &e = show.playerEntries.at(p, cue.playerColumn);
            if (e.fileName.isEmpty() && e.action < 1)
                continue;
            const bool dim = !src.audioEngineRunning || pale || e.disabled != 0;
            EventLine &l = add(EventKind::Audio, p, audioText(p, e),
                               dim ? eventcolour::kPale : theme, QStringLiteral("DS%1:").arg(p));
            l.linkColoured = true;
            if (e.autoFollow != 0)
                l.link = QStringLiteral("AUTO");
        }
    }

    QString channelName(const MidiEvent &e) const
    {
        const auto &names = e.port != 0 ? show.midiChannelNamesA : show.midiChannelNamesB;
        const QString *name = element(names, e.device + 1);
        return name ? *name : QString();
    }

    QString midiText(const MidiEvent &e) const
    {
        const bool printed = form == EventTextForm::PrintedReport;
        if (!e.comment.isEmpty())
            return (printed ? QStringLiteral("MID: ") : QStringLiteral("-MID: ")) + e.comment;
        const MidiChannelOption *o = element(show.midiChannelOptions, e.device);
        const bool portA = e.port != 0;
        const bool names = o && (portA ? o->notesA : o->notesB) != 0;
        const bool pcBase = o && (portA ? o->pcBaseA : o->pcBaseB) != 0;
        const QString channel = channelName(e);
        const QString note = names && e.value1 >= 0 && e.value1 < src.noteNames.size()
            ? src.noteNames[e.value1]
            : num(e.value1);
        const QString v1 = num(e.value1);
        const QString v2 = num(e.value2);
        const QString sp = QStringLiteral(" ");
        const bool report = isReport(form);
        if (e.kind == QLatin1String("Program Change")) {
            const int program = e.value1 >= 128 ? e.value1 : e.value1 + (pcBase ? 0 : 1);
            return (printed ? QStringLiteral("MID: ") : QStringLiteral("-MID: "))
                + QStringLiteral("Prg Chg ") + num(program) + sp + channel;
        }
        if (e.kind == QLatin1String("Note On"))
            return report ? QStringLiteral("-MID: Note On ") + note + QStringLiteral(" Vel: ") + v2
                    + sp + channel
                          : QStringLiteral("-MID: Note On ") + note + sp + channel;
        if (e.kind == QLatin1String("Note Off"))
            return QStringLiteral("-MID: Note Off ") + note + sp + channel;
        if (e.kind == QLatin1String("Control Change"))
            return report ? QStringLiteral("-MID: Control Change ") + v1 + sp + v2 + sp + channel
                          : QStringLiteral("-MID: Cnt Chg ") + v1 + sp + channel;
        if (e.kind == QLatin1String("Pitch Bend"))
            return report ? QStringLiteral("-MID: Pitch Bend ") + v1 + sp + v2 + sp + channel
                          : QStringLiteral("-MID: Pitch ") + channel;
        if (e.kind == QLatin1String("Channel Pressure")) {
            if (report)
                return QStringLiteral("-MID: Chn Pressure ") + v1 + sp + v2 + sp + channel;
            return (form == EventTextForm::Rebuild ? QStringLiteral("-MID: Chn Pres ")
                                                   : QStringLiteral("-MID: Chn Pr "))
                + channel;
        }
        if (e.kind == QLatin1String("Key Pressure"))
            return QStringLiteral("-MID: Key Pres ") + note + sp + v2 + sp + channel;
        return QStringLiteral("-MID: ") + e.kind + sp + v1 + sp + v2 + sp + channel;
    }

    // Walks a chain of events from `first`; each event is visited once, and the walk ends
    // at the end marker, outside the array or where the chain turns back on itself.
    template<typename T, typename F>
    void walk(const std::vector<T> &array, int first, F &&visit) const
    {
        std::vector<bool> seen(array.size(), false);
        int k = 0;
        for (int i = first; i != kChainEnd; ++k) {
            const T *e = element(array, i);
            if (!e || seen[size_t(i)])
                return;
            seen[size_t(i)] = true;
            visit(*e, k);
            i = e->next;
        }
    }

    void midi()
    {
        if (cue.midiEvent == 0)
            return;
        walk(show.midiEvents, cue.midiEvent, [this](const MidiEvent &e, int k) {
            add(EventKind::Midi, k, midiText(e), dimmed(eventcolour::kMidi),
                QStringLiteral("MID%1:").arg(k));
        });
    }

    static QString commandOf(const QStringList &names, int command)
    {
        return command >= 0 && command < names.size() ? names[command].mid(4) : QString();
    }

    QString mscText(const MscEvent &e) const
    {
        const QString device = QStringLiteral(" [")
            + QStringLiteral("%1").arg(e.device, 2, 16, QLatin1Char('0')).toUpper()
            + QLatin1Char(']');
        switch (e.eventType) {
        case 0: {
            const QString q = e.qNumber.isEmpty() ? QString() : QLatin1Char(' ') + e.qNumber;
            return QStringLiteral("-MSC: ") + commandOf(src.mscCommandNames, e.command) + q
                + device;
        }
        case 1: {
            const QString command = commandOf(src.mmcCommandNames, e.command);
            if (command == QLatin1String("Locate"))
                return QStringLiteral("-MMC: Locate {") + e.hours + QLatin1Char(':') + e.mins
                    + QLatin1Char(':') + e.secs + QLatin1Char(':') + e.frames + QLatin1Char('}')
                    + device;
            return QStringLiteral("-MMC: ") + command + device;
        }
        default:
            return QStringLiteral("-SYSEX: %1 bytes").arg(e.outputString.size());
        }
    }

    void msc()
    {
        if (cue.mscEvent == 0)
            return;
        walk(show.mscEventArray, cue.mscEvent, [this](const MscEvent &e, int k) {
            add(EventKind::Msc, k, mscText(e), dimmed(eventcolour::kMsc),
                QStringLiteral("MSC%1:").arg(k));
        });
    }

    void sequences()
    {
        if (cue.sequenceRow == 0)
            return;
        const auto &table = show.seqAssignments;
        for (int n = 1; n <= show.seqPlayerCount; ++n) {
            if (!table.contains(n, cue.sequenceRow))
                continue;
            const SeqAssignment &a = table(n, cue.sequenceRow);
            if (a.sequence == 0 && a.action < 1)
                continue;
            QString what;
            if (a.action == 1) {
                what = QStringLiteral("STOP");
            } else if (const SeqListEntry *s = element(show.sequenceList, a.sequence)) {
                what = s->name;
            }
            EventLine &l = add(EventKind::Sequence, n, QStringLiteral("-SEQ%1: ").arg(n) + what,
                               dimmed(eventcolour::kSequence), QStringLiteral("SEQ%1:").arg(n));
            l.linkColoured = true;
        }
    }

    QString portName(int port) const
    {
        const QString *name = nullptr;
        if (port > 3) {
            if (const NetConnection *c = element(show.netConnectionTable, port - 4))
                name = &c->name;
        } else if (const SerialPortSettings *s = element(show.serialPortTable, port)) {
            name = &s->name;
        }
        return name ? *name : QString();
    }

    void serial()
    {
        const SerialEventSlot *slot
            = cue.serialSlot != 0 ? element(show.serialEventArray, cue.serialSlot) : nullptr;
        if (!slot)
            return;
        for (int k = 1; k <= slot->data.upperBound(); ++k) {
            const int port = slot->port.contains(k) ? slot->port[k] : 0;
            QString text;
            if (isReport(form))
                text = QStringLiteral("-COM: ") + portName(port);
            else
                text = QStringLiteral("-COM: [") + portName(port) + QStringLiteral("] ")
                    + (slot->data.contains(k) ? slot->data[k] : QString());
            add(EventKind::Serial, k, text, dimmed(eventcolour::kSerial),
                QStringLiteral("SER%1:").arg(k));
        }
    }

    void commands()
    {
        const CommandEventSlot *slot
            = cue.commandSlot != 0 ? element(show.commandEventArray, cue.commandSlot) : nullptr;
        if (!slot)
            return;
        for (int k = 1; k <= slot->code.upperBound(); ++k) {
            const QString name = src.commandName ? src.commandName(cue.commandSlot, k) : QString();
            add(EventKind::Command, k, QStringLiteral("-CMD: ") + name,
                dimmed(eventcolour::kCommand), QStringLiteral("COM%1:").arg(k));
        }
    }

    const CueEventSources &src;
    const ShowData &show;
    const CueRecord &cue;
    const int cueIndex;
    const EventTextForm form;
    std::vector<EventLine> &out;
    const bool pale;
};

} // namespace

void appendCueEventLines(const CueEventSources &src, const CueRecord &cue, int cueIndex,
                         EventTextForm form, std::vector<EventLine> &out)
{
    if (!src.show)
        return;
    LineWriter(src, cue, cueIndex, form, out).all();
}

QString audioRoutingText(const ShowData &show, int column, int player)
{
    const PlayerEntry &e = show.playerEntries.at(player, column);
    switch (e.routingType) {
    case 0:
        if (const BusMapping *bus = element(show.busMap, e.patch))
            return bus->busName;
        return QStringLiteral("OUT");
    case 1:
        return QStringLiteral("Mono %1").arg(e.patch);
    case 2:
        return QStringLiteral("Multi");
    default:
        return QStringLiteral("OUT");
    }
}

namespace eventtext {

QString seconds(float value, const QLocale &locale)
{
    // The float's own shortest text, so 2.5 reads "2.5" and 0.1 reads "0.1".
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    QString text = QString::fromLatin1(buf, int(result.ptr - buf));
    if (text.contains(QLatin1Char('e')))
        text = QString::number(double(value), 'f', 7);
    const QString point = locale.decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

QString level(float value, const QLocale &locale)
{
    const long long tenths = std::llround(double(value) * 10.0);
    const long long whole = std::llabs(tenths);
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 10)
        + locale.decimalPoint() + QString::number(whole % 10);
}

QString trigger(const CueRecord &c, int cuePC0)
{
    switch (c.triggerType) {
    case 1:
        return QStringLiteral("Trig: Note ON [%1]").arg(c.triggerNote);
    case 2:
        return QStringLiteral("Trig: MIDI PC [%1]").arg(c.triggerProgram + cuePC0);
    case 3:
        return QStringLiteral("Trig: MTC [") + twoDigits(c.triggerHours) + QLatin1Char(':')
            + twoDigits(c.triggerMinutes) + QLatin1Char(':') + twoDigits(c.triggerSeconds)
            + QLatin1Char(':') + twoDigits(c.triggerFrames) + QLatin1Char(']');
    default:
        return {};
    }
}

} // namespace eventtext

} // namespace kvx

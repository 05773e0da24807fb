/*
 * Holds the dialog's values as text and turns them into numbers only when a record or a test
 * message is built. The texts come from a record, a favourite or a zone and are tidied as the
 * operator types or leaves a field. Building checks every number again through held, so it does
 * not depend on leave having run. Program numbers count from 1 in the fields and from 0 in what is
 * built.
 */
#include "midi/sequences/seq_event_form.h"

#include "midi/events/midi_event.h"
#include "midi/sequences/seq_edit_ops.h"
#include "midi/sequences/seq_event_grid.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Indexed by kind, so the order must match the kind numbers and not the size of the values: 192
// for program change stands before 176 for control change. Each is the MIDI status byte for the
// first channel.
constexpr std::array<int, 5> kBases { 128, 144, 192, 176, 224 };

double num(const QString &text)
{
    return SeqEventGrid::leadingNumber(text);
}

// A field's number rounded (halves to even) and held to lo..hi; none beyond 16 bits.
std::optional<int16_t> held(const QString &text, int lo, int hi)
{
    const double v = std::nearbyint(num(text));
    // The range is tested before int(v), since converting a double that int cannot hold is
    // undefined. For limits 0..127, "200" is held at 127, but "40000" gives none.
    if (!(v >= -32768.0 && v <= 32767.0))
        return std::nullopt;
    return int16_t(std::clamp(int(v), lo, hi));
}

} // namespace

QStringList SeqEventForm::kindNames()
{
    QStringList names;
    for (int k = 0; k < int(kBases.size()); ++k)
        names << SeqEventGrid::eventname(k);
    return names;
}

int SeqEventForm::statusBase(int kind)
{
    return kind >= 0 && kind < int(kBases.size()) ? kBases[std::size_t(kind)] : 0;
}

void SeqEventForm::show(const SeqEvent &b)
{
    channel = QString::number(b.channel);
    time = seqedit::timeFields(0);
    time[0] = QString::number(b.hours).rightJustified(2, QLatin1Char('0'));
    time[1] = QString::number(b.minutes).rightJustified(2, QLatin1Char('0'));
    time[2] = QString::number(b.seconds).rightJustified(2, QLatin1Char('0'));
    time[3] = QString::number(b.milliseconds).rightJustified(3, QLatin1Char('0'));
    kind = b.kind;
    value2 = QString::number(b.data2);
}

void SeqEventForm::addMode(const SeqEvent &buffer)
{
    // m_editRow is left as it was, so editRow() has a meaning only while editing() is true.
    m_editing = false;
    // Channel, time, kind and value 2 carry over from the buffer; only the comment and value 1
    // start afresh.
    show(buffer);
    comment.clear();
    // For a program change this lies below the range; fillDataHolder lifts it to 1, and the record
    // then gets data1 0.
    value1 = QStringLiteral("0");
}

void SeqEventForm::editMode(int row, const SeqEvent &buffer)
{
    m_editing = true;
    m_editRow = row;
    show(buffer);
    comment = buffer.comment;
    value1 = QString::number(buffer.data1);
}

QStringList SeqEventForm::value1List() const
{
    QStringList l;
    const int first = program() ? 1 : 0;
    for (int v = first; v < first + 128; ++v)
        l << QString::number(v);
    return l;
}

void SeqEventForm::chooseKind(int k)
{
    // Set before the clamp, because program() reads it to pick the range. The shown number is kept
    // where it fits: "0" becomes "1" on changing to a program, and "128" becomes "127" on changing
    // away. A fraction is cut, not rounded.
    kind = k;
    const double v = num(value1);
    value1 = QString::number(
        qint64(program() ? std::clamp(v, 1.0, 128.0) : std::clamp(v, 0.0, 127.0)));
}

void SeqEventForm::leave(Field f)
{
    switch (f) {
    case Hours:
        time[0] = seqedit::paddedField(time[0], 0, 23, 2);
        break;
    case Minutes:
        time[1] = seqedit::paddedField(time[1], 0, 59, 2);
        break;
    case Seconds:
        time[2] = seqedit::paddedField(time[2], 0, 59, 2);
        break;
    case Millis:
        time[3] = seqedit::paddedField(time[3], 0, 999, 3);
        break;
    case Channel:
        channel = seqedit::boundedField(channel, 1, 16);
        break;
    case Value1:
        value1 = seqedit::boundedField(value1, program() ? 1 : 0, program() ? 128 : 127);
        break;
    case Value2:
        value2 = seqedit::boundedField(value2, 0, 127);
        break;
    }
}

void SeqEventForm::edited(Field f)
{
    // While typing, value 1 may be 0..128 for every kind, which spans both ranges; leave() applies
    // the exact one.
    if (f == Value1)
        value1 = seqedit::boundedField(value1, 0, 128);
    else if (f == Value2)
        value2 = seqedit::boundedField(value2, 0, 127);
}

std::optional<SeqEvent> SeqEventForm::fillDataHolder() const
{
    const auto chan = held(channel, 1, 16);
    const auto h = held(time[0], 0, 23), m = held(time[1], 0, 59), s = held(time[2], 0, 59);
    const auto ms = held(time[3], 0, 999);
    const auto d1 = held(value1, program() ? 1 : 0, program() ? 128 : 127);
    const auto d2 = held(value2, 0, 127);
    if (!chan || !h || !m || !s || !ms || !d1 || !d2 || kind < 0 || kind >= int(kBases.size())) {
        declarations::beforeMessageBox();
        showMessage(PromptIcon::Critical, QStringLiteral("Sequence"),
                    QStringLiteral("Data Error!"));
        declarations::afterMessageBox();
        return std::nullopt;
    }
    SeqEvent b;
    b.channel = *chan;
    b.comment = comment;
    b.kind = int16_t(kind);
    b.hours = *h;
    b.minutes = *m;
    b.seconds = *s;
    b.milliseconds = *ms;
    // Program 5 in the field is stored as 4.
    b.data1 = int16_t(*d1 - (program() ? 1 : 0));
    b.data2 = *d2;
    // Channels count from 1 in the field and from 0 in the status byte: Note On for channel 3
    // gives 144 + 3 - 1 = 146. The highest result, 224 + 15 = 239, still fits the byte.
    b.status = uint8_t(statusBase(kind) + *chan - 1);
    return b;
}

std::optional<SeqEventForm::Message> SeqEventForm::testMessage()
{
    if (channel.isEmpty() || value1.isEmpty() || kind < 0 || kind >= int(kBases.size()))
        return std::nullopt;
    // Note On writes its 100 into the field itself, so the form keeps it after the test. Control
    // change and pitch bend send nothing without value 2. Note off and program change go on,
    // because their second data byte is sent as 0 whatever the field holds.
    if (value2.isEmpty()) {
        if (kind == 1)
            value2 = QStringLiteral("100");
        else if (kind == 3 || kind == 4)
            return std::nullopt;
    }
    const auto chan = held(channel, 1, 16);
    const auto d1 = held(value1, program() ? 1 : 0, program() ? 128 : 127);
    const auto d2 = held(value2, 0, 127);
    if (!chan || !d1 || !d2)
        return std::nullopt;
    const bool noVelocity = kind == 0 || kind == 2;
    return Message { statusBase(kind) + *chan - 1, *d1 - (program() ? 1 : 0),
                     noVelocity ? 0 : int(*d2) };
}

bool SeqEventForm::fromFavourite(const MidiEvent &f)
{
    // Looked up before any field is written, so an unknown kind leaves the form as it was.
    const int k = int(kindNames().indexOf(f.kind));
    if (k < 0)
        return false;
    // The kind goes first, since program() on the next line depends on it.
    kind = k;
    value1 = QString::number(program() ? f.value1 + 1 : f.value1);
    value2 = QString::number(f.value2);
    comment = f.comment;
    channel = QString::number(f.device + 1);
    return true;
}

void SeqEventForm::fromZone(int channelIndex, int note, const QString &description)
{
    // The time fields keep their texts, so the picked note lands at the time already entered. The
    // note is not limited here; held does that when the record or message is built.
    kind = 1;
    channel = QString::number(channelIndex + 1);
    value1 = QString::number(note);
    value2 = QStringLiteral("100");
    comment = description;
}

} // namespace kvx

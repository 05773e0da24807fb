/*
 * Turns the texts of the MIDI editor's fields into numbers an event can store, or into a sentence
 * for the operator. The readers choose the range from the kind and pass the box text to inRange(),
 * which parses it with typedNumber() and builds a refusal with refused(). fieldNumber() is the
 * lenient counterpart: it gives a number for whatever text it gets.
 */
#include "midi/events/midi_editor_form.h"

#include "platform/numeric/numeric.h"

#include <algorithm>
#include <cmath>

namespace kvx {

// These texts are compared exactly with stored kinds, so a changed spelling here must also change
// in midiStatusBase() and in the comparisons of this file.
const QStringList &midiKindNames()
{
    static const QStringList names {
        QStringLiteral("Note Off"),       QStringLiteral("Note On"),
        QStringLiteral("Key Pressure"),   QStringLiteral("Control Change"),
        QStringLiteral("Program Change"), QStringLiteral("Channel Pressure"),
        QStringLiteral("Pitch Bend")
    };
    return names;
}

bool isMidiNoteKind(const QString &kind)
{
    return kind == QLatin1String("Note On") || kind == QLatin1String("Note Off");
}

bool midiValueKeyAccepted(const QString &text, int selectedLength, QChar key)
{
    if (key == QChar(8))
        return true;
    // With \"127\" in the box a further digit is dropped, but with all three characters selected
    // it is accepted, because it replaces them.
    if (text.size() >= 3 && selectedLength < 3)
        return false;
    return key >= u'0' && key <= u'9';
}

int fieldNumber(const QString &text)
{
    // Infinity and NaN are sorted out first, since converting them to int is undefined.
    const double v = numeric::val(text);
    if (!std::isfinite(v))
        return 0;
    // Far beyond every range the fields clamp to, so the clamps still see it as too big.
    return int(std::clamp(numeric::roundHalfEven(v), -1e6, 1e6));
}

namespace {

// A whole number typed in a box (blanks around it allowed); nothing for any other text.
std::optional<int> typedNumber(const QString &text)
{
    // The whole text must be a number: \" 12 \" gives 12, while \"12a\" gives nothing.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

MidiValueReading refused(const QString &box, const QString &text, const QString &wanted)
{
    if (text.trimmed().isEmpty())
        return { std::nullopt, box + QStringLiteral(" is empty: type ") + wanted + u'.' };
    return { std::nullopt,
             box + QStringLiteral(" cannot be \"") + text + QStringLiteral("\": type ") + wanted
                 + u'.' };
}

MidiValueReading inRange(const QString &box, const QString &text, int low, int high,
                         const QString &wanted)
{
    const std::optional<int> n = typedNumber(text);
    if (n && *n >= low && *n <= high)
        return { n, {} };
    return refused(box, text, wanted);
}

} // namespace

MidiValueReading readMidiValue1(const MidiEditorForm &f)
{
    const QString box = QStringLiteral("Val 1");
    if (f.kindText == QLatin1String("Program Change")) {
        // The typed number is checked on the scale the operator sees, then lowered to the stored
        // one: shown from 1, \"1\" stores 0 and \"763\" stores 762.
        const int bottom = f.programsFromZero ? 0 : 1;
        const MidiValueReading r = inRange(
            box, f.val1Text, bottom, bottom + 762,
            QStringLiteral("a program number from %1 to %2").arg(bottom).arg(bottom + 762));
        return r.value ? MidiValueReading { *r.value - bottom, {} } : r;
    }
    if (isMidiNoteKind(f.kindText) && f.noteNamesMode) {
        const QString wanted
            = QStringLiteral("a note number from 0 to 127 or a note name such as C3");
        // The list position counts only while the text still equals that item, so typing over a
        // selection is not read as the old note.
        if (f.val1Index >= 0 && f.val1Index < f.val1Items.size()
            && f.val1Items.at(f.val1Index) == f.val1Text)
            return { f.val1Index, {} };
        // A number goes before the name search, so \"200\" is refused by range.
        if (typedNumber(f.val1Text))
            return inRange(box, f.val1Text, 0, 127, wanted);
        // Position is the note number, so \"c3\" gives 60 when item 60 is \"C3\".
        for (int n = 0; n < f.val1Items.size() && n < 128; ++n) {
            if (f.val1Items.at(n).compare(f.val1Text.trimmed(), Qt::CaseInsensitive) == 0)
                return { n, {} };
        }
        return refused(box, f.val1Text, wanted);
    }
    return inRange(box, f.val1Text, 0, 127, QStringLiteral("a number from 0 to 127"));
}

MidiValueReading readMidiValue2(const MidiEditorForm &f)
{
    // Not sent, so never refused; but held to a data byte as leaving the box holds it, so
    // the event keeps no number that no message could carry.
    if (f.kindText == QLatin1String("Note Off") || f.kindText == QLatin1String("Program Change"))
        return { std::clamp(fieldNumber(f.val2Text), 0, 127), {} };
    return inRange(QStringLiteral("Val 2"), f.val2Text, 0, 127,
                   QStringLiteral("a number from 0 to 127"));
}

// Starting from 1 the list runs \"1\" to \"128\", so position p then shows p + 1.
QStringList numberItems(int first)
{
    QStringList items;
    items.reserve(128);
    for (int n = first; n < first + 128; ++n)
        items << QString::number(n);
    return items;
}

} // namespace kvx

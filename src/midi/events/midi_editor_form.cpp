#include "midi/events/midi_editor_form.h"

#include "platform/numeric/numeric.h"

#include <algorithm>
#include <cmath>

namespace kvx {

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
    if (text.size() >= 3 && selectedLength < 3)
        return false;
    return key >= u'0' && key <= u'9';
}

int fieldNumber(const QString &text)
{
    const double v = numeric::val(text);
    if (!std::isfinite(v))
        return 0;
    // Far beyond every range the fields clamp to, so the clamps still see it as too big.
    return int(std::clamp(numeric::roundHalfEven(v), -1e6, 1e6));
}

QStringList numberItems(int first)
{
    QStringList items;
    items.reserve(128);
    for (int n = first; n < first + 128; ++n)
        items << QString::number(n);
    return items;
}

} // namespace kvx

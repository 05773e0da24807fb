/*
 * Converts between the texts and pixels of the player editor's controls and the numbers behind
 * them. The knob functions go through the fader scale of `conversions`, while the text functions
 * parse with `numeric::val` and format in fixed or shortest form. No state is kept, so calls may
 * come in any order.
 */
#include "audio/editor/player_editor_fields.h"

#include "audio/control/player_entry.h"
#include "platform/numeric/numeric.h"
#include "show/conversions.h"

#include <algorithm>
#include <cmath>

namespace kvx::playerfields {

float roundLevel(float db)
{
    // -6.25 becomes -62.5, then -62 as the even neighbour, and so -6.2.
    return float(numeric::roundHalfEven(double(db) * 10.0) / 10.0);
}

int knobFromDb(float db)
{
    const double position = conversions::dbToFader(db);
    // A fader position of -50 gives 58.5 and so pixel 58; the clamp holds levels beyond the scale
    // at the ends of the travel.
    const int y = int(numeric::intFloor(position / -100.0 * kKnobTravel));
    return std::clamp(y, 0, kKnobTravel);
}

float dbFromKnob(int knobY)
{
    // Not an exact inverse of knobFromDb: pixel 58 gives position -49.57, not the -50 it may have
    // come from.
    const float position = float(std::clamp(knobY, 0, kKnobTravel)) / float(kKnobTravel) * -100.f;
    return roundLevel(conversions::faderToDb(position));
}

QString levelText(float db)
{
    return numeric::formatFixed(double(db), 1);
}

float typedLevel(QStringView text)
{
    double v = numeric::val(text);
    if (v > 0)
        v = -v;
    if (v < -100)
        v = -100;
    return float(v);
}

QString fadeBoxLeft(QStringView text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("0");
    double v = numeric::val(text);
    if (v > 600)
        v = 600;
    return numeric::formatShortest(numeric::roundHalfEven(v * 10.0) / 10.0);
}

bool fadeBoxTakesKey(QStringView text, QChar key)
{
    if (key == QChar(0))
        return true;
    // ".5" is as fine as the box goes: nothing may follow it.
    if (text.size() == 2 && text.startsWith(u'.'))
        return false;
    return key.isDigit() || key == u'.';
}

QString waitBoxCommitted(QStringView text)
{
    QString s = numeric::formatFixed(numeric::val(text), 3);
    // The digit after the point is kept: "2.500" ends as "2.5", and "2.000" stops at "2.0", where
    // the point is no longer more than one digit from the end.
    while (s.endsWith(u'0') && s.indexOf(u'.') < s.size() - 2)
        s.chop(1);
    return s;
}

float waitMs(QStringView text)
{
    return float(numeric::val(text) * 1000.0);
}

QString secondsText(float seconds)
{
    return numeric::formatShortest(seconds);
}

QString panText(int pan)
{
    if (pan == 0)
        return QStringLiteral("<C>");
    return (pan < 0 ? QStringLiteral("L") : QStringLiteral("R")) + QString::number(std::abs(pan));
}

QString durationText(const PlayerEntry &entry)
{
    const QString t = conversions::twoDigits(entry.lengthMinutes) + QLatin1Char(':')
        + conversions::twoDigits(entry.lengthSeconds);
    return entry.loop1Enabled > 0 ? QLatin1Char('<') + t + QLatin1Char('>') : t;
}

} // namespace kvx::playerfields

/*
 * Converts between frame counts, hundredths of a second and the texts of the editor's boxes; frame
 * times are first rounded to hundredths and then share the layout of mark times.
 */
#include "audio/wave_editor/wave_time_text.h"

#include "platform/numeric/numeric.h"

#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace kvx {

QString WaveTimeText::formatFrameTime(double frames, int32_t framesPerHundredth)
{
    if (framesPerHundredth <= 0)
        return formatMarkTime(0);
    return formatMarkTime(int64_t(numeric::roundHalfEven(frames / framesPerHundredth)));
}

QString WaveTimeText::formatMarkTime(int64_t h)
{
    const int64_t s = h / 100;
    return QStringLiteral("%1:%2.%3")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'))
        .arg(h % 100, 2, 10, QLatin1Char('0'));
}

// A hundredth need not be a whole number of frames: mark 1 at 22050 Hz gives "220.5".
QString WaveTimeText::showMarkFrames(int64_t hundredths, int32_t sampleRate)
{
    const double frames = double(hundredths) / 100.0 * sampleRate;
    return QString::number(frames, 'g', 15);
}

QString WaveTimeText::formatSecondsLabel(int64_t point)
{
    const int64_t s = point / 100;
    return QStringLiteral("%1:%2")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Reads as far as the number goes: "12.5 s" gives 12.5, "abc" gives 0.
double WaveTimeText::numericValue(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

int32_t WaveTimeText::wholeFrames(const QString &text)
{
    const double v = numeric::roundHalfEven(numericValue(text));
    // Clamped first, because casting a double outside the int32_t range is undefined.
    return int32_t(std::clamp<double>(v, INT32_MIN, INT32_MAX));
}

int32_t WaveTimeText::playSeconds(int32_t startMarker, int32_t endMarker, int32_t sampleRate)
{
    if (sampleRate <= 0)
        return 0;
    // Ties go to the even second: at 44100 Hz, 66150 frames (1.5 s) give 2, and so do 110250 (2.5
    // s).
    return int32_t(numeric::roundHalfEven(double(endMarker - startMarker) / sampleRate));
}

} // namespace kvx

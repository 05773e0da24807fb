/*
 * Converts between the units of a mixer strip: dB levels, knob pixels, typed text, pan values and
 * meter bars. The functions keep no state, so they can be called in any order. The fader law
 * itself comes from conversions::dbToFader and faderToDb, with the rounding and clamping done
 * here. Knob positions are clamped before they become a level or a pan.
 */
#include "audio/routing_mixer/strip_arithmetic.h"

#include "platform/numeric/numeric.h"
#include "show/conversions.h"

#include <algorithm>
#include <cmath>

namespace kvx::routingstrips {

float roundLevel(float db)
{
    return float(numeric::roundHalfEven(double(db) * 10.0) / 10.0);
}

float typedLevel(QStringView text)
{
    // Rounded from the typed number itself: -6.35 is -6.4, as the operator expects.
    double db = numeric::roundHalfEven(numeric::val(text) * 10.0) / 10.0;
    if (db > 0)
        db = -db;
    if (db == 0)
        db = 0; // no "-0.0"
    return float(std::max(db, double(kOff)));
}

QString levelText(float db)
{
    return QString::number(double(db), 'f', 1);
}

int knobForLevel(float db)
{
    const double position = conversions::dbToFader(db);
    return std::clamp(int(std::floor(position / -100.0 * kFaderTravel)), 0, kFaderTravel);
}

float levelForKnob(int knobY)
{
    const float position = float(std::clamp(knobY, 0, kFaderTravel)) / kFaderTravel * -100.f;
    return roundLevel(conversions::faderToDb(position));
}

int panKnobFor(float pan)
{
    // Pan 0 gives 0.5 * 66 = 33, plus 8 = 41. Flooring drops fractions both ways: pan 50 goes to x
    // 57, which panForKnob reads back as 48.
    return int(std::floor((double(pan) + 100.0) / 200.0 * (kPanRight - kPanLeft))) + kPanLeft;
}

float panForKnob(int knobX)
{
    const int x = std::clamp(knobX, kPanLeft, kPanRight);
    return float(std::floor(double(x - kPanLeft) / (kPanRight - kPanLeft) * 200.0) - 100.0);
}

QString panText(int pan)
{
    if (pan < 0)
        return QLatin1Char('<') + QString::number(-pan);
    if (pan == 0)
        return QStringLiteral("<C>");
    return QString::number(pan) + QLatin1Char('>');
}

std::vector<float> normalised(const std::vector<float> &levels)
{
    float loudest = kOff;
    for (float l : levels)
        loudest = std::max(loudest, l);
    // Levels -6, -20 and -100 give a step of 6 and become 0, -14 and -100.
    const float step = 0.f - loudest;
    std::vector<float> out = levels;
    for (float &l : out)
        if (l > kOff)
            l += step;
    return out;
}

float groupMoveLevel(float startLevel, float delta)
{
    return std::clamp(startLevel + delta, kOff, 0.f);
}

int meterHeight(int value)
{
    const int h = numeric::roundToInt(double(value) / kMeterFullScale * kMeterBar);
    return std::clamp(h, 0, kMeterBar);
}

int meterWithFall(int height, int stored, int step)
{
    // With 100 stored and a new height of 50, the bar is drawn at 96.
    if (height >= stored - step)
        return height;
    return std::max(stored - step, 0);
}

int outputMeterValue(int value, float masterDb, float outputDb, float pan, bool left)
{
    // A value of 20000 at master -10, output -20 and pan 50: the left is cut by 50, so its factor
    // is 0.2 and it shows 4000; the right keeps 0.7 and shows 14000.
    const float cut = left ? std::min(-pan, 0.f) : std::min(pan, 0.f);
    const double factor = (double(masterDb) + outputDb + cut + 100.0) / 100.0;
    if (factor <= 0)
        return 0;
    return numeric::roundToInt(value * factor);
}

PanelRange visiblePanels(double canvasX, int viewportWidth, int panelWidth)
{
    const int x = numeric::roundToInt(canvasX);
    return { -x / panelWidth + 1, (viewportWidth - x) / panelWidth + 1 };
}

} // namespace kvx::routingstrips

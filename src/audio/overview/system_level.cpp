#include "audio/overview/system_level.h"

#include "audio/control/audio_control.h"
#include "show/conversions.h"

#include <algorithm>
#include <cmath>

namespace kvx {

SystemLevel::SystemLevel(AudioControl &control)
    : m_control(control)
{
}

float SystemLevel::positionLevel(int position)
{
    // The text shows one decimal and the level is what the text shows.
    const float db = conversions::faderToDb(-float(position));
    return float(std::nearbyint(double(db) * 10.0) / 10.0);
}

int SystemLevel::levelPosition(float db)
{
    if (!std::isfinite(db))
        return db > 0 ? 0 : 100;
    // nearbyint rounds halves to even under the default rounding mode.
    const double p = -std::nearbyint(double(conversions::dbToFader(db)));
    return int(std::clamp(p, 0.0, 100.0));
}

QString SystemLevel::levelText(float db)
{
    return QString::number(double(db), 'f', 1);
}

float SystemLevel::moveFader(int position)
{
    const float db = positionLevel(std::clamp(position, 0, 100));
    // The one way the system level is set, whoever sets it: stored, and heard unless muted.
    m_control.setSystemLevel(db);
    if (levelChanged)
        levelChanged();
    return db;
}

float SystemLevel::level() const
{
    return m_control.systemLevelDb();
}

} // namespace kvx

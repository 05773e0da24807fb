#include "audio/overview/system_level.h"

#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_players.h"
#include "show/conversions.h"
#include "show/settings/settings.h"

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
    settings().audio.systemLevelDb = db;
    m_control.engine().players().globals.systemLevelDb = db;
    // While muted the level is only stored: the players take it when the audio is unmuted.
    if (!m_control.systemMuted())
        m_control.applySystemLevel();
    if (levelChanged)
        levelChanged();
    return db;
}

float SystemLevel::level() const
{
    return m_control.systemLevelDb();
}

} // namespace kvx

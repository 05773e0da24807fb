/*
 * Keeps one process-wide flag, initially false and unsynchronised, so callers must share one
 * thread.
 */
#include "platform/audio/jack_absence.h"

namespace kvx::audio {

namespace {
bool g_told = false;
} // namespace

bool jackAbsenceTold()
{
    return g_told;
}

void setJackAbsenceTold(bool told)
{
    g_told = told;
}

} // namespace kvx::audio

#pragma once
// Asks a JACK server for another period (buffer size) through a short-lived client of
// its own; the server may refuse. UI thread; blocks until the server answered.
#include "platform/audio/jack_device.h"

namespace kvx {

// Period range a JACK server accepts.
inline constexpr int kJackPeriodMin = 16;
inline constexpr int kJackPeriodMax = 8192;

// True when the server now runs with `frames` frames per period.
bool setJackPeriod(const audio::JackConfig &config, int frames);

} // namespace kvx

#pragma once
// The media check's services over the audio engine's file checks and the show's player
// entries: one place, so the program and the tests check files the same way. UI thread.
#include "media/media_scan_services.h"

namespace kvx {

struct ShowData;

// `systemRate` is read at each use (the setting may change between checks).
MediaScanServices engineMediaScanServices(ShowData &show, int playerCount,
                                          std::function<double()> systemRate);

} // namespace kvx

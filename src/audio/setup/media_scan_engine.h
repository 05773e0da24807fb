#pragma once
// The media check's and the media copy's services over the audio engine's file checks,
// its converter and the show's player entries: one place, so the program and the tests
// check and convert files the same way. The check's run on the UI thread, the copy's on
// the copy's worker.
#include "media/media_copy.h"
#include "media/media_scan_services.h"

namespace kvx {

struct ShowData;

// `systemRate` is read at each use (the setting may change between checks).
MediaScanServices engineMediaScanServices(ShowData &show, int playerCount,
                                          std::function<double()> systemRate);

// The format test and the conversion through the converter pipeline; thread-safe.
MediaCopyServices engineMediaCopyServices();

} // namespace kvx

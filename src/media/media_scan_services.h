#pragma once
// What the media check needs of the audio engine and the player entries, filled in by the
// wiring (the engine sits on a higher floor). Unset members make the check treat a file as
// unusable, leave markers and entries alone, and let no events run. UI thread.
#include <QString>

#include <cstdint>
#include <functional>

namespace kvx {

struct PlayerEntry;

// One look at a player file: whether it is there (an ordinary, visible file) and, when it
// is, the file test: `value` is the engine's result code when that is not 0, else the length
// in whole seconds (shorter than a second counts 1, empty 0); the rate in Hz; the file's
// date as entries keep it.
struct MediaFileTest
{
    bool present = false;
    int32_t value = 0;
    int32_t sampleRate = 0;
    int64_t frames = 0;
    QString fileDate;
};

struct MediaScanServices
{
    std::function<bool(const QString &path)> isPresent; // an ordinary, visible file
    // Presence and the file test in one look (one stat, one header read for a plain WAV).
    std::function<MediaFileTest(const QString &path)> verifyAudioFile;
    std::function<int32_t(const QString &path)> checkAudioFile; // seconds, or a code < 1
    // Fits the entry to its file as the test found it: 0 nothing corrected, else the last
    // correction.
    std::function<int32_t(PlayerEntry &entry, const MediaFileTest &test)> verifyEntryFile;
    // Markers from the entry's stored rate to the new one (the rate field is not set).
    std::function<void(PlayerEntry &entry, int32_t newRate)> rescaleEntryMarkers;
    // Clears the entry and releases the cue's column once it is empty.
    std::function<void(int player, int column, int cue)> clearPlayerEntry;
    std::function<double()> systemSampleRate;
    // Pending window events, so the window repaints and its buttons work between files.
    std::function<void()> processEvents;
};

} // namespace kvx

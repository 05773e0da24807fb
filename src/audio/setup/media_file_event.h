#pragma once
// A cue's legacy media-player event. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct MediaFileEvent
{
    QString fileName;
    QString filePath;
    double length = 0.0; // milliseconds
    int16_t autoplay = 0; // -1/0
    int16_t inControl1 = 0; // -1 first device control, 0 the second

    bool operator==(const MediaFileEvent &) const = default;
};

} // namespace kvx

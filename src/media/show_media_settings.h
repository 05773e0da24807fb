#pragma once
// The media manager's options as saved with the show. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct ShowMediaSettings
{
    QString mediaLocation;
    int16_t importConvertType = 0;
    int16_t convertCompressedFiles = 0;
    int16_t resampleFiles = 0;
    int16_t convertFilesOnCopy = 0;
    int16_t updateCuesOnCopy = 0;
    int16_t overwriteOnCopy = 0;
    int16_t valid = 0;
    int16_t reserved1 = 0;
    int16_t reserved2 = 0;

    bool operator==(const ShowMediaSettings &) const = default;
};

} // namespace kvx

#pragma once
// The media export options saved with the show. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct MediaExportSettings
{
    QString exportCustomFolder1;
    QString exportCustomFolder2;
    QString exportCustomFolder3;
    QString exportCustomFolder4;
    int16_t updateCuesOnExport = 0;
    int16_t convertFilesOnExport = 0;
    int16_t overwriteOnExport = 0;
    int16_t saveShowOnExport = 0;
    int16_t exportUseRules = 0;
    QString reservedText;
    uint32_t reserved = 0;

    bool operator==(const MediaExportSettings &) const = default;
};

} // namespace kvx

#include "audio/setup/media_scan_engine.h"

#include "audio/engine/audio_file_check.h"
#include "audio/setup/player_entry_checks.h"
#include "audio/setup/player_entry_columns.h"

#include <memory>

namespace kvx {

MediaScanServices engineMediaScanServices(ShowData &show, int playerCount,
                                          std::function<double()> systemRate)
{
    MediaScanServices s;
    // A hidden file counts as missing here as it does for the engine: one rule for both.
    s.isPresent = &AudioFileCheck::isPresent;
    s.verifyAudioFile = [](const QString &path) {
        const AudioFileInfo info = AudioFileCheck::verifyAudioFile(path);
        return MediaFileTest { info.result != 0 ? info.result : info.lengthSeconds,
                               info.sampleRate };
    };
    s.checkAudioFile = &AudioFileCheck::checkAudioFile;
    s.verifyEntryFile = &AudioFileCheck::verifyEntryFile;
    s.rescaleEntryMarkers = [](PlayerEntry &entry, int32_t rate) {
        PlayerEntryChecks::rescaleEntryMarkers(entry, rate);
    };
    auto columns = std::make_shared<PlayerEntryColumns>(show, playerCount);
    s.clearPlayerEntry = [columns](int player, int column, int cue) {
        columns->clearPlayerEntry(player, column, cue);
    };
    s.systemSampleRate = std::move(systemRate);
    return s;
}

} // namespace kvx

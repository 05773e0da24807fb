#include "audio/setup/media_scan_engine.h"

#include "audio/engine/audio_file_check.h"
#include "audio/setup/audio_converter_pipeline.h"
#include "audio/setup/player_entry_checks.h"
#include "audio/setup/player_entry_columns.h"
#include "platform/registry/guarded_file_read.h"

#include <QFile>

#include <chrono>
#include <memory>
#include <thread>

namespace kvx {

namespace {

// A standard MIDI file ("MThd") or one in a RIFF wrapper ("RIFF" .... "RMID"), the kinds the
// media player renders.
bool isMidiFile(const QString &path)
{
    QFile f;
    QString why;
    if (!openGuardedFile(path, kAnyFileSize, QString(), f, why))
        return false;
    const QByteArray head = f.read(12);
    return head.startsWith("MThd") || (head.startsWith("RIFF") && head.mid(8, 4) == "RMID");
}

} // namespace

MediaScanServices engineMediaScanServices(ShowData &show, int playerCount,
                                          std::function<double()> systemRate)
{
    MediaScanServices s;
    // A hidden file counts as missing here as it does for the engine: one rule for both.
    s.isPresent = &AudioFileCheck::isPresent;
    s.verifyAudioFile = [](const QString &path) {
        MediaFileTest test;
        FileStamp stamp;
        const AudioFileInfo info = AudioFileCheck::verifyAudioFile(path, stamp);
        test.present = AudioFileCheck::isPresentByStamp(path, stamp);
        if (!test.present)
            return test;
        test.value = info.result != 0 ? info.result : info.lengthSeconds;
        test.sampleRate = info.sampleRate;
        test.frames = info.lengthFrames;
        test.fileDate = AudioFileCheck::fileDateText(stamp);
        return test;
    };
    s.checkAudioFile = &AudioFileCheck::checkAudioFile;
    // The check has just read the file: its rate and length are not read a second time.
    s.verifyEntryFile = [](PlayerEntry &entry, const MediaFileTest &test) {
        return AudioFileCheck::fitEntryToFile(entry, test.sampleRate, test.frames, test.fileDate);
    };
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

MediaCopyServices engineMediaCopyServices()
{
    MediaCopyServices s;
    s.format = [](const QString &path) {
        const AudioFileInfo info = AudioFileCheck::verifyAudioFile(path);
        MediaFormat f;
        if (info.result != AudioFileResult::Playable)
            return f;
        f.bits = info.bits;
        f.sampleRate = info.sampleRate;
        f.isWav = info.isWav != 0;
        f.isFloat = info.isFloatWav != 0;
        return f;
    };
    s.playable = [](const QString &path, bool mediaPlayer) {
        if (AudioFileCheck::verifyAudioFile(path).result == AudioFileResult::Playable)
            return true;
        return mediaPlayer && isMidiFile(path);
    };
    s.convert = [](const QString &source, const QString &target, int rate, int pcmType,
                   const std::atomic<bool> &cancel, QString &error) {
        // Each conversion has a pipeline of its own, so this runs on the copy's worker.
        AudioConverterPipeline pipeline;
        if (!pipeline.openSource(source)
            || !pipeline.prepare(target, rate, AudioConverterPipeline::formatOfPcmType(pcmType))) {
            error = pipeline.errorString();
            return false;
        }
        // The pipeline tests its own flag between blocks; ours is forwarded by a watcher
        // that lives as long as the run.
        std::atomic<bool> finished { false };
        std::thread watcher([&] {
            while (!finished.load()) {
                if (cancel.load()) {
                    pipeline.cancel();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        const AudioConverterPipeline::Outcome outcome = pipeline.run();
        finished.store(true);
        watcher.join();
        if (!pipeline.finish(outcome, true).isEmpty())
            return true;
        if (outcome != AudioConverterPipeline::Outcome::Cancelled)
            error = pipeline.errorString();
        return false;
    };
    return s;
}

} // namespace kvx

/*
 * Builds a peak file in stages: check that the audio file is there, open it, measure it and size
 * the arrays, scan, then write the result. Only the scan leaves the calling thread, which
 * meanwhile loops, passing the worker's point count to the progress object and the operator's
 * cancel to the worker. The scanned points are read here only after the future is ready. The
 * format query stops after measuring and writes nothing.
 */
#include "audio/engine/peak_file_writer.h"

#include "audio/engine/audio_file_check.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <future>

namespace kvx {

namespace {

// Points between two progress updates: one second of audio.
constexpr int32_t kPointsPerUpdate = 100;

} // namespace

int32_t PeakFileWriter::writePeakFile(const QString &audioPath, bool showProgress,
                                      PeakProgress *progress)
{
    if (!AudioFileCheck::isPresent(audioPath))
        return 0;
    if (progress)
        progress->setStatus(QStringLiteral("Locating File...Please Wait"));
    auto scanner = std::make_shared<PeakScanner>();
    if (const int32_t err = scanner->open(audioPath))
        return err;
    if (scanner->prepare(AudioFileCheck::fileDateText(audioPath)) != 0)
        return PeakScanner::kStageFigures;
    const int32_t upper = scanner->data().upperBound();
    if (showProgress && progress) {
        progress->setMaximum(upper);
        progress->setValue(0);
        progress->setBarVisible(true);
    }

    // The worker owns the scanner until it is done; cancel and progress cross as atomics.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::atomic<int32_t>>(0);
    std::future<int32_t> result = std::async(std::launch::async, [scanner, cancel, done] {
        return scanner->scan(cancel.get(), done.get());
    });
    int32_t shownStep = -1;
    // Carries progress one way and a cancel the other. The label changes only when another 100
    // points are done; shownStep starts at -1 so that the first call already shows 0%. With upper
    // 6000 and 3000 points done, last is 2999 and the label says 49%.
    auto update = [&] {
        const int32_t points = done->load(std::memory_order_relaxed);
        if (progress && points / kPointsPerUpdate != shownStep) {
            shownStep = points / kPointsPerUpdate;
            const int32_t last = std::max(points - 1, 0);
            if (showProgress)
                progress->setValue(last);
            // A file of less than one point has nothing to show a share of.
            const int percent = upper > 0 ? int(int64_t(last) * 100 / upper) : 0;
            progress->setStatus(QStringLiteral("Scanning Wave... %1%").arg(percent));
        }
        // A cancel that comes as the scan ends still means no peak file.
        if (progress && progress->cancelRequested())
            cancel->store(true);
    };
    // Events are handled inside this loop, so other UI code can run before the method returns.
    do {
        update();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    } while (result.wait_for(std::chrono::milliseconds(kPollMs)) != std::future_status::ready);
    // The worker may have finished since the last look: this shows its final count and picks up a
    // late cancel.
    update();
    const int32_t scanned = result.get();
    if (showProgress && progress) {
        progress->setValue(0);
        progress->setBarVisible(false);
    }
    if (scanned != 0)
        return scanned;
    if (cancel->load())
        return PeakScanner::kCancelled;
    if (!PeakFile::write(PeakFile::pathFor(audioPath), scanner->data()))
        return PeakScanner::kStageWrite;
    return 0;
}

int32_t PeakFileWriter::peakFileFormat(const QString &audioPath, PeakFileFormat &out)
{
    if (!AudioFileCheck::isPresent(audioPath))
        return -1;
    PeakScanner scanner;
    // measure() is enough here: format() works the point count out from the length and needs no
    // arrays.
    if (scanner.open(audioPath) != 0 || scanner.measure(QString()) != 0)
        return -1;
    out = scanner.format();
    return 0;
}

} // namespace kvx

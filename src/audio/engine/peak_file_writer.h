#pragma once
// Writes the peak file of an audio file (waveEngine.writePeakFile): the scan runs on a
// worker thread while the UI thread shows its progress on the caller's label and bar,
// keeps handling events and lets the operator cancel. Also the figures of a file for the
// timeline (waveEngine.peakFileFormat). Called on the UI thread.
#include "audio/engine/peak_scanner.h"

#include <QString>

#include <cstdint>

namespace kvx {

// The caller's status label and progress bar. UI thread.
class PeakProgress
{
public:
    virtual ~PeakProgress() = default;
    // The label, made visible with this caption.
    virtual void setStatus(const QString &text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setValue(int value) = 0;
    virtual void setBarVisible(bool visible) = 0;
    // Polled while the scan runs; true stops it (the result is then kCancelled).
    virtual bool cancelRequested() { return false; }
};

class PeakFileWriter
{
public:
    // 0 when the peak file was written, or when there is no audio file (nothing done);
    // the library's error code when the file does not open; 1, 2 or 4 for the stage an
    // error stopped; PeakScanner::kCancelled when the operator cancelled. The bar is used
    // only with `showProgress`; `progress` may be null.
    static int32_t writePeakFile(const QString &audioPath, bool showProgress,
                                 PeakProgress *progress);
    // 0 after filling `out` from the audio file; -1 when there is none or it fails.
    static int32_t peakFileFormat(const QString &audioPath, PeakFileFormat &out);

    // How often the UI thread looks at the worker while it waits.
    static constexpr int kPollMs = 20;
};

} // namespace kvx

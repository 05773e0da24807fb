#pragma once
// The converter behind imports (audioConverterBass): turns one audio file into a WAV file
// in a media folder at a given rate and sample format, with progress and cancel through
// an optional window. The operations run on the UI thread; the blocks are pulled on a
// worker thread while the UI thread keeps handling events (Cancel, the progress timer).
#include "audio/setup/audio_converter_pipeline.h"
#include "audio/setup/audio_converter_view.h"

#include "platform/timer/periodic_timer.h"

#include <QString>

#include <functional>
#include <memory>

namespace kvx {

class AudioConverter
{
public:
    // The progress timer runs on `timers` (timerService() when null).
    explicit AudioConverter(TimerService *timers = nullptr);
    ~AudioConverter();

    // Makes the progress window; unset, conversions run without one.
    std::function<std::unique_ptr<AudioConverterView>(AudioConverter &)> makeWindow;

    // Loads the window (hidden). Call before importConvertFile().
    void initAudioConverter();
    // Converts `sourceFilePath` into `mediaFolderPath` at `sampleRate` Hz in the format of
    // `pcmType`; returns the new file's full path, or "" when none was made (the operator
    // has been told why).
    QString importConvertFile(const QString &sourceFilePath, const QString &mediaFolderPath,
                              int sampleRate, int pcmType, bool allowOverwrite, bool showWindow);
    // Unloads the window.
    void uninitAudioConverter();

    // The window's Cancel button.
    void butCancelClick();
    // Timer1: the progress bar follows the decoded position.
    void timer1Timer();

    bool isRunning() const { return running != 0; }
    AudioConverterView *window() const { return m_view.get(); }

    // Called on the UI thread after each progress tick (tests look at the window then).
    std::function<void()> onProgressTick;

    int16_t running = 0; // -1 while the pull goes on
    int16_t windowShown = 0;
    int64_t position = 0; // source bytes decoded so far

private:
    QString convert(const QString &sourceFilePath, const QString &mediaFolderPath, int sampleRate,
                    int pcmType, bool allowOverwrite, bool showWindow);
    AudioConverterView *loadWindow();
    void runPipeline(AudioConverterPipeline &pipeline);

    std::unique_ptr<AudioConverterView> m_view;
    PeriodicTimer m_timer1;
    AudioConverterPipeline *m_pipeline = nullptr; // while a conversion runs
    AudioConverterPipeline::Outcome m_lastOutcome = AudioConverterPipeline::Outcome::Failed;
    bool m_busy = false;
};

// The program's one.
AudioConverter &audioConverterBass();

} // namespace kvx

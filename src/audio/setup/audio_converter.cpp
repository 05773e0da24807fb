#include "audio/setup/audio_converter.h"

#include "audio/setup/audio_converter_pipeline.h"
#include "platform/ui/prompter.h"
#include "shell/shell_state.h"
#include "show/declarations.h"
#include "show/file_operations.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

namespace kvx {

namespace {

const QString kConvertTitle = QStringLiteral("Convert Audio File");

QString applicationTitle()
{
    const QString title = shellState().appTitle;
    return title.isEmpty() ? declarations::kDefaultErrorTitle : title;
}

} // namespace

AudioConverter &audioConverterBass()
{
    static AudioConverter converter;
    return converter;
}

AudioConverter::AudioConverter(TimerService *timers)
    : m_timer1(timers)
{
    m_timer1.setIntervalMs(100);
    m_timer1.setTimeoutHandler([this] { timer1Timer(); });
}

AudioConverter::~AudioConverter() = default;

AudioConverterView *AudioConverter::loadWindow()
{
    if (!m_view && makeWindow)
        m_view = makeWindow(*this);
    return m_view.get();
}

void AudioConverter::initAudioConverter()
{
    // Our decoders and resampler need no device or plug-ins: loading the window is all.
    loadWindow();
}

void AudioConverter::uninitAudioConverter()
{
    if (m_busy)
        return; // the window belongs to the conversion still running
    m_timer1.stop();
    m_view.reset();
    windowShown = 0;
}

void AudioConverter::butCancelClick()
{
    running = 0;
    if (m_pipeline)
        m_pipeline->cancel();
}

void AudioConverter::timer1Timer()
{
    if (m_pipeline)
        position = m_pipeline->positionBytes();
    if (AudioConverterView *w = m_view.get()) {
        w->setProgressValue(position);
        if (windowShown != 0)
            w->giveFocus();
    }
    if (onProgressTick)
        onProgressTick();
}

QString AudioConverter::importConvertFile(const QString &sourceFilePath,
                                          const QString &mediaFolderPath, int sampleRate,
                                          int pcmType, bool allowOverwrite, bool showWindow)
{
    // One conversion at a time: a second call from an event handled during the pull
    // would share the window and the flags.
    if (m_busy)
        return {};
    m_busy = true;
    QString result;
    try {
        result = convert(sourceFilePath, mediaFolderPath, sampleRate, pcmType, allowOverwrite,
                         showWindow);
    } catch (const std::exception &) {
        m_timer1.stop();
        running = 0;
        result.clear();
        declarations::showErrorBox(QStringLiteral("Unable to import and convert Media File"),
                                   QStringLiteral("Import File"));
    }
    m_busy = false;
    return result;
}

QString AudioConverter::convert(const QString &sourceFilePath, const QString &mediaFolderPath,
                                int sampleRate, int pcmType, bool allowOverwrite, bool showWindow)
{
    if (mediaFolderPath.isEmpty()) {
        showMessage(PromptIcon::Critical, kConvertTitle,
                    QStringLiteral("No valid save location specified for converted file!"));
        return {};
    }
    if (sourceFilePath.isEmpty()) {
        showMessage(PromptIcon::Critical, kConvertTitle,
                    QStringLiteral("No valid file found for conversion!"));
        return {};
    }
    // The reason, when there is one (a full disk ...), follows with the file it concerns.
    const auto failed = [](const QString &reason = QString()) {
        showMessage(PromptIcon::None, applicationTitle(),
                    QStringLiteral("Import and conversion of audio file failed. Verify this is "
                                   "a valid media file and that the destination directory is "
                                   "not write protected.")
                        + (reason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + reason));
        return QString();
    };

    position = 0;
    AudioConverterView *w = m_view.get();
    if (w)
        w->setProgressValue(0);
    windowShown = showWindow && w ? -1 : 0;
    if (windowShown != 0)
        w->showModeless();

    QString folder = FileOperations::withSlashes(mediaFolderPath);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    QString outputPath = folder + u'/'
        + FileOperations::stripExtension(FileOperations::fileNameOf(sourceFilePath))
        + QStringLiteral(".wav");
    FileOperations::createFolderPath(folder);
    bool replace = allowOverwrite;
    if (!allowOverwrite
        || outputPath.compare(FileOperations::withSlashes(sourceFilePath), Qt::CaseInsensitive)
            == 0)
        outputPath = FileOperations::uniqueFileName(outputPath);

    if (FileOperations::extensionOf(sourceFilePath).toUpper() == QLatin1String("CDA")) {
        FileDialogRequest save;
        save.kind = FileDialogKind::Save;
        save.title = QStringLiteral("Choose Filename to Save CD Track as...");
        // The whole proposed path: the dialog opens in its folder with its name filled in.
        save.directory = outputPath;
        save.filter = QStringLiteral("Waveform audio format (*.wav)");
        save.confirmOverwrite = true;
        const QString chosen = prompter().fileDialog(save);
        // A cancelled dialog makes no file rather than one the operator did not ask for.
        if (chosen.isEmpty())
            return {};
        outputPath = chosen;
        replace = true; // the dialog has asked before replacing
    }
    if (outputPath.isEmpty())
        return failed();

    if (w) {
        w->setStatus(QStringLiteral("Converting: ") + sourceFilePath,
                     QStringLiteral("Please Wait..."));
        w->setProgressVisible(true);
    }

    AudioConverterPipeline pipeline;
    // A source nothing can decode is a failed conversion to the operator, not a silence.
    if (!pipeline.openSource(sourceFilePath))
        return failed();
    if (!pipeline.prepare(outputPath, sampleRate, AudioConverterPipeline::formatOfPcmType(pcmType)))
        return failed(pipeline.errorString());

    if (w)
        w->setProgressMaximum(pipeline.sourceLengthBytes());
    m_timer1.start();
    runPipeline(pipeline);
    m_timer1.stop();

    const bool cancelled = running == 0;
    running = 0;
    QString made;
    if (!cancelled && m_lastOutcome == AudioConverterPipeline::Outcome::Done) {
        position = pipeline.positionBytes();
        if (w)
            w->setProgressValue(pipeline.sourceLengthBytes());
        made = pipeline.finish(AudioConverterPipeline::Outcome::Done, replace);
    } else {
        if (w)
            w->setProgressValue(0);
        pipeline.finish(AudioConverterPipeline::Outcome::Cancelled, replace);
    }
    if (made.isEmpty())
        return failed(cancelled ? QString() : pipeline.errorString());
    return made;
}

void AudioConverter::runPipeline(AudioConverterPipeline &pipeline)
{
    running = -1;
    m_pipeline = &pipeline;
    m_lastOutcome = AudioConverterPipeline::Outcome::Failed;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        m_lastOutcome = pipeline.run();
        m_pipeline = nullptr;
        return;
    }
    // The worker decodes, resamples and writes; this thread keeps handling Cancel and the
    // progress timer, and looks every few milliseconds whether the worker is done. The
    // worker touches no Qt object: a call it posted would hand Qt's event between the
    // threads through locks that the thread checker cannot see.
    QEventLoop loop;
    std::atomic<bool> done { false };
    QTimer doneCheck;
    doneCheck.setInterval(5);
    QObject::connect(&doneCheck, &QTimer::timeout, &loop, [&loop, &done] {
        if (done.load())
            loop.quit();
    });
    doneCheck.start();
    std::thread worker([this, &pipeline, &done] {
        try {
            m_lastOutcome = pipeline.run();
        } catch (const std::exception &) {
            m_lastOutcome = AudioConverterPipeline::Outcome::Failed;
        }
        done.store(true);
    });
    // However this thread leaves, the worker is stopped and joined first.
    struct Join
    {
        AudioConverterPipeline &pipeline;
        std::thread &worker;
        AudioConverterPipeline *&current;
        ~Join()
        {
            if (worker.joinable()) {
                pipeline.cancel();
                worker.join();
            }
            current = nullptr;
        }
    } join { pipeline, worker, m_pipeline };
    loop.exec();
    // The program's end also ends this loop: the file is then abandoned, not waited for.
    if (!done.load()) {
        pipeline.cancel();
        running = 0;
    }
    worker.join();
}

} // namespace kvx

// What the operator or a show names that is no file of ours (a FIFO, a link to /dev/zero,
// a folder, a file far larger than any of its kind) is refused at once by every reader, with
// "It is not a file." where the reader gives a reason: nothing waits for a writer, nothing
// reads a device to the end of the memory.
#include "support/program_bench.h"
#include "support/unreadable_paths.h"

#include "app/wiring/sequences_wiring.h"
#include "audio/engine/peak_file.h"
#include "audio/mediaplayer/midi_file_renderer.h"
#include "media/media_copy.h"
#include "midi/sequences/seq_file.h"
#include "midi/sequences/ui/sequence_manager_window.h"
#include "platform/registry/guarded_file_read.h"
#include "platform/registry/registry_report.h"
#include "platform/registry/registry_store.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace kvx::test {
namespace {

struct UnreadableFiles : ProgramBench
{
};

TEST_F(UnreadableFiles, TheSequenceManagerSaysAtOnceThatItCannotOpenThem)
{
    const UnreadablePaths paths(folder(), QStringLiteral(".kms"), seqfile::kMaxFileBytes + 1);
    ASSERT_TRUE(paths.made);
    ASSERT_TRUE(command(QStringLiteral("mnuSeqMan")));
    SequenceManagerWindow &manager = seqManagerWindow();
    for (const QString &path : paths.all()) {
        SCOPED_TRACE(path.toStdString());
        prompter().clear();
        prompter().choosePath(QStringLiteral("Open KVX MIDI Sequence"), path);
        prompter().answer(QStringLiteral("KVX"), PromptAnswer::Ok);
        paths.arm();
        QElapsedTimer took;
        took.start();
        manager.button(QStringLiteral("openSeq"))->click();
        EXPECT_LT(took.elapsed(), 1000);
        ASSERT_EQ(prompter().boxes().size(), 1u);
        EXPECT_EQ(prompter().boxes()[0].request.text,
                  QStringLiteral("Cannot open file or copy buffer to Memory!"));
        EXPECT_EQ(manager.seqList()->topLevelItemCount(), 0);
    }
    manager.close();
}

// The readers of peak files, the settings file, media to copy and MIDI files to play.
TEST(UnreadableFilesRead, EveryReaderRefusesThemAtOnceWithTheOneReason)
{
    QTemporaryDir dir;
    struct Reader
    {
        const char *name;
        const char *extension;
        qint64 tooLarge; // 0: files of any size are read (in pieces)
        std::function<bool(const QString &path, QString &why)> read;
    };
    const std::atomic<bool> never { false };
    const QString font = MidiFileRenderer::defaultSoundFont();
    const Reader readers[] = {
        { "peak file", ".kpf", PeakFile::kMaxPeakFileBytes + 1,
          [](const QString &path, QString &why) {
              PeakFileData data;
              return PeakFile::read(path, data, &why);
          } },
        { "settings file", ".ini", registry::kMaxSettingsFileBytes + 1,
          [](const QString &path, QString &why) {
              const registry::ReportFunction old
                  = registry::setReporter([&why](const QString &text) { why = text; });
              registry::RegistryStore store(path);
              const bool read = store.load();
              registry::setReporter(old);
              return read;
          } },
        { "media copy", ".wav", 0,
          [&](const QString &path, QString &why) {
              const QString target = dir.filePath(QStringLiteral("copy.wav"));
              const bool copied = MediaCopy::copyFile(path, target, never, nullptr, &why);
              EXPECT_FALSE(QFileInfo::exists(target));
              return copied;
          } },
        { "MIDI file", ".mid", 0,
          [&](const QString &path, QString &why) {
              std::vector<float> frames;
              return MidiFileRenderer::render(path, font, 48000, frames, why);
          } },
    };
    for (const Reader &reader : readers) {
        SCOPED_TRACE(reader.name);
        if (QLatin1String(reader.name) == QLatin1String("MIDI file")
            && !QFileInfo(font).isReadable())
            continue; // without the sound font it refuses every file for that reason
        const UnreadablePaths paths(dir.path(), QLatin1String(reader.extension),
                                    reader.tooLarge > 0 ? reader.tooLarge : 1);
        ASSERT_TRUE(paths.made);
        for (const QString &path : reader.tooLarge > 0 ? paths.all() : paths.notFiles()) {
            SCOPED_TRACE(path.toStdString());
            QString why;
            paths.arm();
            QElapsedTimer took;
            took.start();
            EXPECT_FALSE(reader.read(path, why));
            EXPECT_LT(took.elapsed(), 1000);
            EXPECT_TRUE(why.contains(path == paths.huge ? QStringLiteral("It is larger than any")
                                                        : kNotAFileText))
                << why.toStdString();
        }
    }
}

} // namespace
} // namespace kvx::test

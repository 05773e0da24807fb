// Every file the operator saves over an older one, when the disk takes no more (here the
// file-size limit, which fails the same way as a full disk and needs no root): the older
// file stays byte for byte, the box says the save failed, and the sequence editor still
// holds its changes. Each row saves the way the operator does, through its window.
#include "support/program_bench.h"
#include "support/test_support.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "app/wiring/wave_editor_wiring.h"
#include "audio/engine/peak_file.h"
#include "audio/engine/peak_file_writer.h"
#include "midi/sequences/seq_file.h"
#include "midi/sequences/ui/seq_editor_window.h"
#include "midi/sequences/ui/sequence_manager_window.h"
#include "show/show_data.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace kvx::test {
namespace {

struct FailedWrites : ProgramBench
{

    // Runs `save` with writes past `limit` bytes of any file refused.
    static void underFileSizeLimit(rlim_t limit, const std::function<void()> &save)
    {
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit before {};
        ::getrlimit(RLIMIT_FSIZE, &before);
        const rlimit small { limit, before.rlim_max };
        ::setrlimit(RLIMIT_FSIZE, &small);
        save();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    }

    static QAction *toolBarAction(QWidget *window, const QString &tip)
    {
        for (QAction *a : window->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->actions())
            if (a->toolTip() == tip)
                return a;
        return nullptr;
    }

    // A sequence of two notes written as an older file, then opened in the manager and in
    // the editor, where the operator deletes the first note.
    static void editOlderSequence(const QString &path)
    {
        DynamicArray<SeqEvent> events;
        events.redim(seqfile::kFirstEvent + 1);
        seqfile::stampHeader(events, QStringLiteral("older.kms"), QStringLiteral("17/12/2026"));
        for (int i = 0; i < 2; ++i) {
            SeqEvent &e = events[seqfile::kFirstEvent + i];
            e.channel = 1;
            e.kind = 1;
            e.data1 = int16_t(60 + i);
            e.data2 = 100;
            e.status = 0x90;
            e.statusData1 = uint8_t(e.data1);
            e.statusData2 = 100;
            e.timeFromZero = 500 * i;
            e.milliseconds = int16_t(500 * i);
        }
        ASSERT_TRUE(seqfile::write(path, events));
        ASSERT_TRUE(command(QStringLiteral("mnuSeqMan")));
        SequenceManagerWindow &manager = seqManagerWindow();
        prompter().choosePath(QStringLiteral("Open KVX MIDI Sequence"), path);
        manager.button(QStringLiteral("openSeq"))->click();
        ASSERT_EQ(manager.seqList()->topLevelItemCount(), 1);
        manager.seqList()->setCurrentItem(manager.seqList()->topLevelItem(0));
        manager.button(QStringLiteral("seqEditBut"))->click();
        QWidget *editor = window(QStringLiteral("SeqEdit"));
        ASSERT_TRUE(editor && editor->isVisible());
        auto *grid = editor->findChild<QTreeWidget *>(QStringLiteral("seqList"));
        ASSERT_EQ(grid->topLevelItemCount(), 2);
        grid->setCurrentItem(grid->topLevelItem(0));
        toolBarAction(editor, QStringLiteral("Delete Event"))->trigger();
        ASSERT_EQ(grid->topLevelItemCount(), 1);
    }

    // An audio file in cue 1 whose peak file is older than it, so the waveform editor makes
    // it again when it opens.
    static int cueWithOutdatedPeakFile(const QString &audio)
    {
        ShowData show = benchShow(1);
        chainCues(show, 1);
        addAudioCue(show, 1, audio);
        EXPECT_TRUE(openShow(show));
        EXPECT_EQ(PeakFileWriter::writePeakFile(audio, false, nullptr), 0);
        QFile touched(audio);
        EXPECT_TRUE(touched.open(QIODevice::ReadWrite));
        EXPECT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(120),
                                        QFileDevice::FileModificationTime));
        return showData().cueArray[1].playerColumn;
    }
};

TEST_F(FailedWrites, AFullDiskKeepsTheOlderFileAndSaysSo)
{
    struct Row
    {
        const char *writer;
        QString file;
        std::function<void()> prepare; // makes the older file and readies the window
        std::function<void()> save; // what the operator does to save
        const char *title;
        const char *text; // the start of the box's text
    };
    const QString sequence = path(QStringLiteral("older.kms"));
    const QString log = path(QStringLiteral("older_log.txt"));
    const QString sheet = path(QStringLiteral("older_cuelist.txt"));
    const QString audio = tone(QStringLiteral("outdated.wav"), 2.0);
    const QString older = QStringLiteral("an older file the save must not lose\r\n");
    const auto writeOlder = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    int column = 0;
    const Row rows[] = {
        { "operations log", log, [&] { writeOlder(log, older.toLatin1()); },
          [&] {
              prompter().choosePath(QStringLiteral("Save Operations Log"), log);
              prompter().answer(QStringLiteral("Overwite?"), PromptAnswer::Yes);
              // Tools > Operations Log is modal: its Save Log... is clicked while it shows.
              QTimer::singleShot(0, [] {
                  QWidget *dialog = QApplication::activeModalWidget();
                  ASSERT_TRUE(dialog);
                  dialog->findChild<QPushButton *>(QStringLiteral("saveLog"))->click();
                  qobject_cast<QDialog *>(dialog)->reject();
              });
              EXPECT_TRUE(command(QStringLiteral("mnuOpLog")));
          },
          "Save Error!", "Unable to save Operations Log: File may inaccessible!" },
        { "cue sheet", sheet, [&] { writeOlder(sheet, older.toLatin1()); },
          [&] {
              prompter().choosePath(QStringLiteral("Save Cuelist As..."), sheet);
              EXPECT_TRUE(command(QStringLiteral("mnuPrintText")));
          },
          "Print Cuelist", "There has been an error trying to print cuelist." },
        { "peak file", PeakFile::pathFor(audio), [&] { column = cueWithOutdatedPeakFile(audio); },
          [&] { EXPECT_FALSE(displayWave(1, column)); }, "KVX", "Error Creating Peakfile." },
        { "sequence", sequence, [&] { editOlderSequence(sequence); },
          [] {
              // Exit List Editor, and Yes to saving the changes over the file.
              prompter().answer(QStringLiteral("KVX MIDI List Editor"), PromptAnswer::Yes);
              toolBarAction(window(QStringLiteral("SeqEdit")), QStringLiteral("Exit List Editor"))
                  ->trigger();
          },
          "Sequence Editor", "The sequence could not be saved. Check Media and try again." },
    };
    // The sequence comes last: its editor holds the main window until it closes.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.writer);
        row.prepare();
        const QByteArray before = readFile(row.file);
        ASSERT_FALSE(before.isEmpty());
        prompter().clear();
        prompter().answer(QLatin1String(row.title), PromptAnswer::Ok);
        underFileSizeLimit(16, row.save);
        EXPECT_EQ(readFile(row.file), before);
        const std::vector<ScriptedPrompter::Box> boxes
            = prompter().boxesTitled(QLatin1String(row.title));
        EXPECT_EQ(boxes.size(), 1u) << prompter().titles().join(", ").toStdString();
        if (!boxes.empty())
            EXPECT_TRUE(boxes[0].request.text.startsWith(QLatin1String(row.text)))
                << boxes[0].request.text.toStdString();
        EXPECT_EQ(QDir(path(QString()))
                      .entryList({ QStringLiteral(".*kvxsave*") }, QDir::Hidden | QDir::Files),
                  QStringList());
    }

    // The editor kept the deleted note as a change: leaving asks again, and No closes it.
    QWidget *editor = window(QStringLiteral("SeqEdit"));
    ASSERT_TRUE(editor && editor->isVisible());
    prompter().clear();
    prompter().answer(QStringLiteral("KVX MIDI List Editor"), PromptAnswer::No);
    toolBarAction(editor, QStringLiteral("Exit List Editor"))->trigger();
    EXPECT_EQ(prompter().titles(), QStringList { QStringLiteral("KVX MIDI List Editor") });
    EXPECT_FALSE(editor->isVisible());
    seqManagerWindow().close();
}

} // namespace
} // namespace kvx::test

// Shows saved and opened under faults: files that change while read, interrupted saves,
// a full disk, permissions and owners, read-only shows, and shows too big for the format.
#include "platform/registry/safe_file_save.h"
#include "platform/ui/prompter.h"
#include "show/show_file_bytes.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show/show_limits.h"
#include "show/version2_import.h"
#include "show_fixture.h"
#include "support/test_support.h"
#include "support/unreadable_paths.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kvx;

namespace {

QStringList tempsOf(const QString &showPath)
{
    const QFileInfo prefix(SafeFileSave::tempNamePrefix(showPath));
    return QDir(prefix.absolutePath())
        .entryList(QDir::Files | QDir::Hidden)
        .filter(QRegularExpression(u'^' + QRegularExpression::escape(prefix.fileName())));
}

// A show with `cues` cues in running order, each playing `players` files.
std::unique_ptr<ShowData> showWithEntries(int cues, int players)
{
    auto show = test::newShow();
    ShowData &s = *show;
    s.playerEntries.redim(64, cues);
    s.cueArray[0].nextCue = 1;
    for (int c = 1; c <= cues; ++c) {
        CueRecord cue;
        cue.cueNumber = QStringLiteral("%1.00").arg(c);
        cue.prevCue = int16_t(c - 1);
        cue.nextCue = c == cues ? NO_NEXT_CUE : int16_t(c + 1);
        cue.playerColumn = int16_t(c);
        s.cueArray.push_back(cue);
        for (int p = 1; p <= players; ++p)
            s.playerEntries.entry(p, c).fileName = QStringLiteral("c%1p%2.wav").arg(c).arg(p);
    }
    return show;
}

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

} // namespace

// The reader used to map the file: a file cut short under it killed the program.
TEST(ShowFileFaults, FileShrinkingWhileOpenedIsAReadErrorNeverACrash)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kvx3"));
    auto big = showWithEntries(200, 8);
    {
        RecordingPrompter quiet;
        ASSERT_EQ(saveShowFile(*big, path), -1);
    }
    const QByteArray whole = test::readFile(path);

    std::atomic<bool> stop = false;
    std::thread cutter([&] {
        const QByteArray name = QFile::encodeName(path);
        std::mt19937 random(7);
        while (!stop) {
            (void)::truncate(name.constData(), off_t(random() % std::uint32_t(whole.size())));
            const int fd = ::open(name.constData(), O_WRONLY);
            if (fd >= 0) {
                (void)::write(fd, whole.constData(), std::size_t(whole.size()));
                ::close(fd);
            }
        }
    });
    RecordingPrompter prompter;
    auto show = test::newShow();
    int failed = 0;
    for (int i = 0; i < 50; ++i) {
        const std::size_t before = prompter.messages.size();
        if (loadShowFile(*show, path) == 0) {
            ++failed;
            EXPECT_EQ(prompter.messages.size(), before + 1);
            EXPECT_TRUE(prompter.messages.back().text.startsWith(
                QStringLiteral("Could not open file ") + path + QLatin1Char('\n')))
                << prompter.messages.back().text.toStdString();
        }
    }
    stop = true;
    cutter.join();
    EXPECT_GT(failed, 0) << "the file never changed under the reader";
}

// A show path that is no regular file, or one larger than any show, is refused at once with
// the reader's message, by both readers, and the open show stays: a FIFO would block the
// open for good and /dev/zero would be read until the memory ran out.
TEST(ShowFileFaults, WhatIsNoShowFileIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const test::UnreadablePaths current(dir.path(), QStringLiteral(".kvx3"),
                                        showfile::kMaxShowFileBytes + 1);
    const test::UnreadablePaths older(dir.path(), QStringLiteral(".kvx"), 1);
    ASSERT_TRUE(current.made && older.made);
    RecordingPrompter prompter;
    auto show = test::newShow();
    show->cueArray[0].description = QStringLiteral("kept");
    QStringList paths = current.all();
    paths << older.fifo;
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        prompter.messages.clear();
        const bool version2 = path.endsWith(QLatin1String(".kvx"));
        EXPECT_EQ(version2 ? importVersion2Show(*show, path) : loadShowFile(*show, path), 0);
        ASSERT_EQ(prompter.messages.size(), 1u);
        // The file is named, and the second line says why.
        const QStringList lines = prompter.messages[0].text.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << prompter.messages[0].text.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Could not open file ") + path);
        EXPECT_EQ(lines[1],
                  path == current.huge
                      ? QStringLiteral("It is larger than any show file (%1 bytes).")
                            .arg(showfile::kMaxShowFileBytes + 1)
                      : QStringLiteral("It is not a file."));
        EXPECT_EQ(show->cueArray[0].description, QStringLiteral("kept"));
    }
}

// Named temporaries (FAT, exFAT) of saves killed half way are removed by the next save and
// by opening the show; the show itself is never torn.
TEST(ShowFileFaults, InterruptedSavesLeaveNoTempsAfterTheNextSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show [1].kvx3")); // not a wildcard
    auto show = showWithEntries(100, 4);
    RecordingPrompter prompter;
    ASSERT_EQ(saveShowFile(*show, path), -1);
    // Kills land anywhere in two saves' time, however slow a save is on this build, or as
    // soon as a temporary shows.
    QElapsedTimer clock;
    clock.start();
    {
        ShowFileWriter writer(*show);
        writer.setTempKind(SafeFileSave::TempKind::Named);
        ASSERT_EQ(writer.saveShowFile(path), -1);
    }
    const qint64 saveMicroseconds = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);

    std::mt19937 random(11);
    int leftBehind = 0;
    for (int round = 0; round < 100; ++round) {
        // The kill is timed from the child's first save, not from the fork: a slow start
        // (a sanitizer's, a busy machine's) would otherwise eat the whole delay.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            const char go = 1;
            (void)::write(started[1], &go, 1);
            for (;;) {
                ShowFileWriter writer(*show);
                writer.setTempKind(SafeFileSave::TempKind::Named);
                writer.saveShowFile(path);
            }
        }
        ::close(started[1]);
        char go = 0;
        (void)::read(started[0], &go, 1);
        ::close(started[0]);
        if (round % 2 == 0) {
            ::usleep(useconds_t(random() % uint32_t(2 * saveMicroseconds)));
        } else {
            // Every other kill lands while a temporary is on disk, however the scheduler
            // spreads the child's saves on a busy machine.
            QElapsedTimer waited;
            waited.start();
            while (tempsOf(path).isEmpty() && waited.elapsed() < 2000)
                ::usleep(100);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        leftBehind = std::max(leftBehind, int(tempsOf(path).size()));
        auto back = test::newShow();
        ASSERT_EQ(ShowFileReader(*back).readShow(test::readFile(path)),
                  ShowFileReader::Result::Loaded)
            << "round " << round;
    }
    EXPECT_GT(leftBehind, 0) << "no save was ever interrupted while writing";

    ShowFileWriter writer(*show);
    writer.setTempKind(SafeFileSave::TempKind::Named);
    ASSERT_EQ(writer.saveShowFile(path), -1);
    EXPECT_EQ(tempsOf(path), QStringList {});

    // Opening removes them too; a temporary a running save holds is left alone.
    QFile stale(SafeFileSave::tempNamePrefix(path) + QStringLiteral("stale"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SafeFileSave running(path, SafeFileSave::TempKind::Named);
    ASSERT_TRUE(running.open());
    ASSERT_EQ(loadShowFile(*show, path), -1);
    EXPECT_EQ(tempsOf(path).size(), 1);
    running.cancel();
    EXPECT_EQ(tempsOf(path), QStringList {});
}

// A full disk fails the save with the fixed text and the reason, keeping the old show.
TEST(ShowFileFaults, FullDiskSaysSoAndKeepsTheOldShow)
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=600k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(mountPoint).constData()); });
    const QString path = mountPoint + QStringLiteral("/show.kvx3");
    RecordingPrompter prompter;
    auto small = test::richShow();
    ASSERT_EQ(saveShowFile(*small, path), -1);
    const QByteArray before = test::readFile(path);

    for (auto kind : { SafeFileSave::TempKind::Automatic, SafeFileSave::TempKind::Named }) {
        auto big = showWithEntries(300, 2); // about 1 MB
        ShowFileWriter writer(*big);
        writer.setTempKind(kind);
        EXPECT_EQ(writer.saveShowFile(path), 0);
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().text,
                  QStringLiteral("Save operation was unsuccesful\nThe disk is full (while "
                                 "writing the file)."));
        EXPECT_EQ(test::readFile(path), before);
        EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden),
                  QStringList { QStringLiteral("show.kvx3") });
    }
}

TEST(ShowFileFaults, ReadOnlyFileSystemGivesItsReasonWithoutAQuestion)
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QByteArray native = QFile::encodeName(mountPoint);
    if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const auto unmount = qScopeGuard([&] { ::umount(native.constData()); });
    const QString path = mountPoint + QStringLiteral("/show.kvx3");
    auto show = test::richShow();
    ASSERT_EQ(saveShowFile(*show, path), -1);
    const QByteArray before = test::readFile(path);
    ASSERT_EQ(::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    RecordingPrompter prompter;
    EXPECT_EQ(saveShowFile(*show, path), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Save operation was unsuccesful\nThe file system is read-only "
                             "(while creating the file)."));
    EXPECT_EQ(test::readFile(path), before);
}

TEST(ShowFileFaults, OverwriteKeepsPermissionsAndOwnerAndAsksForReadOnlyShows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.kvx3"));
    auto show = test::richShow();
    RecordingPrompter prompter;
    ASSERT_EQ(saveShowFile(*show, path), -1);

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 4321, 4322), 0);
    }
    ASSERT_EQ(saveShowFile(*show, path), -1);
    EXPECT_EQ(modeOf(path), 0640u);
    if (root) {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_TRUE(prompter.messages.empty());

    // Read-only: replaced only when the operator says so, and read-only afterwards.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const QByteArray before = test::readFile(path);
    show->cueArray[0].description = QStringLiteral("changed");
    prompter.answers = { PromptAnswer::No };
    EXPECT_EQ(saveShowFile(*show, path), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("File show.kvx3 is read-only. Replace it?"));
    EXPECT_EQ(test::readFile(path), before);

    prompter.answers = { PromptAnswer::Yes };
    EXPECT_EQ(saveShowFile(*show, path), -1);
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_NE(test::readFile(path), before);
    EXPECT_EQ(modeOf(path), 0444u);
}

// A show the format cannot hold is refused with the reason instead of being saved into a
// file the reader refuses.
TEST(ShowFileFaults, ShowsBeyondTheFormatsLimitsAreRefusedWithTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.kvx3"));
    RecordingPrompter prompter;

    auto full = showWithEntries(kMaxCues, 0);
    EXPECT_TRUE(showLimitProblem(*full).isEmpty());
    ASSERT_EQ(saveShowFile(*full, path), -1);
    EXPECT_FALSE(roomForAnotherCue(*full, QStringLiteral("Add Cue")));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("The show has 998 cues; a show holds at most 998. Delete a cue "
                             "before adding another."));
    full->cueFreeList.push_back(5);
    EXPECT_TRUE(roomForAnotherCue(*full, QStringLiteral("Add Cue"))) << "a freed slot takes it";
    full->cueFreeList.pop_back();
    full->cueArray.pop_back();
    EXPECT_TRUE(cueLimitProblem(*full).isEmpty());
    prompter.messages.clear();

    auto tooMany = showWithEntries(kMaxCues + 1, 0);
    QBuffer unchecked;
    unchecked.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ShowFileWriter(*tooMany).writeShow(unchecked));
    EXPECT_NE(ShowFileReader(*test::newShow()).readShow(unchecked.data()),
              ShowFileReader::Result::Loaded)
        << "the reader refuses what the limit keeps out";
    EXPECT_EQ(saveShowFile(*tooMany, path), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Save operation was unsuccesful\nThe show has 999 cues; a show "
                             "holds at most 998."));
    auto back = test::newShow();
    EXPECT_EQ(loadShowFile(*back, path), -1) << "the last good save is still there";

    auto entries = showWithEntries(512, 64); // 32768 entries
    EXPECT_EQ(saveShowFile(*entries, path), 0);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[1].text.endsWith(
        QStringLiteral("32768 player entries in use; a show file holds at most 32767.")))
        << prompter.messages[1].text.toStdString();
}

// What an export or a conversion leaves on the disk when it cannot finish: nothing under
// any name when the process dies in its middle, no stale temporary of an earlier run once
// it has written into the folder, no file the media check refuses on the export medium,
// and a full disk named with its reason and its file.
#include "audio/setup/audio_converter_pipeline.h"
#include "audio/setup/media_scan_engine.h"
#include "media/media_actions.h"
#include "media_scan_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvx::test {
namespace {

struct MediaFileWrites : ::testing::Test, MediaScanFixture
{
    void SetUp() override
    {
        if (!haveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox is not installed";
    }
    // Everything in `folder`, hidden files too.
    QStringList entries(const QString &folder) const
    {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    QStringList used() const { return { "x" }; }
    MediaActions actions { show, kShowPlayers, engineMediaCopyServices(),
                           MediaActionHost { {}, {}, {}, {}, {}, [] {
                                                return 48000;
                                            } } };
};

// True once process `pid` holds a file open in `folder` (named or not yet named).
bool holdsAFileIn(pid_t pid, const QString &folder)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

// A copy from a source far too long to finish (a sparse file of 8 GiB, which takes no
// room) and a conversion that has made its file, each in a child process killed outright
// in the middle: the folder holds nothing afterwards, not even a hidden partial file.
TEST_F(MediaFileWrites, AKilledCopyOrConversionLeavesNoFile)
{
    const QString source = tone("src/long.wav", 48000, 2.0);
    const QString huge = path("src/huge.wav");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(8) << 30));
    }
    for (const bool converting : { false, true }) {
        SCOPED_TRACE(converting ? "conversion" : "copy");
        const QString folder = path(converting ? "converted" : "copied");
        QDir().mkpath(folder);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (converting) {
                AudioConverterPipeline pipeline;
                if (pipeline.openSource(source)
                    && pipeline.prepare(folder + QStringLiteral("/long.wav"), 44100,
                                        audio::WavSampleFormat::Pcm24))
                    ::pause();
            } else {
                const std::atomic<bool> never { false };
                MediaCopy::copyFile(huge, folder + QStringLiteral("/huge.wav"), never);
            }
            ::_exit(1);
        }
        const bool holding = QTest::qWaitFor([&] { return holdsAFileIn(child, folder); }, 20000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_TRUE(holding);
        EXPECT_EQ(entries(folder), QStringList());
    }
}

// Before it writes into a folder, a copy or a conversion removes what interrupted ones
// left there, of this version and of older ones; a temporary still being written and the
// operator's own hidden files stay.
TEST_F(MediaFileWrites, StaleTemporariesGoBeforeTheFirstWrite)
{
    const QString source = tone("src/a.wav", 44100);
    const QStringList stale = { ".a.wav.kvxsave-1x2y3z", ".b.wav.kvxpart", ".c.wav.Ab12Cd.part" };
    const QStringList kept = { ".d.wav.kvxsave-live", ".hidden", ".notes.part", "x.kvxpart" };
    for (const bool converting : { false, true }) {
        SCOPED_TRACE(converting ? "conversion" : "copy");
        const QString folder = path(converting ? "converted" : "copied");
        QDir().mkpath(folder);
        for (const QString &name : stale + kept) {
            QFile f(folder + u'/' + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("partial");
        }
        // Held as a running save holds its temporary.
        const int live
            = ::open(QFile::encodeName(folder + QStringLiteral("/.d.wav.kvxsave-live")).constData(),
                     O_RDONLY);
        ASSERT_EQ(::flock(live, LOCK_EX), 0);
        const int one = addCue(converting ? "2" : "1");
        put(one, 1, source, 44100);
        MediaCopyOptions options;
        options.convert = converting;
        options.systemRate = 48000;
        MediaCopy job(MediaCopy::buildPlan(show, kShowPlayers, [&](int) { return folder; }),
                      options, engineMediaCopyServices());
        job.run();
        ::close(live);
        EXPECT_FALSE(job.failed());
        QStringList expected = kept;
        expected << QStringLiteral("a.wav");
        expected.sort();
        EXPECT_EQ(entries(folder), expected);
        show.cueArray.resize(1);
        show.cueArray[0].nextCue = NO_NEXT_CUE;
    }
}

// An export copies what the media check passes and names what it left out: a text file
// that a show calls a player file or a media-player file stays behind, a MIDI file for the
// media player goes.
TEST_F(MediaFileWrites, AnExportCopiesOnlyWhatTheMediaCheckPasses)
{
    QDir().mkpath(path("src"));
    const QString notes = path("src/notes.wav");
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not audio at all, but whatever the operator can read\n");
    text.close();
    const QString midi = path("src/tune.mid");
    QFile m(midi);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write(QByteArray::fromHex("4d546864000000060000000100604d54726b0000000400ff2f00"));
    m.close();
    const QString secret = path("src/secret.txt");
    QFile::copy(notes, secret);
    const QString good = tone("src/good.wav");
    const int one = addCue("1");
    put(one, 1, good);
    put(one, 2, notes);
    putMedia(one, midi);
    const int two = addCue("2");
    putMedia(two, secret);
    prompter.paths = { path("EXPORT") };
    ASSERT_EQ(actions.justCopy(used()), path("EXPORT"));
    EXPECT_EQ(entries(path("EXPORT")), QStringList({ "good.wav", "tune.mid" }));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Export Show"));
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("These files did not pass the media check and were not copied:\r\n")
                  + notes + QStringLiteral("\r\n") + secret);
}

// A disk that takes no more (here the file-size limit, which fails the same way) stops an
// export's copy and its conversion with the reason and the file in the message.
TEST_F(MediaFileWrites, AFullDiskIsNamedWithItsReasonAndTheFile)
{
    const QString big = tone("src/big.wav", 44100, 4.0); // 350 kB
    const int one = addCue("1");
    put(one, 1, big, 44100);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    for (const bool converting : { false, true }) {
        SCOPED_TRACE(converting ? "conversion" : "copy");
        const QString folder = path(converting ? "CONVERTED" : "COPIED");
        prompter.messages.clear();
        prompter.paths = { folder };
        MediaExportChoice choice;
        choice.convert = converting;
        const rlimit small { 64 * 1024, before.rlim_max };
        ::setrlimit(RLIMIT_FSIZE, &small);
        actions.exportMedia(used(), choice);
        ::setrlimit(RLIMIT_FSIZE, &before);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Copy Files"));
        EXPECT_TRUE(prompter.messages[0].text.endsWith(
            QStringLiteral("\r\n\r\n") + folder
            + QStringLiteral("/big.wav: The file is larger than the file system or the "
                             "file-size limit allows (while writing the file).")))
            << prompter.messages[0].text.toStdString();
        EXPECT_EQ(entries(folder), QStringList());
    }
    std::signal(SIGXFSZ, previous);
}

} // namespace
} // namespace kvx::test

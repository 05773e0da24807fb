// The media check over sox-made files: the log of a clean show, sample-rate repairs,
// files found again in the show's folder or a picked one, the answers to a prompt, and the
// folder search's order and its refusal to follow links or hidden folders.
#include "media/file_tree_search.h"
#include "media_scan_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "show/show_file_writer.h"

namespace kvx::test {
namespace {

using State = MediaScan::State;

struct MediaScanTest : ::testing::Test, MediaScanFixture
{
    void SetUp() override
    {
        if (!haveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox is not installed";
    }
};

TEST_F(MediaScanTest, CleanShowLogsEveryFileInRunningOrderAndEndsValid)
{
    const int one = addCue("1.00");
    put(one, 7, tone("a/seven.wav"));
    put(one, 3, tone("a/three.wav"));
    // A path without a file name is no entry to check.
    show.playerEntries.entry(5, show.cueArray[size_t(one)].playerColumn).filePath = "/nowhere";
    putMedia(one, tone("a/movie.wav"));
    const int two = addCue("2.00");
    put(two, 1, path("a/three.wav"));
    run(true);
    EXPECT_EQ(scan.state(), State::DoneClean);
    EXPECT_EQ(scan.log(),
              QStringList({ path("a/three.wav") + "[OK]", path("a/seven.wav") + "[OK]",
                            path("a/movie.wav") + " [OK]", path("a/three.wav") + "[OK]" }));
    EXPECT_EQ(scan.pathText(), "All Wave File entries present and seem valid!");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(scan.showChanged());
}

TEST_F(MediaScanTest, ShowWithoutCuesEndsAtOnce)
{
    run(true);
    EXPECT_EQ(scan.state(), State::DoneClean);
    EXPECT_TRUE(scan.log().isEmpty());
    EXPECT_EQ(scan.pathText(), "All Wave File entries present and seem valid!");
}

TEST_F(MediaScanTest, RunningOrderThatLoopsEndsAsFailure)
{
    const int one = addCue("1.00");
    put(one, 1, tone("a.wav"));
    show.cueArray[size_t(one)].nextCue = int16_t(one);
    run(false);
    EXPECT_EQ(scan.state(), State::Failed);
    EXPECT_EQ(scan.pathText(), "Show Contains no searchable media or an error has occurred!");
}

// Markers follow a file re-made at another rate; a stored rate of 0 takes the file's rate
// without rescaling; the untouched entry stays "[OK]".
TEST_F(MediaScanTest, ChangedRateRescalesMarkers)
{
    const int one = addCue("1.00");
    PlayerEntry &moved = put(one, 1, tone("r/remade.wav", 48000, 3.0), 44100);
    moved.startMarker = 44100;
    moved.endMarker = 88200;
    PlayerEntry &unknown = put(one, 2, tone("r/unknown.wav", 48000, 3.0), 0);
    unknown.startMarker = 1000;
    put(one, 3, tone("r/same.wav", 48000, 3.0));
    run(false);
    EXPECT_EQ(entry(one, 1).startMarker, 48000);
    EXPECT_EQ(entry(one, 1).endMarker, 96000);
    EXPECT_EQ(entry(one, 1).sampleRate, 48000);
    EXPECT_EQ(entry(one, 2).startMarker, 1000);
    EXPECT_EQ(entry(one, 2).sampleRate, 48000);
    EXPECT_EQ(scan.log(),
              QStringList({ path("r/remade.wav") + "[CHANGED]", path("r/unknown.wav") + "[OK]",
                            path("r/same.wav") + "[OK]" }));
    EXPECT_EQ(messageTitles(), QStringList({ "Sample Rate Change" }));
    EXPECT_TRUE(scan.showChanged());

    // At a system rate of 44100 the mismatch comes first; the markers do not move twice.
    prompter.messages.clear();
    systemRate = 44100;
    run(false);
    EXPECT_EQ(messageTitles(), QStringList({ "Sample Rate Mismatch" }));
    EXPECT_TRUE(prompter.messages[0].text.contains("(44100Hz)."));
    EXPECT_EQ(entry(one, 1).endMarker, 96000);
}

TEST_F(MediaScanTest, ShortenedFileCorrectsMarkersAndSaysSo)
{
    const int one = addCue("1.00");
    PlayerEntry &e = put(one, 1, tone("short.wav", 48000, 1.0));
    e.endMarker = 480000;
    run(false);
    EXPECT_EQ(e.endMarker, 48000);
    ASSERT_EQ(messageTitles(), QStringList({ "File Changed" }));
    EXPECT_EQ(prompter.messages[0].text,
              "Some or all markers cannot be applied to file: \nshort.wav");
    EXPECT_EQ(scan.log(), QStringList({ path("short.wav") + "[CHANGED]" }));
}

// A file moved into a sub-folder of the show's folder is found at Open, not when the menu
// starts the check; the repaired path reaches the saved show.
TEST_F(MediaScanTest, MovedFileFoundInShowFolderAtOpen)
{
    const int one = addCue("1.00");
    put(one, 1, tone("a.wav"));
    put(one, 2, path("b.wav"));
    tone("sub/b.wav");
    run(true);
    EXPECT_EQ(scan.state(), State::DoneClean);
    EXPECT_EQ(scan.log(), QStringList({ path("a.wav") + "[OK]", path("sub/b.wav") + " [FIXED]" }));
    EXPECT_EQ(entry(one, 2).filePath, path("sub/b.wav"));
    EXPECT_TRUE(scan.showChanged());

    const QString file = path("show.kvx3");
    ASSERT_EQ(saveShowFile(show, file), -1);
    QByteArray out;
    ASSERT_TRUE(runProgram(
        "python3",
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")), file },
        &out));
    const QJsonArray files = QJsonDocument::fromJson(out).object().value("entryFiles").toArray();
    QStringList paths;
    for (const QJsonValue &f : files)
        paths << f.toObject().value("path").toString();
    EXPECT_TRUE(paths.contains(path("sub/b.wav"))) << paths.join(",").toStdString();

    put(one, 2, path("b.wav"));
    run(false);
    EXPECT_EQ(scan.state(), State::Prompt);
    EXPECT_EQ(scan.promptKind(), MediaScan::PlayerMissing);
    EXPECT_EQ(scan.requiredByText(), "required by: Cue 1.00 [WavPlayer]");
}

// A path named from the show's folder (as a show carried with its media folder has it) is
// taken from there, with either separator, before any search: a file of the same name that a
// search of the folder would meet first is not taken. Also with the show-folder search off.
TEST_F(MediaScanTest, RelativePathIsTakenFromTheShowFolderBeforeAnySearch)
{
    tone("aaa/take.wav"); // first in the search's order
    tone("media/take.wav");
    const int one = addCue("1.00");
    for (const bool search : { true, false }) {
        SCOPED_TRACE(search);
        put(one, 1, QStringLiteral("media/take.wav"));
        put(one, 2, QStringLiteral("media\\take.wav"));
        run(search);
        EXPECT_EQ(scan.state(), State::DoneClean);
        EXPECT_EQ(scan.log(),
                  QStringList(
                      { path("media/take.wav") + "[FIXED]", path("media/take.wav") + "[FIXED]" }));
        EXPECT_EQ(entry(one, 1).filePath, path("media/take.wav"));
        EXPECT_EQ(entry(one, 2).filePath, path("media/take.wav"));
        EXPECT_TRUE(scan.showChanged());
    }
}

// Each answer to a missing-file prompt: its log line, what it changes, where the walk goes.
TEST_F(MediaScanTest, AnswersToAMissingFile)
{
    const int one = addCue("1.00");
    put(one, 1, path("gone/x.wav"));
    putMedia(one, path("gone/film.mp4"));
    const int two = addCue("2.00");
    put(two, 4, path("gone/y.wav"));
    put(two, 5, tone("y5.wav"));

    run(false);
    ASSERT_EQ(scan.state(), State::Prompt);
    scan.ignoreClicked(); // x.wav
    ASSERT_EQ(scan.promptKind(), MediaScan::MediaMissing);
    EXPECT_EQ(scan.requiredByText(), "required by: Cue 1.00 [Media Player]");
    scan.removeClicked(); // the media event
    EXPECT_EQ(show.cueArray[size_t(one)].mediaPlayerEvent, 0);
    EXPECT_EQ(show.mediaEventFreeList.back(), 1);
    ASSERT_EQ(scan.promptKind(), MediaScan::PlayerMissing);
    scan.removeClicked(); // y.wav: player 5 keeps the column in use
    EXPECT_TRUE(entry(two, 4).fileName.isEmpty());
    EXPECT_NE(show.cueArray[size_t(two)].playerColumn, 0);
    EXPECT_EQ(scan.state(), State::DoneErrors);
    EXPECT_EQ(scan.searchCaption(), "OK");
    EXPECT_EQ(scan.log(),
              QStringList({ "!! Cue 1.00: " + path("gone/x.wav") + "[MISSING]",
                            "!! Cue 1.00: " + path("gone/film.mp4") + " [REMOVED]",
                            "!! Cue 2.00: " + path("gone/y.wav") + "[REMOVED]",
                            path("y5.wav") + "[OK]" }));
    scan.searchClicked();
    EXPECT_EQ(scan.state(), State::Closed);
}

TEST_F(MediaScanTest, RemovingTheLastEntryReleasesTheColumn)
{
    const int one = addCue("1.00");
    put(one, 2, path("gone.wav"));
    run(false);
    scan.removeClicked();
    EXPECT_EQ(show.cueArray[size_t(one)].playerColumn, 0);
    EXPECT_EQ(scan.state(), State::DoneErrors);
}

// The search by hand wants the same name in the same letter case; a Yes to the folder
// question repairs later missing files from there without a prompt.
TEST_F(MediaScanTest, SearchByHandAndTheFolderForLaterFiles)
{
    const int one = addCue("1.00");
    put(one, 1, "/old/song.wav");
    put(one, 2, "/old/b.wav");
    tone("new/Song.WAV");
    const QString song = tone("new/song.wav");
    tone("new/b.wav");
    run(false);
    ASSERT_EQ(scan.state(), State::Prompt);
    prompter.paths = { path("new/Song.WAV"), song };
    prompter.answers = { PromptAnswer::Ok, PromptAnswer::Yes };
    scan.searchClicked();
    EXPECT_EQ(prompter.messages[0].text, "This is not the missing File! Search again or Cancel.");
    EXPECT_EQ(prompter.messages[1].text,
              "Use path " + path("new") + " for all following missing files?");
    EXPECT_EQ(prompter.fileDialogs[0].title, "Find: song.wav");
    EXPECT_EQ(scan.state(), State::DoneErrors);
    EXPECT_EQ(entry(one, 1).filePath, song);
    EXPECT_EQ(entry(one, 2).filePath, path("new/b.wav"));
    EXPECT_EQ(scan.log(), QStringList({ song + " [FIXED]", path("new/b.wav") + "[FIXED]" }));
}

TEST_F(MediaScanTest, CancelledDialogBringsThePromptBack)
{
    const int one = addCue("1.00");
    put(one, 1, "/old/song.wav");
    run(false);
    scan.searchClicked();
    EXPECT_EQ(scan.state(), State::Prompt);
    EXPECT_EQ(scan.log(), QStringList());
    prompter.answers = { PromptAnswer::Yes, PromptAnswer::Ok };
    scan.cancelClicked();
    EXPECT_EQ(scan.state(), State::Closed);
    EXPECT_EQ(messageTitles(), QStringList({ "Validating Files", "KVX" }));
}

// A picked folder repairs the file and every later one found there; a folder without the
// file is forgotten and the prompt returns.
TEST_F(MediaScanTest, PickedFolderIsSearchedForLaterFiles)
{
    const int one = addCue("1.00");
    put(one, 1, "/old/a.wav");
    put(one, 2, "/old/deep/b.wav");
    put(one, 3, "/old/c.wav");
    tone("pick/x/a.wav");
    tone("pick/y/z/b.wav");
    run(false);
    prompter.paths = { path("empty") };
    QDir().mkpath(path("empty"));
    scan.searchFolderClicked();
    EXPECT_EQ(scan.state(), State::Prompt);
    EXPECT_TRUE(scan.autoSearchFolder().isEmpty());
    prompter.paths = { path("pick") };
    scan.searchFolderClicked();
    EXPECT_EQ(entry(one, 1).filePath, path("pick/x/a.wav"));
    EXPECT_EQ(entry(one, 2).filePath, path("pick/y/z/b.wav"));
    EXPECT_EQ(scan.state(), State::Prompt); // c.wav is nowhere
    EXPECT_EQ(
        scan.log(),
        QStringList({ path("pick/x/a.wav") + " [FIXED]", path("pick/y/z/b.wav") + " [FIXED]" }));
}

TEST_F(MediaScanTest, HiddenFileOrFolderCountsAsMissing)
{
    const int one = addCue("1.00");
    put(one, 1, tone(".hidden.wav"));
    QDir().mkpath(path("dir.wav"));
    put(one, 2, path("dir.wav"));
    run(false);
    ASSERT_EQ(scan.state(), State::Prompt);
    EXPECT_EQ(scan.pathText(), path(".hidden.wav"));
    scan.ignoreClicked();
    EXPECT_EQ(scan.pathText(), path("dir.wav"));
}

// The check of a big show may be ended at any time: Cancel answers while the walk runs,
// and a No lets it go on.
TEST_F(MediaScanTest, CancelWhileTheWalkRuns)
{
    for (int c = 1; c <= 3; ++c)
        put(addCue(QString::number(c)), 1, tone(QStringLiteral("t%1.wav").arg(c)));
    for (const PromptAnswer answer : { PromptAnswer::Yes, PromptAnswer::No }) {
        SCOPED_TRACE(answer == PromptAnswer::Yes ? "Yes" : "No");
        prompter.messages.clear();
        prompter.answers = { answer, PromptAnswer::Ok };
        MediaScanServices services
            = engineMediaScanServices(show, kShowPlayers, [this] { return systemRate; });
        MediaScan *walking = nullptr;
        bool asked = false;
        // The operator presses Cancel the first time the walk lets events run.
        services.processEvents = [&] {
            if (!asked && walking->state() == State::Walking) {
                asked = true;
                walking->cancelClicked();
            }
        };
        MediaScan check(show, kShowPlayers, services);
        walking = &check;
        check.load(true, path("show.kvx3"));
        EXPECT_TRUE(check.cancelLive());
        check.start();
        EXPECT_TRUE(asked);
        if (answer == PromptAnswer::Yes) {
            EXPECT_EQ(check.state(), State::Closed);
            EXPECT_LT(check.logCount(), 3);
            EXPECT_EQ(messageTitles(), QStringList({ "Validating Files", "KVX" }));
        } else {
            EXPECT_EQ(check.state(), State::DoneClean);
            EXPECT_EQ(check.logCount(), 3);
        }
        EXPECT_FALSE(check.cancelLive());
    }
}

// However many entries name a file, it is looked at once; a missing one each time (it may
// have come back meanwhile).
TEST_F(MediaScanTest, EachDistinctFileIsLookedAtOnce)
{
    const QString shared = tone("shared.wav");
    const QString other = tone("other.wav");
    for (int c = 1; c <= 4; ++c) {
        const int cue = addCue(QString::number(c));
        for (int p = 1; p <= 8; ++p)
            put(cue, p, p == 8 ? other : shared);
        put(cue, 9, path("gone.wav"));
    }
    QHash<QString, int> looks;
    MediaScanServices services
        = engineMediaScanServices(show, kShowPlayers, [this] { return systemRate; });
    services.verifyAudioFile = [&looks, look = services.verifyAudioFile](const QString &p) {
        ++looks[p];
        return look(p);
    };
    MediaScan check(show, kShowPlayers, services);
    check.load(false, path("show.kvx3"));
    check.start();
    while (check.state() == State::Prompt)
        check.ignoreClicked();
    EXPECT_EQ(check.logCount(), 4 * 9);
    EXPECT_EQ(looks.value(shared), 1);
    EXPECT_EQ(looks.value(other), 1);
    EXPECT_EQ(looks.value(path("gone.wav")), 4);
}

// --- the folder search --------------------------------------------------------------------

struct TreeCase
{
    const char *name;
    std::vector<const char *> entries; // files made empty; a trailing "/" makes a folder
    const char *sought;
    const char *expected; // "" none
};

TEST(FileTreeSearch, OrderAndNameRules)
{
    const std::vector<TreeCase> cases = {
        { "root copy wins over sub-folders", { "b/x.wav", "x.wav", "a/x.wav" }, "x.wav", "x.wav" },
        { "first sub-folder by name, depth first",
          { "b/x.wav", "a/deep/x.wav" },
          "x.wav",
          "a/deep/x.wav" },
        { "a shallow copy in a later folder loses",
          { "a/b/c/x.wav", "z/x.wav" },
          "x.wav",
          "a/b/c/x.wav" },
        { "letter case ignored", { "s/SONG.Wav" }, "song.wav", "s/SONG.Wav" },
        { "exact case preferred in one folder",
          { "s/SONG.WAV", "s/song.wav" },
          "song.wav",
          "s/song.wav" },
        { "folders beginning with a point are passed over", { ".trash/x.wav" }, "x.wav", "" },
        { "a folder of the sought name is no file", { "x.wav/" }, "x.wav", "" },
    };
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const QString f : c.entries) {
            if (f.endsWith('/')) {
                QDir().mkpath(dir.filePath(f));
                continue;
            }
            QDir().mkpath(QFileInfo(dir.filePath(f)).absolutePath());
            QFile file(dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString found = FileTreeSearch::findFileInTree(dir.path(), c.sought);
        EXPECT_EQ(found, *c.expected ? dir.filePath(c.expected) : QString());
    }
}

// Run on its own by the test below, under a time limit.
TEST(FileTreeSearch, SymlinkLoopSearchEnds)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("a/b"));
    ASSERT_TRUE(QFile::link(dir.filePath("a"), dir.filePath("a/b/loop")));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("a/up")));
    QFile(dir.filePath("a/b/x.wav")).open(QIODevice::WriteOnly);
    EXPECT_EQ(FileTreeSearch::findFileInTree(dir.path(), "x.wav"), dir.filePath("a/b/x.wav"));
    EXPECT_EQ(FileTreeSearch::findFileInTree(dir.path(), "none.wav"), QString());
}

TEST(FileTreeSearch, SymlinkLoopUnderTimeout)
{
    if (!haveProgram(QStringLiteral("timeout")))
        GTEST_SKIP() << "timeout is not installed";
    EXPECT_TRUE(runProgram("timeout",
                           { "10", QCoreApplication::applicationFilePath(),
                             "--gtest_filter=FileTreeSearch.SymlinkLoopSearchEnds" }));
}

} // namespace
} // namespace kvx::test

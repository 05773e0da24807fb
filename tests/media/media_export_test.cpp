// Export Show to New Folder with three sox-made files: the folder opens as a show whose
// players decode the copies, progress is reported, and a file that cannot be copied is
// named while the others still go.
#include "media/media_export.h"
#include "platform/audio/decode/decoder.h"
#include "shell/show_session.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace kvx;
using test::ShowSession;

namespace {

// Makes the parent folder, then a 16-bit stereo tone at 44100. Returns the path, or an empty
// string when sox exits with an error.
QString makeTone(const QString &path, double seconds)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              { "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", QString::number(seconds),
                "sine", "440" });
    sox.waitForFinished(30000);
    return sox.exitCode() == 0 ? path : QString();
}

// One cue after the header whose audio column holds the files.
int addAudioCue(ShowData &show)
{
    const int column = show.playerEntries.addColumn();
    CueRecord cue;
    cue.cueNumber = QStringLiteral("1.00");
    cue.playerColumn = int16_t(column);
    cue.nextCue = NO_NEXT_CUE;
    show.cueArray.push_back(cue);
    // With just the header present, the new cue lands at index 1 and the header's link becomes 2 -
    // 1 = 1.
    show.cueArray[0].nextCue = int16_t(show.cueArray.size() - 1);
    return column;
}

// Players count from 1. Both the bare name and the full path are set, as the entry stores them
// separately.
void putOnPlayer(ShowData &show, int player, int column, const QString &path)
{
    PlayerEntry &e = show.playerEntries.entry(player, column);
    e.fileName = QFileInfo(path).fileName();
    e.filePath = path;
    e.action = 1;
}

// A show session with one audio cue of three tones and a record of the progress reports. The
// progress hook captures this object's address, so a harness must stay where it was built.
struct ExportHarness : ShowSession
{
    ExportHarness()
    {
        // "c.wav" twice from two folders: both copies must survive.
        sources = { makeTone(path("media/a.wav"), 0.5), makeTone(path("media/b.wav"), 0.25),
                    makeTone(path("media/more/a.wav"), 0.1) };
        column = addAudioCue(show);
        // sources[0] to sources[2] go on players 1 to 3, which is the mapping the tests use to
        // match copies with sources.
        for (int i = 0; i < 3; ++i)
            putOnPlayer(show, i + 1, column, sources[i]);
        commands.hooks().exportProgress = [this](int done, int total, const QString &name) {
            progress << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(name);
        };
    }
    QStringList sources;
    QStringList progress;
    int column = 0;
};

} // namespace

TEST(MediaExport, FolderOpensAsAShowPlayingTheCopies)
{
    // Checked before the harness is built, because its constructor already runs sox.
    if (!test::haveProgram("sox"))
        GTEST_SKIP() << "sox is not installed";
    ExportHarness h;
    ASSERT_EQ(h.saveAs(QStringLiteral("tour.kvx3")), ShowCommands::SaveResult::Saved);
    const QString out = h.path(QStringLiteral("export/new"));
    h.prompter.paths = { out };
    h.commands.mnuCopyAudio_Click();
    EXPECT_TRUE(h.prompter.messages.empty());
    // Each report comes before its file, with the count finished so far. The closing "3/3 " has an
    // empty name, which leaves the trailing space.
    EXPECT_EQ(h.progress, QStringList({ "0/3 a.wav", "1/3 b.wav", "2/3 a.wav", "3/3 " }));

    ShowData exported;
    ASSERT_TRUE(loadShowFile(exported, out + "/tour.kvx3"));
    // Seconds times 44100: 0.5 gives 22050, 0.25 gives 11025 and 0.1 gives 4410. The lengths all
    // differ, so they also prove which source each copy came from, even for the two named a.wav.
    const int64_t frames[] = { 22050, 11025, 4410 };
    for (int player = 1; player <= 3; ++player) {
        const QString copy = exported.playerEntries.at(player, h.column).filePath;
        EXPECT_TRUE(copy.startsWith(out + "/")) << copy.toStdString();
        auto decoder = audio::openDecoder(copy);
        ASSERT_TRUE(decoder) << copy.toStdString();
        EXPECT_EQ(decoder->info().lengthFrames, frames[player - 1]);
    }
    EXPECT_EQ(exported.playerEntries.at(3, h.column).filePath, out + "/a(1).wav");
    // The open show keeps its own path and media.
    EXPECT_EQ(h.state.showFilePath, h.path(QStringLiteral("tour.kvx3")));
    EXPECT_EQ(h.show.playerEntries.at(1, h.column).filePath, h.sources[0]);
    // No file ending in .kvxpart may remain once the export is over.
    EXPECT_TRUE(QDir(out).entryList({ "*.kvxpart" }, QDir::Files).isEmpty());
}

TEST(MediaExport, AFailedCopyIsNamedAndTheRestGoOn)
{
    if (!test::haveProgram("sox"))
        GTEST_SKIP() << "sox is not installed";
    ExportHarness h;
    // Removed after it was put on player 2, so the show still names a file that can no longer be
    // read.
    QFile::remove(h.sources[1]);
    const QString out = h.path(QStringLiteral("export"));
    h.prompter.paths = { out };
    h.commands.mnuCopyAudio_Click();
    // One failed file gives one message, and its text holds the full source path, since a bare
    // name could be ambiguous.
    ASSERT_EQ(h.prompter.messages.size(), 1u);
    EXPECT_EQ(h.prompter.messages[0].title, "Copy to Folder");
    EXPECT_TRUE(h.prompter.messages[0].text.contains(h.sources[1]));
    EXPECT_TRUE(QFileInfo::exists(out + "/a.wav"));
    EXPECT_TRUE(QFileInfo::exists(out + "/a(1).wav"));
    // This session was never saved under a name, so the exported show is called newshow.kvx3.
    EXPECT_TRUE(QFileInfo::exists(out + "/newshow.kvx3"));
}

TEST(MediaExport, NoFolderOrUnwritableFolderIsReported)
{
    ShowSession s;
    // An empty path is the picker's answer when no folder was chosen.
    s.prompter.paths = { QString() };
    s.commands.mnuCopyAudio_Click();
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_EQ(s.prompter.messages[0].text, "Unable to export show to selected location.");
    EXPECT_EQ(s.prompter.messages[0].title, "Export Show");

    // A folder can't be created beneath a regular file, so this export fails whatever rights the
    // user running the test has.
    QFile blocker(s.path(QStringLiteral("blocker")));
    blocker.open(QIODevice::WriteOnly);
    s.prompter.messages.clear();
    s.prompter.paths = { s.path(QStringLiteral("blocker/inside")) };
    s.commands.mnuCopyAudio_Click();
    // Other messages may come first; just the last one is fixed, the report that the show file
    // couldn't be saved.
    ASSERT_FALSE(s.prompter.messages.empty());
    EXPECT_EQ(s.prompter.messages.back().text, "Unable to save show file in export show location.");
}

TEST(MediaExport, CopyLeavesNoTemporaryOnFailure)
{
    QTemporaryDir dir;
    // Calls the copy step directly with a source that doesn't exist. It must return false and
    // leave neither the target nor a partial file in the folder.
    EXPECT_FALSE(MediaExport::copyFile(dir.filePath("missing.wav"), dir.filePath("x.wav")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

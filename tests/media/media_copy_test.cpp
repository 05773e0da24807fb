// Gathering a show's media into a folder and exporting it by cue rules, over sox-made
// files: conversion checked with soxi, names that never overwrite this run's own copies,
// a source reached through a link that survives, no half file after a cancel, rule
// folders that stay inside the export folder, and an export that opens as a show.
#include "audio/setup/media_scan_engine.h"
#include "media/media_actions.h"
#include "media_scan_fixture.h"
#include "platform/audio/decode/decoder.h"
#include "shell/show_session.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvx::test {
namespace {

// Asks the separate soxi tool for one property of a file, so the rates and bit depths checked
// below don't rest on the program's own decoder. The answer is text, hence comparisons with
// strings such as "48000".
QString soxi(const QString &option, const QString &file)
{
    QByteArray out;
    runProgram("soxi", { option, file }, &out);
    return QString::fromUtf8(out).trimmed();
}

QString sha1(const QString &file)
{
    QByteArray out;
    runProgram("sha1sum", { file }, &out);
    // sha1sum prints the hash, then the file's name. Keeping the part before the first space lets
    // files with different paths compare equal when their bytes are equal.
    return QString::fromUtf8(out).section(' ', 0, 0);
}

// The show, the scripted prompter and the helpers for cues, players and tones come from
// MediaScanFixture. addCue returns an index into show.cueArray, which the tests use to fill in the
// cue's other fields.
struct MediaCopyTest : ::testing::Test, MediaScanFixture
{
    void SetUp() override
    {
        if (!haveProgram(QStringLiteral("sox")) || !haveProgram(QStringLiteral("soxi")))
            GTEST_SKIP() << "sox is not installed";
    }
    // Bound to the fixture's show: the tests fill or even replace that object after this member is
    // built, and each run must see its current content. The host's members are given by position,
    // and just the last one, the system sample rate, is filled in.
    MediaActions actions { show, kShowPlayers, engineMediaCopyServices(),
                           MediaActionHost { {}, {}, {}, {}, {}, [] {
                                                return 48000;
                                            } } };
    // Names no file that a test makes, yet the plans still hold each player's entry, so this list
    // doesn't decide what is copied.
    QStringList used() const { return { "x" }; }
};

TEST_F(MediaCopyTest, UpdateConvertsToTheSystemFormatAndRescalesMarkers)
{
    const int one = addCue("1");
    PlayerEntry &e = put(one, 1, tone("src/low.wav", 44100, 3.0), 44100);
    // At 44100 frames a second the markers stand at 1 s and 2 s. After conversion to 48000 the
    // same moments are frames 48000 and 96000, the values expected from the saved show below.
    e.startMarker = 44100;
    e.endMarker = 88200;
    e.loop2Start = 1000;
    show.showMediaSettings.importConvertType = 1; // 24-bit
    show.mediaLocation = path("media");
    QDir().mkpath(show.mediaLocation);
    // The three flags are, in order, convert to the system format, point the cue entries at the
    // copies, and overwrite files already in the folder.
    actions.updateFolder(used(), true, true, false);
    const QString copy = path("media/low.wav");
    EXPECT_EQ(soxi("-r", copy), "48000");
    EXPECT_EQ(soxi("-b", copy), "24");
    EXPECT_EQ(entry(one, 1).filePath, copy);
    EXPECT_EQ(entry(one, 1).sampleRate, 48000);
    // This field isn't rescaled with the start and end markers; scaling would have given about
    // 1088.
    EXPECT_EQ(entry(one, 1).loop2Start, 1000);
    EXPECT_TRUE(QFileInfo::exists(path("src/low.wav")));

    // The rescaled markers are read back from the saved file by a separate Python script, so the
    // check covers what the show file holds and not just the entry in memory.
    ASSERT_EQ(saveShowFile(show, path("show.kvx3")), -1);
    QByteArray out;
    ASSERT_TRUE(runProgram(
        "python3",
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")),
          path("show.kvx3") },
        &out));
    const QJsonObject f
        = QJsonDocument::fromJson(out).object().value("entryFiles").toArray()[0].toObject();
    EXPECT_EQ(f.value("path").toString(), copy);
    EXPECT_EQ(f.value("rate").toInt(), 48000);
    EXPECT_EQ(f.value("start").toInt(), 48000);
    EXPECT_EQ(f.value("end").toInt(), 96000);
}

// Without overwrite a second copy gets the next free name; two sources of one name in one
// run both survive even with overwrite on; a file in the system format is adopted.
TEST_F(MediaCopyTest, NamesNeverReplaceThisRunsCopies)
{
    const int one = addCue("1");
    put(one, 1, tone("a/x.wav", 44100, 1.0));
    put(one, 2, tone("b/x.wav", 44100, 2.0));
    // Made at 48000, the rate the host reports, so the second run can adopt its copy. The two
    // x.wav files are at 44100 and don't qualify.
    put(one, 3, tone("c/ok.wav", 48000, 1.0));
    show.mediaLocation = path("media");
    QDir().mkpath(show.mediaLocation);
    // Overwrite is on but the entries are not updated, so they still name the sources when the
    // second run starts. The second x.wav must step aside to x(1).wav, since x.wav was written by
    // this same run.
    actions.updateFolder(used(), false, false, true);
    EXPECT_EQ(sha1(path("media/x.wav")), sha1(path("a/x.wav")));
    EXPECT_EQ(sha1(path("media/x(1).wav")), sha1(path("b/x.wav")));
    const auto &plan = actions.lastPlan();
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_TRUE(plan[2].converted); // copied: ok.wav was not in the folder yet

    // Now overwrite is off and entries are updated. x.wav and x(1).wav are both taken by the first
    // run, so player 1's file goes to x(2).wav.
    actions.updateFolder(used(), false, true, false);
    EXPECT_TRUE(QFileInfo::exists(path("media/x(2).wav")));
    EXPECT_EQ(entry(one, 1).filePath, path("media/x(2).wav"));
    // Already there in the system format: taken as it is.
    EXPECT_EQ(entry(one, 3).filePath, path("media/ok.wav"));
    // The plan follows the players' order, so index 2 is player 3's ok.wav; false here means that
    // no new copy was made.
    EXPECT_FALSE(actions.lastPlan()[2].converted);
    EXPECT_FALSE(QFileInfo::exists(path("media/ok(1).wav")));
}

TEST_F(MediaCopyTest, SourceThatIsTheTargetThroughALinkSurvives)
{
    const QString source = tone("real/a.wav", 44100, 1.0);
    const QString before = sha1(source);
    // linked/a.wav and real/a.wav are now one file under two paths. With overwrite on, a check
    // that compared just the path text would miss this and could destroy the source while
    // replacing the "target".
    ASSERT_TRUE(QFile::link(path("real"), path("linked")));
    // The first two spellings also differ from the plain path by "./" or a doubled slash, so
    // comparing unnormalised text fails even without the link.
    for (const QString &spelling : { path("real/./a.wav"), path("real//a.wav"), source }) {
        SCOPED_TRACE(spelling.toStdString());
        const int cue = addCue("1");
        put(cue, 1, spelling);
        show.mediaLocation = path("linked");
        actions.updateFolder(used(), false, true, true);
        EXPECT_EQ(sha1(source), before);
        EXPECT_EQ(entry(cue, 1).filePath, path("linked/a.wav"));
        EXPECT_FALSE(QFileInfo::exists(path("real/a(1).wav")));
        // Back to the header row alone for the next spelling. The header's link has to be ended
        // too, or it would still name the cue just removed.
        show.cueArray.resize(1);
        show.cueArray[0].nextCue = NO_NEXT_CUE;
    }
}

TEST_F(MediaCopyTest, CancelLeavesNoHalfFile)
{
    const QString source = tone("big.wav", 48000, 5.0);
    std::atomic<bool> cancel { true };
    // Tried first before the target folder has been made here and then with it in place; a
    // cancelled copy must report false both times.
    EXPECT_FALSE(MediaCopy::copyFile(source, path("out/big.wav"), cancel));
    QDir().mkpath(path("out"));
    EXPECT_FALSE(MediaCopy::copyFile(source, path("out/big.wav"), cancel));
    // Hidden entries are listed as well, so a temporary file with a leading dot would also be
    // caught.
    EXPECT_EQ(QDir(path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    // The same call succeeds once the flag is cleared, which shows that the flag, and not the
    // paths, stopped it.
    cancel = false;
    EXPECT_TRUE(MediaCopy::copyFile(source, path("out/big.wav"), cancel));
    EXPECT_EQ(sha1(path("out/big.wav")), sha1(source));

    // A job cancelled before its first file copies nothing and keeps every entry's path.
    const int one = addCue("1");
    put(one, 1, source);
    MediaCopy job(MediaCopy::buildPlan(show, kShowPlayers, [&](int) { return path("job"); }), {},
                  engineMediaCopyServices());
    job.cancel();
    job.run();
    EXPECT_EQ(job.done(), 0);
    // Applying the plan after the cancelled run must skip files that were not copied; otherwise
    // the entry would name a file in the job folder that doesn't exist.
    MediaCopy::applyCopiedPaths(show, job.plan());
    EXPECT_EQ(entry(one, 1).filePath, source);
}

TEST_F(MediaCopyTest, CancelledFolderPickerKeepsTheMediaFolder)
{
    show.mediaLocation = path("keep");
    QDir().mkpath(show.mediaLocation);
    // No path has been queued in the prompter, which stands for a cancelled picker: the call
    // returns false and the setting stays.
    EXPECT_FALSE(actions.changeMediaFolder());
    EXPECT_EQ(show.mediaLocation, path("keep"));
    QDir().mkpath(path("new"));
    prompter.paths = { path("new") };
    EXPECT_TRUE(actions.changeMediaFolder());
    EXPECT_EQ(show.mediaLocation, path("new"));
}

// --- export by cue rules ----------------------------------------------------------------

TEST(MediaExportRules, FolderSafeNames)
{
    // Characters are replaced one for one: "*?<>|" becomes "-_[]_". A name that is empty or just
    // "." or ".." becomes "_", so it still gives a real folder. "../x" turns into the single name
    // ".._x" because its slash is replaced.
    const std::pair<const char *, const char *> cases[] = {
        { "Act 1: Opening", "Act 1- Opening" },
        { "a\\b/c", "a_b_c" },
        { "*?<>|", "-_[]_" },
        { "\"quoted\"", "'quoted'" },
        { "", "_" },
        { ".", "_" },
        { "..", "_" },
        { "../x", ".._x" },
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(MediaActions::folderSafeName(in), out) << in;
}

TEST_F(MediaCopyTest, ExportByRulesMakesTheRuleFolders)
{
    const auto cue = [&](const char *number, const char *act, const char *description, int16_t rule,
                         const QString &file) {
        const int c = addCue(number);
        show.cueArray[size_t(c)].actName = act;
        show.cueArray[size_t(c)].description = description;
        show.cueArray[size_t(c)].exportRule = rule;
        put(c, 1, file);
    };
    const QString a = tone("src/a.wav");
    // Rule 1 uses the act name. Rule 2 uses the description, or the cue number when that is empty,
    // giving "12.50". Rule 8 puts a description folder inside custom folder 1, giving FX/Thunder.
    // The file a.wav is on two cues with different rules and must arrive in both places.
    cue("1.00", "Act 1: Opening", "Overture", 1, a);
    cue("12.50", "", "", 2, tone("src/b.wav"));
    cue("14.00", "", "Thunder", 8, tone("src/c.wav"));
    cue("15.00", "", "Rain", 5, a); // custom 2 empty: the export folder itself
    prompter.paths = { path("EXPORT") };
    MediaExportChoice choice;
    choice.useRules = true;
    choice.custom = { "FX", "", "", "" };
    EXPECT_EQ(actions.exportMedia(used(), choice), path("EXPORT"));
    QByteArray out;
    // find lists the starting folder too, so EXPORT itself is part of the expected list. Its order
    // isn't fixed, hence the sort.
    ASSERT_TRUE(runProgram("find", { path("EXPORT"), "-type", "d" }, &out));
    QStringList dirs = QString::fromUtf8(out).trimmed().split('\n');
    dirs.sort();
    EXPECT_EQ(dirs,
              QStringList({ path("EXPORT"), path("EXPORT/12.50"), path("EXPORT/Act 1- Opening"),
                            path("EXPORT/FX"), path("EXPORT/FX/Thunder") }));
    EXPECT_TRUE(QFileInfo::exists(path("EXPORT/a.wav")));
    EXPECT_TRUE(QFileInfo::exists(path("EXPORT/Act 1- Opening/a.wav")));

    // Rules off: every file straight into the folder.
    prompter.paths = { path("FLAT") };
    // The cues keep their rule numbers; the choice alone must switch them off.
    choice.useRules = false;
    actions.exportMedia(used(), choice);
    out.clear();
    ASSERT_TRUE(runProgram("find", { path("FLAT"), "-type", "d" }, &out));
    EXPECT_EQ(QString::fromUtf8(out).trimmed(), path("FLAT"));
}

// Names from a show file that would climb out of the export folder stay inside it.
TEST_F(MediaCopyTest, NamesFromAShowStayInsideTheExportFolder)
{
    const int c = addCue("1");
    show.cueArray[size_t(c)].description = "..";
    show.cueArray[size_t(c)].exportRule = 2;
    put(c, 1, tone("src/a.wav"));
    const int d = addCue("2");
    show.cueArray[size_t(d)].description = "..";
    show.cueArray[size_t(d)].exportRule = 8;
    put(d, 1, tone("src/b.wav"));
    show.mediaExportSettings.exportCustomFolder1 = "../x";
    show.mediaExportSettings.exportUseRules = -1;
    // Saving and loading first makes the awkward names arrive the way they would from a show file
    // on disk.
    ASSERT_EQ(saveShowFile(show, path("show.kvx3")), -1);
    ShowData loaded;
    ASSERT_NE(loadShowFile(loaded, path("show.kvx3")), 0);
    show = loaded;
    // EXPORT sits one level down so that the walk from "deep" also shows anything written beside
    // it. A raw ".." or "../x" would land there.
    QDir().mkpath(path("deep/EXPORT"));
    prompter.paths = { path("deep/EXPORT") };
    // No choice is passed here: the rules and custom folder come from the show's own export
    // settings.
    ASSERT_EQ(actions.justCopy(used()), path("deep/EXPORT"));
    // QDir::Hidden is needed because ".._x" begins with a dot and would otherwise be left out of
    // the listing.
    QDirIterator it(path("deep"), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList written;
    while (it.hasNext())
        written << it.next();
    written.sort();
    EXPECT_EQ(written,
              QStringList({ path("deep/EXPORT"), path("deep/EXPORT/.._x"),
                            path("deep/EXPORT/.._x/_"), path("deep/EXPORT/.._x/_/b.wav"),
                            path("deep/EXPORT/_"), path("deep/EXPORT/_/a.wav") }));
}

// "Export Show to New Folder" through the manager's copy: the folder opens as a show whose
// entries name the copies, which decode.
TEST(MediaJustCopy, ExportedFolderOpensAsAShowPlayingItsCopies)
{
    if (!haveProgram(QStringLiteral("sox")))
        GTEST_SKIP() << "sox is not installed";
    ShowSession h;
    QDir().mkpath(h.path("more"));
    const QString a = h.path("a.wav");
    const QString b = h.path("more/a.wav");
    // The two files share a name but differ in length, so they are different media that must not
    // be merged.
    for (const QString &file : { a, b })
        ASSERT_TRUE(runProgram("sox",
                               { "-n", "-r", "44100", "-c", "1", file, "synth",
                                 file == a ? "0.5" : "0.25", "sine", "440" }));
    CueRecord cue;
    cue.cueNumber = "1.00";
    cue.nextCue = NO_NEXT_CUE;
    cue.playerColumn = int16_t(h.show.playerEntries.addColumn());
    h.show.cueArray.push_back(cue);
    // The cue list is linked by index, so the header must name the new last row for the cue to be
    // reached.
    h.show.cueArray[0].nextCue = int16_t(h.show.cueArray.size() - 1);
    int player = 1;
    for (const QString &file : { a, b }) {
        PlayerEntry &e = h.show.playerEntries.entry(player++, cue.playerColumn);
        e.fileName = QFileInfo(file).fileName();
        e.filePath = file;
    }
    MediaActions actions(h.show, kShowPlayers, engineMediaCopyServices(), {});
    // The session's export command gets the folder from the return value and, through the out
    // parameter, a function that writes the copies' paths into a ShowData. That lets the exported
    // show change while the open one stays as it was.
    h.commands.hooks().justCopy = [&](std::function<void(ShowData &)> &pointAtCopies) {
        return actions.justCopy({ a }, &pointAtCopies);
    };
    ASSERT_EQ(h.saveAs("tour.kvx3"), ShowCommands::SaveResult::Saved);
    h.prompter.paths = { h.path("export") };
    h.commands.mnuCopyAudio_Click();
    EXPECT_TRUE(h.prompter.messages.empty());
    const QString exported = h.path("export/tour.kvx3");
    // The exported file must start with the show format's 32-character signature.
    EXPECT_EQ(readFile(exported).left(32), "KVX_SHOW_CONTROL_QRN_ELECTRONICS");
    ShowData copy;
    ASSERT_NE(loadShowFile(copy, exported), 0);
    QStringList paths;
    for (int p = 1; p <= 2; ++p) {
        const QString file = copy.playerEntries.at(p, cue.playerColumn).filePath;
        paths << file;
        EXPECT_NE(audio::openDecoder(file), nullptr) << file.toStdString();
    }
    EXPECT_EQ(paths, QStringList({ h.path("export/a.wav"), h.path("export/a(1).wav") }));
    // The open show keeps its own paths.
    EXPECT_EQ(h.show.playerEntries.at(1, cue.playerColumn).filePath, a);
}

} // namespace
} // namespace kvx::test

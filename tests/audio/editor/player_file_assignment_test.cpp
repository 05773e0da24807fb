// A file put into the editor's entry from real files made by sox and ffmpeg: the
// once-per-run format and sample-rate questions, the markers of a replaced file, and a
// new entry as the independent show reader finds it in the saved show.
#include "audio/control/player_entry.h"
#include "audio/editor/external_editor.h"
#include "audio/editor/player_editor.h"
#include "audio/editor/player_file_assignment.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace kvx::test {
namespace {

// Builds a three-row show with player 3 of cue 1 on view, then puts generated audio files into
// that entry and checks what was asked and what was stored. load() queues a path for the file
// dialog and calls loadPlayerFile, which takes answers to its questions from prompts.answers. The
// messages, the entry and the list of imported names build up through a test, so a later load
// meets the state left by earlier ones. The last test hands the same entry to ExternalEditor,
// which gives its copy back through replaceWithCopiedFile.
class PlayerFileAssignmentTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The settings are one object shared by the whole test program, so values left by another
        // test would carry over into this one.
        settings() = Settings {};
        settings().audio.defaultPlayerLevel = -6.f;
        settings().audio.activeSampleRate = 48000.f;
        // Turns the sample-rate question on; the test that wants a 24000 Hz file kept at its own
        // rate sets this to 0.
        settings().audio.wavCheckSampleRate = -1;
        Startup::initNewProgramShow(show, false);
        show.cueArray.resize(3);
        for (int c = 1; c <= 2; ++c) {
            show.cueArray[size_t(c)].cueNumber = QStringLiteral("%1.00").arg(c);
            // Links rows 0, 1 and 2 both ways; row 0 is the header cue, which refuses audio.
            show.cueArray[size_t(c)].prevCue = int16_t(c - 1);
            show.cueArray[size_t(c - 1)].nextCue = int16_t(c);
        }
        show.cueArray[2].nextCue = 999;
        editor.hooks.selectedCue = [] {
            return 1;
        };
        editor.dsListSelect(3);
        editor.updateWavPlayer(false, 0);
        // Stands in for the converter: it notes the name, resamples to 48000 and returns the new
        // path, or an empty string when sox fails. cd.wav becomes imported_cd.wav.
        files.importAudioFile = [this](const QString &path) {
            imported << QFileInfo(path).fileName();
            const QString out = dir.filePath(QStringLiteral("imported_")
                                             + QFileInfo(path).baseName() + QStringLiteral(".wav"));
            return runProgram("sox", { path, "-r", "48000", out }) ? out : QString();
        };
    }
    void TearDown() override { settings() = Settings {}; }

    QString sox(const QString &name, int rate, const QString &seconds)
    {
        const QString path = dir.filePath(name);
        // EXPECT, because ASSERT returns without a value and would not compile in a function that
        // returns a QString.
        EXPECT_TRUE(runProgram("sox",
                               { "-n", "-r", QString::number(rate), "-c", "1", "-b", "16", path,
                                 "synth", seconds, "sine", "440" }));
        return path;
    }
    QString mp3(const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(runProgram("ffmpeg",
                               { "-v", "error", "-y", "-f", "lavfi", "-i",
                                 "sine=frequency=440:duration=1", "-ar", "48000", path }));
        return path;
    }
    void load(const QString &path)
    {
        // The path must be queued before the call, since the dialog is answered from this list
        // while loadPlayerFile runs.
        prompts.paths.push_back(path);
        files.loadPlayerFile(false);
    }
    QStringList titles() const
    {
        QStringList t;
        for (const MessageRequest &m : prompts.messages)
            t << m.title;
        return t;
    }
    const PlayerEntry &entry() const { return editor.shownEntry(); }

    QTemporaryDir dir;
    RecordingPrompter prompts;
    ShowData show;
    PlayerEditor editor { show };
    // Built from show and editor, so it has to stay declared after both: members are constructed
    // in the order written here.
    PlayerFileAssignment files { show, editor };
    QStringList imported;
};

TEST_F(PlayerFileAssignmentTest, FormatQuestionOncePerRun)
{
    // Both files are made at 48000 Hz, so the question about the rate cannot join the titles
    // checked below.
    prompts.answers = { PromptAnswer::No };
    load(mp3("one.mp3"));
    EXPECT_EQ(titles(), QStringList { "File Format" });
    EXPECT_EQ(entry().fileName, "one.mp3"); // No: used as it is
    load(mp3("two.mp3"));
    EXPECT_EQ(titles(), QStringList { "File Format" });
    EXPECT_EQ(entry().fileName, "two.mp3");
    EXPECT_TRUE(imported.isEmpty());
    // The flag that the question was put is kept in the show itself, with -1 for yes.
    EXPECT_EQ(show.formatQuestionAsked, -1);
    // The dialog offers every type in either case.
    ASSERT_FALSE(prompts.fileDialogs.empty());
    EXPECT_TRUE(prompts.fileDialogs[0].filter.contains("*.mp3 *.MP3"));
    EXPECT_EQ(prompts.fileDialogs[0].title, "Open Audio File");
}

TEST_F(PlayerFileAssignmentTest, RateQuestionAndConversion)
{
    prompts.answers = { PromptAnswer::Yes };
    load(sox("cd.wav", 44100, "1"));
    ASSERT_EQ(titles(), QStringList { "Sample Rate Mismatch" });
    EXPECT_TRUE(prompts.messages[0].text.contains("(48000Hz) ?"));
    // The entry takes the path that importAudioFile returned, not the one picked in the dialog.
    EXPECT_EQ(entry().fileName, "imported_cd.wav");
    EXPECT_EQ(entry().sampleRate, 48000);
    // Yes keeps resampling without asking; a file at the system rate is not touched.
    load(sox("cd2.wav", 44100, "1"));
    load(sox("ok.wav", 48000, "1"));
    EXPECT_EQ(titles().size(), 1);
    EXPECT_EQ(imported, QStringList({ "cd.wav", "cd2.wav" }));
    EXPECT_EQ(entry().fileName, "ok.wav");
}

TEST_F(PlayerFileAssignmentTest, ReplacingATrimmedEntryAsksToRetainMarkers)
{
    load(sox("short.wav", 48000, "2"));
    PlayerEntry *e = editor.targetEntry();
    ASSERT_NE(e, nullptr);
    e->trimmed = -1;
    e->startMarker = 4800;
    // (124800 - 4800) / 48000 gives the 2.5 s. The end lies past the 96000 frames of short.wav but
    // within the 144000 of long.wav, so the markers fit the new file.
    e->endMarker = 124800; // 2.5 s kept between the markers
    e->level() = -12.f;
    prompts.answers = { PromptAnswer::Yes };
    load(sox("long.wav", 48000, "3"));
    EXPECT_EQ(titles(), QStringList { "Retain Markers" });
    EXPECT_EQ(entry().startMarker, 4800);
    EXPECT_FLOAT_EQ(entry().level(), -12.f); // a replaced file keeps the entry's settings

    // A shorter file resets the markers without asking.
    load(sox("shorter.wav", 48000, "1"));
    EXPECT_EQ(titles().size(), 1);
    // 1 s holds 48000 frames, fewer than the 120000 between the markers, so the entry goes back to
    // the whole file.
    EXPECT_EQ(entry().startMarker, 0);
    EXPECT_EQ(entry().endMarker, 48000);
    EXPECT_EQ(entry().trimmed, 0);
}

TEST_F(PlayerFileAssignmentTest, KeptMarkersFollowTheNewFilesRate)
{
    settings().audio.wavCheckSampleRate = 0;
    load(sox("a48.wav", 48000, "2"));
    PlayerEntry *e = editor.targetEntry();
    ASSERT_NE(e, nullptr);
    // Here markerFlag is set and trimmed is left alone; that is enough to bring up the same
    // question.
    e->markerFlag = -1;
    e->startMarker = 4800;
    e->endMarker = 48000;
    prompts.answers = { PromptAnswer::Yes };
    load(sox("a24.wav", 24000, "3"));
    EXPECT_EQ(titles(), QStringList { "Retain Markers" });
    // Markers count frames, so the same moments need new numbers: 4800 * 24000 / 48000 = 2400,
    // still 0.1 s, and 48000 becomes 24000, still 1 s.
    EXPECT_EQ(entry().startMarker, 2400);
    EXPECT_EQ(entry().endMarker, 24000);
    EXPECT_EQ(entry().sampleRate, 24000);
}

TEST_F(PlayerFileAssignmentTest, HeaderCueAndBadFilesChangeNothing)
{
    const QString bad = dir.filePath("bad.wav");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not audio at all");
    // Closing flushes the text to disk before the loader opens the file.
    f.close();
    load(bad);
    EXPECT_EQ(titles(), QStringList { "KVX WavEngine" });
    // Still 0: the failed load gave the cue no column of entries.
    EXPECT_EQ(show.cueArray[1].playerColumn, 0);
    editor.hooks.selectedCue = [] {
        return 0;
    };
    files.loadPlayerFile(false);
    EXPECT_EQ(prompts.messages.back().text, "Cannot add data to default header cue!");
}

TEST_F(PlayerFileAssignmentTest, DropsOfAudioTypesOnlyAndNotDuringOtherDrags)
{
    EXPECT_TRUE(files.acceptsDrop("/m/Song.MP3"));
    EXPECT_TRUE(files.acceptsDrop("/m/song.flac"));
    EXPECT_FALSE(files.acceptsDrop("/m/notes.txt"));
    bool dragging = true;
    // The flag is captured by reference, so changing it later switches the answer without setting
    // the hook again.
    files.otherDragActive = [&dragging] {
        return dragging;
    };
    EXPECT_FALSE(files.acceptsDrop("/m/song.wav"));
    // A drop on an entry whose action takes no file does nothing.
    dragging = false;
    editor.actionChosen(1);
    // A real, readable file, so the refusal comes from the chosen action and not from the file.
    files.dropFile(sox("late.wav", 48000, "1"));
    EXPECT_TRUE(entry().fileName.isEmpty());
    EXPECT_EQ(entry().action, 1);
}

TEST_F(PlayerFileAssignmentTest, NewEntryAsTheShowReaderFindsIt)
{
    load(sox("new.wav", 48000, "1"));
    const QString path = dir.filePath("show.kvx3");
    ASSERT_EQ(saveShowFile(show, path), -1);
    QByteArray out;
    // The script parses the saved file by itself and prints JSON, so an error shared by the
    // program's own writer and reader would not hide here.
    ASSERT_TRUE(runProgram(
        "python3",
        { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")), path },
        &out));
    const QJsonObject r = QJsonDocument::fromJson(out).object();
    const QJsonArray entries = r.value("storedEntries").toArray();
    const QJsonArray routing = r.value("entryRouting").toArray();
    // Output that is not JSON parses to an empty object and so to no entries; stopping here keeps
    // the indexing below in range.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject().value("file").toString(), "new.wav");
    EXPECT_EQ(entries[0].toObject().value("player").toInt(), 3);
    const QJsonObject e = routing[0].toObject();
    EXPECT_EQ(e.value("level").toDouble(), -6.0);
    EXPECT_EQ(e.value("pan").toInt(), 0);
    EXPECT_TRUE(e.value("outputsOff").toBool());
}

// The editor is a script that writes the arguments it got: a name full of shell characters
// reaches it as one argument and runs nothing; the copy is made once and taken by the entry.
TEST_F(PlayerFileAssignmentTest, ExternalEditorGetsTheCopyAsOneArgument)
{
    const QString script = dir.filePath("fake editor.sh");
    const QString argsFile = dir.filePath("args");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes the argument count, then each argument on its own line. The result goes to a
        // temporary name and is renamed when complete, so the test never reads a half-written
        // file.
        f.write("#!/bin/sh\n"
                "out=\"$(dirname \"$0\")/args\"\n"
                "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                "mv \"$out.tmp\" \"$out\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // If a shell expanded this name it would run touch and leave a file called x, which is looked
    // for further down.
    load(sox("My Song $(touch x).wav", 48000, "1"));
    ASSERT_EQ(entry().fileName, "My Song $(touch x).wav");

    ExternalEditor external(show);
    external.editorPath = [&script] {
        return script;
    };
    external.copyFirst = [] {
        return true;
    };
    external.replaceWithCopiedFile = [this](const QString &name, const QString &path) {
        files.replaceWithCopiedFile(name, path);
    };
    auto runEditor = [&] {
        // The old result must go first, or the wait below would end at once on the previous run's
        // arguments.
        QFile::remove(argsFile);
        const QString opened = external.openExternalEditor(3, editor.shownColumn());
        // The editor is a separate process, so its result arrives later; the wait keeps the event
        // loop running for up to 20 s.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(argsFile); }, 20000));
        QFile f(argsFile);
        f.open(QIODevice::ReadOnly);
        return std::pair { opened, QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) };
    };
    const QString copy = dir.filePath("My Song $(touch x) - Edit.wav");
    auto [opened, args] = runEditor();
    EXPECT_EQ(opened, copy);
    // The first line is the count: 1 shows that the spaces in the path did not split it.
    EXPECT_EQ(args, (QStringList { "1", copy }));
    EXPECT_EQ(entry().fileName, "My Song $(touch x) - Edit.wav");
    EXPECT_EQ(entry().filePath, copy);
    // x would appear in the working directory of whatever ran the command, so both likely places
    // are checked.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("x")));

    // Again: the entry's copy itself, no second copy.
    std::tie(opened, args) = runEditor();
    EXPECT_EQ(args, (QStringList { "1", copy }));
    // The original and its one copy.
    EXPECT_EQ(QDir(dir.path()).entryList({ "*.wav" }).size(), 2);

    external.editorPath = [this] {
        return dir.filePath("no such editor");
    };
    prompts.messages.clear();
    EXPECT_EQ(external.openExternalEditor(3, editor.shownColumn()), QString());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "External Editor Application not found: " + dir.filePath("no such editor"));
    EXPECT_EQ(prompts.messages[0].title, "External Editor");

    // A file that went away: said, and nothing started.
    external.editorPath = [&script] {
        return script;
    };
    show.playerEntries.entry(3, editor.shownColumn()).filePath = dir.filePath("gone.wav");
    QFile::remove(argsFile);
    EXPECT_EQ(external.openExternalEditor(3, editor.shownColumn()), QString());
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, "Unable to locate file or Media Folder Incorrect!");
    EXPECT_EQ(prompts.messages[1].title, "Edit File");
}

} // namespace
} // namespace kvx::test

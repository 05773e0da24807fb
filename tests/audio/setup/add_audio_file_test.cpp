// One audio file onto one player of a cue: the refusals, the entry filled from the engine's
// check of a real file, the column a cue gets, and what a replaced entry keeps.
#include "audio/setup/add_audio_file.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include "../engine/engine_test_util.h"
#include "support/cd_image.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kvx::test {
namespace {

class AddAudioFile : public ::testing::Test
{
public:
    void SetUp() override
    {
        settings() = Settings {};
        settings().audio.defaultPlayerLevel = -6.f;
        Startup::initNewProgramShow(show, false);
        show.cueArray.resize(4); // cues 1..3 without audio
    }
    void TearDown() override { settings() = Settings {}; }

    // A mono 16-bit WAV of `seconds` at 8000 Hz made by sox.
    QString wav(const QString &name, const QString &seconds)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(runProgram(
            "sox",
            { "-n", "-r", "8000", "-c", "1", "-b", "16", path, "synth", seconds, "sine", "440" }));
        return path;
    }
    int add(int player, int cue, const QString &path, bool ask = true, int routing = -1,
            int value = 0)
    {
        QString name = QFileInfo(path).fileName();
        QString p = path;
        return adder.addFileToCue(player, cue, name, p, 0, ask, routing, value);
    }
    const PlayerEntry &entry(int player, int cue) const
    {
        return show.playerEntries.at(player, show.cueArray[size_t(cue)].playerColumn);
    }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    ShowData show;
    AudioFileAdder adder { show };
};

TEST_F(AddAudioFile, RefusalsChangeNothing)
{
    QString empty;
    QString path = wav("a.wav", "1");
    EXPECT_EQ(adder.addFileToCue(1, 0, empty, path, 0, true, -1, 0), 0);
    EXPECT_TRUE(prompter.messages.empty()); // an empty name: not even the header message

    EXPECT_EQ(add(1, 0, path), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("WavPlayer"));
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Cannot add data to default header cue!"));

    // Not audio: the check's message, and the cue still has no column.
    const QString junk = dir.filePath("junk.wav");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no audio at all, just text");
    f.close();
    EXPECT_LT(add(1, 2, junk), 0);
    EXPECT_EQ(prompter.messages.back().title, QStringLiteral("KVX WavEngine"));
    EXPECT_TRUE(prompter.messages.back().text.startsWith(QStringLiteral("junk.wav\r\n\r\nThe ")));
    EXPECT_EQ(show.cueArray[2].playerColumn, 0);

    EXPECT_LT(add(1, 2, dir.filePath("missing.wav")), 0);
    EXPECT_EQ(show.cueArray[2].playerColumn, 0);
    EXPECT_EQ(show.playerEntries.allocatedCount(), 0);
}

TEST_F(AddAudioFile, FillsTheEntryFromTheFileAndReusesAReleasedColumn)
{
    show.playerEntries.redim(kShowPlayers, 3);
    show.playerEntries.entry(1, 2).fileName = QLatin1String(kBlankEntryMarker);
    show.keywordRules.resize(2);
    show.keywordRules[1].keyword = QStringLiteral("vox");
    show.keywordRules[1].routingType = 2; // multi: the patch is the routing group
    show.keywordRules[1].patch = 3;

    const QString longFile = wav("Long VOX.wav", "125");
    EXPECT_EQ(add(4, 1, longFile), 125);
    EXPECT_EQ(show.cueArray[1].playerColumn, 2); // the released column, not a new one
    const PlayerEntry &e = entry(4, 1);
    EXPECT_EQ(e.fileName, QStringLiteral("Long VOX.wav"));
    EXPECT_EQ(e.filePath, longFile);
    EXPECT_EQ(e.lengthMinutes, 2);
    EXPECT_EQ(e.lengthSeconds, 5);
    EXPECT_EQ(e.endMarker, 125 * 8000);
    EXPECT_EQ(e.sampleRate, 8000);
    EXPECT_EQ(e.inUse, -1);
    EXPECT_EQ(e.level(), -6.f);
    EXPECT_EQ(e.levels[1], -100.f);
    EXPECT_EQ(e.levels[64], -100.f);
    EXPECT_EQ(e.routingType, 2);
    EXPECT_EQ(e.routingGroup, 3);
    EXPECT_FALSE(e.fileDateTime.isEmpty());

    // Without a rule: the player's default routing; a short file counts one second.
    EXPECT_EQ(add(5, 1, wav("blip.wav", "0.2")), 1);
    EXPECT_EQ(entry(5, 1).lengthMinutes, 0);
    EXPECT_EQ(entry(5, 1).lengthSeconds, 1);
    EXPECT_EQ(entry(5, 1).routingType, show.defaultRouting[5].routingType);
    EXPECT_EQ(entry(5, 1).patch, show.defaultRouting[5].patch);

    // No released column left: the table grows.
    EXPECT_EQ(add(1, 3, longFile, true, 0, 2), 125);
    EXPECT_EQ(show.cueArray[3].playerColumn, 4);
    EXPECT_EQ(entry(1, 3).patch, 2);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(AddAudioFile, AnOccupiedPlayerIsReplacedOnlyWhenTheOperatorSaysSo)
{
    const QString first = wav("first.wav", "1");
    const QString second = wav("second.wav", "2");
    ASSERT_EQ(add(1, 1, first), 1);
    PlayerEntry &e = show.playerEntries.entry(1, show.cueArray[1].playerColumn);
    e.level() = -3.f;
    e.pan = 20;
    e.startMarker = 100;
    e.loop2Enabled = -1;

    prompter.answers = { PromptAnswer::No };
    EXPECT_EQ(add(1, 1, second), 0);
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("Target player contains data. Overwrite?"));
    EXPECT_EQ(entry(1, 1).fileName, QStringLiteral("first.wav"));

    prompter.answers = { PromptAnswer::Yes };
    EXPECT_EQ(add(1, 1, second), 2);
    EXPECT_EQ(entry(1, 1).fileName, QStringLiteral("second.wav"));
    EXPECT_EQ(entry(1, 1).level(), -3.f); // the operator's settings stay
    EXPECT_EQ(entry(1, 1).pan, 20);
    EXPECT_EQ(entry(1, 1).loop2Enabled, -1);
    EXPECT_EQ(entry(1, 1).startMarker, 0); // the markers fit the new file
    EXPECT_EQ(entry(1, 1).endMarker, 2 * 8000);

    // An entry with only an action counts as content too; without asking it is replaced.
    show.playerEntries.entry(2, show.cueArray[1].playerColumn).action = 1;
    const size_t asked = prompter.messages.size();
    EXPECT_EQ(add(2, 1, first, false), 1);
    EXPECT_EQ(prompter.messages.size(), asked);
    EXPECT_EQ(entry(2, 1).action, 0);
}

TEST_F(AddAudioFile, TheConversionQuestionsComeOnceAndTheCopyIsWhatIsAdded)
{
    // A converter that writes a 48000 Hz WAV beside the file, as the media import would.
    std::vector<QString> converted;
    adder.importAudioFile = [this, &converted](const QString &path) {
        const QString out = dir.filePath(QFileInfo(path).completeBaseName() + "_48k.wav");
        if (!runProgram("sox", { path, "-r", "48000", out }))
            return QString();
        converted.push_back(path);
        return out;
    };
    settings().audio.activeSampleRate = 48000.f;
    settings().audio.wavCheckSampleRate = -1;
    const QString flac = dir.filePath("song.flac");
    ASSERT_TRUE(runProgram("sox", { wav("song.wav", "1"), flac }));

    // A FLAC file at 8000 Hz: both questions, format first; Yes to the first converts.
    prompter.answers = { PromptAnswer::Yes, PromptAnswer::No };
    QString name = QStringLiteral("song.flac");
    QString path = flac;
    EXPECT_EQ(adder.addFileToCue(1, 1, name, path, 0, true, -1, 0), 1);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("File Format"));
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Sample Rate Mismatch"));
    EXPECT_TRUE(prompter.messages[1].text.contains(QStringLiteral("rate (48000Hz) ?\r\n\r\nYou")));
    EXPECT_EQ(name, QStringLiteral("song_48k.wav")); // the caller sees the copy
    EXPECT_EQ(entry(1, 1).filePath, path);
    EXPECT_EQ(entry(1, 1).sampleRate, 48000);
    EXPECT_EQ(show.showMediaSettings.convertCompressedFiles, -1);
    EXPECT_EQ(show.showMediaSettings.resampleFiles, 0);

    // Asked once: a WAV at the wrong rate is now added as it is, without a question.
    EXPECT_EQ(add(2, 1, dir.filePath("song.wav")), 1);
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(entry(2, 1).sampleRate, 8000);

    // A conversion that makes nothing: no message of its own, name and path emptied.
    adder.importAudioFile = [](const QString &) {
        return QString();
    };
    name = QStringLiteral("song.flac");
    path = flac;
    EXPECT_EQ(adder.addFileToCue(3, 1, name, path, 0, true, -1, 0), -5);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(entry(3, 1).fileName, QString());

    // The program runs on while a file converts: a show replaced meanwhile has lost the cue.
    adder.importAudioFile = [this](const QString &) {
        show.cueArray = std::vector<CueRecord>(1);
        return wav("song2.wav", "1");
    };
    name = QStringLiteral("song.flac");
    path = flac;
    EXPECT_EQ(adder.addFileToCue(3, 1, name, path, 0, true, -1, 0), -5);
    EXPECT_EQ(show.cueArray.size(), 1u);
}

// A track of a CD image dropped or put on a player: a file to the check, converted when the
// format question is answered Yes; after No it is refused, as no player reads a disc.
TEST_F(AddAudioFile, ACdTrackGoesOnAPlayerConverted)
{
    const QString cue = writeCdImage(dir.path(), { "440" }, 1);
    ASSERT_FALSE(cue.isEmpty());
    const QString track = cue + QStringLiteral("/Track01.cda");
    adder.importAudioFile = [this](const QString &path) {
        EXPECT_TRUE(path.endsWith(QLatin1String("/Track01.cda")));
        return wav("track1.wav", "1");
    };
    prompter.answers = { PromptAnswer::No };
    QString name = QStringLiteral("Track01.cda");
    QString path = track;
    EXPECT_EQ(adder.addFileToCue(1, 1, name, path, 0, true, -1, 0), -2);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("File Format"));
    EXPECT_TRUE(prompter.messages[1].text.endsWith(QLatin1String("[ERROR: UNSUPPORTED FORMAT]")));
    EXPECT_EQ(show.cueArray[1].playerColumn, 0);

    show.showMediaSettings.convertCompressedFiles = -1;
    name = QStringLiteral("Track01.cda");
    path = track;
    EXPECT_EQ(adder.addFileToCue(1, 1, name, path, 0, true, -1, 0), 1);
    EXPECT_EQ(entry(1, 1).fileName, QStringLiteral("track1.wav"));
}

TEST_F(AddAudioFile, EveryFailedCheckSaysWhatIsWrongAndLeavesTheCue)
{
    const auto bytes = [this](const QString &name, const QByteArray &content, qint64 size = 0) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        if (size > 0)
            f.resize(size); // sparse: the header claims more than the disk holds
        return path;
    };
    // A 16-bit stereo PCM header over 2.5 GB of data: as float samples more than 4 GB.
    const quint32 dataBytes = 2'500'000'000u;
    QByteArray header("RIFF");
    const auto le32 = [&header](quint32 v) {
        for (int i = 0; i < 4; ++i)
            header.append(char((v >> (8 * i)) & 0xff));
    };
    const auto le16 = [&header](quint16 v) {
        header.append(char(v & 0xff));
        header.append(char(v >> 8));
    };
    le32(36 + dataBytes);
    header.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(2);
    le32(48000);
    le32(48000 * 4);
    le16(4);
    le16(16);
    header.append("data");
    le32(dataBytes);

    const QString three = dir.filePath("three.wav");
    ASSERT_TRUE(
        runProgram("sox", { "-n", "-r", "8000", "-c", "3", three, "synth", "0.2", "sine", "440" }));
    QDir(dir.path()).mkdir("folder.wav");
    struct Case
    {
        QString path;
        const char *ending;
    };
    const std::vector<Case> cases = {
        { dir.filePath("missing.wav"),
          "corrupt or is in an incompatible format! [ERROR: CANNOT "
          "OPEN FILE]" },
        { dir.filePath("folder.wav"),
          "corrupt or is in an incompatible format! [ERROR: CANNOT "
          "OPEN FILE]" },
        { bytes("notes.wav", "just some text, not a RIFF file at all\n"),
          "corrupt or is in an incompatible format! [ERROR: UNKNOWN FILE FORMAT]" },
        { three, "in an incompatible format! [ERROR: TOO MANY CHANNELS]" },
        { bytes("huge.wav", header, 44 + qint64(dataBytes)),
          "too large! Try splitting into smaller sections [ERROR: FILE TOO LARGE]" },
    };
    for (const Case &c : cases) {
        const QString name = QFileInfo(c.path).fileName();
        SCOPED_TRACE(name.toStdString());
        prompter.messages.clear();
        EXPECT_LT(add(4, 2, c.path), 0);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, QLatin1String("KVX WavEngine"));
        EXPECT_TRUE(prompter.messages[0].text.startsWith(
            name + QLatin1String("\r\n\r\nThe selected file ")))
            << prompter.messages[0].text.toStdString();
        EXPECT_TRUE(prompter.messages[0].text.endsWith(QLatin1String(c.ending)))
            << prompter.messages[0].text.toStdString();
        EXPECT_EQ(show.cueArray[2].playerColumn, 0);
    }
    // The texts of the codes no made file gives here.
    EXPECT_EQ(AudioFileAdder::failureText(-2),
              QLatin1String("The selected file is in an incompatible format! [ERROR: UNSUPPORTED "
                            "FORMAT]"));
    EXPECT_EQ(AudioFileAdder::failureText(-3),
              QLatin1String("The selected file is in an incompatible format! [ERROR: CODEC NOT "
                            "INSTALLED]"));
}

TEST_F(AddAudioFile, TheFormatQuestionComesAgainOnlyAfterANewShow)
{
    adder.importAudioFile = [](const QString &) {
        return QString();
    };
    const QString flac = dir.filePath("song.flac");
    ASSERT_TRUE(runProgram("sox", { wav("song.wav", "125"), flac }));
    settings().audio.activeSampleRate = 8000.f;
    for (int round = 0; round < 2; ++round) {
        prompter.answers = { PromptAnswer::No };
        EXPECT_EQ(add(1, 1, flac), 125);
        EXPECT_EQ(add(2, 1, flac), 125);
        ASSERT_EQ(prompter.messages.size(), size_t(round + 1));
        EXPECT_EQ(prompter.messages.back().title, QLatin1String("File Format"));
        // 125 s are kept as 2 min 5 s.
        EXPECT_EQ(entry(1, 1).lengthMinutes, 2);
        EXPECT_EQ(entry(1, 1).lengthSeconds, 5);
        Startup::initNewProgramShow(show, false); // New
        show.cueArray.resize(4);
    }
}

TEST(KeywordRules, FirstNonEmptyKeywordFoundAnywhereIgnoringCaseWins)
{
    std::vector<KeywordRule> rules(4);
    rules[1].keyword = QString(); // never matches
    rules[2].keyword = QStringLiteral("VOX");
    rules[3].keyword = QStringLiteral("VOX1");
    EXPECT_EQ(matchKeywordRule(rules, QStringLiteral("/show/vox1_take.wav")), 2);
    EXPECT_EQ(matchKeywordRule(rules, QStringLiteral("/show/music.wav")), 0);
    EXPECT_EQ(matchKeywordRule(rules, QString()), 0);
    EXPECT_EQ(matchKeywordRule({}, QStringLiteral("vox")), 0);
}

} // namespace
} // namespace kvx::test

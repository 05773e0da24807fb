// The audio file check on files made by sox (and a few written byte by byte): the result
// codes, the format figures, and the correction of a player entry to its file.
#include "audio/control/player_entry.h"
#include "audio/engine/audio_file_check.h"
#include "platform/audio/decode/file_stamp.h"

#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kvx;

namespace {

// Checks AudioFileCheck and FileStamp against real files made in a temporary folder. Each test
// owns one Files, whose folder is removed when it is destroyed, so the paths it hands out are good
// only inside that test. The main work is table driven: a row gives a file or a set of markers,
// and a loop compares what the checks return with the figures in the row. One path goes through
// several functions in turn, so their answers are also held against each other.
struct Files
{
    QTemporaryDir dir;
    // sox -n -r rate -c channels <format> path synth seconds sine 440 vol 0.5
    QString sox(const QString &name, int rate, int channels, double seconds,
                const QStringList &format = { "-b", "16" })
    {
        const QString path = dir.filePath(name);
        QStringList args { "-n", "-r", QString::number(rate), "-c", QString::number(channels) };
        args << format << path << "synth" << QString::number(seconds) << "sine"
             << "440"
             << "vol"
             << "0.5";
        // An empty path stands for a sox failure. The check answers -1 for it, so a row that
        // expects 0 or -4 then fails instead of passing without its file.
        return test::runProgram("sox", args) ? path : QString();
    }
    QString bytes(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(content);
        // Leaving the function destroys f, which closes it, so the content is on disk before the
        // caller uses the path.
        return f.fileName();
    }
};

} // namespace

TEST(AudioFileCheck, ResultCodesAndFigures)
{
    Files f;
    // A 16-bit PCM WAV that claims far more data than 32-bit float decoding can address:
    // a sparse file, so nothing large is written.
    const QString huge = f.dir.filePath("huge.wav");
    {
        ASSERT_TRUE(test::writeFloatWav(huge, 48000, 1, {}));
        QFile h(huge);
        ASSERT_TRUE(h.open(QIODevice::ReadWrite));
        QByteArray head = h.read(44);
        // 1,100,000,000 frames still fit an int32_t, but at 4 bytes each they take 4,400,000,000
        // bytes, past the 4,294,967,295 that 32 bits can count.
        const uint32_t dataBytes = 2200000000u; // 16-bit mono: 1.1 G frames, 4.4 GB as float
        // The fields at 20, 32 and 34 are two bytes wide, low byte first, and these small values
        // need only the low one.
        head[20] = 1; // PCM
        head[34] = 16; // bits
        head[32] = 2; // block align
        // The RIFF size counts everything after its own field, here the data and 36 header bytes.
        // The byte rate is 48000 frames of 2 bytes.
        const uint32_t riff = dataBytes + 36, rate2 = 96000;
        memcpy(head.data() + 4, &riff, 4);
        memcpy(head.data() + 28, &rate2, 4);
        memcpy(head.data() + 40, &dataBytes, 4);
        h.seek(0);
        h.write(head);
        // The file gets the length its header claims, so the -10 expected below is not the answer
        // to a cut-off file.
        h.resize(44 + qint64(dataBytes));
    }
    const QString noFrames = f.dir.filePath("noframes.wav");
    ASSERT_TRUE(test::writeFloatWav(noFrames, 48000, 2, {}));
    struct Case
    {
        const char *what;
        QString path;
        // Both lengths are 0 whenever the result is not 0, but rate, channels and bits can still
        // be filled in, as in the three-channel row.
        int32_t result, seconds, frames, rate, channels, bits;
        // Here -1 means yes and 0 means no.
        int16_t isWav, isFloatWav;
    };
    // Seconds are whole numbers: 20000 frames at 8000 give 2.5 and report 2. Half a second reports
    // 1 although rounding to even would give 0, and only a file without frames reports 0 with a
    // good result.
    const Case cases[] = {
        { "good WAV", f.sox("good.wav", 48000, 2, 2.0), 0, 2, 96000, 48000, 2, 16, -1, 0 },
        { "float WAV", f.sox("float.wav", 44100, 1, 3.0, { "-e", "floating-point", "-b", "32" }), 0,
          3, 132300, 44100, 1, 32, -1, -1 },
        { "FLAC", f.sox("good.flac", 44100, 2, 1.0), 0, 1, 44100, 44100, 2, 16, 0, 0 },
        { "wrong rate", f.sox("slow.wav", 22050, 2, 1.0), 0, 1, 22050, 22050, 2, 16, -1, 0 },
        { "half a second", f.sox("short.wav", 48000, 2, 0.5), 0, 1, 24000, 48000, 2, 16, -1, 0 },
        { "2.5 s rounds to even", f.sox("two5.wav", 8000, 1, 2.5), 0, 2, 20000, 8000, 1, 16, -1,
          0 },
        { "no frames", noFrames, 0, 0, 0, 48000, 2, 32, -1, -1 },
        { "three channels", f.sox("three.wav", 48000, 3, 1.0), -4, 0, 0, 48000, 3, 16, -1, 0 },
        { "missing", f.dir.filePath("missing.wav"), -1, 0, 0, 0, 0, 0, 0, 0 },
        { "empty path", QString(), -1, 0, 0, 0, 0, 0, 0, 0 },
        { "a folder", f.dir.path(), -1, 0, 0, 0, 0, 0, 0, 0 },
        { "zero bytes", f.bytes("zero.wav", {}), -41, 0, 0, 0, 0, 0, 0, 0 },
        { "text, not audio", f.bytes("text.wav", QByteArray(4000, 'x')), -41, 0, 0, 0, 0, 0, 0, 0 },
        { "broken header", f.bytes("broken.wav", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16)), -41, 0,
          0, 0, 0, 0, 0, 0 },
        { "too long", huge, -10, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AudioFileInfo info = AudioFileCheck::verifyAudioFile(c.path);
        EXPECT_EQ(info.result, c.result);
        EXPECT_EQ(info.lengthSeconds, c.seconds);
        EXPECT_EQ(info.lengthFrames, c.frames);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.bits, c.bits);
        EXPECT_EQ(info.isWav, c.isWav);
        EXPECT_EQ(info.isFloatWav, c.isFloatWav);
        // The short form folds both answers into one number: the seconds when the file is good,
        // otherwise the negative code.
        EXPECT_EQ(AudioFileCheck::checkAudioFile(c.path), c.result == 0 ? c.seconds : c.result);
        // The rate is still found for the file that is too long, where the full check leaves it at
        // 0.
        EXPECT_EQ(AudioFileCheck::audioFileRate(c.path), c.result == -10 ? 48000 : c.rate);
    }
}

TEST(AudioFileCheck, EntryMarkersAreCorrectedToTheFile)
{
    Files f;
    const QString path = f.sox("ninety.wav", 8000, 1, 90.0); // 720000 frames
    ASSERT_FALSE(path.isEmpty());
    // 90 s at 8000 frames a second. Markers are counted in frames, so this is also the highest
    // valid marker.
    const int32_t L = 720000;
    struct Case
    {
        const char *what;
        int32_t start, end, loopStart, loopEnd;
        int16_t loop, trimmed;
        // In these rows 0 means that no marker lay beyond the file, 2 names the end marker, 3 the
        // loop start and 4 the loop end. Filling in an end of 0 does not count as a correction.
        int32_t result;
        int32_t start2, end2, loopStart2, loopEnd2;
        int16_t loop2, trimmed2, minutes, seconds;
    };
    // The minutes and seconds cover the stretch between the markers: 160000 - 8000 = 152000
    // frames, or 19 s. The trimmed flag falls to 0 when the corrected markers span the whole file.
    // A loop marker beyond the file becomes 0 and switches the loop off, while its partner keeps
    // its value.
    const Case cases[] = {
        { "end 0 becomes the length", 0, 0, 0, 0, 0, -1, 0, 0, L, 0, 0, 0, 0, 1, 30 },
        { "markers inside stay", 8000, 16000 * 10, 100, 200, 1, -1, 0, 8000, 160000, 100, 200, 1,
          -1, 0, 19 },
        { "both beyond: the last correction", L + 1, L + 5, 0, 0, 0, -1, 2, 0, L, 0, 0, 0, 0, 1,
          30 },
        { "a marker equal to the length stays", 0, L, 0, L, 1, 0, 0, 0, L, 0, L, 1, 0, 1, 30 },
        { "loop 1 end beyond drops loop 1", 0, 0, 10, L + 1, 2, 0, 4, 0, L, 10, 0, 0, 0, 1, 30 },
        { "loop 1 start beyond", 0, 0, L + 9, 20, 1, 0, 3, 0, L, 0, 20, 0, 0, 1, 30 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PlayerEntry e;
        e.filePath = path;
        e.startMarker = c.start;
        e.endMarker = c.end;
        e.loop1Start = c.loopStart;
        e.loop1End = c.loopEnd;
        e.loop1Enabled = c.loop;
        e.trimmed = c.trimmed;
        EXPECT_EQ(AudioFileCheck::verifyEntryFile(e), c.result);
        EXPECT_EQ(e.startMarker, c.start2);
        EXPECT_EQ(e.endMarker, c.end2);
        EXPECT_EQ(e.loop1Start, c.loopStart2);
        EXPECT_EQ(e.loop1End, c.loopEnd2);
        EXPECT_EQ(e.loop1Enabled, c.loop2);
        EXPECT_EQ(e.trimmed, c.trimmed2);
        EXPECT_EQ(e.lengthMinutes, c.minutes);
        EXPECT_EQ(e.lengthSeconds, c.seconds);
        EXPECT_EQ(e.fileDateTime, AudioFileCheck::fileDateText(path));
    }

    // A missing file changes nothing.
    PlayerEntry gone;
    gone.filePath = f.dir.filePath("gone.wav");
    gone.endMarker = 5;
    // An entry that needed no correction also gives 0, so the result alone does not tell that the
    // file is missing.
    EXPECT_EQ(AudioFileCheck::verifyEntryFile(gone), 0);
    EXPECT_EQ(gone.endMarker, 5);
    EXPECT_TRUE(gone.fileDateTime.isEmpty());
}

// The GO looks at a file once (its stamp) for the checks that otherwise each look again:
// they must say the same.
TEST(AudioFileCheck, StampChecksAgreeWithThePathChecks)
{
    Files f;
    const QString plain = f.bytes("plain.wav", "x");
    const QString hidden = f.bytes(".hidden.wav", "x");
    const QString link = f.dir.filePath("link.wav");
    ASSERT_TRUE(QFile::link(plain, link));
    const QString dangling = f.dir.filePath("dangling.wav");
    // The target is never created, so the link itself is there but counts as not existing.
    ASSERT_TRUE(QFile::link(f.dir.filePath("nothing.wav"), dangling));
    // An old date, seconds apart from now, and one with milliseconds.
    QFile old(f.bytes("old.wav", "xyz"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // This is 31/12/1999 23:59:59.123 in UTC. Nothing is written while the file is open, so
    // closing it leaves the date alone.
    ASSERT_TRUE(
        old.setFileTime(QDateTime::fromMSecsSinceEpoch(946684799123), QFile::FileModificationTime));
    old.close();
    const QString paths[] = { plain,
                              hidden,
                              link,
                              dangling,
                              old.fileName(),
                              f.dir.path(),
                              f.dir.filePath("missing.wav"),
                              QString() };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const FileStamp stamp = FileStamp::of(path);
        EXPECT_EQ(stamp.exists, !path.isEmpty() && QFileInfo::exists(path));
        EXPECT_EQ(AudioFileCheck::isPresentByStamp(path, stamp), AudioFileCheck::isPresent(path));
        // The date texts are compared only where there is a file to take a date from.
        if (stamp.exists)
            EXPECT_EQ(AudioFileCheck::fileDateText(stamp), AudioFileCheck::fileDateText(path));
    }
    EXPECT_EQ(FileStamp::of(old.fileName()).size, 3);
    // The text ends at whole seconds, so the 123 ms are dropped.
    EXPECT_EQ(AudioFileCheck::fileDateText(FileStamp::of(old.fileName())),
              QDateTime::fromMSecsSinceEpoch(946684799123).toString("dd/MM/yyyy HH:mm:ss"));
}

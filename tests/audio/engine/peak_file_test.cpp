// Peak files: the overview of sox-made and hand-written files read back by an independent
// Python reader and by our own, the figures of the header, short and odd files, progress
// and cancel, and the safety of the file on disk.
#include "audio/engine/audio_file_check.h"
#include "audio/engine/peak_file.h"
#include "audio/engine/peak_file_writer.h"

#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvx;

namespace {

// Reads a peak file without any of our code: the magic, the figures and a few points.
const char kPythonReader[] = R"PY(
import struct, sys
b = open(sys.argv[1], 'rb').read()
o = 0
def take(fmt):
    global o
    v = struct.unpack_from('<' + fmt, b, o); o += struct.calcsize('<' + fmt); return v[0]
def text():
    global o
    n = take('H'); s = b[o:o + n]; o += n; return s
magic = b[0:4]; o = 4
rate = take('i'); bits = take('h'); chans = take('h'); take('i'); spp = take('h'); total = take('i')
text(); text(); text(); take('i'); take('h'); fpp = take('i'); take('i'); take('i')
last = take('i')
bands = []
for _ in range(4):
    u = take('i'); bands.append(struct.unpack_from('<%dh' % (u + 1), b, o)); o += 2 * (u + 1)
print(magic.decode(), rate, bits, chans, spp, total, fpp, last, u,
      *[bands[k][p] for p in (0, 500, last) for k in range(4)])
)PY";

// Stands in for the progress window and keeps every call in order, so a test can look at the whole
// sequence afterwards. It can also play the user who presses cancel.
struct RecordingProgress : PeakProgress
{
    QStringList statuses;
    // Stays at -1 until the writer announces a maximum.
    int maximum = -1;
    std::vector<int> values;
    std::vector<bool> barShown;
    bool cancelOnScan = false;

    void setStatus(const QString &text) override { statuses << text; }
    void setMaximum(int m) override { maximum = m; }
    void setValue(int v) override { values.push_back(v); }
    void setBarVisible(bool v) override { barShown.push_back(v); }
    bool cancelRequested() override
    {
        // Cancel is held back until the latest status is the scanning one, so the writer is
        // stopped in the middle of its scan and not before it starts.
        return cancelOnScan && !statuses.isEmpty() && statuses.last().startsWith("Scanning");
    }
};

// Gives each test its own folder. Peak files land beside their audio file, so they are removed
// with it and no test sees those of another.
struct PeakFileTest : ::testing::Test
{
    QTemporaryDir dir;

    QString sox(const QString &name, QStringList args)
    {
        const QString path = dir.filePath(name);
        // sox wants the output path after the format options and before the effect, so it goes in
        // just ahead of "synth". The arguments must therefore contain that word.
        args.insert(args.indexOf("synth"), path);
        return test::runProgram("sox", QStringList { "-n" } + args) ? path : QString();
    }
    QString floatWav(const QString &name, int rate, int channels, const std::vector<float> &s)
    {
        const QString path = dir.filePath(name);
        return test::writeFloatWav(path, rate, channels, s) ? path : QString();
    }
    // Writes the peak file and reads it back from disk. The function returns a value, so it cannot
    // use the ASSERT macros: a failure is recorded and the caller goes on with whatever was read.
    PeakFileData written(const QString &audio)
    {
        EXPECT_EQ(PeakFileWriter::writePeakFile(audio, false, nullptr), 0);
        PeakFileData d;
        QString why;
        EXPECT_TRUE(PeakFile::read(PeakFile::pathFor(audio), d, &why)) << why.toStdString();
        return d;
    }
};

} // namespace

// A point covers 480 frames, exactly one period of 100 Hz at 48000, so each holds both extremes
// and all points are equal. Values are heights measured downwards: stereo bands are centred on 90
// and 270 and reach 80 either way, giving 170 to 10 and 350 to 190. Mono uses one band centred on
// 180 that reaches 160, giving 340 to 20, and leaves the second at 0.
TEST_F(PeakFileTest, SquareWaveReadByAnIndependentReader)
{
    // 10 s of a full-scale 100 Hz square: every 10 ms point holds a whole period.
    const QString stereo = sox(
        "square.wav", { "-r", "48000", "-c", "2", "-b", "16", "synth", "10", "square", "100" });
    const QString mono
        = sox("mono.wav", { "-r", "48000", "-c", "1", "-b", "16", "synth", "10", "square", "100" });
    ASSERT_FALSE(stereo.isEmpty());
    ASSERT_FALSE(mono.isEmpty());
    ASSERT_EQ(PeakFileWriter::writePeakFile(stereo, false, nullptr), 0);
    ASSERT_EQ(PeakFileWriter::writePeakFile(mono, false, nullptr), 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("square.kpf")));

    QByteArray out;
    ASSERT_TRUE(
        test::runProgram("python3", { "-c", kPythonReader, PeakFile::pathFor(stereo) }, &out));
    // magic, rate, bits, channels, samplesPerPoint, totalFrames, framesPerPoint, last, U,
    // then band1Min band1Max band2Min band2Max at points 0, 500 and the last.
    EXPECT_EQ(out.trimmed(),
              "KVXP 48000 16 2 960 480000 480 999 1000 "
              "170 10 350 190 170 10 350 190 170 10 350 190");
    out.clear();
    ASSERT_TRUE(
        test::runProgram("python3", { "-c", kPythonReader, PeakFile::pathFor(mono) }, &out));
    EXPECT_EQ(out.trimmed(),
              "KVXP 48000 16 1 480 480000 480 999 1000 "
              "340 20 0 0 340 20 0 0 340 20 0 0");
}

TEST_F(PeakFileTest, HeaderFiguresAndPointValues)
{
    struct Case
    {
        const char *what;
        QString path;
        // The upper value is the highest array index, equal to the whole points in the file, so
        // the arrays hold one entry more. The last value is the highest point filled, or -1 when
        // there is none.
        int rate, bits, channels, framesPerPoint, bytesPerFrame, upper, last;
        std::vector<int16_t> point0; // band1Min, band1Max, band2Min, band2Max
    };
    // Left 1.5 is drawn above the top; right -1.5 is limited to -1.
    const std::vector<float> over { 1.5f, -1.5f, 0.f, 0.f };
    // 441 rounds of two stereo frames make 882 frames, which is two points of 441.
    std::vector<float> beyond;
    for (int i = 0; i < 441; ++i)
        beyond.insert(beyond.end(), over.begin(), over.end());
    // Frames per point are a hundredth of the rate without the fraction, so 22050 gives 220. Its
    // 22050 frames fill 100 points and leave 50 frames, which become point 100; an exact multiple
    // stops at one less than the upper value. A file of 100 frames, short of its first 480, stores
    // no point, and neither does one with six channels. In the over-scale row the left maximum is
    // 90 - 1.5 * 80 = -30, while the right minimum stops at 270 + 80 = 350.
    const Case cases[] = {
        { "16-bit stereo 44.1k silence",
          sox("s44.wav",
              { "-r", "44100", "-c", "2", "-b", "16", "synth", "1", "sine", "0", "vol", "0" }),
          44100,
          16,
          2,
          441,
          4,
          100,
          99,
          { 90, 90, 270, 270 } },
        { "mono silence at 22050",
          floatWav("m22.wav", 22050, 1, std::vector<float>(22050)),
          22050,
          32,
          1,
          220,
          4,
          100,
          100,
          { 180, 180, 0, 0 } },
        { "11025",
          floatWav("m11.wav", 11025, 1, std::vector<float>(1105)),
          11025,
          32,
          1,
          110,
          4,
          10,
          10,
          { 180, 180, 0, 0 } },
        { "beyond full scale",
          floatWav("over.wav", 44100, 2, beyond),
          44100,
          32,
          2,
          441,
          8,
          2,
          1,
          { 90, -30, 350, 270 } },
        { "six channels",
          floatWav("six.wav", 48000, 6, std::vector<float>(6 * 4800, 0.5f)),
          48000,
          32,
          6,
          480,
          24,
          10,
          -1,
          { 0, 0, 0, 0 } },
        { "shorter than one point",
          floatWav("tiny.wav", 48000, 2, std::vector<float>(200, 0.9f)),
          48000,
          32,
          2,
          480,
          8,
          0,
          -1,
          { 0, 0, 0, 0 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.path.isEmpty());
        const PeakFileData d = written(c.path);
        const PeakFileHeader &h = d.header;
        EXPECT_EQ(h.magic, "KVXP");
        EXPECT_EQ(h.sampleRate, c.rate);
        EXPECT_EQ(h.bits, c.bits);
        EXPECT_EQ(h.channels, c.channels);
        EXPECT_EQ(h.framesPerPoint, c.framesPerPoint);
        EXPECT_EQ(h.samplesPerPoint, c.framesPerPoint * c.channels);
        EXPECT_EQ(h.bytesPerFrame, c.bytesPerFrame);
        EXPECT_EQ(h.rateProduct, c.bytesPerFrame * c.rate * c.channels);
        EXPECT_EQ(h.msPerPoint, 10);
        EXPECT_EQ(h.audioPath, c.path);
        EXPECT_EQ(h.fileDate, AudioFileCheck::fileDateText(c.path));
        EXPECT_EQ(d.upperBound(), c.upper);
        EXPECT_EQ(d.lastPointIndex, c.last);
        EXPECT_EQ(
            (std::vector<int16_t> { d.band1Min[0], d.band1Max[0], d.band2Min[0], d.band2Max[0] }),
            c.point0);

        PeakFileFormat format;
        // The format call is given only the audio path and must arrive at the same figures as the
        // stored header, so a change to the point arithmetic has to reach both.
        ASSERT_EQ(PeakFileWriter::peakFileFormat(c.path, format), 0);
        EXPECT_EQ(format.sampleRate, c.rate);
        EXPECT_EQ(format.framesPerPoint, c.framesPerPoint);
        EXPECT_EQ(format.pointCount, c.upper);
        EXPECT_EQ(format.totalFrames, h.totalFrames);
    }
}

// A missing file and one that cannot be decoded are told apart: the first is passed over quietly
// with 0, the second gives an error code. Neither leaves a peak file.
TEST_F(PeakFileTest, MissingAndUndecodableFiles)
{
    EXPECT_EQ(PeakFileWriter::writePeakFile(QString(), true, nullptr), 0);
    RecordingProgress progress;
    EXPECT_EQ(PeakFileWriter::writePeakFile(dir.filePath("none.wav"), true, &progress), 0);
    // The missing file must not bring up even the first status. The same recorder is used again
    // below, so this also makes sure it starts empty there.
    EXPECT_TRUE(progress.statuses.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.kpf")));

    QFile junk(dir.filePath("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(3000, 'j'));
    junk.close();
    // The writer reports this as positive 41, while AudioFileCheck uses -41 for a file it cannot
    // decode.
    EXPECT_EQ(PeakFileWriter::writePeakFile(junk.fileName(), true, &progress), 41);
    EXPECT_EQ(progress.statuses, QStringList { "Locating File...Please Wait" });
    EXPECT_FALSE(QFile::exists(dir.filePath("junk.kpf")));

    PeakFileFormat format;
    // The format call does not make that distinction and answers -1 for both.
    EXPECT_EQ(PeakFileWriter::peakFileFormat(junk.fileName(), format), -1);
    EXPECT_EQ(PeakFileWriter::peakFileFormat(dir.filePath("none.wav"), format), -1);
}

TEST_F(PeakFileTest, ProgressIsShownAndTheScanCanBeCancelled)
{
    const QString wav = floatWav("long.wav", 48000, 2, std::vector<float>(2 * 48000 * 30, 0.1f));
    ASSERT_FALSE(wav.isEmpty());
    RecordingProgress progress;
    // The UI thread keeps handling events while the worker scans.
    bool eventRan = false;
    // The test runs no event loop of its own, so the timer can fire only if writePeakFile handles
    // events while it waits.
    QTimer::singleShot(0, [&eventRan] { eventRan = true; });
    ASSERT_EQ(PeakFileWriter::writePeakFile(wav, true, &progress), 0);
    EXPECT_TRUE(eventRan);
    EXPECT_EQ(progress.statuses.first(), "Locating File...Please Wait");
    EXPECT_TRUE(progress.statuses.last().startsWith("Scanning Wave... "));
    // The bar counts points: 30 s at 48000 is 1440000 frames, and 480 to a point makes 3000.
    EXPECT_EQ(progress.maximum, 3000);
    EXPECT_EQ(progress.barShown, (std::vector<bool> { true, false }));
    EXPECT_EQ(progress.values.back(), 0); // reset when done

    // The peak file of the first run has to go, or the check after the cancelled run would find
    // that one.
    QFile::remove(PeakFile::pathFor(wav));
    RecordingProgress cancelling;
    cancelling.cancelOnScan = true;
    // A cancelled scan gives -5, leaves no partial peak file and still hides the bar.
    EXPECT_EQ(PeakFileWriter::writePeakFile(wav, true, &cancelling), -5);
    EXPECT_FALSE(QFile::exists(PeakFile::pathFor(wav)));
    EXPECT_EQ(cancelling.barShown.back(), false);
}

TEST_F(PeakFileTest, OnlyPeakFilesAreReplacedAndWhole)
{
    const QString wav = floatWav("a.wav", 48000, 1, std::vector<float>(4800, 0.f));
    const QString kpf = PeakFile::pathFor(wav);

    // Someone's own file that happens to carry the name is never overwritten.
    QFile other(kpf);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not mine");
    other.close();
    // The code 4 means the existing file was not recognised as a peak file and was left as it is.
    EXPECT_EQ(PeakFileWriter::writePeakFile(wav, false, nullptr), 4);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "not mine");
    other.close();

    // An older, longer peak file is replaced whole, not overwritten in place.
    ASSERT_TRUE(QFile::remove(kpf));
    PeakFileData old;
    // An upper bound of 5000 means 5001 values in each of four arrays, 40008 bytes, against 11
    // values each for the new file. Writing over it in place would leave a long tail.
    old.sizePoints(5000);
    ASSERT_TRUE(PeakFile::write(kpf, old));
    ASSERT_EQ(PeakFileWriter::writePeakFile(wav, false, nullptr), 0);
    PeakFileData now;
    ASSERT_TRUE(PeakFile::read(kpf, now));
    // The size on disk must equal the encoded size exactly, which shows that no tail of the longer
    // file remains.
    EXPECT_EQ(QFileInfo(kpf).size(), PeakFile::encode(now).size());
    EXPECT_EQ(now.upperBound(), 10);
    // The two files are a.wav and a.kpf.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left
}

// Encodes a small peak file, then damages one stored size at a time. Each size has to be checked
// before it is used to read or allocate, and each refusal must come with a reason.
TEST(PeakFileFormat, ReaderChecksStoredSizesAgainstTheFile)
{
    PeakFileData d;
    d.header.audioPath = QStringLiteral("C:/show/Ouvert\u00fcre.wav");
    d.header.fileDate = QStringLiteral("17/12/2026 00:00:00");
    d.sizePoints(3);
    d.band2Max = { 1, 2, 3, 4 };
    d.lastPointIndex = 3;
    const QByteArray bytes = PeakFile::encode(d);
    PeakFileData back;
    ASSERT_TRUE(PeakFile::decode(bytes, back));
    EXPECT_EQ(back, d);
    // 22 bytes of fixed fields come first, then a two-byte length, then the text. The u-umlaut is
    // stored as the single byte fc, so texts take one byte per character and not UTF-8.
    EXPECT_EQ(bytes.mid(22 + 2, 20), QByteArray("C:/show/Ouvert\xfcre.wav").left(20));

    // The file ends with four arrays, each a four-byte upper bound and four two-byte values. That
    // is 12 bytes apiece, so the first bound lies 48 bytes from the end.
    const qsizetype boundAt = bytes.size() - 4 * (4 + 2 * 4);
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    QByteArray hugeCount = bytes;
    // Close to the int32_t limit, so working out the byte count in 32 bits would overflow and
    // could slip past a size check.
    const int32_t big = 0x7ffffff0;
    memcpy(hugeCount.data() + boundAt, &big, 4);
    QByteArray lastBeyond = bytes;
    const int32_t nine = 9;
    // The last point index is stored just before the first bound. Here it becomes 9 while the
    // arrays end at index 3.
    memcpy(lastBeyond.data() + boundAt - 4, &nine, 4);
    QByteArray longText = bytes;
    // The length is stored low byte first, so these two bytes read as 32767.
    longText[22] = char(0xff);
    longText[23] = char(0x7f);
    QByteArray mismatched = bytes;
    const int32_t two = 2;
    // Skips the first array's bound and its 8 bytes of values to reach the second bound, which
    // then says 2 where the first says 3.
    memcpy(mismatched.data() + boundAt + 4 + 8, &two, 4);
    const Case bad[] = {
        { "cut in the arrays", bytes.left(bytes.size() - 3) },
        { "cut in the header", bytes.left(30) },
        { "count beyond the file", hugeCount },
        { "last point beyond the arrays", lastBeyond },
        { "text longer than the file", longText },
        { "arrays of different sizes", mismatched },
        { "empty", QByteArray() },
    };
    for (const Case &c : bad) {
        PeakFileData out;
        QString why;
        EXPECT_FALSE(PeakFile::decode(c.bytes, out, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
}

TEST(PeakFileFormat, NameTakesKpfInPlaceOfTheLastThreeCharacters)
{
    EXPECT_EQ(PeakFile::pathFor("/a/song.wav"), "/a/song.kpf");
    // Exactly three characters are replaced whatever the extension's length, so "flac" keeps its
    // f.
    EXPECT_EQ(PeakFile::pathFor("/a/song.flac"), "/a/song.fkpf");
}

TEST(PeakFileFormat, ALargeFileReadsAsItsBytesDecode)
{
    // Past the header's buffer the arrays are read from the file into their place: the same
    // answers as decoding the bytes, for a good file and for each kind of damage, also into
    // arrays left from an earlier read, and where the header's texts run past the first
    // piece of the file that is read for it.
    PeakFileData d;
    d.header.audioPath = QStringLiteral("/show/long.wav");
    const int32_t upper = 99999;
    d.sizePoints(upper);
    // The two patterns differ in sign and period, so swapped arrays or a read at a wrong offset
    // would show. The other two arrays keep the values sizePoints gave them.
    for (int32_t i = 0; i <= upper; ++i) {
        d.band1Min[size_t(i)] = int16_t(i % 300);
        d.band2Max[size_t(i)] = int16_t(-(i % 200));
    }
    d.lastPointIndex = upper;
    // Texts that run past the first piece of the file read for its header.
    PeakFileData longTexts = d;
    // Both lengths stay below 65535, the most a two-byte length can hold.
    longTexts.header.spareText = QString(20000, QLatin1Char('x'));
    longTexts.header.fileDate = QString(30000, QLatin1Char('y'));
    const QByteArray good = PeakFile::encode(d);
    const QByteArray longGood = PeakFile::encode(longTexts);
    // One array takes 4 + 2 * 100000 = 200004 bytes. The arrays come last, so their offsets are
    // counted back from the end and do not depend on how long the texts are.
    const qsizetype bandBytes = 4 + 2 * (qsizetype(upper) + 1);
    const qsizetype firstBound = good.size() - 4 * bandBytes;
    const qsizetype longFirstBound = longGood.size() - 4 * bandBytes;
    // Changes a copy, so the good bytes can serve every row.
    const auto withInt = [](const QByteArray &of, qsizetype at, int32_t v) {
        QByteArray b = of;
        memcpy(b.data() + at, &v, 4);
        return b;
    };
    QByteArray wrongLength = longGood;
    // The length becomes 65535, which still lies inside this file. The text then runs over the
    // other two and ends among the array values, so the fields after it are read from the wrong
    // place.
    wrongLength[22] = char(0xff); // the audio path's length
    wrongLength[23] = char(0xff);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        // A reference, so d and longTexts must stay unchanged until the loop is done.
        const PeakFileData &data;
    };
    const Case cases[] = {
        { "whole", good, d },
        { "cut in the last array", good.left(good.size() - 3), d },
        { "cut in the second array", good.left(firstBound + bandBytes + 100), d },
        { "count beyond the file", withInt(good, firstBound, upper + 10), d },
        { "third array of another size", withInt(good, firstBound + 2 * bandBytes, upper - 1), d },
        { "last point beyond the arrays", withInt(good, firstBound - 4, upper + 1), d },
        { "long texts, whole", longGood, longTexts },
        { "long texts, count beyond the file", withInt(longGood, longFirstBound, upper + 10),
          longTexts },
        { "long texts, the first one's length wrong", wrongLength, longTexts },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.kpf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(path);
        // Every case uses the same path, so the file is emptied first; otherwise a shorter case
        // would keep the tail of a longer one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        PeakFileData decoded, read = c.data; // `read` holds arrays of the right size already
        QString decodeWhy, readWhy;
        const bool decodes = PeakFile::decode(c.bytes, decoded, &decodeWhy);
        // Reading from disk and decoding from memory must accept and refuse the same files, and
        // give the same reason. A new check added to one of them has to be added to the other.
        EXPECT_EQ(PeakFile::read(path, read, &readWhy), decodes);
        EXPECT_EQ(readWhy, decodeWhy);
        if (decodes) {
            EXPECT_EQ(read, c.data);
            EXPECT_EQ(decoded, c.data);
        }
    }
    // This overwrites d, which the rows refer to, so it has to come after the loop.
    EXPECT_TRUE(PeakFile::decode(good, d)); // bytes of the whole file
}

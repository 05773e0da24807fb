// The converter on real files: sox-made sources of several kinds converted to every
// import format at 48 kHz and read back, the output names, cancel and the failures.
#include "convert_fixture.h"

#include <QFile>
#include <QFileInfo>

namespace kvx::test {
namespace {

// The format tag and bits of the first "fmt " chunk; the tag is 0 when there is none.
struct FmtChunk
{
    int tag = 0;
    int bits = 0;
    int size = 0;
};

FmtChunk fmtChunkOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(64);
    if (!head.startsWith("RIFF") || head.mid(8, 4) != "WAVE" || head.mid(12, 4) != "fmt ")
        return {};
    const auto u16 = [&head](int at) {
        return int(uint8_t(head[at])) | int(uint8_t(head[at + 1])) << 8;
    };
    return { u16(20), u16(34), u16(16) };
}

using Converter = ConvertFixture;

TEST_F(Converter, EverySourceKindToEveryFormatAt48k)
{
    struct Source
    {
        const char *name;
        QStringList options;
        int channels;
        int rate;
    };
    const std::vector<Source> sources = {
        { "tone16.wav", { "-r", "44100", "-b", "16", "-c", "2" }, 2, 44100 },
        { "tone.flac", { "-r", "44100", "-b", "16", "-c", "1" }, 1, 44100 },
        { "tone24.wav", { "-r", "96000", "-b", "24", "-c", "2" }, 2, 96000 },
        { "same48.wav", { "-r", "48000", "-b", "16", "-c", "1" }, 1, 48000 },
    };
    struct Format
    {
        int pcmType;
        int tag; // 1 integer PCM, 3 IEEE float
        int bits;
    };
    const std::vector<Format> formats
        = { { 0, 1, 16 }, { 1, 1, 24 }, { 2, 1, 32 }, { 3, 3, 32 }, { 7, 3, 32 } };

    for (const Source &s : sources) {
        const QString source
            = sox(QLatin1String(s.name), s.options, { "1.5", "sine", "1000", "vol", "0.5" });
        for (const Format &f : formats) {
            SCOPED_TRACE(std::string(s.name) + " pcmType " + std::to_string(f.pcmType));
            const QString out
                = converter.importConvertFile(source, media(), 48000, f.pcmType, true, false);
            const QString expected
                = media() + u'/' + QFileInfo(source).completeBaseName() + QStringLiteral(".wav");
            ASSERT_EQ(out, expected);

            audio::DecoderInfo info;
            const std::vector<float> all = readAll(out, &info);
            EXPECT_EQ(info.sampleRate, 48000);
            EXPECT_EQ(info.channels, s.channels);
            EXPECT_EQ(info.bits, f.bits);
            EXPECT_EQ(info.isFloat, f.tag == 3);
            // 1.5 s at any source rate is exactly 72000 frames at 48 kHz.
            EXPECT_EQ(info.lengthFrames, 72000);
            const FmtChunk fmt = fmtChunkOf(out);
            EXPECT_EQ(fmt.tag, f.tag); // a plain format block, not the extensible one
            EXPECT_EQ(fmt.bits, f.bits);
            for (int ch = 0; ch < s.channels; ++ch)
                EXPECT_NEAR(risingCrossingsPerSecond(all, s.channels, ch, 48000), 1000.0, 2.0);
            float peak = 0;
            for (float v : all)
                peak = std::max(peak, std::abs(v));
            EXPECT_NEAR(peak, 0.5f, 0.02f);
        }
    }
    EXPECT_TRUE(prompter.messages.empty());
    // Replacing never leaves a temporary file behind.
    EXPECT_EQ(mediaEntries(),
              QStringList({ "same48.wav", "tone.wav", "tone16.wav", "tone24.wav" }));
}

TEST_F(Converter, MadeByOtherToolsAndCheckedByOtherTools)
{
    // An ffmpeg-made MP3 and a sox-made AIFF at 44.1 kHz; soxi and a plain chunk walk
    // (Python) read what the converter wrote.
    const QString aiff = sox(QStringLiteral("voice.aiff"), { "-r", "44100", "-b", "16", "-c", "1" },
                             { "1.5", "sine", "1000", "vol", "0.5" });
    const QString mp3 = dir.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(runProgram(QStringLiteral("ffmpeg"),
                           { "-v", "error", "-y", "-i",
                             sox(QStringLiteral("song.flac"), { "-r", "44100", "-c", "2" },
                                 { "1.5", "sine", "1000", "vol", "0.5" }),
                             "-b:a", "192k", mp3 }));
    const QString chunkWalk = QStringLiteral(
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read(); p=12; out=[]\n"
        "while p+8<=len(d):\n"
        "    n,s=struct.unpack('<4sI',d[p:p+8]); out.append('%s:%d'%(n.decode(),s)); p+=8+s+(s&1)\n"
        "print(','.join(out))\n");
    struct Case
    {
        QString source;
        int pcmType;
        const char *channels, *bits, *encoding;
    };
    for (const Case &c : { Case { mp3, 1, "2", "24", "Signed Integer PCM" },
                           Case { mp3, 7, "2", "32", "Floating Point PCM" },
                           Case { aiff, 0, "1", "16", "Signed Integer PCM" },
                           Case { aiff, 2, "1", "32", "Signed Integer PCM" } }) {
        SCOPED_TRACE(c.source.toStdString() + " " + std::to_string(c.pcmType));
        const QString out
            = converter.importConvertFile(c.source, media(), 48000, c.pcmType, true, false);
        ASSERT_FALSE(out.isEmpty());
        const auto soxi = [&out](const char *option) {
            QByteArray text;
            EXPECT_TRUE(runProgram(QStringLiteral("soxi"), { QLatin1String(option), out }, &text));
            return QString::fromUtf8(text).trimmed();
        };
        EXPECT_EQ(soxi("-r"), QLatin1String("48000"));
        EXPECT_EQ(soxi("-c"), QLatin1String(c.channels));
        EXPECT_EQ(soxi("-b"), QLatin1String(c.bits));
        EXPECT_EQ(soxi("-e"), QLatin1String(c.encoding));
        // 1.5 s, give or take the MP3 coder's padding.
        EXPECT_NEAR(soxi("-s").toInt(), 72000, 2400);
        QByteArray chunks;
        ASSERT_TRUE(runProgram(QStringLiteral("python3"), { "-c", chunkWalk, out }, &chunks));
        EXPECT_TRUE(QString::fromUtf8(chunks).trimmed().startsWith(QLatin1String("fmt :16,data:")))
            << chunks.toStdString();
        EXPECT_EQ(QString::fromUtf8(chunks).split(QLatin1Char(',')).size(), 2)
            << chunks.toStdString();
    }
}

TEST_F(Converter, NamesAreNumberedAndTheSourceIsNeverOverwritten)
{
    const QString intro = sox("Intro.flac", { "-r", "44100", "-c", "1" }, { "0.2", "sine", "440" });
    const QString deep = media() + QStringLiteral("/new/deeper");
    EXPECT_EQ(converter.importConvertFile(intro, deep, 48000, 0, false, false),
              deep + QStringLiteral("/Intro.wav")); // missing folders are made
    EXPECT_EQ(converter.importConvertFile(intro, deep, 48000, 0, false, false),
              deep + QStringLiteral("/Intro(1).wav"));
    EXPECT_EQ(converter.importConvertFile(intro, deep + u'/', 48000, 0, false, false),
              deep + QStringLiteral("/Intro(2).wav"));

    // A WAV file already in the folder, converted with overwriting allowed: the name is
    // compared without case, and the source stays as it was.
    const QString inFolder = deep + QStringLiteral("/Intro.wav");
    const QByteArray before = [&] {
        QFile f(inFolder);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_EQ(converter.importConvertFile(deep + QStringLiteral("/Intro.wav"), deep, 44100, 3, true,
                                          false),
              deep + QStringLiteral("/Intro(3).wav"));
    QFile f(inFolder);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // A converted file is as readable as any other new file, not private to its maker.
    EXPECT_EQ(QFileInfo(deep + QStringLiteral("/Intro(3).wav")).permissions(),
              QFileInfo(intro).permissions());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Converter, FailuresAreReportedAndLeaveNoFile)
{
    const QString text = dir.filePath(QStringLiteral("notes.wav"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no audio file at all, only text");
    }
    // A folder where a file is expected cannot be read as one, whoever runs the test.
    const QString unreadable = dir.filePath(QStringLiteral("folder.wav"));
    ASSERT_TRUE(QDir().mkpath(unreadable));
    const QString good = sox("good.wav", { "-r", "44100" }, { "0.1", "sine", "440" });

    struct Case
    {
        QString source, folder;
        QString title, text;
    };
    const QString failed = QStringLiteral(
        "Import and conversion of audio file failed. Verify this is a valid media file and "
        "that the destination directory is not write protected.");
    const std::vector<Case> cases = {
        { good, QString(), "Convert Audio File",
          "No valid save location specified for converted file!" },
        { QString(), QString(), "Convert Audio File",
          "No valid save location specified for converted file!" }, // folder tested first
        { QString(), media(), "Convert Audio File", "No valid file found for conversion!" },
        { text, media(), "KVX Show Control", failed },
        { unreadable, media(), "KVX Show Control", failed },
        { dir.filePath(QStringLiteral("missing.flac")), media(), "KVX Show Control", failed },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " -> " + c.folder.toStdString());
        prompter.messages.clear();
        EXPECT_EQ(converter.importConvertFile(c.source, c.folder, 48000, 0, false, false),
                  QString());
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, c.title);
        EXPECT_EQ(prompter.messages[0].text, c.text);
        EXPECT_TRUE(mediaEntries().isEmpty()) << mediaEntries().join(u' ').toStdString();
    }

    // A media folder that cannot be made (a file stands in its way): the failure
    // message with the file and the reason, and nothing is left beside that file.
    const QString blocked = text + QStringLiteral("/sub");
    prompter.messages.clear();
    EXPECT_EQ(converter.importConvertFile(good, blocked, 48000, 0, false, false), QString());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              failed + QStringLiteral("\r\n\r\n") + blocked
                  + QStringLiteral("/good.wav: Not a directory (while creating the file)."));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({ "good.wav", "notes.wav" }));
}

TEST_F(Converter, ACdTrackAsksWhereToSave)
{
    // Nothing here decodes a .cda file; the question comes before the attempt.
    const QString track = dir.filePath(QStringLiteral("Track01.cda"));
    QFile(track).open(QIODevice::WriteOnly);
    prompter.paths = { QString() }; // cancelled: no file and no failure message
    EXPECT_EQ(converter.importConvertFile(track, media(), 48000, 0, false, false), QString());
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    const FileDialogRequest &ask = prompter.fileDialogs[0];
    EXPECT_EQ(ask.kind, FileDialogKind::Save);
    EXPECT_EQ(ask.title, QStringLiteral("Choose Filename to Save CD Track as..."));
    EXPECT_EQ(ask.directory, media() + QStringLiteral("/Track01.wav"));
    EXPECT_TRUE(ask.fileName.isEmpty()); // the name is in the path: not a second time
    EXPECT_EQ(ask.filter, QStringLiteral("Waveform audio format (*.wav)"));
    EXPECT_TRUE(ask.confirmOverwrite);
    EXPECT_TRUE(prompter.messages.empty());
}

} // namespace
} // namespace kvx::test

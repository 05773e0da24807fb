// The settings store's file: round trip, case rules, the key tree, damaged files and the
// access operations' reading of data bytes.
#include "platform/registry/registry_key.h"
#include "platform/registry/registry_report.h"
#include "platform/registry/registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace kvx::registry {
// Readable failures.
void PrintTo(const RegistryValue &v, std::ostream *os)
{
    *os << '"' << v.name.toStdString() << "\"="
        << (v.type == ValueType::Sz ? "sz:\"" + v.text.toStdString() + '"'
                                    : "dword:" + std::to_string(v.dword));
}
} // namespace kvx::registry

using namespace kvx::registry;

namespace {

const QString kGeneral
    = currentUserKey(QStringLiteral("Software\\QRN Electronics\\KVX Show Control\\3.5\\General"));

// The number stays 0 in a text value and the text stays empty in a number value, so whole values
// can be compared with what a store returns.
RegistryValue sz(const QString &name, const QString &text)
{
    return { name, ValueType::Sz, text, 0 };
}
RegistryValue dword(const QString &name, quint32 n)
{
    return { name, ValueType::Dword, {}, n };
}

// Gives each test its own folder and catches every report in `reports`, so tests can count what
// the operator would be told.
class RegistryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Nothing creates "sub" beforehand, so a save to this path has to make the folder itself.
        path = dir.filePath(QStringLiteral("sub/settings.ini"));
        previous = setReporter([this](const QString &t) { reports << t; });
    }
    // The installed reporter captures this fixture, so the earlier one must be back before the
    // fixture is destroyed.
    void TearDown() override { setReporter(previous); }

    // Puts raw bytes where the store will look, for content the store would not write itself. The
    // folder is made first because QFile does not create one, and the file is closed on return, so
    // a store loaded next sees all of it.
    void writeFile(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QString path;
    QStringList reports;
    ReportFunction previous;
};

TEST_F(RegistryStoreTest, TextAndNumbersSurviveSaveAndLoad)
{
    // Each text strains the file syntax in its own way: quotes and backslashes, line ends and a
    // control character, outer spaces, no text at all, and a value that looks like a comment and a
    // key header. The numbers include both ends of the 32-bit range.
    const std::vector<RegistryValue> values {
        sz(QStringLiteral("plain"), QStringLiteral("C:\\Shows\\my \"best\" show.kvx3")),
        sz(QStringLiteral("lines"), QStringLiteral("one\ntwo\r\n\tthree\x01")),
        sz(QStringLiteral("spaces"), QStringLiteral("  both ends  ")),
        sz(QStringLiteral("empty"), QString()),
        sz(QStringLiteral("na\"me\\x"), QStringLiteral("Ünïcödé € ; [not a key]")),
        dword(QStringLiteral("all"), 0xFFFFFFFFu),
        dword(QStringLiteral("zero"), 0),
        dword(QStringLiteral("netport"), 680),
    };
    RegistryStore out(path);
    for (const RegistryValue &v : values)
        out.setValue(kGeneral, v);
    // A key without values has no value line to imply it, so its header alone must bring it back.
    out.createKey(currentUserKey(QStringLiteral("Software\\Empty Key")));
    ASSERT_TRUE(out.save());

    // A second store is used so that the values can come from nowhere but the file.
    RegistryStore in(path);
    ASSERT_TRUE(in.load());
    EXPECT_FALSE(in.hadParseErrors()) << in.parseErrors().join(u'\n').toStdString();
    // Compared as a vector, so the order of the values has to survive as well.
    EXPECT_EQ(in.values(kGeneral), values);
    EXPECT_TRUE(in.keyExists(currentUserKey(QStringLiteral("Software\\Empty Key"))));
    EXPECT_TRUE(reports.isEmpty());

    // Readable by a person: one block a key, one line a value.
    const QByteArray text = out.toText();
    EXPECT_TRUE(text.contains("\n[HKEY_CURRENT_USER\\Software\\QRN Electronics\\KVX Show "
                              "Control\\3.5\\General]\n"));
    // 680 is 0x2a8, padded to eight digits. The line breaks on both sides pin the whole line.
    EXPECT_TRUE(text.contains("\n\"netport\"=dword:000002a8\n"));
    EXPECT_TRUE(text.contains("\n\"lines\"=sz:\"one\\ntwo\\r\\n\\tthree\\x01\"\n"));
}

TEST_F(RegistryStoreTest, NamesAndKeysMatchWithoutCase)
{
    RegistryStore store(path);
    store.setValue(kGeneral, dword(QStringLiteral("optionsLoadStartup"), 1));
    store.setValue(kGeneral.toUpper(), dword(QStringLiteral("OPTIONSLOADSTARTUP"), 0));

    // The second setValue differs from the first in case alone, in key and in name, so it
    // overwrites: one value is left and its number goes from 1 to 0.
    ASSERT_EQ(store.values(kGeneral).size(), 1u);
    const RegistryValue *v = store.value(kGeneral.toLower(), QStringLiteral("optionsloadstartup"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->name, QStringLiteral("optionsLoadStartup")); // first spelling stays
    EXPECT_EQ(v->dword, 0u);
    EXPECT_EQ(store.keyPaths().filter(QStringLiteral("General")), QStringList { kGeneral });
}

TEST_F(RegistryStoreTest, KeysFormATree)
{
    const QString version
        = currentUserKey(QStringLiteral("Software\\QRN Electronics\\KVX Show Control\\3.4"));
    RegistryStore store(path);
    // Creating the deepest key also creates the keys above it, which is why `version` exists on
    // the next line without a call of its own.
    ASSERT_TRUE(store.createKey(version + QStringLiteral("\\Audio")));
    EXPECT_TRUE(store.keyExists(version));
    EXPECT_FALSE(store.deleteKey(version)) << "a key with subkeys stays";
    EXPECT_TRUE(store.deleteKey(version + QStringLiteral("\\Audio")));
    EXPECT_FALSE(store.deleteKey(version + QStringLiteral("\\Audio")));
    ASSERT_TRUE(store.save());

    // The emptied parent persists on its own; its parents are implied.
    RegistryStore in(path);
    ASSERT_TRUE(in.load());
    EXPECT_TRUE(in.keyExists(version));
    EXPECT_TRUE(in.deleteKey(version));

    // In order: no path, no root key, an empty part in the middle, an empty part at the end, and a
    // line break, which would split the key's one-line header in the file.
    for (const char *bad : { "", "Software\\X", "HKEY_CURRENT_USER\\\\X", "HKEY_CURRENT_USER\\X\\",
                             "HKEY_CURRENT_USER\\a\nb" })
        EXPECT_FALSE(store.createKey(QString::fromLatin1(bad))) << bad;
}

TEST_F(RegistryStoreTest, DamagedFileKeepsWhatParsesAndReportsOnce)
{
    // Damage costs its own line and, for a header, the values below it. "underbadkey" must not
    // slip into the key that was open before the broken header, nor "inwrongkey" into any key. The
    // lower-case header returns to the first key, where the upper-case DWORD is accepted (2A is
    // 42) and the second "good1" replaces the text but keeps its place in the order.
    writeFile("\"orphan\"=dword:1\n"
              "[HKEY_CURRENT_USER\\Software\\A]\n"
              "\"good1\"=sz:\"kept\"\n"
              "\"unterminated\"=sz:\"abc\n"
              "\"badescape\"=sz:\"a\\qb\"\n"
              "\"toolong\"=dword:123456789\n"
              "\"nothex\"=dword:12g4\n"
              "\"trailing\"=sz:\"a\" junk\n"
              "garbage line\n"
              "[HKEY_LOCAL_MACHINE\\Software\\B]\n"
              "\"inwrongkey\"=dword:1\n"
              "[HKEY_CURRENT_USER\\Software\\A\n"
              "\"underbadkey\"=dword:1\n"
              "[hkey_current_user\\software\\a]\n"
              "\"good2\"=DWORD:0000002A\n"
              "\"good1\"=sz:\"again\"\n");
    const QString key = currentUserKey(QStringLiteral("Software\\A"));

    RegistryStore store(path);
    // Damage does not make load fail: it returns true, and parseErrors tells what was lost.
    EXPECT_TRUE(store.load());
    EXPECT_EQ(store.values(key),
              (std::vector<RegistryValue> { sz(QStringLiteral("good1"), QStringLiteral("again")),
                                            dword(QStringLiteral("good2"), 42) }));
    EXPECT_EQ(store.keyPaths().filter(QStringLiteral("\\B")).size(), 0);
    EXPECT_EQ(store.parseErrors().size(), 12);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".damaged")));

    RegistryStore again(path);
    // This is a new store on the same file, so what was already reported must be remembered beyond
    // the life of one store object.
    again.load();
    EXPECT_EQ(reports.size(), 1) << "the same damage is reported once";
}

// When the damaged file cannot be copied aside (here the disk takes no more: the file-size
// limit), the report says why and that the next save replaces it, rather than naming a copy
// that is not there.
TEST_F(RegistryStoreTest, ADamagedFileThatCannotBeCopiedSaysWhy)
{
    writeFile("[HKEY_CURRENT_USER\\Software\\A]\n\"good\"=sz:\"a text long enough to need more "
              "room than the disk has left\"\ngarbage line\n");
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
    // into a failed write. It has to be ignored before the limit drops and restored after the
    // limit is back.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Sixteen bytes are far fewer than the file holds, so the copy fails, while reading is not
    // limited. The hard limit keeps its value, because an ordinary user could not raise it again.
    const rlimit small { 16, before.rlim_max };
    ::setrlimit(RLIMIT_FSIZE, &small);
    RegistryStore store(path);
    // The result is kept and checked after the limit is lifted, since test output sent to a file
    // would run into the same limit.
    const bool loaded = store.load();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_TRUE(loaded);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].endsWith(
        QStringLiteral("The settings file as found could not be copied aside: the file is larger "
                       "than the file system or the file-size limit allows (while writing the "
                       "file). The next save replaces it.")))
        << reports[0].toStdString();
    // Hidden files are listed too, so a half-written copy or a leftover temporary file would be
    // noticed.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList { QStringLiteral("settings.ini") });
}

TEST_F(RegistryStoreTest, RandomBytesNeverCrashTheParser)
{
    // A fixed seed makes a failing round repeat on the next run.
    QRandomGenerator rng(1234);
    // Mostly characters the syntax uses, so that random lines get further into the parser than
    // plain noise would. The last two bytes are not valid UTF-8.
    const QByteArray alphabet("[]\"\\=:szdwor0123456789abcdefx \n\t;HKEY_CURRENT_USER\xff\xc3");
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        const int n = int(rng.bounded(400));
        for (int i = 0; i < n; ++i)
            bytes += alphabet[int(rng.bounded(alphabet.size()))];
        RegistryStore store(path);
        // The valid header in front gives the random lines an open key, so value lines among them
        // can be stored.
        store.parse(QByteArray("[HKEY_CURRENT_USER\\X]\n") + bytes);
        RegistryStore again(path);
        // However damaged the input was, the text made from it must parse without errors and give
        // the same text again.
        again.parse(store.toText()); // what it writes, it reads back cleanly
        EXPECT_FALSE(again.hadParseErrors());
        EXPECT_EQ(again.toText(), store.toText());
    }
}

TEST_F(RegistryStoreTest, SaveFailureIsReported)
{
    writeFile("");
    // The parent of this path is a regular file, so no folder can be made there. This fails even
    // for root, whom file permissions would not stop.
    RegistryStore store(path + QStringLiteral("/below-a-file.ini"));
    store.setValue(kGeneral, dword(QStringLiteral("x"), 1));
    EXPECT_FALSE(store.save());
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(RegistryStoreTest, AccessOperationsReadDataBytes)
{
    struct Case
    {
        const char *what;
        std::optional<RegistryValue> stored;
        quint32 dwordRead;
        bool exists;
        QString stringRead;
    };
    const QString n = QStringLiteral("v");
    // A short text is read as a number from its bytes, lowest first: "ab" is 61 62, which gives
    // 0x6261. Four characters are too many: the number is 0 and regValueExists says false,
    // although regReadString still returns the text. So that function does not tell whether a
    // longer text is stored.
    const Case cases[] = {
        { "missing", std::nullopt, 0, false, {} },
        { "number", dword(n, 0xFFFFFFF4u), 0xFFFFFFF4u, true, {} },
        { "empty text", sz(n, {}), 0, true, {} },
        { "two chars", sz(n, QStringLiteral("ab")), 0x6261, true, QStringLiteral("ab") },
        { "three chars", sz(n, QStringLiteral("abc")), 0x636261, true, QStringLiteral("abc") },
        { "four chars", sz(n, QStringLiteral("abcd")), 0, false, QStringLiteral("abcd") },
    };
    for (const Case &c : cases) {
        RegistryStore store(path);
        // The key is created even for the "missing" row, so that row tests a missing value in an
        // open key, not a missing key.
        store.createKey(kGeneral);
        if (c.stored)
            store.setValue(kGeneral, *c.stored);
        const RegistryKey key = RegistryKey::open(store, kGeneral);
        ASSERT_TRUE(key.isOpen());
        // The value is stored as "v" and asked for as "V", so these rows also cover matching
        // without case.
        EXPECT_EQ(regReadDword(key, QStringLiteral("V")), c.dwordRead) << c.what;
        EXPECT_EQ(regValueExists(key, QStringLiteral("V")), c.exists) << c.what;
        EXPECT_EQ(regReadString(key, QStringLiteral("V")), c.stringRead) << c.what;
    }
    RegistryStore empty(path);
    EXPECT_FALSE(RegistryKey::open(empty, kGeneral).isOpen());
    // Reading through a key that did not open gives the default, so callers need not check isOpen
    // first.
    EXPECT_EQ(regReadDword(RegistryKey::open(empty, kGeneral), n), 0u);
}

} // namespace

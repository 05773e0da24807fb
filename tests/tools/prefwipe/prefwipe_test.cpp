// prefwipe's reset procedure against a real store holding the previous and the current
// version's settings, its confirmation answered by the test.
#include "prefwipe.h"

#include "platform/registry/registry_report.h"
#include "platform/registry/registry_store.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kvx::prefwipe;
using kvx::registry::currentUserKey;
using kvx::registry::RegistryStore;
using kvx::registry::RegistryValue;
using kvx::registry::ValueType;

namespace {

// The trailing backslash lets key() append a version and section directly.
const QString kProduct = QStringLiteral("Software\\QRN Electronics\\KVX Show Control\\");
const QString kCleared = QStringLiteral("KVX 3.4 Settings cleared!");
const QString kNotFound = QStringLiteral("KVX 3.4 Settings Not Found on this machine!");
const QString kError
    = QStringLiteral("An error has occurred trying to restore settings to default!");

QString key(const QString &below)
{
    return currentUserKey(kProduct + below);
}

// Each test gets a temporary folder and store file of its own. makeStore() writes the starting
// state, run() does the reset with a fixed answer, and the other helpers tell what went from what
// stayed.
class PrefwipeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("settings.ini"));
        // Silences the store's reports during the test; the reporter it replaces is kept so that
        // TearDown can put it back.
        previousReporter = kvx::registry::setReporter([](const QString &) {});
    }
    void TearDown() override { kvx::registry::setReporter(previousReporter); }

    // A store with the current version's settings, another product key and `old` keys
    // below "3.4" (each with one value).
    void makeStore(const QStringList &old)
    {
        // No load() comes first, so keys from an earlier case in the same file are not carried
        // over.
        RegistryStore store(path);
        for (const char *section : { "General", "Audio", "MIDI" }) {
            store.setValue(key(QStringLiteral("3.5\\") + QLatin1String(section)),
                           { QStringLiteral("goDebounce"), ValueType::Dword, {}, 200 });
        }
        store.setValue(key(QStringLiteral("3.3\\General")),
                       { QStringLiteral("recent1"), ValueType::Sz, QStringLiteral("x.kvx3"), 0 });
        // Entries are joined straight onto "3.4", so each brings its own backslash: "\Audio" gives
        // "3.4\Audio", and an empty QString gives the version key itself.
        for (const QString &k : old) {
            store.setValue(key(QStringLiteral("3.4") + k),
                           { QStringLiteral("v"), ValueType::Dword, {}, 1 });
        }
        ASSERT_TRUE(store.save());
    }

    // Gives every message the same answer and returns the texts in the order shown, so a missing,
    // extra or swapped message fails the caller's comparison.
    QStringList run(bool confirm)
    {
        QStringList shown;
        resetPreviousSettings(path, [&](const Message &m) {
            shown << m.text;
            if (m.yesNo) {
                EXPECT_EQ(m.title, QStringLiteral("Reset KVX Settings to Default"));
                EXPECT_EQ(m.icon, MessageIcon::None);
            } else {
                EXPECT_EQ(m.title, QStringLiteral("Clear Settings"));
                // Any text but the two known results must come with the critical icon.
                const MessageIcon expected = m.text == kCleared ? MessageIcon::Information
                    : m.text == kNotFound                       ? MessageIcon::Exclamation
                                                                : MessageIcon::Critical;
                EXPECT_EQ(m.icon, expected) << m.text.toStdString();
            }
            return confirm;
        });
        return shown;
    }

    // Loads the file afresh, so it sees what the reset saved. The filter matches substrings, which
    // catches "3.4" itself as well as the keys below it.
    QStringList remainingOldKeys() const
    {
        RegistryStore store(path);
        store.load();
        return store.keyPaths().filter(kProduct + QStringLiteral("3.4"), Qt::CaseInsensitive);
    }

    // Everything but the "3.4" keys, as text.
    QByteArray othersOf(const QByteArray &text) const
    {
        // Works on the text alone: save() is not called, so the file under test keeps its content.
        RegistryStore store(path);
        store.parse(text);
        for (const QString &k : store.keyPaths()) {
            if (k.contains(kProduct + QStringLiteral("3.4"), Qt::CaseInsensitive))
                store.deleteValue(k, QStringLiteral("v"));
        }
        // The old keys are two levels deep, "3.4" and its sections. If the version key is listed
        // first and cannot go while it has subkeys, the second pass takes it.
        for (int pass = 0; pass < 2; ++pass) {
            for (const QString &k : store.keyPaths()) {
                if (k.contains(kProduct + QStringLiteral("3.4"), Qt::CaseInsensitive))
                    store.deleteKey(k);
            }
        }
        return store.toText();
    }

    QTemporaryDir dir;
    QString path;
    kvx::registry::ReportFunction previousReporter;
};

const QString kConfirm = QStringLiteral(
    "Are you sure you wish to clear saved KVX 3.4 settings? If so, ensure KVX is not running "
    "before proceeding");

TEST_F(PrefwipeTest, DeletesThePreviousVersionOnlyAndSaysWhatItFound)
{
    const QStringList all { QStringLiteral("\\Audio"), QStringLiteral("\\Appearance"),
                            QStringLiteral("\\General"), QStringLiteral("\\MIDI"),
                            QStringLiteral("\\Network") };
    const struct
    {
        const char *what;
        QStringList old;
        QString message;
        QStringList remaining; // below "3.4"
    } cases[] = {
        { "all five sections", all, kCleared, {} },
        { "nothing of 3.4", {}, kNotFound, {} },
        { "version key without sections", { QString() }, kCleared, {} },
        { "some sections",
          { QStringLiteral("\\General"), QStringLiteral("\\network") },
          kCleared,
          {} },
        { "another subkey keeps the version key",
          all + QStringList { QStringLiteral("\\Extra") },
          kCleared,
          { key(QStringLiteral("3.4")), key(QStringLiteral("3.4\\Extra")) } },
    };
    // The last case writes six sections below "3.4": the five known ones must go, while "Extra"
    // stays and keeps its parent. The lower-case "\network" must be found like "\Network".
    for (const auto &c : cases) {
        makeStore(c.old);
        const QByteArray before = kvx::test::readFile(path);
        EXPECT_EQ(run(true), (QStringList { kConfirm, c.message })) << c.what;
        EXPECT_EQ(remainingOldKeys(), c.remaining) << c.what;
        // Both sides pass through the same parse and toText, so only a change of content counts,
        // not one of layout.
        EXPECT_EQ(othersOf(kvx::test::readFile(path)), othersOf(before))
            << c.what << ": 3.5 and every other key stay as they were";
        // With nothing to delete the check is stricter: the file must be the same byte for byte.
        if (c.message == kNotFound) {
            EXPECT_EQ(kvx::test::readFile(path), before) << c.what;
        }
    }
}

TEST_F(PrefwipeTest, NoTouchesNothing)
{
    // An old section is present, so an unchanged file is owed to the answer and not to an empty
    // search.
    makeStore({ QStringLiteral("\\General") });
    const QByteArray before = kvx::test::readFile(path);
    EXPECT_EQ(run(false), QStringList { kConfirm });
    EXPECT_EQ(kvx::test::readFile(path), before);
}

TEST_F(PrefwipeTest, UnreadableOrUnwritableStoreIsAnError)
{
    // Damaged: left exactly as it is rather than rewritten without the lines it lost.
    makeStore({ QStringLiteral("\\General") });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // The key line lacks its closing bracket, which is the damage the reset has to notice.
    f.write("[HKEY_CURRENT_USER\\Software\\broken\n");
    f.close();
    const QByteArray damaged = kvx::test::readFile(path);
    EXPECT_EQ(run(true), (QStringList { kConfirm, kError }));
    EXPECT_EQ(kvx::test::readFile(path), damaged);

    // The store's folder cannot take the new file.
    makeStore({ QStringLiteral("\\General") });
    // The store itself stays readable; only creating or replacing files in its folder is denied.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QStringList shown = run(true);
    // Write permission returns before the checks, as QTemporaryDir needs it to delete the folder's
    // content.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Root is not held back by folder permissions, so the error is expected of other users only.
    if (::geteuid() != 0) {
        EXPECT_EQ(shown, (QStringList { kConfirm, kError }));
    }
}

} // namespace

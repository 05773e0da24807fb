// Protected secrets: round trip, the key file's mode, plain values of older stores and
// every way a stored secret can be damaged.
#include "platform/registry/registry_report.h"
#include "platform/registry/secret_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvx::registry;
using Status = SecretBox::Status;

namespace {

// Each test has its own key file path and its own list of reports. `dir` must stay declared before
// `box`, whose path is built from it while the members are initialised.
class SecretBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = setReporter([this](const QString &t) { reports << t; });
    }
    void TearDown() override { setReporter(previous); }

    QFileDevice::Permissions keyMode() const
    {
        // On Unix, Qt also returns the rights of the current user as separate User flags. The mask
        // drops those, so the result can be compared with kOwnerOnly directly.
        return QFile::permissions(box.keyFilePath())
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
               | QFileDevice::WriteOther | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QTemporaryDir dir;
    // The key file takes the name of the settings file with another ending, in the same folder.
    // "cfg" does not exist yet, so the first protect has to create it.
    SecretBox box { secretKeyFilePath(dir.filePath(QStringLiteral("cfg/settings.ini"))) };
    QStringList reports;
    ReportFunction previous;
};

const auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TEST_F(SecretBoxTest, ProtectsWithAPrivateKeyFile)
{
    EXPECT_EQ(box.keyFilePath(), dir.filePath(QStringLiteral("cfg/settings.key")));
    EXPECT_EQ(box.protect(QString()), QString()) << "empty stays empty, no key needed";
    EXPECT_FALSE(QFile::exists(box.keyFilePath()));

    const QString secret = QStringLiteral("Open Sesame – 42");
    const auto a = box.protect(secret);
    const auto b = box.protect(secret);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(SecretBox::isProtectedForm(*a));
    EXPECT_NE(*a, *b) << "a fresh nonce for every value";
    EXPECT_FALSE(a->contains(QStringLiteral("Sesame")));
    EXPECT_EQ(keyMode(), kOwnerOnly);
    EXPECT_EQ(QFileInfo(box.keyFilePath()).size(), 32);

    const auto opened = box.unprotect(*a);
    EXPECT_EQ(opened.status, Status::Protected);
    EXPECT_EQ(opened.secret, secret);

    // A key file loosened by someone is made private again when used.
    QFile::setPermissions(box.keyFilePath(),
                          kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Nothing is saved here, so it is the read that must tighten the mode. Using `b` also shows
    // that the second of the two different forms opens.
    EXPECT_EQ(box.unprotect(*b).secret, secret);
    EXPECT_EQ(keyMode(), kOwnerOnly);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SecretBoxTest, PlainAndDamagedStoredForms)
{
    const auto good = box.protect(QStringLiteral("pass"));
    ASSERT_TRUE(good);
    QString tampered = *good;
    // Swaps in A, or B where an A stood, so the character is sure to differ and is still a base64
    // letter. The row thus goes further than the "not base64" one.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == u'A' ? u'B' : u'A';
    // No file is ever written at this path, so its row opens a good value with no key present.
    SecretBox otherKey(dir.filePath(QStringLiteral("other.key")));

    struct Case
    {
        const char *what;
        // A reference, so that a row can use the fixture's box or the other one without copying
        // it.
        const SecretBox &box;
        QString stored;
        Status status;
        QString secret;
    };
    // The "enc:" prefix decides. Text without it comes back unchanged as Plain; text with it that
    // cannot be opened is Damaged with an empty secret, so the stored form is never handed out as
    // a password. The truncated row drops four characters, a whole base64 group, so what is left
    // can still be decoded.
    const Case cases[] = {
        { "empty", box, QString(), Status::Empty, QString() },
        { "plain from an older store", box, QStringLiteral("oldpass"), Status::Plain,
          QStringLiteral("oldpass") },
        { "not base64", box, QStringLiteral("enc:!!!"), Status::Damaged, QString() },
        { "too short", box, QStringLiteral("enc:AAAA"), Status::Damaged, QString() },
        { "tampered", box, tampered, Status::Damaged, QString() },
        { "truncated", box, good->left(good->size() - 4), Status::Damaged, QString() },
        { "another key", otherKey, *good, Status::Damaged, QString() },
    };
    for (const Case &c : cases) {
        const auto opened = c.box.unprotect(c.stored);
        EXPECT_EQ(opened.status, c.status) << c.what;
        EXPECT_EQ(opened.secret, c.secret) << c.what;
    }
    EXPECT_FALSE(QFile::exists(otherKey.keyFilePath())) << "reading never makes a key";
}

TEST_F(SecretBoxTest, DamagedKeyFileIsReplacedAndReported)
{
    const auto before = box.protect(QStringLiteral("pass"));
    ASSERT_TRUE(before);
    {
        // The block closes the file, so the five bytes are on disk before the box reads it.
        QFile key(box.keyFilePath());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write("short");
    }
    // Reading reports the value as damaged and leaves the key file alone; the protect call below
    // is what replaces it.
    EXPECT_EQ(box.unprotect(*before).status, Status::Damaged);

    const auto after = box.protect(QStringLiteral("new"));
    ASSERT_TRUE(after);
    // One report covers both the failed read and the replacement.
    EXPECT_EQ(reports.size(), 1);
    // The secret must not show up in a report. Since the secret here is "new", the report's own
    // wording cannot contain that word either.
    EXPECT_FALSE(reports.join(u' ').contains(QStringLiteral("new")));
    EXPECT_EQ(box.unprotect(*after).secret, QStringLiteral("new"));
    EXPECT_EQ(keyMode(), kOwnerOnly);
}

} // namespace

namespace {

TEST_F(SecretBoxTest, KeyFileThatCannotBeReadIsNeverReplacedAndToldOnce)
{
    const auto stored = box.protect(QStringLiteral("pass"));
    ASSERT_TRUE(stored);
    QFile key(box.keyFilePath());
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    // The key's bytes are kept to put the same key back later; a fresh key could not open
    // `stored`.
    const QByteArray bytes = key.readAll();
    key.close();
    // Root reads any file, so "cannot be read" is a folder in the key file's place.
    ASSERT_TRUE(QFile::remove(box.keyFilePath()));
    ASSERT_TRUE(QDir().mkpath(box.keyFilePath()));

    const auto opened = box.unprotect(*stored);
    EXPECT_EQ(opened.status, Status::Damaged);
    // The status is Damaged for a bad value and for an unreadable key alike; keyFault is what
    // tells the two apart.
    EXPECT_TRUE(opened.keyFault);
    EXPECT_TRUE(opened.problem.contains(QStringLiteral("cannot be read")))
        << opened.problem.toStdString();
    // With the key unreadable, protect returns nothing. Making a fresh key instead would cut off
    // all that was stored under the old one.
    EXPECT_FALSE(box.protect(QStringLiteral("new")));
    EXPECT_FALSE(box.protect(QStringLiteral("newer")));
    EXPECT_TRUE(reports.isEmpty()) << "the reader tells the operator, the saves stay quiet";
    EXPECT_TRUE(QFileInfo(box.keyFilePath()).isDir()) << "the key is kept, not replaced";

    // Once it can be read again, what was stored opens.
    ASSERT_TRUE(QDir(box.keyFilePath()).removeRecursively());
    // The folder had to go first, since a file cannot be opened for writing where a folder stands.
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(bytes);
    key.close();
    EXPECT_EQ(box.unprotect(*stored).secret, QStringLiteral("pass"));

    // A save that meets the fault first says it, once.
    SecretBox other { secretKeyFilePath(dir.filePath(QStringLiteral("other/settings.ini"))) };
    // A separate box whose key cannot be read from the start. No unprotect comes before the saves,
    // so the first save has to report the fault and the second must stay quiet.
    ASSERT_TRUE(QDir().mkpath(other.keyFilePath()));
    EXPECT_FALSE(other.protect(QStringLiteral("a")));
    EXPECT_FALSE(other.protect(QStringLiteral("b")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("cannot be read"))) << reports[0].toStdString();
}

} // namespace

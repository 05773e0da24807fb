/*
 * Encrypts and decrypts short texts with a symmetric key kept in a file. Both protect() and
 * unprotect() first make libsodium ready, then load the key through readKey(), whose KeyFile state
 * decides what follows. Only protect() goes on to makeKey(), and only when the key is missing or
 * damaged; unprotect() never creates or replaces a key, it just explains the failure. The two
 * share a process-wide list of key files already complained about, so an unreadable one is not
 * reported over and over. The key lives on the stack for one call and is wiped on return.
 */
#include "platform/registry/secret_box.h"

#include "platform/registry/registry_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx::registry {

namespace {

const QString kPrefix = QStringLiteral("enc:");

// Key bytes that wipe themselves.
struct Key
{
    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes {};
    bool valid = false;
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool sodiumReady()
{
    // sodium_init() returns 0 the first time, 1 when already initialised and -1 on failure, so
    // both non-negative results count as ready. The static keeps the first answer: a failure lasts
    // for the whole run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool writeAll(int fd, const unsigned char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // A signal that arrives before anything was written is no failure; the same bytes are
        // tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write() may take fewer bytes than asked: if 20 of 32 go through, the next round writes
        // the remaining 12 from offset 20.
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Damaged: a regular file of the wrong size, which a new key may replace. Unreadable: a
// key that is there but cannot be had (no permission, not a file, an I/O error); replacing
// it would lose every secret stored with it for good.
enum class KeyFile { Read, Missing, Unreadable, Damaged };

struct KeyRead
{
    KeyFile state = KeyFile::Missing;
    int error = 0; // errno of an Unreadable key, 0 when it is no regular file
};

KeyRead readKey(const QString &path, Key &key)
{
    key.valid = false;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from hanging when the path names a FIFO without a writer; the
    // S_ISREG test below then turns it away.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only ENOENT means there is no key yet. Any other failure, such as EACCES, must count as
        // Unreadable, because protect() answers Missing by making a new key.
        const int e = errno;
        return { e == ENOENT ? KeyFile::Missing : KeyFile::Unreadable, e };
    }
    KeyRead result { KeyFile::Read, 0 };
    struct stat st
    {
    };
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        result = { KeyFile::Unreadable, errno };
    } else if (!S_ISREG(st.st_mode)) {
        result = { KeyFile::Unreadable, 0 };
    } else if (st.st_size != off_t(key.bytes.size())) {
        result = { KeyFile::Damaged, 0 };
    } else {
        // Nobody but the user may read the key; tighten a file that was loosened.
        if ((st.st_mode & 0077) != 0)
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        const ssize_t n = ::read(fd, key.bytes.data(), key.bytes.size());
        if (n < 0)
            result = { KeyFile::Unreadable, errno };
        else if (n != ssize_t(key.bytes.size()))
            result = { KeyFile::Damaged, 0 };
    }
    ::close(fd);
    // The bytes may be partly filled after a short read; they are a key only when the state is
    // Read.
    key.valid = result.state == KeyFile::Read;
    return result;
}

QString unreadableReason(const QString &path, int error)
{
    const QString why
        = error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("it is not a file");
    return QStringLiteral("the key file \"%1\" cannot be read: %2").arg(path, why);
}

// Key files whose problem the operator has been told of in this run.
QStringList &toldKeyFiles()
{
    static QStringList told;
    return told;
}

// True once per path and run. Asking also marks the path as told, so a caller can use it just to
// silence later reports.
bool firstTelling(const QString &path)
{
    if (toldKeyFiles().contains(path))
        return false;
    toldKeyFiles().append(path);
    return true;
}

// Writes a new key (mode 0600 from the start). A fresh key never replaces one that another
// process made meanwhile; a damaged key file is replaced.
bool makeKey(const QString &path, Key &key, bool replace)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    crypto_secretbox_keygen(key.bytes.data());
    // The temporary file sits in the key's own directory, because link() and rename() work only
    // within one file system.
    QByteArray tmpl = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data()); // mode 0600
    if (fd < 0)
        return false;
    // The bytes are flushed to disk before the file gets its final name, so that name does not
    // come to stand for a half-written key.
    const bool written = writeAll(fd, key.bytes.data(), key.bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    const QByteArray native = QFile::encodeName(path);
    bool placed = false;
    if (written) {
        // link() refuses to replace a key that another process made meanwhile; where the
        // file system has no hard links, rename() is the fallback.
        if (!replace && ::link(tmpl.constData(), native.constData()) == 0) {
            ::unlink(tmpl.constData());
            placed = true;
        } else if (!replace && errno == EEXIST) {
            ::unlink(tmpl.constData());
            // Another process won the race: its key is loaded over the one generated here, so both
            // encrypt with the same key.
            return readKey(path, key).state == KeyFile::Read;
        } else {
            // Reached when a damaged key is to be replaced, or when link() failed for a reason
            // other than an existing file. rename() swaps the name in one step, so readers see
            // either the old file or the new one.
            placed = ::rename(tmpl.constData(), native.constData()) == 0;
        }
    }
    if (!placed)
        ::unlink(tmpl.constData());
    key.valid = placed;
    return placed;
}

} // namespace

SecretBox::SecretBox(QString keyFilePath)
    : m_keyFilePath(std::move(keyFilePath))
{
}

bool SecretBox::isProtectedForm(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

std::optional<QString> SecretBox::protect(const QString &secret) const
{
    if (secret.isEmpty())
        return QString();
    if (!sodiumReady())
        return std::nullopt;
    Key key;
    const KeyRead read = readKey(m_keyFilePath, key);
    const KeyFile state = read.state;
    // Giving up here protects the existing key: going on to makeKey() could leave values already
    // stored with it impossible to open.
    if (state == KeyFile::Unreadable) {
        if (firstTelling(m_keyFilePath))
            report(QStringLiteral("Passcodes are not stored: %1.")
                       .arg(unreadableReason(m_keyFilePath, read.error)));
        return std::nullopt;
    }
    if (state != KeyFile::Read) {
        if (state == KeyFile::Damaged) {
            report(QStringLiteral("The key file \"%1\" that protects the stored passcodes was "
                                  "damaged and has been replaced; passcodes stored with it "
                                  "must be entered again.")
                       .arg(m_keyFilePath));
        }
        // The last argument is true only for a damaged file; for a missing one, a key that appears
        // in the meantime is kept.
        if (!makeKey(m_keyFilePath, key, state == KeyFile::Damaged)) {
            report(QStringLiteral("The key file \"%1\" could not be created; passcodes are not "
                                  "stored.")
                       .arg(m_keyFilePath));
            return std::nullopt;
        }
    }
    QByteArray plain = secret.toUtf8();
    // Layout: nonce, then authentication tag and cipher text. A 5-byte secret gives 24 + 16 + 5 =
    // 45 bytes, which become 60 base64 characters after the prefix.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), 0);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // A nonce must not be used twice with the same key, so each call draws a fresh one; equal
    // secrets therefore get different stored forms.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          quint64(plain.size()), nonce, key.bytes.data());
    sodium_memzero(plain.data(), size_t(plain.size()));
    return kPrefix + QString::fromLatin1(box.toBase64());
}

SecretBox::Opened SecretBox::unprotect(const QString &stored) const
{
    if (stored.isEmpty())
        return {};
    if (!isProtectedForm(stored))
        return { stored, Status::Plain };
    // The default answer for every failure below; the key and library failures replace only its
    // reason.
    Opened damaged { QString(), Status::Damaged,
                     QStringLiteral("it is damaged or was stored with another key") };
    if (!sodiumReady()) {
        damaged.problem = QStringLiteral("the encryption library could not be started");
        return damaged;
    }
    Key key;
    const KeyRead read = readKey(m_keyFilePath, key);
    if (read.state != KeyFile::Read) {
        // The result is ignored on purpose: the caller gets the reason in `problem`, and this call
        // marks the file as told so that protect() stays quiet about it.
        firstTelling(m_keyFilePath);
        damaged.keyFault = true;
        switch (read.state) {
        case KeyFile::Missing:
            damaged.problem = QStringLiteral("its key file \"%1\" is missing").arg(m_keyFilePath);
            break;
        case KeyFile::Damaged:
            damaged.problem = QStringLiteral("its key file \"%1\" is damaged").arg(m_keyFilePath);
            break;
        default:
            damaged.problem = unreadableReason(m_keyFilePath, read.error);
        }
        return damaged;
    }
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &box = decoded.decoded;
    const qsizetype header = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Anything shorter than nonce plus tag (40 bytes) cannot be a box, and the size computed next
    // would be negative. Exactly 40 bytes is an empty text.
    if (!decoded || box.size() < header)
        return damaged;
    QByteArray plain(box.size() - header, 0);
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    // The tag is checked before anything is decrypted, so a wrong key and altered text both end
    // here and cannot be told apart.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
            quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce, key.bytes.data())
        != 0) {
        return damaged;
    }
    Opened opened { QString::fromUtf8(plain), Status::Protected };
    sodium_memzero(plain.data(), size_t(plain.size()));
    return opened;
}

} // namespace kvx::registry

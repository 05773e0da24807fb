/*
 * Keeps a tree of registry keys in memory and stores it as one text file. Keys sit in a sorted map
 * under their lower-case path, and values in a vector with an index by lower-case name, so lookups
 * ignore case while the first spelling is kept. load() reads the file through parse(), which skips
 * lines it cannot read and notes them in m_parseErrors; save() writes what toText() makes. Changes
 * stay in memory until save() is called. A pointer from value() lasts only until its key is
 * changed.
 */
#include "platform/registry/registry_store.h"

#include "platform/registry/guarded_file_read.h"
#include "platform/registry/registry_report.h"
#include "platform/registry/safe_file_save.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringTokenizer>

#include <sys/stat.h>

namespace kvx::registry {

namespace {

// Goes in front of the saved text; every line must start with ";", which parse() skips as a
// comment.
const QString kHeader = QStringLiteral(
    "; KVX Show Control settings. One [key] block per registry key, one value per line:\n"
    ";   \"name\"=sz:\"text\"       text; escapes \\\\ \\\" \\n \\r \\t \\xHH\n"
    ";   \"name\"=dword:0000002a  32-bit number in hexadecimal\n");

// Line breaks must be escaped, because parse() splits the file at each newline before it looks at
// quotes. The text a"b becomes "a\"b", and a character of code 1 becomes \x01. Whatever is escaped
// here must be understood by readQuoted().
QString quoted(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (u < 0x20 || u == 0x7f)
                out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

int hexDigit(QChar c)
{
    const char16_t u = c.toLower().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Reads a quoted text starting at line[pos] == '"'; moves pos past the closing quote.
bool readQuoted(const QString &line, qsizetype &pos, QString &out)
{
    // On false, pos and out may be left part way, so a caller must not use them.
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size())
            return false;
        switch (line[pos].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u'"':
            out += u'"';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        case u'x': {
            if (pos + 2 >= line.size())
                return false;
            const int hi = hexDigit(line[pos + 1]);
            const int lo = hexDigit(line[pos + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += QChar(char16_t(hi * 16 + lo));
            pos += 2;
            break;
        }
        default:
            return false;
        }
    }
    return false; // no closing quote
}

bool startsWithTag(const QString &line, qsizetype pos, QLatin1StringView tag)
{
    return QStringView(line).mid(pos, tag.size()).compare(tag, Qt::CaseInsensitive) == 0;
}

// Parses one value line: "name"=sz:"text" or "name"=dword:hex.
bool parseValueLine(const QString &line, RegistryValue &value)
{
    qsizetype pos = 0;
    if (!readQuoted(line, pos, value.name))
        return false;
    if (pos >= line.size() || line[pos] != u'=')
        return false;
    ++pos;
    if (startsWithTag(line, pos, QLatin1StringView("sz:"))) {
        pos += 3;
        value.type = ValueType::Sz;
        value.dword = 0;
        if (!readQuoted(line, pos, value.text))
            return false;
        return pos == line.size();
    }
    if (startsWithTag(line, pos, QLatin1StringView("dword:"))) {
        pos += 6;
        const QString digits = line.mid(pos);
        // Eight digits at most, so that the number cannot overflow 32 bits. Fewer will do: "2a"
        // gives 2 * 16 + 10 = 42.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        quint32 n = 0;
        for (const QChar c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return false;
            n = n * 16 + quint32(d);
        }
        value.type = ValueType::Dword;
        value.text.clear();
        value.dword = n;
        return true;
    }
    return false;
}

} // namespace

QString currentUserKey(const QString &subkey)
{
    return QString::fromUtf16(currentUserRoot) + QLatin1Char('\\') + subkey;
}

RegistryStore::RegistryStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

// Checks a path rather than changing it: it comes back as given, case included, or empty when
// refused. Refused are empty parts (from a leading, trailing or double backslash), control
// characters, and a root other than currentUserRoot, compared without regard to case. Since
// createKey() goes through here, no refused path gets into the map.
QString RegistryStore::normalizedPath(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('\\'));
    for (const QString &p : parts) {
        if (p.isEmpty())
            return {};
    }
    // Key names go on one line of the file, unescaped.
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    }
    if (parts.first().compare(QString::fromUtf16(currentUserRoot), Qt::CaseInsensitive) != 0)
        return {};
    return path;
}

RegistryStore::Key *RegistryStore::findKey(const QString &path)
{
    const auto it = m_keys.find(path.toLower());
    return it == m_keys.end() ? nullptr : &it->second;
}

const RegistryStore::Key *RegistryStore::findKey(const QString &path) const
{
    const auto it = m_keys.find(path.toLower());
    return it == m_keys.end() ? nullptr : &it->second;
}

bool RegistryStore::keyExists(const QString &path) const
{
    return findKey(path) != nullptr;
}

bool RegistryStore::createKey(const QString &path)
{
    const QString norm = normalizedPath(path);
    if (norm.isEmpty())
        return false;
    // Walk the path one backslash at a time, so that each parent exists too: for root\A\B the
    // prefixes are root, root\A and root\A\B. try_emplace leaves a key that is already there
    // alone, with its values and spelling.
    qsizetype end = 0;
    while (end != norm.size()) {
        end = norm.indexOf(QLatin1Char('\\'), end + 1);
        if (end < 0)
            end = norm.size();
        const QString prefix = norm.left(end);
        m_keys.try_emplace(prefix.toLower(), Key { prefix, {}, {} });
    }
    return true;
}

bool RegistryStore::hasSubkeys(const QString &path) const
{
    // In the sorted map the keys below this one stand together from the prefix on, so the first
    // entry not less than it answers the question. The added backslash keeps A\Bc from counting as
    // a child of A\B.
    const QString prefix = path.toLower() + QLatin1Char('\\');
    const auto it = m_keys.lower_bound(prefix);
    return it != m_keys.end() && it->first.startsWith(prefix);
}

bool RegistryStore::deleteKey(const QString &path)
{
    // A key with subkeys stays, or they would be left without the parent that createKey() made for
    // them.
    if (normalizedPath(path).isEmpty() || !keyExists(path) || hasSubkeys(path))
        return false;
    m_keys.erase(path.toLower());
    return true;
}

QStringList RegistryStore::keyPaths() const
{
    QStringList out;
    for (const auto &[lower, key] : m_keys)
        out << key.path;
    return out;
}

// The pointer goes into the vector, so adding or deleting a value in this key can make it stale.
RegistryValue *RegistryStore::Key::find(const QString &name)
{
    // Indexed, so that a store with very many values still loads in linear time.
    const auto it = byName.constFind(name.toLower());
    return it == byName.cend() ? nullptr : &values[*it];
}

const RegistryValue *RegistryStore::value(const QString &keyPath, const QString &name) const
{
    Key *key = const_cast<RegistryStore *>(this)->findKey(keyPath);
    return key ? key->find(name) : nullptr;
}

std::vector<RegistryValue> RegistryStore::values(const QString &keyPath) const
{
    const Key *key = findKey(keyPath);
    return key ? key->values : std::vector<RegistryValue> {};
}

void RegistryStore::Key::set(const RegistryValue &value)
{
    if (RegistryValue *v = find(value.name)) {
        // A replaced value keeps its place in the vector and the spelling it was first given:
        // setting VOLUME over Volume leaves the name Volume.
        const QString keptName = v->name;
        *v = value;
        v->name = keptName;
        return;
    }
    // The size before push_back() is the index the new value gets, so the order of these two lines
    // matters.
    byName.insert(value.name.toLower(), values.size());
    values.push_back(value);
}

void RegistryStore::setValue(const QString &keyPath, const RegistryValue &value)
{
    if (!createKey(keyPath))
        return;
    findKey(keyPath)->set(value);
}

bool RegistryStore::deleteValue(const QString &keyPath, const QString &name)
{
    Key *key = findKey(keyPath);
    if (!key || !key->find(name))
        return false;
    std::erase_if(key->values, [&](const RegistryValue &v) {
        return v.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    // Positions after the erased value have shifted, so the index is built again.
    key->byName.clear();
    for (std::size_t i = 0; i < key->values.size(); ++i)
        key->byName.insert(key->values[i].name.toLower(), i);
    return true;
}

void RegistryStore::parse(const QByteArray &bytes)
{
    m_keys.clear();
    m_parseErrors.clear();

    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // This does not end the parse: bad bytes become replacement characters and the lines are still
    // read.
    if (decoder.hasError())
        m_parseErrors << QStringLiteral("the file is not valid UTF-8 text");

    Key *currentKey = nullptr;
    qsizetype i = -1;
    // Line by line without a list of all lines: a big file costs its text once.
    for (const QStringView rawLine : QStringTokenizer(text, u'\n')) {
        ++i;
        const QString line = rawLine.trimmed().toString();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const auto fail = [&](const QString &why) {
            m_parseErrors << QStringLiteral("line %1: %2").arg(i + 1).arg(why);
        };
        if (line.startsWith(u'[')) {
            // Cleared first, so that values under a header that cannot be read are reported
            // instead of landing in the key before it.
            currentKey = nullptr;
            const QString path
                = line.endsWith(u']') ? normalizedPath(line.mid(1, line.size() - 2)) : QString();
            if (path.isEmpty()) {
                fail(QStringLiteral("key name not understood"));
                continue;
            }
            createKey(path);
            currentKey = findKey(path); // map nodes stay put while keys are added
            continue;
        }
        if (!currentKey) {
            fail(QStringLiteral("value outside a valid key"));
            continue;
        }
        RegistryValue v;
        if (!parseValueLine(line, v)) {
            fail(QStringLiteral("value not understood"));
            continue;
        }
        if (currentKey->find(v.name))
            fail(QStringLiteral("value \"%1\" given twice; the last one is used").arg(v.name));
        currentKey->set(v);
    }
}

QByteArray RegistryStore::toText() const
{
    QString out = kHeader;
    // Keys come out sorted by lower-case path, values in the order they were added. A key with
    // neither values nor subkeys still gets its block, or it would be gone after the next load.
    for (const auto &[lower, key] : m_keys) {
        // A key that only holds other keys is implied by them; leave its block out.
        if (key.values.empty() && hasSubkeys(key.path))
            continue;
        out += QStringLiteral("\n[") + key.path + QStringLiteral("]\n");
        for (const RegistryValue &v : key.values) {
            out += quoted(v.name) + QLatin1Char('=');
            if (v.type == ValueType::Sz)
                out += QStringLiteral("sz:") + quoted(v.text);
            else
                out += QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
            out += QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

bool RegistryStore::load()
{
    // Emptied before anything can fail, so a false return leaves an empty store, not the old
    // settings. A file that does not exist counts as success with an empty store; a damaged one
    // counts as success too, with its readable lines kept.
    m_keys.clear();
    m_parseErrors.clear();
    if (!QFileInfo::exists(m_filePath))
        return true;
    const QString readTopic = QStringLiteral("read:") + m_filePath;
    QByteArray bytes;
    QString why;
    if (!readGuardedFile(m_filePath, kMaxSettingsFileBytes, QStringLiteral("settings file"), bytes,
                         why)) {
        reportOnce(
            readTopic,
            QStringLiteral("The settings file \"%1\" could not be read: %2").arg(m_filePath, why));
        return false;
    }
    // A good read ends the fault, so that a later one is reported again.
    forgetReported(readTopic);
    parse(bytes);
    if (m_parseErrors.isEmpty())
        return true;
    // A damaged file is reported (and copied) once for as long as it stays the same.
    const QString topic = QStringLiteral("damaged:")
        + QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(m_filePath) + '\0' + bytes,
                                                       QCryptographicHash::Sha256)
                                  .toHex());
    // The topic holds a hash of path and content, so a file damaged in another way counts as new.
    // Returning here also spares the work of making or comparing a copy on each load.
    if (wasReported(topic))
        return true;
    QString copyError;
    const QString copy = keepDamagedCopy(&copyError);
    reportOnce(topic,
               QStringLiteral("The settings file \"%1\" is damaged (%2 problem(s), first: %3). "
                              "The settings that could be read are used. ")
                       .arg(m_filePath)
                       .arg(m_parseErrors.size())
                       .arg(m_parseErrors.first())
                   + damagedCopyNote(copy, copyError));
    return true;
}

QString RegistryStore::damagedCopyNote(const QString &copy, const QString &error)
{
    if (!copy.isEmpty())
        return QStringLiteral("The settings file as found was kept as \"%1\".").arg(copy);
    // Fits a full sentence into the middle of the one below: "It is not a file." becomes "it is
    // not a file".
    QString reason = error;
    if (!reason.isEmpty())
        reason[0] = reason.at(0).toLower();
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return QStringLiteral("The settings file as found could not be copied aside: %1. The next "
                          "save replaces it.")
        .arg(reason);
}

// Reads the file again and puts its bytes under the first free name: .damaged, then .2.damaged and
// so on up to .999.damaged. An older copy with the same bytes met on the way is returned instead,
// so that the same damage does not pile up copies. An empty return means failure, with the reason
// in `error` when the caller gave one.
QString RegistryStore::keepDamagedCopy(QString *error) const
{
    QString why;
    const auto failed = [&](const QString &reason) {
        if (error)
            *error = reason;
        return QString();
    };
    QByteArray bytes;
    if (!readGuardedFile(m_filePath, kMaxSettingsFileBytes, QStringLiteral("settings file"), bytes,
                         why))
        return failed(why);
    for (int n = 1; n < 1000; ++n) {
        const QString copy = n == 1 ? m_filePath + QStringLiteral(".damaged")
                                    : m_filePath + QStringLiteral(".%1.damaged").arg(n);
        // exists() follows links, so a link to nothing would look free; isSymLink() makes it count
        // as taken.
        const QFileInfo existing(copy);
        if (!existing.exists() && !existing.isSymLink()) {
            // Written whole or not at all: a copy cut short by a full disk is no copy.
            SafeFileSave file(copy);
            if (!file.open() || file.device()->write(bytes) != bytes.size())
                return failed(file.errorString());
            // As private as the file it copies.
            struct stat original
            {
            };
            // Only the nine permission bits are carried over, and before the commit. If stat()
            // fails, the copy keeps the mode it was made with.
            if (::stat(QFile::encodeName(m_filePath).constData(), &original) == 0)
                (void)::fchmod(file.fileDescriptor(), original.st_mode & 0777);
            if (file.commitNew(copy))
                return copy;
            // A failed commitNew() without an error number is taken to mean that the name was used
            // by someone else in between, and the next number is tried.
            if (file.errorNumber() != 0)
                return failed(file.errorString());
            continue; // taken meanwhile
        }
        QByteArray held;
        // Sizes are compared first, so that a copy of another length is not read at all. One that
        // cannot be read just counts as different.
        if (existing.size() == bytes.size()
            && readGuardedFile(copy, kMaxSettingsFileBytes, QStringLiteral("settings file"), held,
                               why)
            && held == bytes)
            return copy;
    }
    return failed(QStringLiteral("every name for a copy is taken"));
}

QString RegistryStore::saveReportTopic(const QString &filePath)
{
    return QStringLiteral("save:") + filePath;
}

bool RegistryStore::save()
{
    const QFileInfo info(m_filePath);
    QDir().mkpath(info.absolutePath());
    QString why;
    const bool ok = SafeFileSave::saveBytes(m_filePath, toText(), &why);
    const QString topic = saveReportTopic(m_filePath);
    if (ok) {
        // Lets the next failure be reported, while failures in a row give a single report.
        forgetReported(topic);
    } else {
        reportOnce(
            topic,
            QStringLiteral("The settings could not be saved to \"%1\": %2").arg(m_filePath, why));
    }
    return ok;
}

} // namespace kvx::registry

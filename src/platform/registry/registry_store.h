#pragma once
// The registry of the current user as one readable text file: a tree of keys, each holding
// REG_SZ and REG_DWORD values. Key paths and value names compare without regard to case, as
// the registry does. The store is loaded whole, changed in memory and saved atomically; a
// damaged file keeps what parses. Used on the UI thread (and by prefwipe).
#include "platform/registry/registry_value.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace kvx::registry {

inline constexpr char16_t currentUserRoot[] = u"HKEY_CURRENT_USER";

// Far above what the settings take (a few tens of kilobytes); a larger file is none of ours.
inline constexpr qint64 kMaxSettingsFileBytes = qint64(16) << 20;

// "HKEY_CURRENT_USER\" + subkey.
QString currentUserKey(const QString &subkey);

class RegistryStore
{
public:
    explicit RegistryStore(QString filePath);

    const QString &filePath() const { return m_filePath; }

    // Reads the file; a missing file is an empty store. Lines that do not parse are passed
    // over and reported once (the file is copied aside first, see keepDamagedCopy(), so the
    // next save cannot lose them unseen). Returns false only when an existing file cannot
    // be read.
    bool load();
    // True when the last load met lines it could not parse.
    bool hadParseErrors() const { return !m_parseErrors.isEmpty(); }
    const QStringList &parseErrors() const { return m_parseErrors; }

    // Copies the file as it is on disk to "<file>.damaged", or when that holds another
    // damaged file to "<file>.2.damaged", "<file>.3.damaged" ...; a copy with the same bytes
    // is not made twice. Returns the copy's path, empty (with the reason in `error`) when
    // none could be made.
    QString keepDamagedCopy(QString *error = nullptr) const;
    // The sentence of a note on a damaged file that says where its copy is, or why there is
    // none.
    static QString damagedCopyNote(const QString &copy, const QString &error);

    // Writes the whole store atomically; reports and returns false on failure. A failure
    // is reported once until a save succeeds again, or until the topic is forgotten.
    bool save();
    static QString saveReportTopic(const QString &filePath);

    // Parses / produces the file's text form (load and save use these).
    void parse(const QByteArray &text);
    QByteArray toText() const;

    bool keyExists(const QString &path) const;
    // Creates the key and any missing parents; false for a malformed path.
    bool createKey(const QString &path);
    // Deletes a key that has no subkeys (as RegDeleteKey does); false when it is missing,
    // still has subkeys or the path is malformed.
    bool deleteKey(const QString &path);
    QStringList keyPaths() const;
    bool hasSubkeys(const QString &path) const;

    // The value, or nullptr when the key or the value is missing.
    const RegistryValue *value(const QString &keyPath, const QString &name) const;
    std::vector<RegistryValue> values(const QString &keyPath) const;
    // Creates the key when missing; an existing value keeps the spelling of its name.
    void setValue(const QString &keyPath, const RegistryValue &value);
    bool deleteValue(const QString &keyPath, const QString &name);

private:
    struct Key
    {
        QString path;
        std::vector<RegistryValue> values; // in the order they were added
        QHash<QString, std::size_t> byName; // lower-case name -> index in values

        RegistryValue *find(const QString &name);
        // An existing value keeps the spelling of its name.
        void set(const RegistryValue &value);
    };

    // Canonical path ("A\B\C", no empty parts), or empty when malformed.
    static QString normalizedPath(const QString &path);
    Key *findKey(const QString &path);
    const Key *findKey(const QString &path) const;

    QString m_filePath;
    std::map<QString, Key> m_keys; // by lower-case path
    QStringList m_parseErrors;
};

} // namespace kvx::registry

#pragma once
// An open registry key (a store and a key path) and the three access operations that read
// its values as the program's settings code expects them. UI thread.
#include "platform/registry/registry_store.h"

namespace kvx::registry {

class RegistryKey
{
public:
    RegistryKey() = default;

    // The key when it exists; otherwise a closed handle.
    static RegistryKey open(RegistryStore &store, const QString &path);
    // The key, created with any missing parents when needed.
    static RegistryKey create(RegistryStore &store, const QString &path);

    bool isOpen() const { return m_store != nullptr; }
    const QString &path() const { return m_path; }

    const RegistryValue *value(const QString &name) const;
    void setString(const QString &name, const QString &text);
    void setDword(const QString &name, quint32 number);

private:
    RegistryKey(RegistryStore *store, QString path);

    RegistryStore *m_store = nullptr;
    QString m_path;
};

// The text without its NUL; empty when missing, of another type, or empty.
QString regReadString(const RegistryKey &key, const QString &name);
// The value's data bytes as a little-endian number; 0 when missing or longer than 4 bytes.
// The type is not checked: a text of up to three characters gives its bytes and its NUL.
quint32 regReadDword(const RegistryKey &key, const QString &name);
// True when the value exists and its data fits in 4 bytes.
bool regValueExists(const RegistryKey &key, const QString &name);

} // namespace kvx::registry

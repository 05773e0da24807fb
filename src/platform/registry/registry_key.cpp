/*
 * Gives settings code a handle on one key: a pointer to the store, which must outlive it, and a
 * path that is looked up anew on every call. A handle without a store reads as if each value were
 * missing and drops writes. The three free functions read through value(), and the two numeric
 * ones judge a text by the bytes it would have in a registry.
 */
#include "platform/registry/registry_key.h"

namespace kvx::registry {

namespace {

// The REG_SZ data bytes: the text in the 8-bit code page and its terminating NUL.
QByteArray textData(const QString &text)
{
    QByteArray data = text.toLatin1();
    data.append('\0');
    return data;
}

} // namespace

RegistryKey::RegistryKey(RegistryStore *store, QString path)
    : m_store(store)
    , m_path(std::move(path))
{
}

RegistryKey RegistryKey::open(RegistryStore &store, const QString &path)
{
    if (!store.keyExists(path))
        return {};
    return RegistryKey(&store, path);
}

RegistryKey RegistryKey::create(RegistryStore &store, const QString &path)
{
    if (!store.createKey(path))
        return {};
    return RegistryKey(&store, path);
}

const RegistryValue *RegistryKey::value(const QString &name) const
{
    return m_store ? m_store->value(m_path, name) : nullptr;
}

void RegistryKey::setString(const QString &name, const QString &text)
{
    // The store makes missing keys on a write, so a key deleted since open() comes back here.
    if (m_store)
        m_store->setValue(m_path, RegistryValue { name, ValueType::Sz, text, 0 });
}

void RegistryKey::setDword(const QString &name, quint32 number)
{
    if (m_store)
        m_store->setValue(m_path, RegistryValue { name, ValueType::Dword, {}, number });
}

QString regReadString(const RegistryKey &key, const QString &name)
{
    const RegistryValue *v = key.value(name);
    if (!v || v->type != ValueType::Sz)
        return {};
    return v->text;
}

quint32 regReadDword(const RegistryKey &key, const QString &name)
{
    const RegistryValue *v = key.value(name);
    if (!v)
        return 0;
    if (v->type == ValueType::Dword)
        return v->dword;
    // The text "12" is the bytes 31 32 00 in hexadecimal; taken from the last one down they give
    // 0x3231, which is 12849.
    const QByteArray data = textData(v->text);
    if (data.size() > 4)
        return 0;
    quint32 n = 0;
    for (qsizetype i = data.size() - 1; i >= 0; --i)
        n = (n << 8) | quint8(data[i]);
    return n;
}

bool regValueExists(const RegistryKey &key, const QString &name)
{
    const RegistryValue *v = key.value(name);
    if (!v)
        return false;
    return v->type == ValueType::Dword || textData(v->text).size() <= 4;
}

} // namespace kvx::registry

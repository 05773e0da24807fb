/*
 * Values and the spelling of their keys sit in two maps indexed by the lower-cased key; each write
 * fills or clears both together, so values() can join them again.
 */
#include "widgets/property_bag.h"

namespace kvx {

PropertyBag::PropertyBag(QVariantMap values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Keys that differ in case alone fall together and the later in map order wins: of "Left"
        // and "left", the second's value stays.
        m_values.insert(it.key().toLower(), it.value());
        m_names.insert(it.key().toLower(), it.key());
    }
}

QVariant PropertyBag::readProperty(const QString &key, const QVariant &defaultValue) const
{
    const auto it = m_values.constFind(key.toLower());
    return it == m_values.cend() ? defaultValue : it.value();
}

void PropertyBag::writeProperty(const QString &key, const QVariant &value,
                                const QVariant &defaultValue)
{
    const QString k = key.toLower();
    // Noted before the comparison, so repeated writes and writes that store nothing are listed
    // too.
    m_writeOrder.append(key);
    // Values of different types never count as equal (an empty text never equals 0).
    if (value.metaType() == defaultValue.metaType() && value == defaultValue) {
        m_values.remove(k);
        m_names.remove(k);
        return;
    }
    m_values.insert(k, value);
    m_names.insert(k, key);
}

bool PropertyBag::contains(const QString &key) const
{
    return m_values.contains(key.toLower());
}

QVariantMap PropertyBag::values() const
{
    QVariantMap out;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        out.insert(m_names.value(it.key()), it.value());
    return out;
}

} // namespace kvx

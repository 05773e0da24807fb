#pragma once
// The keyed store that a window keeps its controls' properties in: reads return a default
// for a missing key, writes leave out a value equal to its default. Keys are matched
// without regard to case. UI thread only.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace kvx {

class PropertyBag
{
public:
    PropertyBag() = default;
    explicit PropertyBag(QVariantMap values);

    QVariant readProperty(const QString &key, const QVariant &defaultValue) const;
    // A value of the default's own type that equals it is not stored (and any value
    // stored before under the key is dropped).
    void writeProperty(const QString &key, const QVariant &value, const QVariant &defaultValue);

    bool contains(const QString &key) const;
    // The stored values under their keys as first written.
    QVariantMap values() const;
    // Keys in the order they were written (for diagnostics).
    const QStringList &writeOrder() const { return m_writeOrder; }

private:
    QVariantMap m_values; // lower-case key -> value
    QMap<QString, QString> m_names; // lower-case key -> key as written
    QStringList m_writeOrder;
};

} // namespace kvx

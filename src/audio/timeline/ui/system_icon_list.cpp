#include "audio/timeline/ui/system_icon_list.h"

#include <QFileInfo>

namespace kvx {

SystemIconList::SystemIconList()
{
    create();
}

bool SystemIconList::create()
{
    m_icons.clear();
    m_index.clear();
    // Index 0 is the plain file, so a failed look-up still draws something sensible.
    indexOf(m_provider.icon(QAbstractFileIconProvider::File));
    return true;
}

int SystemIconList::indexOf(const QIcon &icon)
{
    const QString id = icon.name().isEmpty() ? QString::number(icon.cacheKey()) : icon.name();
    const auto it = m_index.constFind(id);
    if (it != m_index.constEnd())
        return it.value();
    m_icons.push_back(icon);
    const int index = int(m_icons.size()) - 1;
    m_index.insert(id, index);
    return index;
}

int SystemIconList::itemIndex(const QString &key, bool examineDisk)
{
    bool numeric = false;
    const int n = key.toInt(&numeric);
    if (numeric)
        return n;
    if (examineDisk) {
        const QFileInfo info(key);
        return info.exists() ? indexOf(m_provider.icon(info)) : 0;
    }
    // From the name alone: the type's icon, as a file of that name would show it.
    const QFileInfo info(key);
    return info.suffix().isEmpty()
        ? 0
        : indexOf(m_provider.icon(QFileInfo(QStringLiteral("x.") + info.suffix())));
}

QIcon SystemIconList::icon(int index) const
{
    return index >= 0 && size_t(index) < m_icons.size() ? m_icons[size_t(index)] : QIcon();
}

QPixmap SystemIconList::itemPicture(const QString &key)
{
    const QIcon i = icon(itemIndex(key, false));
    return i.isNull() ? QPixmap() : i.pixmap(iconSizeX, iconSizeY);
}

} // namespace kvx

#pragma once
// The icons the desktop shows for files, folders and drives, as one list addressed by
// index: the explorer pane's tree keeps indexes, never copies of icons. Over
// QFileIconProvider; the provider owns the icons. UI thread only.
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QPixmap>

#include <vector>

namespace kvx {

class SystemIconList
{
public:
    SystemIconList();

    int iconSizeX = 16;
    int iconSizeY = 16;

    // Forgets the icons gathered so far; always succeeds.
    bool create();
    // The index of a key's icon. A numeric key is returned unchanged; a path is looked at on
    // disk when `examineDisk`, else its icon follows from its extension alone.
    int itemIndex(const QString &key, bool examineDisk);
    QIcon icon(int index) const;
    // The key's icon at the list's size; null for an index outside the list.
    QPixmap itemPicture(const QString &key);
    int count() const { return int(m_icons.size()); }

private:
    int indexOf(const QIcon &icon);

    QFileIconProvider m_provider;
    std::vector<QIcon> m_icons;
    QHash<QString, int> m_index;
};

} // namespace kvx

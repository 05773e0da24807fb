/*
 * Pins each section of a header that has width 0 by making it Fixed, and gives it its earlier mode
 * back once code widens it; the header's own signals trigger the checks.
 */
#include "show/ui/no_column_resize.h"

namespace kvx {

NoColumnResize *NoColumnResize::install(QHeaderView *header)
{
    if (!header)
        return nullptr;
    // A second helper would record Fixed as the earlier mode of a pinned section, so one per
    // header is kept.
    if (auto *existing = header->findChild<NoColumnResize *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new NoColumnResize(header);
}

NoColumnResize::NoColumnResize(QHeaderView *header)
    : QObject(header)
    , m_header(header)
{
    // A zero-width section is made Fixed, which QHeaderView honours for the mouse only:
    // resizeSection() from code still works and gives the section its mode back.
    connect(header, &QHeaderView::sectionResized, this,
            [this](int logical, int, int) { refresh(logical); });
    connect(header, &QHeaderView::sectionCountChanged, this, [this] { refreshAll(); });
    refreshAll();
}

void NoColumnResize::refreshAll()
{
    // Forgets sections that no longer exist; otherwise a later section with the same index would
    // count as pinned.
    for (auto it = m_savedModes.begin(); it != m_savedModes.end();) {
        if (it->first >= m_header->count())
            it = m_savedModes.erase(it);
        else
            ++it;
    }
    for (int i = 0; i < m_header->count(); ++i)
        refresh(i);
}

void NoColumnResize::refresh(int logicalIndex)
{
    if (logicalIndex < 0 || logicalIndex >= m_header->count())
        return;
    // An entry in the map is the pinned mark itself, so repeated signals at width 0 cannot
    // overwrite the saved mode with Fixed.
    const bool pinned = m_savedModes.count(logicalIndex) != 0;
    const bool zero = m_header->sectionSize(logicalIndex) == 0;
    if (zero && !pinned) {
        m_savedModes[logicalIndex] = m_header->sectionResizeMode(logicalIndex);
        m_header->setSectionResizeMode(logicalIndex, QHeaderView::Fixed);
    } else if (!zero && pinned) {
        const QHeaderView::ResizeMode mode = m_savedModes[logicalIndex];
        m_savedModes.erase(logicalIndex);
        m_header->setSectionResizeMode(logicalIndex, mode);
    }
}

} // namespace kvx

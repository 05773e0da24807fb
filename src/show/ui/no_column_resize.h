#pragma once
// Keeps the operator from dragging open the zero-width (hidden) columns of a list view,
// while every other column resizes as usual. Code may still size any column. UI thread.
#include <QHeaderView>
#include <QObject>
#include <map>

namespace kvx {

class NoColumnResize : public QObject
{
    Q_OBJECT

public:
    // Watches `header` from now on; the helper is a child of the header and goes with it.
    static NoColumnResize *install(QHeaderView *header);

private:
    explicit NoColumnResize(QHeaderView *header);
    void refreshAll();
    void refresh(int logicalIndex);

    QHeaderView *m_header;
    // The resize mode a section had before it was pinned at width 0.
    std::map<int, QHeaderView::ResizeMode> m_savedModes;
};

} // namespace kvx

/*
 * Answers the view by looking up the player of a row on each call and reading its record from
 * PlayerOverview; no rows are held here. The owner therefore has to report changes: relist when
 * the listed players differ, cellsChanged when only a row's contents do. Rows count from 0 towards
 * Qt and from 1 towards PlayerOverview, and the shift is made in playerAt and cellsChanged.
 */
#include "audio/overview/ui/overview_grid_model.h"

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace kvx {

namespace {

// Small drawn pictures for the row icons, by key.
QIcon actionIcon(const QString &key)
{
    // Lives until the program ends, so the picture for a key is drawn once and then shared by both
    // repaints and models.
    static QHash<QString, QIcon> cache;
    if (key.isEmpty())
        return {};
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (key == QLatin1String("PLAY")) {
        p.setBrush(QColor(0, 160, 0));
        p.drawPolygon(QPolygon({ QPoint(3, 2), QPoint(14, 8), QPoint(3, 14) }));
    } else if (key == QLatin1String("STOP")) {
        p.setBrush(QColor(200, 0, 0));
        p.drawRect(3, 3, 10, 10);
    } else if (key == QLatin1String("PAUSE")) {
        p.setBrush(QColor(200, 160, 0));
        p.drawRect(3, 3, 4, 10);
        p.drawRect(9, 3, 4, 10);
    } else if (key == QLatin1String("RESUME")) {
        p.setBrush(QColor(0, 120, 200));
        p.drawRect(2, 3, 3, 10);
        p.drawPolygon(QPolygon({ QPoint(7, 3), QPoint(14, 8), QPoint(7, 13) }));
    } else if (key == QLatin1String("LOOP")) {
        p.setPen(QPen(QColor(0, 120, 200), 2));
        p.drawEllipse(3, 3, 10, 10);
    } else {
        // An unlisted key still gets a picture, a purple wedge; only an empty key leaves the cell
        // without an icon.
        p.setBrush(QColor(120, 0, 160));
        p.drawPolygon(QPolygon({ QPoint(2, 3), QPoint(14, 13), QPoint(2, 13) }));
    }
    // The painter must release the pixmap before the icon is made from it.
    p.end();
    return *cache.insert(key, QIcon(pm));
}

} // namespace

OverviewGridModel::OverviewGridModel(PlayerOverview &overview, PlayerOverview::Grid grid,
                                     QObject *parent)
    : QAbstractTableModel(parent)
    , m_overview(overview)
    , m_grid(grid)
{
}

int OverviewGridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent reports no rows.
    return parent.isValid() ? 0 : int(m_overview.players(m_grid).size());
}

int OverviewGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

int OverviewGridModel::playerAt(int row) const
{
    return m_overview.playerAt(m_grid, row + 1);
}

QVariant OverviewGridModel::data(const QModelIndex &index, int role) const
{
    const int player = index.isValid() ? playerAt(index.row()) : 0;
    if (player == 0)
        return {};
    // Answered before the column is looked at, so the delegate can ask for the player from
    // whichever cell it paints.
    if (role == kPlayerRole)
        return player;
    const OverviewRow &r = m_overview.row(player);
    switch (index.column()) {
    case Name:
        return role == Qt::DisplayRole ? QVariant(m_overview.rowName(player)) : QVariant();
    case Icon:
        // The lower grid shows no icons.
        if (role == Qt::DecorationRole && m_grid == PlayerOverview::Grid::Upper)
            return actionIcon(overview::iconKey(r.iconCode));
        return {};
    case File:
        // Drawn by the delegate; the text is for tools and tests.
        return role == Qt::DisplayRole || role == Qt::ToolTipRole ? QVariant(r.entryText)
                                                                  : QVariant();
    case Progress:
        return role == Qt::DisplayRole ? QVariant(r.timeText) : QVariant();
    default:
        return {};
    }
}

QVariant OverviewGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case File:
        return QStringLiteral("File/Action (Drag to Change Player)");
    case Progress:
        return QStringLiteral("Progress");
    default:
        return QString();
    }
}

void OverviewGridModel::relist()
{
    // Nothing happens between the two calls because the data lives in PlayerOverview and has
    // changed already. The reset also drops the view's selection and current row.
    beginResetModel();
    endResetModel();
}

void OverviewGridModel::cellsChanged(int row, int cells)
{
    // Row 3 here is model row 2. A row outside the grid, such as 0, is ignored, and several cell
    // bits may be set at once.
    if (row < 1 || row > rowCount())
        return;
    // One cell per signal: a range would repaint the whole grid.
    if (cells & PlayerOverview::IconCell)
        emit dataChanged(index(row - 1, Icon), index(row - 1, Icon));
    if (cells & PlayerOverview::FileCell)
        emit dataChanged(index(row - 1, File), index(row - 1, File));
    if (cells & PlayerOverview::TimeCell)
        emit dataChanged(index(row - 1, Progress), index(row - 1, Progress));
}

} // namespace kvx

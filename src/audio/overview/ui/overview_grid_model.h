#pragma once
// One grid of the player overview as a table model over PlayerOverview: name, icon,
// File/Action (drawn by OverviewCellDelegate from the row record) and Progress. UI thread.
#include "audio/overview/player_overview.h"

#include <QAbstractTableModel>

namespace kvx {

class OverviewGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Name, Icon, File, Progress, ColumnCount };
    static constexpr int kPlayerRole = Qt::UserRole + 1;

    OverviewGridModel(PlayerOverview &overview, PlayerOverview::Grid grid,
                      QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int playerAt(int row) const; // 0-based row; 0 none
    // The players listed changed: the whole grid is read again.
    void relist();
    // Only those cells (PlayerOverview::Cell bits) of that row (1-based) are repainted.
    void cellsChanged(int row, int cells);

private:
    PlayerOverview &m_overview;
    PlayerOverview::Grid m_grid;
};

} // namespace kvx

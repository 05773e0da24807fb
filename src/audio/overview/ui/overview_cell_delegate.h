#pragma once
// Draws the File/Action cell of the player overview: the row's text over a progress bar,
// the part of the text on the bar in the bar's text colour. UI thread.
#include <QStyledItemDelegate>

namespace kvx {

class PlayerOverview;

class OverviewCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    OverviewCellDelegate(const PlayerOverview &overview, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const PlayerOverview &m_overview;
};

} // namespace kvx

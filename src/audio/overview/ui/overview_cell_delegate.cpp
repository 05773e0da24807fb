/*
 * Paints a File cell's text twice: first across the cell in the row's text colour, then clipped to
 * the progress bar in the bar's text colour, so the letters change colour exactly at the bar's
 * edge. Other columns and rows without a player get the standard painting.
 */
#include "audio/overview/ui/overview_cell_delegate.h"

#include "audio/overview/player_overview.h"
#include "audio/overview/ui/overview_grid_model.h"

#include <QPainter>

#include <cmath>

namespace kvx {

namespace {

QColor colour(uint32_t rgb)
{
    return QColor(QRgb(rgb));
}

} // namespace

OverviewCellDelegate::OverviewCellDelegate(const PlayerOverview &overview, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_overview(overview)
{
}

void OverviewCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const int player = index.data(OverviewGridModel::kPlayerRole).toInt();
    if (index.column() != OverviewGridModel::File || player == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const OverviewRow &r = m_overview.row(player);
    const QRect text = option.rect.adjusted(1, 1, -1, 0);
    // The clip set below would otherwise carry over to the cells painted next.
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    painter->setFont(option.font);
    painter->setPen(colour(r.textColour));
    const int align = Qt::AlignLeft | Qt::AlignVCenter;
    painter->drawText(text, align, r.entryText);
    const float progress = std::clamp(r.progress, 0.0f, 1.0f);
    QRect bar = text;
    // Progress 0.25 in a text area 200 pixels wide gives a bar of 50; at 0 the second pass is
    // skipped.
    bar.setWidth(int(std::lround(double(progress) * text.width())));
    if (bar.width() > 0) {
        painter->fillRect(bar, colour(r.barColour));
        painter->setClipRect(bar);
        painter->setPen(colour(r.barTextColour));
        painter->drawText(text, align, r.entryText);
    }
    painter->restore();
}

} // namespace kvx

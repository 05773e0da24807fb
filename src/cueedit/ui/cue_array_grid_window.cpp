/*
 * Displays the cue array as a read-only table. Headings and cells both come from the cue tool
 * lists, and fillGrid() copies the current values at construction and on REFRESH. Between those
 * moments the table does not follow changes to the cues, which are held by reference and must
 * outlive the window.
 */
#include "cueedit/ui/cue_array_grid_window.h"

#include "cueedit/tools/cue_tool_lists.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvx {

CueArrayGridWindow::CueArrayGridWindow(const std::vector<CueRecord> &cues, QWidget *parent)
    : QWidget(parent)
    , m_cues(cues)
{
    setObjectName(QStringLiteral("cueGrid"));
    setWindowTitle(QStringLiteral("Cue Array Diagnostics"));
    auto *outer = new QVBoxLayout(this);
    const QStringList headers = cueArrayColumns();
    m_grid = new QTableWidget(0, int(headers.size()), this);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One width for each heading of cueArrayColumns(); a new column there needs an entry here, or
    // the loop reads past the array.
    const int widths[] = { 65, 80, 240, 65, 65, 65, 65, 65, 65, 65, 65 };
    for (int c = 0; c < headers.size(); ++c)
        m_grid->setColumnWidth(c, widths[c]);
    outer->addWidget(m_grid, 1);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    auto *close = new QPushButton(QStringLiteral("CLOSE"), this);
    auto *refresh = new QPushButton(QStringLiteral("REFRESH"), this);
    row->addWidget(close);
    row->addWidget(refresh);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(refresh, &QPushButton::clicked, this, &CueArrayGridWindow::fillGrid);
    fillGrid();
}

// The columns add up to 905 pixels at their initial widths. Margins, both frame edges and a
// vertical scroll bar are added so that the last column is not cut off.
QSize CueArrayGridWindow::sizeHint() const
{
    int columns = 0;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        columns += m_grid->columnWidth(c);
    const QMargins m = layout()->contentsMargins();
    return QSize(columns + m.left() + m.right() + 2 * m_grid->frameWidth()
                     + m_grid->verticalScrollBar()->sizeHint().width(),
                 QWidget::sizeHint().height() + 120);
}

void CueArrayGridWindow::fillGrid()
{
    m_grid->setUpdatesEnabled(false);
    const auto rows = cueArrayRows(m_cues);
    // The rows must exist before setItem() is called. The table owns its items and deletes the old
    // one when a cell is set again.
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
    m_grid->setUpdatesEnabled(true);
}

} // namespace kvx

/*
 * Shows one player's table entries in a read-only grid, one row per audio column. refresh() takes
 * the player from the combo box, empties the grid and lets fill() copy the entries in as text, so
 * the rows do not follow later changes in the table. The constructor builds the controls and then
 * calls refresh() once for the first player. The table is held by reference and must outlive the
 * window.
 */
#include "audio/wave_editor/ui/wave_array_window.h"

#include "audio/control/player_entry.h"
#include "show/player_entry_table.h"
#include "widgets/editable_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx {

WaveArrayWindow::WaveArrayWindow(const PlayerEntryTable &entries, QWidget *parent)
    : QWidget(parent)
    , m_entries(entries)
{
    setObjectName(QStringLiteral("waveGrid"));
    setWindowTitle(QStringLiteral("Wave Array Diagnostics"));
    auto *v = new QVBoxLayout(this);
    m_grid = new EditableGrid(this);
    m_grid->setObjectName(QStringLiteral("waveGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->addColumn(QStringLiteral("ID"), QStringLiteral("ID"), 65);
    m_grid->addColumn(QStringLiteral("Action"), QStringLiteral("Action"), 80);
    m_grid->addColumn(QStringLiteral("File"), QStringLiteral("FileName"), 240);
    m_grid->addColumn(QStringLiteral("RGroup"), QStringLiteral("rGroup"), 65);
    m_grid->addColumn(QStringLiteral("RType"), QStringLiteral("rType"), 65);
    // The bound is inclusive, giving kPlayerOutputs + 1 level columns from level0 on; fill() runs
    // the same range.
    for (int k = 0; k <= kPlayerOutputs; ++k)
        m_grid->addColumn(QStringLiteral("level%1").arg(k), QStringLiteral("level%1").arg(k), 65);
    v->addWidget(m_grid, 1);
    auto *frame = new QHBoxLayout;
    frame->addWidget(new QLabel(QStringLiteral("Player:"), this));
    m_players = new QComboBox(this);
    m_players->setObjectName(QStringLiteral("Combo1"));
    // Adding the first item selects it, so the refresh() at the end of the constructor finds index
    // 0 and shows player 1. Choosing another player changes nothing until REFRESH is pressed.
    for (int p = 1; p <= 64; ++p)
        m_players->addItem(QStringLiteral("Player %1").arg(p));
    frame->addWidget(m_players);
    auto *refreshButton = new QPushButton(QStringLiteral("REFRESH"), this);
    refreshButton->setObjectName(QStringLiteral("Command2"));
    auto *closeButton = new QPushButton(QStringLiteral("CLOSE"), this);
    closeButton->setObjectName(QStringLiteral("Command1"));
    frame->addWidget(refreshButton);
    frame->addWidget(closeButton);
    frame->addStretch(1);
    v->addLayout(frame);
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    refresh();
}

void WaveArrayWindow::refresh()
{
    // List index 0 is player 1. The number is stored here so that shownPlayer() names the player
    // whose rows are on screen, even after another was picked in the list.
    m_player = m_players->currentIndex() + 1;
    m_grid->setRowCount(0);
    fill();
}

void WaveArrayWindow::fill()
{
    // Holds back painting while the rows are added; it must be switched on again at the end or the
    // grid would stay frozen.
    m_grid->setUpdatesEnabled(false);
    for (int c = 0; c <= m_entries.columnUpperBound(); ++c) {
        const PlayerEntry &e = m_entries.at(m_player, c);
        const int row = m_grid->appendRow();
        // Columns are addressed from 1 in the order they were added: ID is 1, rType is 5, and
        // level k is 6 + k, so level0 lands in 6. A column inserted in the constructor shifts
        // these numbers.
        m_grid->setCellText(row, 1, QString::number(c));
        m_grid->setCellText(row, 2, QString::number(e.action));
        m_grid->setCellText(row, 3, e.filePath);
        m_grid->setCellText(row, 4, QString::number(e.routingGroup));
        m_grid->setCellText(row, 5, QString::number(e.routingType));
        // Up to nine significant digits without trailing zeros: 0.5 shows as 0.5, a third as
        // 0.333333333.
        for (int k = 0; k <= kPlayerOutputs; ++k)
            m_grid->setCellText(row, 6 + k, QString::number(double(e.levels[size_t(k)]), 'g', 9));
    }
    m_grid->setUpdatesEnabled(true);
}

} // namespace kvx

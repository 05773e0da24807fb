/*
 * Shows default routing for players and keyword rules in two grids and lets the cells be edited in
 * place. The data stays in the DefaultRoutingEditor; the grids hold only its text, rewritten by
 * showPlayer() and showRule(). One set of editor widgets serves both grids: editRequested() loads
 * the matching widget from the row and starts the edit, and committed() reads the widget back into
 * the editor and redraws the row. Changes reach the editor object as they are committed, but
 * save() is called only at OK.
 */
#include "audio/setup/ui/player_routing_window.h"

#include "audio/setup/default_routing_editor.h"
#include "audio/setup/ui/wrapped_label.h"
#include "widgets/editable_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvx {

namespace {

// Grid columns.
enum PlayerColumn { PName = 1, PType, PPatch, PFixed };
// Both enums start at 1 and follow the order of the addColumn() calls in the constructor. RType
// and RPatch have the same values as PType and PPatch, which lets the edit handlers test those two
// columns once for both grids.
enum RuleColumn { RKeyword = 1, RType, RPatch, RFrom, RTo };

// Player 0 stands for no player and gives an empty cell; 12 gives "12".
QString playerText(int16_t player)
{
    return player == 0 ? QString() : QString::number(player);
}

} // namespace

// Holds the editor by reference, so the editor must outlive the window. The grids are filled at
// the end, once the columns and the signal connections exist.
PlayerRoutingWindow::PlayerRoutingWindow(DefaultRoutingEditor &editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setWindowTitle(QStringLiteral("Player Default Routing"));
    setModal(true);

    m_grid = new EditableGrid;
    m_grid->setObjectName(QStringLiteral("grdEdit"));
    m_grid->addColumn(QStringLiteral("Player"), QStringLiteral("Player"), 135);
    m_grid->addColumn(QStringLiteral("RoutingType"), QStringLiteral("Routing Type"), 100);
    m_grid->addColumn(QStringLiteral("Patch"), QStringLiteral("Patch"), 110);
    m_grid->addColumn(QStringLiteral("Fixed"), QStringLiteral("Fixed"), 59);
    m_rules = new EditableGrid;
    m_rules->setObjectName(QStringLiteral("grdNameEdit"));
    m_rules->addColumn(QStringLiteral("Keyword"), QStringLiteral("Keyword"), 110);
    m_rules->addColumn(QStringLiteral("RoutingType"), QStringLiteral("Routing Type"), 100);
    m_rules->addColumn(QStringLiteral("Patch"), QStringLiteral("Patch"), 110);
    m_rules->addColumn(QStringLiteral("PlayerFrom"), QStringLiteral("From"), 42);
    m_rules->addColumn(QStringLiteral("PlayerTo"), QStringLiteral("To"), 42);

    // These editors are shared by both grids and stay hidden until an edit places one over a cell.
    m_type = new QComboBox(this);
    m_type->addItems(DefaultRoutingEditor::typeNames());
    m_patch = new QComboBox(this);
    m_player = new QComboBox(this);
    // The blank first entry makes the list index equal the player number: index 0 is no player and
    // index 12 is player 12. editRequested() and committed() rely on this and convert nothing.
    m_player->addItem(QString());
    for (int p = 1; p <= 64; ++p)
        m_player->addItem(QString::number(p));
    for (QComboBox *box : { m_type, m_patch, m_player }) {
        box->setFont(QFont(QStringLiteral("Arial")));
        box->hide();
    }
    m_keyword = new QLineEdit(this);
    m_keyword->hide();
    // A pick in the type or patch list commits; the player lists wait for the grid.
    for (QComboBox *box : { m_type, m_patch }) {
        // m_editing tells which grid the shared list currently serves, so the pick ends the edit
        // in the right one. It is null until the first edit request.
        connect(box, &QComboBox::activated, this, [this] {
            if (m_editing)
                m_editing->endEdit();
        });
    }

    for (EditableGrid *grid : { m_grid, m_rules }) {
        // The grid is captured with the connection, so one pair of handlers can tell players from
        // rules by comparing it with m_rules.
        connect(grid, &EditableGrid::editRequested, this,
                [this, grid](int row, int column, const QString &) {
                    editRequested(grid, row, column);
                });
        connect(grid, &EditableGrid::commitRequested, this,
                [this, grid](int row, int column) { committed(grid, row, column); });
        // Hides all four editors whichever was in use, so the handler need not know which column
        // was edited.
        connect(grid, &EditableGrid::editEnded, this, [this] {
            for (QWidget *w :
                 std::initializer_list<QWidget *> { m_type, m_patch, m_player, m_keyword })
                w->hide();
        });
    }
    // One click on a Fixed cell toggles it once; no edit starts there.
    connect(m_grid, &EditableGrid::cellClicked1, this, [this](int row, int column) {
        if (column == PFixed) {
            m_editor.toggleFixed(row);
            showPlayer(row);
        }
    });

    auto *routingPage = new QWidget;
    auto *routingLayout = new QVBoxLayout(routingPage);
    routingLayout->addWidget(wrappedLabel(QStringLiteral(
        "Use the table below to specify the default routing behaviour when a file is first "
        "attached to a player. This can be changed manually afterwards. If a player is fixed "
        "this routing will be used regardless of cue specific routing.")));
    routingLayout->addWidget(m_grid);

    auto *rulesPage = new QWidget;
    auto *rulesLayout = new QVBoxLayout(rulesPage);
    rulesLayout->addWidget(wrappedLabel(QStringLiteral(
        "Add entries to the table below to specify conditions to auto-route a WavPlayer when a "
        "filename containing the specified keyword is added to the show.")));
    rulesLayout->addWidget(wrappedLabel(QStringLiteral(
        "Additionally specify a player range (From - To) to attempt to assign files to when "
        "dropped directly onto the cuelist, if possible.")));
    rulesLayout->addWidget(m_rules);
    m_addRule = new QPushButton(QStringLiteral("Add Condition"));
    auto *removeRule = new QPushButton(QStringLiteral("Delete Condition"));
    // The rule is added to the editor before its grid row, so that showRule() finds data under the
    // new last row. Rule k and grid row k must stay the same item.
    connect(m_addRule, &QPushButton::clicked, this, [this] {
        m_editor.addRule();
        m_rules->appendRow();
        showRule(m_rules->rows());
    });
    connect(removeRule, &QPushButton::clicked, this, [this] {
        // Row 0 means nothing is selected. Otherwise the same row number is removed from the
        // editor and from the grid, which keeps the later rows aligned.
        const int row = m_rules->selectedRow();
        if (row == 0)
            return;
        m_editor.removeRule(row);
        m_rules->removeGridRow(row);
    });
    auto *ruleButtons = new QHBoxLayout;
    ruleButtons->addWidget(m_addRule);
    ruleButtons->addWidget(removeRule);
    ruleButtons->addStretch();
    rulesLayout->addLayout(ruleButtons);

    m_tabs = new QTabWidget;
    m_tabs->addTab(routingPage, QStringLiteral("Default Routing"));
    m_tabs->addTab(rulesPage, QStringLiteral("Name Based Routing"));
    m_ok = new QPushButton(QStringLiteral("OK"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // A value picked but never committed is not saved.
        m_grid->cancelEdit();
        m_rules->cancelEdit();
        m_editor.save();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    // Rows count from 1, and each grid row is appended before its cells are written.
    for (int p = 1; p <= m_editor.playerCount(); ++p) {
        m_grid->appendRow();
        showPlayer(p);
    }
    for (int k = 1; k <= m_editor.ruleCount(); ++k) {
        m_rules->appendRow();
        showRule(k);
    }
    resize(520, 560);
}

// Rewrites the whole row from the editor's data. The type name is looked up with value(), which
// gives an empty string for an index outside the list instead of failing.
void PlayerRoutingWindow::showPlayer(int row)
{
    const DefaultRoutingEditor::Row &r = m_editor.player(row);
    m_grid->setCellText(row, PName, r.name);
    m_grid->setCellText(row, PType, DefaultRoutingEditor::typeNames().value(r.type));
    m_grid->setCellText(row, PPatch, m_editor.patchText(r));
    m_grid->setCellChecked(row, PFixed, r.fixed);
}

void PlayerRoutingWindow::showRule(int row)
{
    const DefaultRoutingEditor::Row &r = m_editor.rule(row);
    m_rules->setCellText(row, RKeyword, r.name);
    m_rules->setCellText(row, RType, DefaultRoutingEditor::typeNames().value(r.type));
    m_rules->setCellText(row, RPatch, m_editor.patchText(r));
    // A range end of 0 appears as a blank cell, matching the blank entry in the player list.
    m_rules->setCellText(row, RFrom, playerText(r.from));
    m_rules->setCellText(row, RTo, playerText(r.to));
}

// The index is set before the edit starts, so the popup opens on the cell's present value. A pick
// made there raises activated(), which commits at once for the type and patch lists.
void PlayerRoutingWindow::placeCombo(EditableGrid *grid, int row, int column, QComboBox *box,
                                     int index)
{
    // Setting the selection from code must not commit: activated() is the operator's.
    box->setCurrentIndex(index);
    grid->startEdit(row, column, box);
    box->showPopup();
}

// Loads the shared editor for the cell from the stored row, not from the cell's text. Columns
// without a branch, such as the player name or Fixed, start no edit.
void PlayerRoutingWindow::editRequested(EditableGrid *grid, int row, int column)
{
    m_editing = grid;
    const bool rules = grid == m_rules;
    const DefaultRoutingEditor::Row &r = rules ? m_editor.rule(row) : m_editor.player(row);
    if (column == PType) {
        placeCombo(grid, row, column, m_type, r.type);
    } else if (column == PPatch) {
        // The patch choices depend on the row's routing type, so the list is rebuilt for each
        // edit. It must be filled before patchIndex() is applied, since an index means nothing in
        // an empty list.
        m_patch->clear();
        m_patch->addItems(m_editor.patchChoices(r.type));
        placeCombo(grid, row, column, m_patch, m_editor.patchIndex(r));
    } else if (rules && column == RKeyword) {
        m_keyword->setText(r.name);
        grid->startEdit(row, column, m_keyword);
        m_keyword->selectAll();
    } else if (rules && (column == RFrom || column == RTo)) {
        placeCombo(grid, row, column, m_player, column == RFrom ? r.from : r.to);
    }
}

// The counterpart of editRequested(): its column tests must match the ones there, because they
// decide which shared widget holds the new value.
void PlayerRoutingWindow::committed(EditableGrid *grid, int row, int column)
{
    const bool rules = grid == m_rules;
    if (column == PType) {
        m_editor.setType(rules, row, m_type->currentIndex());
    } else if (column == PPatch) {
        m_editor.setPatchIndex(rules, row, m_patch->currentIndex());
    } else if (rules && column == RKeyword) {
        m_editor.setKeyword(row, m_keyword->text());
    } else if (rules && (column == RFrom || column == RTo)) {
        const DefaultRoutingEditor::Row &r = m_editor.rule(row);
        // A list with no selection reports -1, which is stored as 0, no player.
        const auto player = int16_t(std::max(0, m_player->currentIndex()));
        // setRange() takes both ends, so the one not being edited is passed back unchanged. With a
        // range of 3 to 8, choosing 10 in the To column sends 3 and 10.
        m_editor.setRange(row, column == RFrom ? player : r.from, column == RTo ? player : r.to);
    }
    // The row is redrawn from the editor after the change, so the cells show what it now holds,
    // including a patch text that may differ after a change of type.
    if (rules)
        showRule(row);
    else
        showPlayer(row);
}

} // namespace kvx

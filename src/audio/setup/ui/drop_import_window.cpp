/*
 * Shows a DropImportReview as widgets and turns mouse input into calls on it. The review holds the
 * assignments; each action asks it first and then redraws the rows it touched, so grid and lists
 * mirror its state. The option boxes write straight into the DroppedImport, and a new analysis
 * followed by fillImportReview brings the result back. Two drags exist: files leave the list
 * through a QDrag, while rows move inside the grid by plain press and release, tracked in
 * m_dragSourceRow. Grid rows are counted from 1 here, and 0 stands for no row. Every ending goes
 * through finish, which acts once.
 */
#include "audio/setup/ui/drop_import_window.h"

#include "audio/setup/drop_import_review.h"
#include "audio/setup/dropped_import.h"
#include "widgets/editable_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvx {

namespace {

// The drag data of a file from the unallocated list; nothing else drags it.
const QString kDragMarker = QStringLiteral("KVXIMPORTUNAL");

// Ties a check box to a 16-bit flag: any non-zero value shows as ticked, and a toggle stores -1 or
// 0. The box keeps a reference to the flag, so the flag must outlive it.
QCheckBox *optionBox(const QString &name, const QString &text, int16_t &option, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    // Set before the signal is connected, so showing the stored value does not write it back. A
    // flag of 1, say, stays 1 until the operator toggles the box.
    box->setChecked(option != 0);
    // The boxes only set the options; Re-Analyse applies them.
    QObject::connect(box, &QCheckBox::toggled, parent,
                     [&option](bool on) { option = on ? int16_t(-1) : int16_t(0); });
    return box;
}

} // namespace

// Builds the widgets, then fills them from the review. The review and its DroppedImport are held
// by reference and must outlive the window.
DropImportWindow::DropImportWindow(DropImportReview &review, QWidget *parent)
    : QDialog(parent)
    , m_review(review)
{
    setWindowTitle(QStringLiteral("Import from Windows Explorer"));
    setObjectName(QStringLiteral("winDropImport"));
    setModal(false);
    DroppedImport &dropped = review.droppedImport();

    m_players = new QComboBox(this);
    m_players->setObjectName(QStringLiteral("comboPlayers"));
    for (int p = 1; p <= review.playerCount(); ++p)
        m_players->addItem(review.playerText(p));
    // Connected after the items are added: the first addItem moves the index from -1 to 0, which
    // would otherwise overwrite the option. Index 4 stores player 5; an index of -1 is raised to 0
    // and stores player 1.
    connect(m_players, &QComboBox::currentIndexChanged, this,
            [&dropped](int index) { dropped.importStartPlayer = int16_t(std::max(index, 0) + 1); });
    m_ignore = optionBox(QStringLiteral("checkIgnoreMatching"),
                         QStringLiteral("Ignore keyword player matching"),
                         dropped.importIgnoreKeywords, this);
    m_reserve = optionBox(QStringLiteral("checkReservePlayers"),
                          QStringLiteral("Reserve player range for matched files only"),
                          dropped.importReservePlayers, this);
    m_routeAll = optionBox(QStringLiteral("checkRouteAll"),
                           QStringLiteral("Use Player Default Routing for non matched files"),
                           dropped.importRouteAllByDefault, this);
    m_useAny = optionBox(QStringLiteral("checkUseAnyPlayer"),
                         QStringLiteral("Use any free player upward of starting player for "
                                        "matched file if player range is unavailable"),
                         dropped.importUseAnyPlayer, this);
    m_reAnalyse = new QPushButton(QStringLiteral("Re-Analyse"), this);
    // The order matters: reanalyse works with the options as they now stand, and fillImportReview
    // then redraws everything from the new result.
    connect(m_reAnalyse, &QPushButton::clicked, this, [this] {
        m_review.reanalyse();
        fillImportReview();
    });

    auto *options = new QGroupBox(QStringLiteral("Import Options"), this);
    auto *optionLayout = new QGridLayout(options);
    optionLayout->addWidget(new QLabel(QStringLiteral("Starting player for non matched files:")), 0,
                            0);
    optionLayout->addWidget(m_players, 0, 1);
    optionLayout->addWidget(m_ignore, 1, 0);
    optionLayout->addWidget(m_reserve, 1, 1);
    optionLayout->addWidget(m_routeAll, 2, 0);
    optionLayout->addWidget(m_reAnalyse, 2, 1, Qt::AlignRight);
    optionLayout->addWidget(m_useAny, 3, 0, 1, 2);

    m_unallocated = new QListWidget(this);
    m_unallocated->setObjectName(QStringLiteral("listUnallocated"));
    // Mouse and drag events of an item view arrive at its viewport, so the filter has to sit there
    // and not on the list itself.
    m_unallocated->viewport()->installEventFilter(this);
    m_remove = new QPushButton(QStringLiteral("Remove Selected <<"), this);
    m_remove->setEnabled(false);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const int row = m_grid->selectedRow();
        // When the removal succeeds, the file is the last entry of the review's unallocated list.
        // Appending its item at the end keeps both lists in the same order, which dropFileOn
        // relies on because it uses one index for both.
        if (m_review.removePlayerRow(row)) {
            const DropImportReview::Unallocated &back = m_review.unallocated().back();
            auto *item = new QListWidgetItem(back.name, m_unallocated);
            item->setData(Qt::UserRole, back.fileIndex);
            showRow(row);
        }
        updateRemoveButton(row);
    });

    m_grid = new EditableGrid(this);
    m_grid->setObjectName(QStringLiteral("grdPlayer"));
    m_grid->addColumn(QStringLiteral("Player"), QStringLiteral("Player"), 80);
    m_grid->addColumn(QStringLiteral("MediaFile"), QStringLiteral("Media File"), 290);
    m_grid->addColumn(QStringLiteral("RoutingType"), QStringLiteral("Routing Type"), 120);
    m_grid->addColumn(QStringLiteral("Patch"), QStringLiteral("Patch"), 120);
    // The two zero-width columns keep the routing numbers behind the texts shown in Routing Type
    // and Patch.
    m_grid->addColumn(QStringLiteral("TypeIndex"), QString(), 0);
    m_grid->addColumn(QStringLiteral("PatchIndex"), QString(), 0);
    m_grid->setFont(QFont(QStringLiteral("Arial"), 8));
    m_grid->setAlternatingRowColors(true);
    QPalette palette = m_grid->palette();
    // Light rows whatever the theme, so the yellow ones stay readable.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::AlternateBase, QColor(255, 255, 192));
    m_grid->setPalette(palette);
    m_grid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(128, 128, 128); }"));
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->viewport()->installEventFilter(this);
    m_grid->viewport()->setMouseTracking(true);
    // One row per player is made here and kept for the life of the window, so row number and
    // player number agree. Later fills only rewrite the cells.
    for (int p = 1; p <= review.playerCount(); ++p)
        m_grid->setCellText(m_grid->appendRow(), PlayerColumn, review.playerText(p));

    m_problems = new QListWidget(this);
    m_problems->setObjectName(QStringLiteral("List1"));
    m_dontShow = new QCheckBox(QStringLiteral("Do not show this window again unless problems are "
                                              "found (Hold CTRL whilst dropping files will "
                                              "always show)"),
                               this);
    m_dontShow->setObjectName(QStringLiteral("checkDontShowAgain"));
    m_dontShow->setChecked(review.hidesReview());
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_import = new QPushButton(QStringLiteral("IMPORT"), this);
    m_import->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_import, &QPushButton::clicked, this, [this] { finish(true); });

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Unallocated Files (Drag to choose Player):")));
    left->addWidget(m_unallocated);
    left->addWidget(m_remove);
    auto *right = new QVBoxLayout;
    right->addWidget(
        new QLabel(QStringLiteral("Assigned Files and Player Status (Drag to re-arrange):")));
    right->addWidget(m_grid);
    auto *middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(right, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_dontShow, 1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_import);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addLayout(middle, 3);
    layout->addWidget(new QLabel(QStringLiteral("Problems Found:")));
    layout->addWidget(m_problems, 1);
    layout->addLayout(buttons);
    resize(1000, 640);

    // A row drag ends when the pointer leaves the grid.
    m_dropTimer = new QTimer(this);
    // Polls every 100 ms, because a pointer outside the grid need not produce an event there. The
    // timer stops itself once the pointer is outside, and a press that begins a row drag starts it
    // again.
    m_dropTimer->setInterval(100);
    connect(m_dropTimer, &QTimer::timeout, this, [this] {
        const QPoint at = m_grid->mapFromGlobal(QCursor::pos());
        if (!m_grid->rect().contains(at)) {
            m_dropTimer->stop();
            endRowDrag();
        }
    });
    m_dropTimer->start();
    // Last, since it writes to the grid rows and both lists, which must exist by then.
    fillImportReview();
}

// Redraws one row from the review's current data. It must run after each change to that row, as
// the grid does not follow the review by itself.
void DropImportWindow::showRow(int row)
{
    const DropImportReview::Row r = m_review.row(row);
    m_grid->setCellText(row, MediaColumn, r.media);
    const bool routed = !r.type.isEmpty();
    m_grid->setCellText(row, TypeColumn, r.type);
    m_grid->setCellText(row, PatchColumn, r.patch);
    // Without a routing type the numbers are left blank, so that an unrouted row is not mistaken
    // for type 0, which is a bus.
    m_grid->setCellText(row, TypeIndex, routed ? QString::number(r.typeIndex) : QString());
    m_grid->setCellText(row, PatchIndex, routed ? QString::number(r.patchIndex) : QString());
    for (int c = PlayerColumn; c <= PatchColumn; ++c) {
        // The table's own item call counts from 0, unlike setCellText: row 3, MediaColumn (2) is
        // item(2, 1).
        QTableWidgetItem *cell = m_grid->item(row - 1, c - 1);
        if (!cell)
            continue;
        // An empty brush removes the cell's own colour, so a row that is no longer inactive goes
        // back to the grid's palette.
        cell->setForeground(r.inactive ? QBrush(QColor(128, 128, 128)) : QBrush());
        cell->setBackground(r.inactive ? QBrush(QColor(224, 224, 224)) : QBrush());
        if (c == MediaColumn) {
            QFont font = m_grid->font();
            font.setItalic(r.italic);
            cell->setFont(font);
        }
    }
}

void DropImportWindow::fillImportReview()
{
    m_review.fill();
    for (int row = 1; row <= m_grid->rows(); ++row)
        showRow(row);
    m_problems->clear();
    m_problems->addItems(m_review.problems());
    m_unallocated->clear();
    for (const DropImportReview::Unallocated &u : m_review.unallocated()) {
        auto *item = new QListWidgetItem(u.name, m_unallocated);
        item->setData(Qt::UserRole, u.fileIndex);
    }
}

// The review decides first; if it refuses, nothing on screen changes. `listIndex` must mean the
// same file in the review and in the list widget.
bool DropImportWindow::dropFileOn(int listIndex, int row)
{
    if (!m_review.placeFile(listIndex, row))
        return false;
    // takeItem gives up ownership of the item, so it has to be deleted here. Removing it also
    // moves the later items up by one.
    delete m_unallocated->takeItem(listIndex);
    showRow(row);
    m_grid->selectRow1(row);
    return true;
}

// Both rows are redrawn after a successful move, because the source row's contents change as well
// as the target's.
bool DropImportWindow::dropRowOn(int sourceRow, int row)
{
    if (!m_review.moveAssignment(sourceRow, row))
        return false;
    showRow(sourceRow);
    showRow(row);
    m_grid->selectRow1(row);
    return true;
}

void DropImportWindow::pickRouting(int row, int type, int patch)
{
    m_review.setRouting(row, type, patch);
    showRow(row);
}

QMenu *DropImportWindow::routingMenu(int row)
{
    if (!m_review.canReroute(row))
        return nullptr;
    // The previous pop-up and its submenus go before a new one is built, so a QMenu pointer from
    // an earlier call is no longer valid.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->addSection(QStringLiteral("Player Routing"));
    const auto submenu = [this, row](const QString &title, int type, const QStringList &names,
                                     const std::function<int(int)> &key) {
        QMenu *sub = m_menu->addMenu(title);
        // Each list ends with an empty entry, which the menu leaves out.
        for (int i = 0; i + 1 < names.size(); ++i) {
            // The patch is worked out now and captured by value, so a later click needs neither
            // `key` nor the lists it reads.
            const int patch = key(i);
            connect(sub->addAction(names[i]), &QAction::triggered, this,
                    [this, row, type, patch] { pickRouting(row, type, patch); });
        }
    };
    // Without buses the lists hold only their "not available" entry, which picks patch 0.
    const int buses = m_review.busCount();
    // Bus and output patches count from 1: with 4 buses, entry 0 picks patch 1 and entry 3 picks
    // patch 4.
    const auto busKey = [buses](int i) {
        return buses > 0 ? i + 1 : 0;
    };
    submenu(QStringLiteral("Bus"), 0, m_review.busNames(), busKey);
    submenu(QStringLiteral("Mono"), 1, m_review.outputNames(), busKey);
    const std::vector<int> &groups = m_review.groupIndexes();
    // Groups need not be numbered in list order, so the patch comes from the index table: with
    // indexes {2, 5}, the second entry picks 5.
    submenu(QStringLiteral("Multi"), 2, m_review.groupNames(),
            [&groups](int i) { return groups[size_t(i)]; });
    return m_menu;
}

void DropImportWindow::updateRemoveButton(int row)
{
    m_remove->setEnabled(m_review.canRemove(row));
}

void DropImportWindow::endRowDrag()
{
    // Zero marks that no row is being dragged, so a later release drops nothing.
    m_dragSourceRow = 0;
    m_grid->viewport()->unsetCursor();
}

bool DropImportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_unallocated->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *e = static_cast<QMouseEvent *>(event);
            QListWidgetItem *item = m_unallocated->itemAt(e->position().toPoint());
            // Remembers which item was pressed. The drag data carries only the marker, so the drop
            // reads the file's index from here; -1 means the press hit no item.
            m_draggedListIndex = item ? m_unallocated->row(item) : -1;
        } else if (event->type() == QEvent::MouseMove && m_draggedListIndex >= 0) {
            const auto *e = static_cast<QMouseEvent *>(event);
            if (e->buttons() & Qt::LeftButton) {
                auto *drag = new QDrag(m_unallocated);
                auto *data = new QMimeData;
                data->setText(kDragMarker);
                drag->setMimeData(data);
                // exec returns only when the drag has ended, so the grid's Drop event is handled
                // during this call, while m_draggedListIndex is still set.
                drag->exec(Qt::MoveAction);
                return true;
            }
        }
        return false;
    }
    if (watched == m_grid->viewport())
        return gridEvent(event);
    return QDialog::eventFilter(watched, event);
}

bool DropImportWindow::gridEvent(QEvent *event)
{
    const auto rowAt = [this](const QPoint &at) {
        // rowAt gives -1 where there is no row, which becomes 0 here; the first row becomes 1.
        return m_grid->rowAt(at.y()) + 1;
    };
    const auto columnAt = [this](const QPoint &at) {
        return m_grid->columnAt(at.x()) + 1;
    };
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDropEvent *>(event);
        const int row = rowAt(e->position().toPoint());
        // Both tests are needed: the marker shows that the drag came from the list, and
        // acceptsFile that this row can take a file.
        const bool ok = e->mimeData()->hasText() && e->mimeData()->text() == kDragMarker
            && m_review.acceptsFile(row);
        if (ok) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
            m_grid->setFocus();
            // Moves the selection along with the pointer, showing the row that would receive the
            // file.
            m_grid->setCurrentCell(row - 1, MediaColumn - 1);
        } else {
            e->ignore();
            m_grid->clearSelection();
            m_remove->setEnabled(false);
        }
        // Consumes the event, so the table's own drag handling does not run on it. The mouse cases
        // return false instead, which lets the table select cells as usual.
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        const int row = rowAt(e->position().toPoint());
        if (e->mimeData()->hasText() && e->mimeData()->text() == kDragMarker
            && dropFileOn(m_draggedListIndex, row)) {
            // Cleared only after a successful drop; the index belonged to an item that has now
            // left the list.
            m_draggedListIndex = -1;
            e->setDropAction(Qt::MoveAction);
            e->accept();
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const int row = rowAt(at);
        updateRemoveButton(row);
        // Only the media cell starts a row drag. Presses on the routing cells leave
        // m_dragSourceRow at 0, which lets their release open the pop-up.
        if (row >= 1 && m_review.canDragRow(row) && columnAt(at) == MediaColumn) {
            m_dragSourceRow = row;
            m_dropTimer->start();
            m_grid->viewport()->setCursor(Qt::DragMoveCursor);
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const int row = rowAt(at);
        if (m_dragSourceRow != 0) {
            // A release on the starting row is a plain click and moves nothing.
            if (row != m_dragSourceRow)
                dropRowOn(m_dragSourceRow, row);
            endRowDrag();
        } else if (const int column = columnAt(at); column == TypeColumn || column == PatchColumn) {
            if (QMenu *menu = routingMenu(row))
                menu->popup(QCursor::pos());
        }
        return false;
    }
    default:
        return false;
    }
}

// Hides the window, runs the import if asked, reports through `closed` and then closes.
void DropImportWindow::finish(bool imported)
{
    if (m_finished)
        return;
    // Set before anything else, because close() below leads to closeEvent, which calls
    // finish(false). Without it an import would also be reported as a cancel.
    m_finished = true;
    m_dropTimer->stop();
    // The tick reaches the review only together with an import; cancelling does not pass it on.
    const bool dontShow = m_dontShow->isChecked();
    hide();
    if (imported)
        m_review.importFiles(dontShow);
    if (closed)
        closed(imported);
    close();
}

void DropImportWindow::closeEvent(QCloseEvent *event)
{
    // Closing by any route that has not been through finish counts as a cancel. After IMPORT or
    // Cancel this call returns at once.
    finish(false);
    QDialog::closeEvent(event);
}

} // namespace kvx

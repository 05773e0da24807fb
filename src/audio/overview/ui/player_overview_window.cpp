/*
 * Shows a PlayerOverview in one or two stacked tables and turns toolbar clicks, mouse drags and
 * dropped files into calls on it. Changes come back through three hooks that the constructor sets
 * on the overview and that pass them to the models and the title. Mouse events reach eventFilter
 * from the tables' viewports. A press there can start a seek in an active row or a move from an
 * idle row of the upper grid; mouseMove and mouseRelease carry it on through m_seekPlayer and
 * m_moveDragRow, which the release puts back to 0 and -1.
 */
#include "audio/overview/ui/player_overview_window.h"

#include "audio/overview/ds_list_view_settings.h"
#include "audio/overview/ui/overview_cell_delegate.h"
#include "audio/overview/ui/overview_grid_model.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPointer>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

using Grid = PlayerOverview::Grid;

// An empty list tells filesEvent that the data holds no files. Otherwise there is one entry per
// URL, and a URL that is not a local file gives an empty path.
QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        paths << url.toLocalFile();
    return paths;
}

} // namespace

PlayerOverviewWindow::PlayerOverviewWindow(PlayerOverview &overview, DsListViewSettings &record,
                                           QWidget *parent)
    : QWidget(parent)
    , m_overview(overview)
    , m_record(record)
{
    setObjectName(QStringLiteral("dslist"));
    // The smallest size the window may be dragged to (4500 x 1900 twips).
    setMinimumSize(300, 127);
    resize(520, 420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    layout->addWidget(m_toolbar);

    // The models must exist before makeGrid, which attaches them to the tables.
    m_upperModel = new OverviewGridModel(overview, Grid::Upper, this);
    m_lowerModel = new OverviewGridModel(overview, Grid::Lower, this);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(4);
    m_upper = makeGrid(m_upperModel, true);
    m_lower = makeGrid(m_lowerModel, false);
    m_upper->setObjectName(QStringLiteral("gridStatic"));
    m_lower->setObjectName(QStringLiteral("gridDynamic"));
    m_upper->viewport()->setAcceptDrops(true);
    m_splitter->addWidget(m_upper);
    m_splitter->addWidget(m_lower);
    layout->addWidget(m_splitter, 1);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // Without any height there is no ratio to work out.
        if (total <= 0)
            return;
        // Sizes 150 and 250 are passed as 150 of 400. The ratio is then read back from the view,
        // so the record holds what dragSplit left there and not the raw sizes.
        m_overview.view.dragSplit(sizes.value(0), 0, total);
        m_record.splitRatio = m_overview.view.splitRatio;
    });

    m_dropWatch = new QTimer(this);
    m_dropWatch->setInterval(100);
    // Compares the position mouseMove last noted with the upper grid every 100 ms and gives up the
    // player drag once it lies outside.
    connect(m_dropWatch, &QTimer::timeout, this, [this] {
        const QRect inside(m_upper->viewport()->mapToGlobal(QPoint(0, 0)),
                           m_upper->viewport()->size());
        if (!inside.contains(m_lastGlobalPos)) {
            m_dropWatch->stop();
            cancelPlayerDrag();
        }
    });

    // The overview tells whichever window it has now: a closed one deleted later must not
    // take the hooks away from the window opened after it.
    const QPointer<PlayerOverviewWindow> self(this);
    // The captured pointer turns null when the window is deleted, so a hook left behind on the
    // overview does nothing. The layout follows the relisting because the lower grid may have to
    // appear or go.
    m_overview.gridsChanged = [self] {
        if (!self)
            return;
        self->m_upperModel->relist();
        self->m_lowerModel->relist();
        self->layoutGrids();
    };
    m_overview.cellsChanged = [self](Grid grid, int row, int cells) {
        if (self)
            (grid == Grid::Upper ? self->m_upperModel : self->m_lowerModel)
                ->cellsChanged(row, cells);
    };
    m_overview.captionChanged = [self] {
        if (self)
            self->setWindowTitle(self->m_overview.caption());
    };
    // The hooks report later changes only, so the present state is fetched once here.
    setWindowTitle(m_overview.caption());
    applyFont();
    syncToolbar();
    layoutGrids();
}

PlayerOverviewWindow::~PlayerOverviewWindow() = default;

void PlayerOverviewWindow::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *locks = new QActionGroup(this);
    // A null key marks a separator. Any other key becomes the action's object name, by which
    // syncToolbar and toolbarClicked find the button, so a key changed here must be changed there
    // too.
    struct Button
    {
        const char *key;
        const char *caption;
        const char *tip;
        bool checkable;
    };
    static constexpr Button kButtons[] = {
        { "UNLOCKED", "Unlocked", "Position drags move the player alone", true },
        { "LOCKEDCUE", "Lock Cue", "Position drags move the player's whole cue", true },
        { nullptr, nullptr, nullptr, false },
        { "SPLITWINDOW", "Split", "Dynamic players in a lower grid while they play", true },
        { "SHOWALL", "All", "Show every player", true },
        { "GROUP1", "G1", "Show visibility group 1", true },
        { "GROUP2", "G2", "Show visibility group 2", true },
        { "GROUP3", "G3", "Show visibility group 3", true },
        { "GROUP4", "G4", "Show visibility group 4", true },
        { nullptr, nullptr, nullptr, false },
        { "DECREASEFONT", "A-", "Smaller font", false },
        { "INCREASEFONT", "A+", "Larger font", false },
        { "COUNTDOWN", "Countdown", "Show time remaining", true },
        { nullptr, nullptr, nullptr, false },
        { "SNAPSHOT", "Snapshot", "Take a snapshot of every player", false },
    };
    for (const Button &b : kButtons) {
        if (!b.key) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction *a = m_toolbar->addAction(QString::fromLatin1(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setCheckable(b.checkable);
        // The first six letters match LOCKEDCUE but not UNLOCKED, which needs its own test. Both
        // join the group, so pressing one releases the other.
        if (qstrncmp(b.key, "LOCKED", 6) == 0 || qstrcmp(b.key, "UNLOCKED") == 0)
            locks->addAction(a);
    }
    // This signal comes from a triggered action, not from setChecked, so syncToolbar can set the
    // buttons without running toolbarClicked.
    connect(m_toolbar, &QToolBar::actionTriggered, this, &PlayerOverviewWindow::toolbarClicked);
}

// Null for an unknown key, which the callers test for. Separators have no object name and match no
// key.
QAction *PlayerOverviewWindow::toolbarAction(const QString &key) const
{
    for (QAction *a : m_toolbar->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

QTableView *PlayerOverviewWindow::makeGrid(OverviewGridModel *model, bool header)
{
    auto *grid = new QTableView(m_splitter);
    grid->setModel(model);
    grid->setItemDelegateForColumn(OverviewGridModel::File,
                                   new OverviewCellDelegate(m_overview, grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setVisible(header);
    // The File column takes the width left over by the three columns that applyFont sizes.
    grid->horizontalHeader()->setSectionResizeMode(OverviewGridModel::File, QHeaderView::Stretch);
    grid->setWordWrap(false);
    // Both objects are watched: mouse and drop events go to the viewport, focus changes to the
    // table itself.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    // Only a row the operator selects picks a player: the current row Qt sets when the grid
    // takes the focus (the window opening) selects nothing.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, grid](const QItemSelection &selected) {
                // Clearing the other grid below raises this same signal there with nothing
                // selected. Stopping here keeps the two grids from clearing each other and keeps
                // the player just picked.
                if (selected.isEmpty())
                    return;
                QTableView *other = grid == m_upper ? m_lower : m_upper;
                other->clearSelection();
                m_overview.selectPlayer(modelOf(grid)->playerAt(selected.indexes().first().row()));
            });
    return grid;
}

OverviewGridModel *PlayerOverviewWindow::modelOf(QTableView *grid) const
{
    return grid == m_upper ? m_upperModel : m_lowerModel;
}

void PlayerOverviewWindow::applyFont()
{
    const OverviewView &v = m_overview.view;
    const QFont font(QStringLiteral("Arial"), v.fontSize);
    for (QTableView *grid : { m_upper, m_lower }) {
        grid->setFont(font); // the cells' font; the header keeps its own
        grid->horizontalHeader()->setFont(QFont());
        grid->verticalHeader()->setDefaultSectionSize(v.metrics.rowHeight);
        // The minimum must not exceed the wanted row height: a height of 8 gives a minimum of 8, a
        // height of 20 gives 10.
        grid->verticalHeader()->setMinimumSectionSize(std::min(v.metrics.rowHeight, 10));
        grid->setColumnWidth(OverviewGridModel::Name, v.metrics.nameColumn);
        grid->setColumnWidth(OverviewGridModel::Icon, v.metrics.iconColumn);
        grid->setColumnWidth(OverviewGridModel::Progress, v.metrics.progressColumn);
    }
}

void PlayerOverviewWindow::layoutGrids()
{
    const bool split = m_overview.lowerGridShown();
    m_lower->setVisible(split);
    if (split) {
        // The floor of 2 covers calls made before the splitter has a useful height. With a height
        // of 404 and a handle of 4, a ratio of 0.25 gives 100 and 300; the lower part is the
        // remainder, so rounding loses no pixel.
        const int total = std::max(2, m_splitter->height() - m_splitter->handleWidth());
        const int upper = int(std::lround(total * double(m_overview.view.splitRatio)));
        m_splitter->setSizes({ upper, total - upper });
    }
    m_record.splitRatio = m_overview.view.splitRatio;
}

void PlayerOverviewWindow::syncToolbar()
{
    const OverviewView &v = m_overview.view;
    auto set = [this](const char *key, bool on) {
        if (QAction *a = toolbarAction(QString::fromLatin1(key)))
            a->setChecked(on);
    };
    set("UNLOCKED", v.lockMode == 0);
    set("LOCKEDCUE", v.lockMode == 1);
    if (v.lockMode > 1) {
        // Modes without a button press none.
        for (const char *key : { "UNLOCKED", "LOCKEDCUE" })
            if (QAction *a = toolbarAction(QString::fromLatin1(key)); a && a->actionGroup()) {
                a->actionGroup()->setExclusionPolicy(
                    QActionGroup::ExclusionPolicy::ExclusiveOptional);
                a->setChecked(false);
            }
    }
    set("SPLITWINDOW", !v.singleGrid);
    set("SHOWALL", v.showAll);
    set("COUNTDOWN", v.countdown);
    // The temporary byte array lasts until the call returns, so the key pointer stays valid inside
    // set.
    for (int g = 1; g <= 4; ++g)
        set(QStringLiteral("GROUP%1").arg(g).toLatin1().constData(), v.groupShown(g));
    applyFont();
    layoutGrids();
}

void PlayerOverviewWindow::toolbarClicked(QAction *action)
{
    const QString key = action->objectName();
    // A checkable action has already toggled when it reports the click, so this is the new state
    // and not the one before.
    const bool pressed = action->isChecked();
    if (key == QLatin1String("UNLOCKED")) {
        m_overview.view.lockMode = 0;
    } else if (key == QLatin1String("LOCKEDCUE")) {
        m_overview.view.lockMode = 1;
    } else if (key == QLatin1String("SPLITWINDOW")) {
        m_overview.setSplit(pressed);
    } else if (key == QLatin1String("SHOWALL")) {
        m_overview.setShowAll(pressed);
    } else if (key.startsWith(QLatin1String("GROUP"))) {
        // The digit after the five letters is the group: "GROUP3" gives 3.
        m_overview.setGroupShown(key.mid(5).toInt(), pressed);
    } else if (key == QLatin1String("DECREASEFONT") || key == QLatin1String("INCREASEFONT")) {
        // The step changes the view's font size, which the tables take over only through
        // applyFont.
        m_overview.stepFontSize(key == QLatin1String("INCREASEFONT"), m_record);
        applyFont();
    } else if (key == QLatin1String("COUNTDOWN")) {
        m_overview.setCountdown(pressed);
    } else if (key == QLatin1String("SNAPSHOT")) {
        if (snapshotRequested)
            snapshotRequested();
    }
}

QRect PlayerOverviewWindow::cellRect(QTableView *grid, int row) const
{
    return grid->visualRect(modelOf(grid)->index(row, OverviewGridModel::File));
}

int PlayerOverviewWindow::playerAt(QTableView *grid, const QPoint &pos) const
{
    const QModelIndex index = grid->indexAt(pos);
    return index.isValid() ? modelOf(grid)->playerAt(index.row()) : 0;
}

// A negative row clears the grid and also the overview's selected player. Otherwise only the
// table's selection is set, and the handler connected in makeGrid passes the player on; a row
// already selected raises no signal and so no second call.
void PlayerOverviewWindow::selectRow(QTableView *grid, int row)
{
    if (row < 0) {
        grid->clearSelection();
        m_overview.clearSelection();
        return;
    }
    grid->selectionModel()->setCurrentIndex(modelOf(grid)->index(row, OverviewGridModel::File),
                                            QItemSelectionModel::ClearAndSelect
                                                | QItemSelectionModel::Rows);
}

// Maps a pointer position to 0 to 1 across the File cell: with the cell starting at 60 and 200
// wide, x = 110 gives 0.25. Positions beyond either end are held at 0 or 1, so a seek can run past
// the cell.
double PlayerOverviewWindow::fractionAt(QTableView *grid, int row, const QPoint &pos) const
{
    const QRect cell = cellRect(grid, row);
    // A row that is not there has an empty rectangle; this avoids dividing by its width.
    if (cell.width() <= 0)
        return 0;
    return std::clamp(double(pos.x() - cell.left()) / cell.width(), 0.0, 1.0);
}

// Returns true when the table must not see the press. An ordinary press returns false, and the
// table then selects the row.
bool PlayerOverviewWindow::mousePress(QTableView *grid, QMouseEvent *event)
{
    const QModelIndex index = grid->indexAt(event->position().toPoint());
    if (!index.isValid())
        return false;
    const int player = modelOf(grid)->playerAt(index.row());
    const bool active = m_overview.row(player).active;
    // The press is swallowed on idle rows too, so a right click there leaves the selection as it
    // is. On an active row the selection comes first, so the menu opens with that player selected.
    if (event->button() == Qt::RightButton) {
        if (active) {
            selectRow(grid, index.row());
            if (contextMenu)
                contextMenu(event->globalPosition().toPoint());
        }
        return true;
    }
    // Only idle rows of the upper grid can start a move, which keeps it apart from a seek, since
    // that needs an active row.
    if (grid == m_upper && !active) {
        m_moveDragRow = index.row();
        // Alt must be the only one of the three keys held: Alt alone copies, Alt with Shift moves.
        m_copyMode
            = (event->modifiers() & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier))
            == Qt::AltModifier;
    }
    // The row must be selected before the press, so the first click on an active row selects it
    // and a further press starts the seek.
    if (active && index.column() == OverviewGridModel::File
        && grid->selectionModel()->isRowSelected(index.row(), {})) {
        m_seekGrid = grid;
        m_seekPlayer = player;
        m_overview.beginSeek(player, fractionAt(grid, index.row(), event->position().toPoint()));
        return true;
    }
    return false;
}

void PlayerOverviewWindow::mouseMove(QTableView *grid, QMouseEvent *event)
{
    // Noted before the early returns because the drop timer reads it.
    m_lastGlobalPos = event->globalPosition().toPoint();
    if (m_seekGrid == grid && m_seekPlayer > 0) {
        // Looked up on every move, since the player's row may change while the seek is held.
        // gridRow counts from 1.
        const int row = m_overview.row(m_seekPlayer).gridRow - 1;
        m_overview.showSeekPosition(m_seekPlayer,
                                    fractionAt(grid, row, event->position().toPoint()));
        return;
    }
    if (m_moveDragRow < 0)
        return;
    const QModelIndex index = grid->indexAt(event->position().toPoint());
    // The cursor and the timer wait until the pointer is over another row, so a small movement
    // within the pressed row does not look like a drag.
    if (index.isValid() && index.row() != m_moveDragRow) {
        grid->viewport()->setCursor(Qt::DragMoveCursor);
        if (!m_dropWatch->isActive())
            m_dropWatch->start();
    }
}

void PlayerOverviewWindow::mouseRelease(QTableView *grid, QMouseEvent *event)
{
    grid->viewport()->unsetCursor();
    if (m_moveDragRow >= 0) {
        // The press grabbed the mouse: find the grid the pointer is over now.
        const QPoint global = event->globalPosition().toPoint();
        QTableView *over = grid;
        if (m_lower->isVisible()
            && QRect(m_lower->viewport()->mapToGlobal(QPoint(0, 0)), m_lower->viewport()->size())
                   .contains(global))
            over = m_lower;
        const QModelIndex index = over->indexAt(over->viewport()->mapFromGlobal(global));
        // Dropping on the row the drag came from does nothing. The same row number in the lower
        // grid is a different row and does count.
        if (index.isValid() && (over != m_upper || index.row() != m_moveDragRow)) {
            // The source is read from the upper model whatever grid lies under the pointer,
            // because only the upper grid starts a move.
            const int source = m_upperModel->playerAt(m_moveDragRow);
            const int target = modelOf(over)->playerAt(index.row());
            selectRow(over, index.row());
            m_overview.movedsdata(source, target, m_copyMode);
        }
        // Also reached when the release hit no row, so no drag is left open.
        cancelPlayerDrag();
    }
    // Moving the mouse only showed the position; the seek is applied once, here.
    if (m_seekPlayer > 0)
        m_overview.applySeekPosition(m_seekPlayer);
    m_seekGrid = nullptr;
    m_seekPlayer = 0;
    m_copyMode = false;
}

// Forgetting the row is enough to cancel: a later release finds -1 and moves nothing.
void PlayerOverviewWindow::cancelPlayerDrag()
{
    m_dropWatch->stop();
    m_moveDragRow = -1;
}

// Handles enter, move and drop alike, since Qt derives the first two events from QDropEvent. True
// means the event was dealt with, even when the files are refused.
bool PlayerOverviewWindow::filesEvent(QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    const QStringList paths = localFiles(drop->mimeData());
    if (paths.isEmpty())
        return false; // not files: left alone
    // Refused files are consumed as well, so the table's own drop handling cannot accept them.
    if (!m_overview.acceptsFiles(paths)) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    const QModelIndex index = m_upper->indexAt(drop->position().toPoint());
    // While the files hover, the row under the pointer is selected to show the target; off the
    // rows the selection is cleared. Files are added only on the drop itself.
    if (event->type() != QEvent::Drop) {
        m_upper->setFocus();
        selectRow(m_upper, index.isValid() ? index.row() : -1);
        return true;
    }
    if (index.isValid()) {
        selectRow(m_upper, index.row());
        m_overview.addFiles(m_upperModel->playerAt(index.row()), paths);
    }
    return true;
}

// Returning true ends the event here, and false lets the table handle it as well. Events of
// objects other than the two grids go to the base class.
bool PlayerOverviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    QTableView *grid = nullptr;
    if (watched == m_upper->viewport() || watched == m_upper)
        grid = m_upper;
    else if (watched == m_lower->viewport() || watched == m_lower)
        grid = m_lower;
    if (!grid)
        return QWidget::eventFilter(watched, event);
    if (watched == grid) {
        // Focus leaving a grid clears its selection; the selected player stays.
        if (event->type() == QEvent::FocusOut && modelOf(grid)->rowCount() > 0)
            grid->clearSelection();
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return mousePress(grid, static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        mouseMove(grid, static_cast<QMouseEvent *>(event));
        // A drag must not drag the selection along with it.
        return m_moveDragRow >= 0 || m_seekPlayer > 0;
    case QEvent::MouseButtonRelease:
        mouseRelease(grid, static_cast<QMouseEvent *>(event));
        // The table must see the release to finish the press it was given.
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // For the lower grid this is false before filesEvent is called, so only the upper grid
        // takes files.
        return grid == m_upper && filesEvent(event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void PlayerOverviewWindow::showEvent(QShowEvent *event)
{
    // The cue list may have moved on while the window was hidden.
    m_overview.updateDsList();
    QWidget::showEvent(event);
}

void PlayerOverviewWindow::keyPressEvent(QKeyEvent *event)
{
    // Without a handler, Escape goes on to the base class like other keys.
    if (event->key() == Qt::Key_Escape && escapePressed) {
        escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlayerOverviewWindow::closeEvent(QCloseEvent *event)
{
    // The handler runs before the window is hidden, so it can still read the window as shown.
    if (closedHandler)
        closedHandler();
    QWidget::closeEvent(event);
}

} // namespace kvx

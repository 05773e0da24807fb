#pragma once
// "WavPlayer File Overview": the two grids of PlayerOverview under a toolbar (lock mode,
// split, show all, groups, font size, countdown, Snapshot). A thin view: the model decides
// what the rows show and reports which cells changed; this window repaints those, turns
// the mouse into row selection, position drags and entry moves, and takes dropped files.
// UI thread.
#include "audio/overview/player_overview.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class QAction;
class QSplitter;
class QTableView;
class QTimer;
class QToolBar;

namespace kvx {

struct DsListViewSettings;
class OverviewGridModel;

class PlayerOverviewWindow : public QWidget
{
    Q_OBJECT

public:
    PlayerOverviewWindow(PlayerOverview &overview, DsListViewSettings &record,
                         QWidget *parent = nullptr);
    ~PlayerOverviewWindow() override;

    // The main window's pop-up of live actions, at a screen point.
    std::function<void(const QPoint &globalPos)> contextMenu;
    std::function<void()> snapshotRequested;
    std::function<void()> escapePressed;
    std::function<void()> closedHandler;

    // The toolbar's buttons follow the model's view (after a show's view was applied).
    void syncToolbar();

    QTableView *upperGrid() const { return m_upper; }
    QTableView *lowerGrid() const { return m_lower; }
    QAction *toolbarAction(const QString &key) const;
    // Where a grid's row (0-based) of the File/Action column stands in its viewport.
    QRect cellRect(QTableView *grid, int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar();
    QTableView *makeGrid(OverviewGridModel *model, bool header);
    void applyFont();
    void layoutGrids();
    void toolbarClicked(QAction *action);
    OverviewGridModel *modelOf(QTableView *grid) const;
    int playerAt(QTableView *grid, const QPoint &pos) const;
    void selectRow(QTableView *grid, int row);
    bool mousePress(QTableView *grid, QMouseEvent *event);
    void mouseMove(QTableView *grid, QMouseEvent *event);
    void mouseRelease(QTableView *grid, QMouseEvent *event);
    double fractionAt(QTableView *grid, int row, const QPoint &pos) const;
    void cancelPlayerDrag();
    bool filesEvent(QEvent *event);

    PlayerOverview &m_overview;
    DsListViewSettings &m_record;
    QToolBar *m_toolbar = nullptr;
    QSplitter *m_splitter = nullptr;
    OverviewGridModel *m_upperModel = nullptr;
    OverviewGridModel *m_lowerModel = nullptr;
    QTableView *m_upper = nullptr;
    QTableView *m_lower = nullptr;
    QTimer *m_dropWatch = nullptr;
    int m_moveDragRow = -1; // upper grid, 0-based; -1 none
    bool m_copyMode = false;
    QTableView *m_seekGrid = nullptr;
    int m_seekPlayer = 0;
    QPoint m_lastGlobalPos;
};

} // namespace kvx

#pragma once
// The "Import from Windows Explorer" window: the review of a file drop (DropImportReview)
// as a player grid, the unallocated files, the problems found and the import options.
// Files are dragged from the list onto empty rows and between rows, a placed file's
// routing is picked from a pop-up, IMPORT adds the files to the cue. Modeless; one at a
// time. UI thread.
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

namespace kvx {

class DropImportReview;
class EditableGrid;

class DropImportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DropImportWindow(DropImportReview &review, QWidget *parent = nullptr);

    // Grid columns.
    enum Column { PlayerColumn = 1, MediaColumn, TypeColumn, PatchColumn, TypeIndex, PatchIndex };

    // The grid and lists from the review (opening and Re-Analyse).
    void fillImportReview();

    // What a drop of the list's file at `listIndex` on `row`, a row drag and a routing pick
    // do; the mouse handlers and the pop-up call them.
    bool dropFileOn(int listIndex, int row);
    bool dropRowOn(int sourceRow, int row);
    void pickRouting(int row, int type, int patch);
    // The routing pop-up for the row, built afresh; null when the row takes no routing.
    QMenu *routingMenu(int row);

    EditableGrid *grid() const { return m_grid; }
    QListWidget *unallocatedList() const { return m_unallocated; }
    QListWidget *problemList() const { return m_problems; }
    QComboBox *startPlayerCombo() const { return m_players; }
    QCheckBox *ignoreMatching() const { return m_ignore; }
    QCheckBox *reservePlayers() const { return m_reserve; }
    QCheckBox *routeAll() const { return m_routeAll; }
    QCheckBox *useAnyPlayer() const { return m_useAny; }
    QCheckBox *dontShowAgain() const { return m_dontShow; }
    QPushButton *reAnalyseButton() const { return m_reAnalyse; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *cancelButton() const { return m_cancel; }

    // After the window has closed: true when IMPORT closed it. Runs once.
    std::function<void(bool imported)> closed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showRow(int row);
    void updateRemoveButton(int row);
    void endRowDrag();
    void finish(bool imported);
    bool gridEvent(QEvent *event);

    DropImportReview &m_review;
    EditableGrid *m_grid = nullptr;
    QListWidget *m_unallocated = nullptr;
    QListWidget *m_problems = nullptr;
    QComboBox *m_players = nullptr;
    QCheckBox *m_ignore = nullptr;
    QCheckBox *m_reserve = nullptr;
    QCheckBox *m_routeAll = nullptr;
    QCheckBox *m_useAny = nullptr;
    QCheckBox *m_dontShow = nullptr;
    QPushButton *m_reAnalyse = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_cancel = nullptr;
    QMenu *m_menu = nullptr;
    QTimer *m_dropTimer = nullptr;
    int m_dragSourceRow = 0;
    int m_draggedListIndex = -1;
    bool m_finished = false;
};

} // namespace kvx

#pragma once
// The cue list window: the running order as a table over the cue list's rows, the GO
// button, the auto-link bar, the cue boxes and the status line. It mirrors the cue list's
// view state and hands the operator's keys and clicks to the cue list. UI thread only.
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QModelIndex;

namespace kvx {

class CueList;
class CueListModel;
class CueListOperator;
class OneShotTimer;
class PkButtonMod;

class CueListWindow : public QWidget
{
    Q_OBJECT
public:
    CueListWindow(CueList &list, CueListModel &rows, CueListOperator &op,
                  QWidget *parent = nullptr);
    ~CueListWindow() override;

    // The window's load: size, font, colours, boxes, then the list from the running order.
    void load(const QString &showFileName);
    // The list font and grid lines from the settings (the settings dialog changed them).
    void applyFontAndGrid();
    // The colour theme; rebuilds the rows so each cue's colour is applied again.
    void updateColours();
    // Column widths, minimum size and the auto-link bar's width for the present size.
    void formResize();

    // Runs a main-window menu command (add, insert and delete cue buttons).
    void setMenuCommand(std::function<void(const QString &)> command)
    {
        m_menuCommand = std::move(command);
    }
    // The drag-over handler's auto-scroll: one line up or down on the next tick of a 20 ms
    // timer; asking again before the tick changes only the direction.
    void requestDragScroll(bool up);
    void setShowName(const QString &name);
    void setLastSave(const QString &text);

    QTableView *listView() const { return m_table; }
    PkButtonMod *goButton() const { return m_go; }
    QPushButton *linkUpButton() const { return m_linkUp; }
    QPushButton *linkDownButton() const { return m_linkDown; }
    QProgressBar *linkProgress() const { return m_linkProg; }
    QLabel *statusPanel(int panel) const; // 1..3
    QLineEdit *selectedCueBox() const { return m_selectedCue; }
    QLineEdit *linkTimeBox() const { return m_linkTime; }
    QLineEdit *currentCueBox() const { return m_currentCue; }
    QLineEdit *showNameBox() const { return m_showName; }
    QLineEdit *lastSaveBox() const { return m_lastSave; } // "File Modified:"

    // Twips to device pixels at the window's resolution (1440 twips an inch).
    int twips(int t) const;
    int toTwips(int pixels) const;
    // The outer window: the MDI frame when the window sits in one.
    QWidget *frameWidget() const;

signals:
    // The operator closed the window; it is only hidden.
    void hiddenByOperator();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void mirrorView();
    void selectRow(int row);
    void scrollToRow(int row, bool centred);
    void rowClicked(const QModelIndex &index);
    bool handleKey(QEvent *event);

    CueList &m_list;
    CueListModel &m_rows;
    CueListOperator &m_op;
    class StyleProxy;
    StyleProxy *m_proxy = nullptr;
    QTableView *m_table = nullptr;
    PkButtonMod *m_go = nullptr;
    PkButtonMod *m_delete = nullptr;
    PkButtonMod *m_insert = nullptr;
    PkButtonMod *m_add = nullptr;
    QPushButton *m_linkDown = nullptr;
    QPushButton *m_linkUp = nullptr;
    QProgressBar *m_linkProg = nullptr;
    QLabel *m_status[3] {};
    QLineEdit *m_selectedCue = nullptr;
    QLineEdit *m_linkTime = nullptr;
    QLineEdit *m_currentCue = nullptr;
    QLineEdit *m_lastSave = nullptr;
    QLineEdit *m_showName = nullptr;
    std::function<void(const QString &)> m_menuCommand;
    std::unique_ptr<OneShotTimer> m_scrollTmr;
    bool m_dragScrollUp = false;
    bool m_laying = false;
    bool m_keyMoving = false; // an arrow key is moving the table's current row
};

} // namespace kvx

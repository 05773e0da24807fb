#pragma once
// The serial favourites window ("Serial Favourites"): the show's stored messages in a grid
// whose port, data and comment cells can be edited, deleted, or added to the selected cue.
// Made afresh at each opening and deleted when it closes. UI thread only.
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace kvx {

class SerialEvents;

class SerialFavouritesWindow : public QWidget
{
    Q_OBJECT
public:
    enum Column { TypeColumn = 1, PortColumn, DataColumn, CrColumn, CommentColumn };

    // `editorState` gives the serial editor's cue number box and message text.
    SerialFavouritesWindow(SerialEvents &events,
                           std::function<std::pair<QString, QString>()> editorState,
                           QWidget *parent = nullptr);

    void fillGrid();
    static QString typeText(int messageType);
    QString portText(int port) const;

    // Grid edits (row and column from 1), as the operator starts, accepts or cancels them.
    void editStart(int row, int column);
    void editCommit();
    void editClose();
    void addClick();
    void deleteClick();

    QTableWidget *grid() const { return m_grid; }
    QComboBox *portEditor() const { return m_portCombo; }
    QLineEdit *dataEditor() const { return m_dataEdit; }
    QLineEdit *commentEditor() const { return m_txtEdit; }
    int selectedRow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeRow(int row);
    void placeEditor(QWidget *editor, int row, int column);

    SerialEvents &m_events;
    std::function<std::pair<QString, QString>()> m_editorState;
    QStringList m_portNames;
    QTableWidget *m_grid = nullptr;
    QComboBox *m_portCombo = nullptr;
    QLineEdit *m_dataEdit = nullptr;
    QLineEdit *m_txtEdit = nullptr;
    bool m_hexEditing = false;
    int m_editRow = 0;
    int m_editColumn = 0;
};

} // namespace kvx

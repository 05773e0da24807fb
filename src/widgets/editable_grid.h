#pragma once
// A grid of text and check-mark cells whose columns are found by key, edited in place by
// editors the owning window supplies: the window answers an edit request by placing its
// editor over the cell (startEdit); Enter or Tab commit, Escape cancels, and the grid says
// which happened. A single click on a cell is reported once, so a check cell toggles once
// per click. Rows and columns are numbered from 1. UI thread.
#include <QString>
#include <QTableWidget>

namespace kvx {

class EditableGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit EditableGrid(QWidget *parent = nullptr);

    // A column at the end; width 0 hides it.
    int addColumn(const QString &key, const QString &header, int width);
    QString columnKey(int column) const;
    // The column with `key`; 0 when none.
    int columnOf(const QString &key) const;

    int appendRow();
    int rows() const { return rowCount(); }
    void removeGridRow(int row);
    // The selected row; 0 when none.
    int selectedRow() const;
    void selectRow1(int row);

    QString cellText(int row, int column) const;
    QString cellText(int row, const QString &key) const { return cellText(row, columnOf(key)); }
    void setCellText(int row, int column, const QString &text);
    void setCellText(int row, const QString &key, const QString &text)
    {
        setCellText(row, columnOf(key), text);
    }
    // A cell that shows a check mark, ticked or not.
    void setCellChecked(int row, int column, bool checked);
    bool cellChecked(int row, int column) const;
    void setCellColour(int row, int column, const QColor &colour);

    // Places `editor` over the cell, shows and focuses it. The edit ends by endEdit,
    // cancelEdit, Enter, Tab or Escape in the editor, or the editor losing the focus
    // (which commits).
    void startEdit(int row, int column, QWidget *editor);
    bool editing() const { return m_editor != nullptr; }
    int editRow() const { return m_editRow; }
    int editColumn() const { return m_editColumn; }
    // Ends the edit in progress: commitRequested, then editEnded.
    void endEdit();
    // Ends it without a commit: editEnded only.
    void cancelEdit();

    // Asks for an edit of a cell (double click, F2 or a typed character in the cell).
    void requestEdit(int row, int column, const QString &typed = {});

signals:
    // The operator asks to edit a cell; `typed` holds the character that started it.
    void editRequested(int row, int column, const QString &typed);
    void commitRequested(int row, int column);
    void editEnded();
    // One report per mouse click on a cell.
    void cellClicked1(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finishEdit(bool commit);
    QTableWidgetItem *itemAt1(int row, int column) const;

    QWidget *m_editor = nullptr;
    int m_editRow = 0;
    int m_editColumn = 0;
};

} // namespace kvx

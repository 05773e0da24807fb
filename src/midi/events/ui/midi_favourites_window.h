#pragma once
// The "MIDI Favourites" window: the show's favourites in an editable grid, with Add to Cue
// (or Add to Seq), Delete Entry and Close. It mirrors MidiFavourites and forwards input;
// one in-cell editor at a time, Enter or Tab accepts, Esc cancels. UI thread only.
#include <QWidget>

class QTableWidget;

namespace kvx {

class MidiFavourites;
class PkButtonMod;

class MidiFavouritesWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MidiFavouritesWindow(MidiFavourites &favourites, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    PkButtonMod *button(const QString &name) const;
    // Starts the editor of a cell (row and column from 1); the editor widget, for tests.
    QWidget *editCell(int row, int column);
    void acceptEdit();
    void cancelEdit();
    void fill();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fillRow(int row);

    MidiFavourites &m_favourites;
    QTableWidget *m_grid = nullptr;
    QWidget *m_editor = nullptr;
    int m_editRow = 0;
    int m_editColumn = 0;
    bool m_closing = false;
};

} // namespace kvx

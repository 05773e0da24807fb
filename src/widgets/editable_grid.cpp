/*
 * Wraps QTableWidget in 1-based coordinates and runs one in-place edit at a time with an editor
 * widget handed to it. A double click, F2 or a typed key goes through requestEdit, which only
 * emits editRequested; the edit begins when a handler calls startEdit. Endings by key, by loss of
 * focus or by a call meet in finishEdit, which emits commitRequested for a commit and then
 * editEnded. These steps share m_editor: non-null means an edit is open on the cell in m_editRow
 * and m_editColumn.
 */
#include "widgets/editable_grid.h"

#include "widgets/typed_key.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>

namespace kvx {

namespace {

// The tick is stored as item data beside its icon, because a drawn icon cannot be asked whether it
// is ticked.
constexpr int kCheckRole = Qt::UserRole + 1;

QIcon checkIcon(bool checked)
{
    // Drawn here rather than by the style: some styles draw an unticked box in the colours
    // of the grid's own background, and the operator must see every box that can be ticked.
    const QPalette palette = QApplication::palette();
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::Text), 1));
    painter.setBrush(palette.color(QPalette::Base));
    // The half-pixel offset centres the 1-pixel pen on whole pixels, so antialiasing leaves the
    // box's border sharp.
    painter.drawRect(QRectF(0.5, 0.5, 13, 13));
    if (checked) {
        painter.setPen(QPen(palette.color(QPalette::Text), 2));
        const QPointF tick[] = { { 3, 7 }, { 6, 10 }, { 11, 3.5 } };
        painter.drawPolyline(tick, 3);
    }
    return QIcon(pixmap);
}

} // namespace

EditableGrid::EditableGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // An open edit is committed first, so a handler of cellClicked1 sees the grid after
    // commitRequested and editEnded have run.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (m_editor)
            endEdit();
        emit cellClicked1(row + 1, column + 1);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { requestEdit(row + 1, column + 1); });
}

int EditableGrid::addColumn(const QString &key, const QString &header, int width)
{
    // The old count is the 0-based index of the new column; adding 1 on return gives the number
    // callers use.
    const int column = columnCount();
    setColumnCount(column + 1);
    auto *item = new QTableWidgetItem(header);
    item->setData(Qt::UserRole, key);
    setHorizontalHeaderItem(column, item);
    setColumnWidth(column, width);
    setColumnHidden(column, width == 0);
    return column + 1;
}

QString EditableGrid::columnKey(int column) const
{
    const QTableWidgetItem *item = horizontalHeaderItem(column - 1);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// With duplicate keys the leftmost column wins. The 0 for an unknown key is outside the 1-based
// range, so cellText then reads an empty string and setCellText writes nothing.
int EditableGrid::columnOf(const QString &key) const
{
    for (int c = 1; c <= columnCount(); ++c) {
        if (columnKey(c) == key)
            return c;
    }
    return 0;
}

int EditableGrid::appendRow()
{
    const int row = rowCount();
    insertRow(row);
    return row + 1;
}

void EditableGrid::removeGridRow(int row)
{
    if (row >= 1 && row <= rowCount()) {
        // An edit on any row is dropped, as removing a row shifts those below it and m_editRow
        // could then name the wrong one.
        if (m_editor)
            cancelEdit();
        removeRow(row - 1);
    }
}

int EditableGrid::selectedRow() const
{
    // selectedItems lists only cells that have an item. A selected row whose cells were never
    // written has none, so the selection model is asked next.
    const QList<QTableWidgetItem *> items = selectedItems();
    if (!items.isEmpty())
        return items.first()->row() + 1;
    const QModelIndexList rows
        = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void EditableGrid::selectRow1(int row)
{
    if (row >= 1 && row <= rowCount())
        selectRow(row - 1);
    else
        clearSelection();
}

// Creates a missing cell on first use, which is why the setters go through here while the getters
// call item() and leave the table as it is. New cells lack ItemIsEditable, so the table itself
// never opens an editor on them. Outside the grid the result is null, and the setters do nothing.
QTableWidgetItem *EditableGrid::itemAt1(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > columnCount())
        return nullptr;
    QTableWidgetItem *cell = item(row - 1, column - 1);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const_cast<EditableGrid *>(this)->setItem(row - 1, column - 1, cell);
    }
    return cell;
}

QString EditableGrid::cellText(int row, int column) const
{
    // Only the lower bounds need a check here: item() gives null beyond the last row or column and
    // for a cell never written.
    const QTableWidgetItem *cell = row >= 1 && column >= 1 ? item(row - 1, column - 1) : nullptr;
    return cell ? cell->text() : QString();
}

void EditableGrid::setCellText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = itemAt1(row, column))
        cell->setText(text);
}

void EditableGrid::setCellChecked(int row, int column, bool checked)
{
    if (QTableWidgetItem *cell = itemAt1(row, column)) {
        cell->setData(kCheckRole, checked);
        cell->setIcon(checkIcon(checked));
    }
}

bool EditableGrid::cellChecked(int row, int column) const
{
    const QTableWidgetItem *cell = row >= 1 && column >= 1 ? item(row - 1, column - 1) : nullptr;
    return cell && cell->data(kCheckRole).toBool();
}

void EditableGrid::setCellColour(int row, int column, const QColor &colour)
{
    if (QTableWidgetItem *cell = itemAt1(row, column))
        cell->setForeground(colour);
}

void EditableGrid::requestEdit(int row, int column, const QString &typed)
{
    if (row < 1 || row > rowCount() || column < 1 || column > columnCount())
        return;
    // The old cell's commit is handled before the new request goes out, so the window can reuse
    // one editor for both cells.
    if (m_editor)
        endEdit();
    emit editRequested(row, column, typed);
}

void EditableGrid::startEdit(int row, int column, QWidget *editor)
{
    // Another editor still open is cancelled, not committed. Passing the same editor again just
    // moves it to the new cell, without editEnded.
    if (m_editor && m_editor != editor)
        cancelEdit();
    m_editor = editor;
    m_editRow = row;
    m_editColumn = column;
    // visualRect is in viewport coordinates, so the editor must be the viewport's child. Changing
    // the parent also hides a widget, hence the show() below.
    editor->setParent(viewport());
    const QRect cell = visualRect(model()->index(row - 1, column - 1));
    // An editor that needs more height than the row overlaps the row below: with a 20-pixel row
    // and a hint of 24 it is 24 high.
    editor->setGeometry(cell.x(), cell.y(), cell.width(),
                        std::max(cell.height(), editor->sizeHint().height()));
    editor->installEventFilter(this);
    editor->show();
    editor->raise();
    editor->setFocus();
}

void EditableGrid::endEdit()
{
    finishEdit(true);
}

void EditableGrid::cancelEdit()
{
    finishEdit(false);
}

void EditableGrid::finishEdit(bool commit)
{
    if (!m_editor)
        return;
    // Copies are taken because the fields are reset before the signals go out. During
    // commitRequested editing() is already false and editRow() is 0, so a handler must use the
    // signal's arguments.
    QWidget *editor = m_editor;
    const int row = m_editRow;
    const int column = m_editColumn;
    // Cleared first: a handler that changes the editor must not end the edit twice.
    m_editor = nullptr;
    m_editRow = 0;
    m_editColumn = 0;
    editor->removeEventFilter(this);
    // Emitted while the editor is still shown, so a handler can read its value before it is
    // hidden.
    if (commit)
        emit commitRequested(row, column);
    // The grid takes the focus before the editor hides: a focused editor that hides passes
    // the focus on as a Tab through the grid, which would move the current cell.
    if (editor->hasFocus())
        setFocus();
    editor->hide();
    emit editEnded();
    setFocus();
}

bool EditableGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the editor by a click elsewhere keeps what it shows, as Tab does; opening
    // its own list or menu is no leaving.
    if (watched == m_editor && leavesBox(event)) {
        endEdit();
        // The event still reaches the editor, which has its own work to do when it loses the
        // focus.
        return false;
    }
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows these keys; otherwise Tab would go on to move the focus and
        // Return would act in the editor as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            endEdit();
            return true;
        }
        if (key == Qt::Key_Escape) {
            cancelEdit();
            return true;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void EditableGrid::keyPressEvent(QKeyEvent *event)
{
    // Without a current cell currentRow() is -1, which becomes 0 here and sends the key to the
    // table's own handling.
    const int row = currentRow() + 1;
    const int column = currentColumn() + 1;
    if (row >= 1 && column >= 1) {
        if (event->key() == Qt::Key_F2) {
            requestEdit(row, column);
            return;
        }
        const QString text = event->text();
        // Backspace is named because its text is a control character and fails isPrint; it
        // requests an edit with empty text, as F2 does. A space is printable and so starts an
        // edit, while Escape falls through to the table.
        if (!text.isEmpty() && (text[0].isPrint() || event->key() == Qt::Key_Backspace)) {
            requestEdit(row, column, event->key() == Qt::Key_Backspace ? QString() : text);
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace kvx

/*
 * Fills a grid with text copied from MidiFavourites, which owns the rows, and passes button clicks
 * and cell edits back to it. Double-clicking a cell opens an editor over it, the event filter
 * decides how the edit ends, and acceptEdit hands the text to MidiFavourites before the row is
 * drawn again. A non-null m_editor marks an edit in progress, with m_editRow and m_editColumn
 * naming its cell. Rows and columns count from 1 here and in MidiFavourites but from 0 in the
 * grid, so each grid call subtracts 1.
 */
#include "midi/events/ui/midi_favourites_window.h"

#include "midi/events/midi_editor_form.h"
#include "midi/events/midi_favourites.h"
#include "widgets/pk_button_mod.h"
#include "widgets/typed_key.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace kvx {

MidiFavouritesWindow::MidiFavouritesWindow(MidiFavourites &favourites, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_favourites(favourites)
{
    setObjectName(QStringLiteral("midiFavouritesDisplay"));
    setWindowTitle(QStringLiteral("MIDI Favourites"));
    m_grid = new QTableWidget(0, MidiFavourites::kColumns, this);
    m_grid->setObjectName(QStringLiteral("midiGrid"));
    m_grid->setHorizontalHeaderLabels(MidiFavourites::headers());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 110);
    m_grid->setColumnWidth(1, 40);
    m_grid->setColumnWidth(2, 110);

    // The object name is what button() searches for, so it must stay equal to the name passed in.
    const auto makeButton = [this](const char *name, const QString &caption) {
        auto *b = new PkButtonMod(this, QLatin1String(name));
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setFixedSize(96, 26);
        return b;
    };
    auto *add = makeButton("buttonAdd", m_favourites.addCaption());
    auto *del = makeButton("buttonDelete", QStringLiteral("Delete Entry"));
    auto *closeButton = makeButton("buttonClose", QStringLiteral("Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(560, 300);

    // Gives the row counted from 1, or 0 when nothing is selected: the grid's third row has topRow
    // 2 and comes back as 3.
    const auto selectedRow = [this] {
        const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
        return ranges.isEmpty() ? 0 : ranges.first().topRow() + 1;
    };
    connect(add, &PkButtonMod::Click, this,
            [this, selectedRow] { m_favourites.addSelected(selectedRow()); });
    // Deleting moves the later rows up, so the whole grid is read again rather than one row.
    connect(del, &PkButtonMod::Click, this, [this, selectedRow] {
        m_favourites.deleteRow(selectedRow());
        fill();
    });
    connect(closeButton, &PkButtonMod::Click, this, [this] { m_favourites.close(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { editCell(row + 1, column + 1); });
    // The flag tells closeEvent that MidiFavourites has already closed, so that it does not call
    // close() on it a second time.
    connect(&m_favourites, &MidiFavourites::closed, this, [this] {
        m_closing = true;
        close();
        m_closing = false;
    });
    fill();
}

PkButtonMod *MidiFavouritesWindow::button(const QString &name) const
{
    return findChild<PkButtonMod *>(name);
}

void MidiFavouritesWindow::fill()
{
    // The edit ends while its cell still exists; setRowCount below may remove that row.
    cancelEdit();
    button(QStringLiteral("buttonAdd"))->setCaption(m_favourites.addCaption());
    // Painting is held back so that the grid is drawn once, not after each new cell.
    m_grid->setUpdatesEnabled(false);
    m_grid->setRowCount(m_favourites.rowCount());
    for (int row = 1; row <= m_favourites.rowCount(); ++row)
        fillRow(row);
    m_grid->setUpdatesEnabled(true);
}

void MidiFavouritesWindow::fillRow(int row)
{
    // The grid owns its items and deletes the old one when setItem replaces it.
    for (int column = 1; column <= MidiFavourites::kColumns; ++column)
        m_grid->setItem(row - 1, column - 1, new QTableWidgetItem(m_favourites.cell(row, column)));
}

// An edit still open in another cell is dropped, not accepted. Returns null when the row or column
// is below 1 or the row is past the last favourite.
QWidget *MidiFavouritesWindow::editCell(int row, int column)
{
    cancelEdit();
    if (row < 1 || column < 1 || row > m_favourites.rowCount())
        return nullptr;
    const MidiFavourites::Editor e = m_favourites.startEdit(row, column);
    // MidiFavourites chooses the editor: a list becomes a combo box, which takes typing only when
    // digitsOnly is set, and anything else a line edit. A negative position means the value is not
    // in the list, so its text is shown instead.
    if (e.list) {
        auto *combo = new QComboBox;
        combo->setEditable(e.digitsOnly);
        combo->addItems(e.items);
        if (e.position >= 0)
            combo->setCurrentIndex(e.position);
        else
            combo->setEditText(e.text);
        // The activated signal comes only from a choice by the user, so setting the index above
        // does not end the edit at once.
        connect(combo, &QComboBox::activated, this, [this] { acceptEdit(); });
        m_editor = combo;
    } else {
        auto *edit = new QLineEdit(e.text);
        edit->selectAll();
        m_editor = edit;
    }
    m_editor->installEventFilter(this);
    m_editRow = row;
    m_editColumn = column;
    // The grid takes ownership of the editor here, which is why it was made without a parent.
    m_grid->setCellWidget(row - 1, column - 1, m_editor);
    m_editor->setFocus();
    return m_editor;
}

void MidiFavouritesWindow::acceptEdit()
{
    if (!m_editor)
        return;
    QString text;
    int position = -1;
    if (auto *combo = qobject_cast<QComboBox *>(m_editor)) {
        text = combo->currentText();
        // Text typed into an editable box may match no entry, and findText then gives -1. A fixed
        // list always uses its current index, and a line edit keeps the -1 set above.
        position = combo->isEditable() ? int(combo->findText(text)) : combo->currentIndex();
    } else if (auto *edit = qobject_cast<QLineEdit *>(m_editor)) {
        text = edit->text();
    }
    const int row = m_editRow;
    // The value must reach MidiFavourites before fillRow, which reads the cells back from there.
    // The whole row is read, so the grid shows what was really stored and not merely what was
    // typed.
    m_favourites.acceptEdit(row, m_editColumn, text, position);
    cancelEdit();
    fillRow(row);
}

void MidiFavouritesWindow::cancelEdit()
{
    if (!m_editor)
        return;
    // The grid deletes the editor it held once the event loop runs; hide it now. It is let
    // go first, so the focus it loses by hiding ends no edit.
    QWidget *editor = std::exchange(m_editor, nullptr);
    editor->hide();
    m_grid->removeCellWidget(m_editRow - 1, m_editColumn - 1);
}

bool MidiFavouritesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Once cancelEdit has cleared m_editor, late events of the old editor fall through here and
    // cannot end another edit.
    if (!m_editor || watched != m_editor)
        return QWidget::eventFilter(watched, event);
    // A click elsewhere takes the value as Tab does (opening the editor's own list does not).
    if (leavesBox(event)) {
        acceptEdit();
        // The event is not swallowed, so the click or focus change still takes its normal course.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        acceptEdit();
        // Swallowing the key keeps Tab from also moving the focus.
        return true;
    case Qt::Key_Escape:
        cancelEdit();
        return true;
    default:
        break;
    }
    // The value cells: keys reach the editable combo box itself, which types them into its
    // line edit.
    auto *combo = qobject_cast<QComboBox *>(watched);
    // A key without a typed character, such as an arrow, skips the check. The selection's length
    // is passed along because the new character would replace the selected text.
    const QChar c = typedChar(key);
    if (combo && combo->isEditable() && !c.isNull()
        && !midiValueKeyAccepted(combo->currentText(),
                                 int(combo->lineEdit()->selectedText().size()), c))
        return true;
    return QWidget::eventFilter(watched, event);
}

void MidiFavouritesWindow::closeEvent(QCloseEvent *event)
{
    // When the user closes the window, MidiFavourites must be told; when the closing came from its
    // own signal, m_closing is set and it already knows.
    if (!m_closing)
        m_favourites.close();
    QWidget::closeEvent(event);
}

} // namespace kvx

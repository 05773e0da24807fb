/*
 * Shows the stored favourites in a grid and edits them through three shared editors laid over the
 * cells. editStart() notes the row and column and places an editor, the event filter turns keys
 * and lost focus into editCommit() and editClose(), and the commit writes straight into the show's
 * list. Rows and columns passed between the methods count from 1, with row 0 for none, while the
 * grid's own indices count from 0; entry 0 of the list is not shown. editCommit() has to come
 * before editClose(), which forgets the row being edited.
 */
#include "comms/ui/serial_favourites_window.h"

#include "comms/comms_ports.h"
#include "comms/serial_events.h"
#include "comms/ui/message_key_filter.h"
#include "show/show_data.h"
#include "widgets/typed_key.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

namespace kvx {

namespace {

// The "CHECKED" and "UNCHECKED" pictures of the CRLF column.
QIcon crIcon(bool checked)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 11, 11);
    if (checked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(3, 7, 6, 10);
        p.drawLine(6, 10, 11, 3);
    }
    return QIcon(pm);
}

bool isEditKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Escape;
}

} // namespace

// addClick() calls editorState without a test, so it must hold a callable, and whatever it and
// events refer to has to outlive the window.
SerialFavouritesWindow::SerialFavouritesWindow(
    SerialEvents &events, std::function<std::pair<QString, QString>()> editorState, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_events(events)
    , m_editorState(std::move(editorState))
{
    setObjectName(QStringLiteral("serialFavouritesDisplay"));
    setWindowTitle(QStringLiteral("Serial Favourites"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Read once: a port number is an index into this list, both in the combo box and in
    // portText(), so names changed later do not show in a window already open.
    m_portNames = events.portNames();
    m_grid = new QTableWidget(0, 5, this);
    // The labels stand in the order of the Column values, which are one higher than the grid's:
    // DataColumn is 3 and sits at grid column 2.
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Type"), QStringLiteral("Port"),
                                        QStringLiteral("Data"), QStringLiteral("CRLF"),
                                        QStringLiteral("Comment") });
    const int widths[] = { 50, 80, 300, 40, 240 };
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();

    // The editors are children of the viewport, so placeEditor() can use a cell's viewport
    // rectangle as their geometry unchanged.
    m_portCombo = new QComboBox(m_grid->viewport());
    m_portCombo->addItems(m_portNames);
    m_dataEdit = new QLineEdit(m_grid->viewport());
    m_txtEdit = new QLineEdit(m_grid->viewport());
    for (QWidget *editor :
         { static_cast<QWidget *>(m_portCombo), static_cast<QWidget *>(m_dataEdit),
           static_cast<QWidget *>(m_txtEdit) }) {
        editor->hide();
        editor->installEventFilter(this);
    }
    // activated comes only from the operator's choice, so the setCurrentIndex() in editStart()
    // commits nothing.
    connect(m_portCombo, &QComboBox::activated, this, [this] {
        editCommit();
        editClose();
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { editStart(row + 1, column + 1); });

    auto *add = new QPushButton(QStringLiteral("Add to Cue"), this);
    auto *remove = new QPushButton(QStringLiteral("Delete Entry"), this);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    connect(add, &QPushButton::clicked, this, &SerialFavouritesWindow::addClick);
    connect(remove, &QPushButton::clicked, this, &SerialFavouritesWindow::deleteClick);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(760, 320);
    fillGrid();
}

QString SerialFavouritesWindow::typeText(int messageType)
{
    switch (messageType) {
    case CommsPorts::Hex:
        return QStringLiteral("HEX");
    case CommsPorts::Ascii:
        return QStringLiteral("ASCII");
    case CommsPorts::Osc:
        return QStringLiteral("OSC");
    default:
        return {};
    }
}

QString SerialFavouritesWindow::portText(int port) const
{
    // A favourite stored without a port (-1) shows no name.
    return port >= 0 && port < m_portNames.size() ? m_portNames.at(port) : QString();
}

// Row 3 of the list fills grid row 2. setItem() takes ownership and deletes the item it replaces,
// so a row can be written again.
void SerialFavouritesWindow::writeRow(int row)
{
    const SerialFavourite &f = m_events.show()->serialFavourites[size_t(row)];
    const int r = row - 1;
    const auto cell = [&](int column, const QString &text) {
        auto *item = new QTableWidgetItem(text);
        m_grid->setItem(r, column - 1, item);
        return item;
    };
    cell(TypeColumn, typeText(f.messageType));
    cell(PortColumn, portText(f.port));
    cell(DataColumn, f.data);
    cell(CrColumn, QString())->setIcon(crIcon(f.includeCrLf != 0));
    cell(CommentColumn, f.comment);
}

void SerialFavouritesWindow::fillGrid()
{
    const auto &favs = m_events.show()->serialFavourites;
    m_grid->setUpdatesEnabled(false);
    m_grid->clearContents();
    // Entry 0 takes no row: four entries give three rows, and one or none gives an empty grid.
    m_grid->setRowCount(favs.size() > 1 ? int(favs.size()) - 1 : 0);
    for (int row = 1; size_t(row) < favs.size(); ++row)
        writeRow(row);
    m_grid->setUpdatesEnabled(true);
}

// 0 means nothing is selected, which the click handlers test before they use the row as a list
// index.
int SerialFavouritesWindow::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    return ranges.isEmpty() ? 0 : ranges.first().topRow() + 1;
}

void SerialFavouritesWindow::placeEditor(QWidget *editor, int row, int column)
{
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row - 1, column - 1));
    editor->setGeometry(cell);
    editor->show();
    editor->setFocus();
}

// An edit still open is dropped here without being stored. The new row is noted only after that,
// because editClose() resets it.
void SerialFavouritesWindow::editStart(int row, int column)
{
    auto &favs = m_events.show()->serialFavourites;
    if (row < 1 || column < 1 || size_t(row) >= favs.size())
        return;
    editClose();
    const SerialFavourite &f = favs[size_t(row)];
    m_editRow = row;
    m_editColumn = column;
    switch (column) {
    case PortColumn:
        m_portCombo->setCurrentIndex(f.port);
        placeEditor(m_portCombo, row, column);
        m_portCombo->showPopup();
        break;
    case DataColumn:
        // Kept for the event filter, which picks the typing rule from it on each key press.
        m_hexEditing = f.messageType == CommsPorts::Hex;
        m_dataEdit->setText(f.data);
        placeEditor(m_dataEdit, row, column);
        m_dataEdit->selectAll();
        break;
    case CrColumn:
        // The CR LF cell flips at once and opens no editor.
        if (m_events.toggleFavouriteCrLf(row))
            m_grid->item(row - 1, CrColumn - 1)
                ->setIcon(crIcon(favs[size_t(row)].includeCrLf != 0));
        // No editor is open, so the row noted above is cleared again and editCommit() finds no
        // edit.
        m_editRow = 0;
        break;
    case CommentColumn:
        m_txtEdit->setText(f.comment);
        placeEditor(m_txtEdit, row, column);
        m_txtEdit->selectAll();
        break;
    default:
        m_editRow = 0;
        break;
    }
}

// Writes the open editor's value to the favourite and its cell. It does nothing when no edit is
// open or the list has become too short for the row. The editor stays up; callers follow with
// editClose().
void SerialFavouritesWindow::editCommit()
{
    auto &favs = m_events.show()->serialFavourites;
    if (m_editRow < 1 || size_t(m_editRow) >= favs.size())
        return;
    SerialFavourite &f = favs[size_t(m_editRow)];
    QTableWidgetItem *item = m_grid->item(m_editRow - 1, m_editColumn - 1);
    switch (m_editColumn) {
    case PortColumn:
        // The box index is the port number; with nothing chosen it is -1, which portText() shows
        // as blank.
        f.port = int16_t(m_portCombo->currentIndex());
        item->setText(portText(f.port));
        break;
    case DataColumn:
        // The stored bytes stay as they were; adding to a cue makes them from the text.
        if (f.messageType == CommsPorts::Hex)
            m_dataEdit->setText(SerialEvents::formatHexPairs(m_dataEdit->text()));
        f.data = m_dataEdit->text();
        item->setText(f.data);
        break;
    case CommentColumn:
        f.comment = m_txtEdit->text();
        item->setText(f.comment);
        break;
    default:
        break;
    }
}

void SerialFavouritesWindow::editClose()
{
    // The edit ends first, so the focus an editor loses by hiding commits nothing.
    m_editRow = 0;
    m_portCombo->hide();
    m_dataEdit->hide();
    m_txtEdit->hide();
}

// The window closes even when no row is selected; then nothing is added and editorState is not
// called.
void SerialFavouritesWindow::addClick()
{
    const int row = selectedRow();
    if (row > 0) {
        const auto [cueNumber, editorText] = m_editorState();
        m_events.addFromSerialFavourites(row, cueNumber, editorText);
    }
    close();
}

void SerialFavouritesWindow::deleteClick()
{
    const int row = selectedRow();
    // The whole grid is rebuilt, as rows are list positions and a deletion can shift those after
    // it.
    if (row > 0 && m_events.deleteFavourite(row))
        fillGrid();
}

bool SerialFavouritesWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool editor = watched == m_portCombo || watched == m_dataEdit || watched == m_txtEdit;
    // A click elsewhere keeps what the editor shows, as Tab does (its own list is no leaving).
    if (editor && m_editRow > 0 && leavesBox(event)) {
        editCommit();
        editClose();
        return false;
    }
    if (!editor || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (isEditKey(key->key())) {
        // Tab and Enter store the value, Escape leaves the favourite as it was. The key is
        // consumed, so Tab does not also move the focus.
        if (key->key() != Qt::Key_Escape)
            editCommit();
        editClose();
        return true;
    }
    // The typing rule applies to the data cell only; the comment and the port box handle their
    // other keys themselves.
    if (watched != m_dataEdit)
        return false;
    return filterMessageKey(m_dataEdit, key, m_hexEditing);
}

} // namespace kvx

/*
 * Shows one sequence as a grid of events with a tool bar and transport buttons, and passes the
 * operator's actions on to SeqEditor, which holds the rows, the selection and the transport state.
 * The editor answers through signals: a change redraws the grid, a new position updates the
 * display and the current row, and show and unload requests open and close the window. A 20 ms
 * timer drives the editor's tick while it plays or records. m_unloading keeps a close begun by the
 * window and one begun by the editor from triggering each other.
 */
#include "midi/sequences/ui/seq_editor_window.h"

#include "midi/sequences/seq_editor.h"
#include "midi/sequences/seq_effects.h"
#include "midi/sequences/ui/seq_effects_window.h"
#include "midi/sequences/ui/seq_event_dialog.h"
#include "midi/sequences/ui/seq_generator_window.h"
#include "platform/timer/periodic_timer.h"
#include "show/ui/window_utils.h"
#include "widgets/contrast.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvx {

namespace {

using G = SeqEventGrid;
using twips::px;

// Header, width (twips) of the twelve columns; width 0 is hidden.
constexpr struct
{
    // The entry's place in the table is its column number in SeqEventGrid, so both must keep the
    // same order and count.
    const char *header;
    int width;
} kColumns[] = {
    { "Time (h:m:s:ms)", 1300 },
    { "Chan", 600 },
    { "Event", 1680 },
    { "Data 1", 660 },
    { "Data 2", 660 },
    { "Comment", 2700 },
    { "timefromzero", 0 },
    { "hr", 0 },
    { "min", 0 },
    { "sec", 0 },
    { "ms", 0 },
    { "msg", 0 },
};

} // namespace

// Keeps references to the editor and the dialog, so both must outlive the window. The editor's
// signals are connected last, when the widgets and the timer their handlers use exist.
SeqEditorWindow::SeqEditorWindow(SeqEditor &editor, SeqEventDialog &dialog, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_editor(editor)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("SeqEdit"));
    setWindowTitle(QStringLiteral("MIDI Sequence List Editor"));
    auto *outer = new QVBoxLayout(this);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto action
        = [this](const QString &text, const QString &tip, auto slot, QKeySequence key = {}) {
              // The tip serves as the label when no text is given, and as the object name in
              // either case.
              QAction *a = m_toolBar->addAction(text.isEmpty() ? tip : text);
              a->setToolTip(tip);
              a->setObjectName(tip);
              // Keys for the grid's commands, so the operator need not reach for the tool bar.
              a->setShortcut(key);
              a->setShortcutContext(Qt::WindowShortcut);
              connect(a, &QAction::triggered, this, slot);
          };
    action(QStringLiteral("New"), QStringLiteral("Clear List"),
           [this] { m_editor.confirmClearList(); });
    action(QStringLiteral("Save"), QStringLiteral("Save Sequence As..."),
           [this] { m_editor.saveSeq(); });
    m_toolBar->addSeparator();
    action(
        QStringLiteral("Insert"), QStringLiteral("Insert Event"), [this] { insertEvent(); },
        Qt::Key_Insert);
    action(
        QStringLiteral("Delete"), QStringLiteral("Delete Event"),
        [this] {
            m_editor.deleteEvent();
            // Gives the keyboard back to the grid, so the arrow keys move through the rows again.
            m_list->setFocus();
        },
        Qt::Key_Delete);
    m_toolBar->addSeparator();
    action(
        QString(), QStringLiteral("MIDI Functions"), [this] { openMidiFunctions(); },
        Qt::CTRL | Qt::Key_F);
    action(QString(), QStringLiteral("All Notes Off"), [this] {
        // The link is optional; without it the button does nothing.
        if (m_editor.links().allNotesOff)
            m_editor.links().allNotesOff();
    });
    m_toolBar->addSeparator();
    // Asks the editor instead of calling close(): if the editor unloads, its unloaded signal
    // closes the window.
    action(QString(), QStringLiteral("Exit List Editor"), [this] { m_editor.requestClose(); });
    outer->addWidget(m_toolBar);

    auto *top = new QHBoxLayout;
    m_name = new QLineEdit(QStringLiteral("<untitled>"), this);
    m_name->setObjectName(QStringLiteral("seqName"));
    m_name->setToolTip(QStringLiteral("Name of Current Sequence"));
    m_name->setReadOnly(true);
    top->addWidget(m_name, 1);
    auto button = [this, top](const char *name, const QString &text, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::released, this, slot);
        top->addWidget(b);
        return b;
    };
    // The record and play buttons are kept in members because refresh() disables them during
    // recording; Stop is not, as it must stay usable.
    m_record = button("recInp", QStringLiteral("Rec"), [this] { m_editor.startRecInput(); });
    button("stopTest", QStringLiteral("Stop"), [this] {
        m_editor.stopTransport();
        m_list->setFocus();
    });
    m_test = button("testSeq", QStringLiteral("Play"), [this] {
        m_editor.startTest();
        m_list->setFocus();
    });
    auto *label = new QLabel(QStringLiteral("Recording:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    top->addWidget(label);
    m_position = new QLineEdit(QStringLiteral("00.0"), this);
    m_position->setObjectName(QStringLiteral("previewTimer"));
    m_position->setToolTip(QStringLiteral("Playback/Recording Position"));
    m_position->setReadOnly(true);
    m_position->setFixedWidth(px(800));
    top->addWidget(m_position);
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("testPort"));
    m_port->setToolTip(QStringLiteral("Playback Output Port"));
    m_port->addItems({ QStringLiteral("A"), QStringLiteral("B") });
    // Connected after the items are added, so the selection of A that comes with filling the box
    // does not write to the editor's testPort.
    connect(m_port, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { m_editor.testPort = t; });
    top->addWidget(m_port);
    outer->addLayout(top);

    auto *options = new QHBoxLayout;
    m_startInput = new QCheckBox(QStringLiteral("Start Record on Input"), this);
    m_startInput->setObjectName(QStringLiteral("startInput"));
    m_startInput->setToolTip(
        QStringLiteral("Waits for First MIDI data to trigger recording timer"));
    // refresh() sets this box from the same editor field, so the signal that causes writes back
    // the value already there and the two do not chase each other.
    connect(m_startInput, &QCheckBox::toggled, this, [this](bool on) { m_editor.startInput = on; });
    m_syncWav = new QCheckBox(QStringLiteral("Start Current WavPlayer"), this);
    m_syncWav->setObjectName(QStringLiteral("syncWav"));
    connect(m_syncWav, &QCheckBox::toggled, this, [this](bool on) { m_editor.syncWav = on; });
    auto *grid = new QCheckBox(QStringLiteral("Gridlines"), this);
    grid->setObjectName(QStringLiteral("seqGrid"));
    auto *generate = new QPushButton(QStringLiteral("Generate..."), this);
    generate->setObjectName(QStringLiteral("generateSeq"));
    connect(generate, &QPushButton::clicked, this, [this] { openGenerator(); });
    generate->setShortcut(Qt::CTRL | Qt::Key_G);
    options->addWidget(m_startInput);
    options->addWidget(m_syncWav);
    options->addWidget(grid);
    options->addStretch();
    options->addWidget(generate);
    outer->addLayout(options);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("seqList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    QStringList headers;
    for (const auto &c : kColumns)
        headers << QLatin1String(c.header);
    m_list->setHeaderLabels(headers);
    for (int c = 0; c < G::ColumnCount; ++c) {
        // No narrower than its header in the font in use.
        const int header
            = m_list->header()->fontMetrics().horizontalAdvance(QLatin1String(kColumns[c].header));
        m_list->setColumnWidth(c, std::max(px(kColumns[c].width), header + 16));
        // Decided by the table's width, not the column's: the line above gives even a hidden
        // column at least its header's width.
        m_list->setColumnHidden(c, kColumns[c].width == 0);
    }
    connect(grid, &QCheckBox::toggled, m_list, [this](bool on) {
        m_list->setStyleSheet(on ? QStringLiteral("QTreeView::item { border: 1px solid #c0c0c0; }")
                                 : QString());
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto items = m_list->selectedItems();
        // The list holds one item per grid row in the same order, so the item's index is the
        // editor's row number. An empty selection is passed on as -1.
        m_editor.select(items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.front()));
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
    // Mouse events over the rows go to the list's viewport, not to the list itself, so the filter
    // for the right button has to sit there.
    m_list->viewport()->installEventFilter(this);
    outer->addWidget(m_list, 1);
    int columns = 0;
    // Hidden columns count as 0, so the window is sized for the visible ones only.
    for (int c = 0; c < G::ColumnCount; ++c)
        columns += m_list->isColumnHidden(c) ? 0 : m_list->columnWidth(c);
    // Room for every column and the vertical scroll bar.
    resize(std::max(px(8400), columns + 60), px(6600));

    // The display tick, on the program's timer service (which a test's clock steps).
    m_timer = std::make_unique<PeriodicTimer>();
    m_timer->setIntervalMs(20);
    m_timer->setTimeoutHandler([this] {
        // The tick runs first, so whatever it marks as due is drawn in the same round.
        m_editor.tick();
        if (m_refreshDue)
            refresh();
    });
    // While recording, the rows a stream of messages adds are shown with the next display
    // tick, so each message costs the input handler only its row.
    connect(&m_editor, &SeqEditor::changed, this, [this] {
        // Armed (nothing recorded yet) shows at once, red.
        if (!m_editor.recording() || m_editor.recordArmed())
            return refresh();
        // Many messages share one redraw: twelve that arrive between two ticks set this flag
        // twelve times and lead to a single refresh() that adds twelve rows.
        m_refreshDue = true;
        // The postponed redraw depends on the timer, so it has to be running.
        if (!m_timer->isEnabled())
            m_timer->start();
    });
    connect(&m_editor, &SeqEditor::positionChanged, this, &SeqEditorWindow::showPosition);
    connect(&m_editor, &SeqEditor::showRequested, this, [this] {
        // Filled before it is shown, so the window does not appear with the rows of an earlier
        // sequence.
        refresh();
        // Over the main window (the one the shell registered for dialogs).
        declarations::centreForm(this);
        show();
        // show() alone does not bring forward a window that is already open behind others.
        raise();
        activateWindow();
    });
    // An unload asked for elsewhere ("Exit List Editor"); one asked for by closeEvent is its own.
    connect(&m_editor, &SeqEditor::unloaded, this, [this] {
        // Here requestClose() is still running inside closeEvent, which will accept the event
        // itself; another close() would enter it a second time.
        if (m_unloading)
            return;
        // Makes closeEvent accept at once instead of putting the editor's questions again.
        m_unloading = true;
        close();
        m_unloading = false;
    });
}

// Defined here because deleting m_timer needs the complete PeriodicTimer type.
SeqEditorWindow::~SeqEditorWindow() = default;

// Brings the whole window in line with the editor. Outside recording the list is emptied and
// rebuilt; showPosition() then restores the current row from the editor's selection.
void SeqEditorWindow::refresh()
{
    m_refreshDue = false;
    const auto &rows = m_editor.grid().rows();
    // Clearing the list would otherwise report an empty selection, and the handler would set the
    // editor's selected row to -1.
    m_list->blockSignals(true);
    // While recording rows are only appended: the rows shown stay, so a fast stream costs one
    // row per message, not the whole grid.
    std::size_t first = 0;
    // With 40 items shown and 43 rows in the grid, only rows 40 to 42 are created. If the list is
    // not shorter than the grid, it is rebuilt even while recording.
    if (m_editor.recording() && std::size_t(m_list->topLevelItemCount()) < rows.size())
        first = std::size_t(m_list->topLevelItemCount());
    else
        m_list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size() - first));
    const QColor face = m_list->palette().color(QPalette::Base);
    for (std::size_t r = first; r < rows.size(); ++r) {
        QStringList texts;
        for (const QString &t : rows[r])
            texts << t;
        auto *item = new QTreeWidgetItem(texts);
        // The kind's colour, darkened or lightened as far as the grid's face needs to read.
        if (const auto colour = m_editor.grid().rowColour(int(r)))
            item->setForeground(G::Event, readableTextColour(face, QColor::fromRgb(QRgb(*colour))));
        items << item;
    }
    m_list->addTopLevelItems(items);
    m_list->setColumnWidth(G::Comment, px(m_editor.grid().commentWidth()));
    // The time column is at least as wide as its texts in the font in use.
    const int timeWidth
        = m_list->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:000")) + 16;
    // Only widens the column, so a larger width set by the operator survives a refresh.
    if (timeWidth > m_list->columnWidth(G::TimeText))
        m_list->setColumnWidth(G::TimeText, timeWidth);
    // Released before the name, the check box and the position are updated; showPosition() blocks
    // the list again for itself where it needs to.
    m_list->blockSignals(false);
    m_name->setText(m_editor.nameText());
    // The quick record ticks "Start Record on Input" itself.
    m_startInput->setChecked(m_editor.startInput);
    const bool busy = m_editor.recording();
    m_record->setEnabled(!busy);
    m_test->setEnabled(!busy);
    showPosition();
    followClock();
}

// Shows the position, red while recording and otherwise green on black, and moves the list's
// current row to the editor's. It runs on every position change, so the list is touched only when
// the row differs.
void SeqEditorWindow::showPosition()
{
    m_position->setText(m_editor.positionText());
    m_position->setStyleSheet(m_editor.recording()
                                  ? QStringLiteral("background: rgb(255,0,0); color: white;")
                                  : QStringLiteral("background: black; color: rgb(0,255,0);"));
    const int row = m_editor.selectedRow();
    // With no selected row, or one the list does not hold yet, there is no item and the list keeps
    // its current one.
    QTreeWidgetItem *item = row >= 0 ? m_list->topLevelItem(row) : nullptr;
    if (item && m_list->currentItem() != item) {
        // The row comes from the editor, so the selection handler must not send it back there.
        m_list->blockSignals(true);
        m_list->setCurrentItem(item);
        m_list->blockSignals(false);
        m_list->scrollToItem(item);
    }
    followClock();
}

// Matches the timer to the editor's state. It acts only when the two differ, so it can be called
// after any update without disturbing a running timer.
void SeqEditorWindow::followClock()
{
    const bool runs = m_editor.playing() || m_editor.recording();
    if (runs && !m_timer->isEnabled())
        m_timer->start();
    else if (!runs && m_timer->isEnabled())
        m_timer->stop();
}

void SeqEditorWindow::insertEvent()
{
    m_dialog.openForAdd(m_editor.insertPrefill());
    // While the dialog is open the operator cannot change the grid or the selection it was opened
    // for.
    setEnabled(false);
}

void SeqEditorWindow::editSelected()
{
    const auto b = m_editor.editPrefill();
    // Leaves before the window is disabled, so a double click with nothing to edit has no effect.
    if (!b)
        return;
    // The dialog counts rows from 1, the editor from 0: the first row, 0, is passed as 1.
    m_dialog.openForEdit(m_editor.selectedRow() + 1, *b);
    setEnabled(false);
}

void SeqEditorWindow::openGenerator()
{
    // The window lives on the stack, and exec() blocks until it is closed. Its parent is the owner
    // when one is set, else this window.
    SeqGeneratorWindow w(m_editor, m_owner ? m_owner : this);
    w.exec();
}

void SeqEditorWindow::openMidiFunctions()
{
    const auto range = m_editor.timeRange();
    // Without a time range there is nothing to work on, and the window is not opened.
    if (!range)
        return;
    SeqEffectsWindow w(m_editor, m_owner ? m_owner : this);
    // Must come before exec(), which returns only after the operator has finished.
    w.filldetails(range->first, range->second);
    w.exec();
}

// Handles closes from both sides: one the editor has already settled passes straight through, any
// other is put to the editor first.
void SeqEditorWindow::closeEvent(QCloseEvent *event)
{
    if (m_unloading || m_editor.mode() == SeqEditor::Closed) {
        // The unload the editor asked for, or no sequence open: nothing to ask.
        event->accept();
        return;
    }
    // The editor's close questions decide; when they allow it this close goes on.
    m_unloading = true;
    // If the editor unloads during this call, its signal finds m_unloading set and does not close
    // again. When it refuses, the event is rejected and the window stays open.
    const bool closes = m_editor.requestClose();
    m_unloading = false;
    event->setAccepted(closes);
}

void SeqEditorWindow::keyPressEvent(QKeyEvent *event)
{
    // The editor holds the main window while it is open: Escape is the operator's way out,
    // as the close box is, with the editor's own questions. The show plays on.
    if (event->key() == Qt::Key_Escape) {
        // A held Escape would otherwise ask to close again with each repeat. The repeats are still
        // accepted, so they do not travel on to a parent widget.
        if (!event->isAutoRepeat())
            close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SeqEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts to the release only, so one right click plays the event once. The event is not
    // consumed, and the list still handles it as usual.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        m_editor.auditionEvent();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kvx

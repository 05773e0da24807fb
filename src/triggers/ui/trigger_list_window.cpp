/*
 * Draws the selected trigger list and its entry fields from TriggerLists, and turns clicks, title
 * edits and drops into calls on it. Redraws come back through the viewChanged signal: render()
 * rebuilds the rows and then the fields, so the input handlers need not repaint the list
 * themselves. Drops depend on the shared triggerDrag() state, filled in by the source of the drag,
 * and reach the list and the region boxes through eventFilter(). Rows and lists are numbered from
 * 1, while Qt items and the arrays of buttons and LEDs count from 0.
 */
#include "triggers/ui/trigger_list_window.h"

#include "platform/timer/periodic_timer.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"
#include "triggers/trigger_drag.h"
#include "triggers/ui/window_look.h"
#include "widgets/drag_runner.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDrag>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace kvx {

using namespace triggerui;

namespace {

const QColor kLedDark(0, 0x80, 0);
const QColor kLedBright(0, 0xFF, 0);
const QColor kTitleEditing(255, 255, 192);
const char kEntryMime[] = "application/x-kvx-trigger-entry";
constexpr int kListTop = 144; // 2160 twips

// One of the toolbox pictures: dragging it carries a command entry to the list.
class CommandPicture : public QLabel
{
public:
    CommandPicture(int16_t code, QWidget *parent)
        : QLabel(parent)
        , m_code(code)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        TriggerDragState &d = triggerDrag();
        // completeDrop() tests cueDragActive before triggerEntryDragActive, so a leftover cue flag
        // would insert a cue in place of this command.
        d.cueDragActive = false;
        d.triggerEntryDragActive = true;
        d.draggedEntryCode = m_code;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        // The drop handlers of this window read the code from triggerDrag(), not from this
        // payload. The QDrag takes ownership of the mime data in setMimeData().
        mime->setData(QLatin1String(kEntryMime), QByteArray::number(m_code));
        mime->setText(TriggerLists::commandText(m_code));
        drag->setMimeData(mime);
        runDrag(*drag, Qt::CopyAction);
        // Cleared once runDrag() returns; left set, a later drag of something else over the list
        // would pass the eventFilter() test as a command entry.
        d.triggerEntryDragActive = false;
    }

private:
    int16_t m_code;
};

} // namespace

// code must lie between 0 and -4, since its negation indexes the faces array: -3 picks element 3,
// "GO". This window owns the returned label.
QLabel *TriggerListWindow::commandPicture(int16_t code, const QString &tooltip, int left)
{
    auto *p = new CommandPicture(code, this);
    const char *faces[] = { "", "LP", "SP", "GO", "MK" }; // by -code
    p->setText(QLatin1String(faces[-code]));
    p->setAlignment(Qt::AlignCenter);
    p->setFrameShape(QFrame::Panel);
    p->setToolTip(tooltip);
    p->setGeometry(left, 97, 23, 23);
    return p;
}

TriggerListWindow::TriggerListWindow(TriggerLists &lists, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_lists(lists)
{
    setObjectName(QStringLiteral("extTrig"));
    setWindowTitle(QStringLiteral("External Trigger Lists"));
    // The controls sit on a fixed 278-pixel grid; a small face keeps their captions in it.
    QFont small = font();
    small.setPointSizeF(7.5);
    setFont(small);

    auto *titleLabel = new QLabel(QStringLiteral("Title:"), this);
    titleLabel->move(8, 11);
    m_title = new QLineEdit(this);
    m_title->setGeometry(36, 8, 157, 21);
    m_title->setToolTip(QStringLiteral("Trigger event title. Click to edit"));
    m_title->setReadOnly(true);
    m_title->installEventFilter(this);
    m_dataOnly = new QCheckBox(QStringLiteral("Data Only"), this);
    m_dataOnly->move(200, 10);
    m_dataOnly->setToolTip(
        QStringLiteral("Send Data in Cue only without changing cuelist position"));
    m_useRegions = new QCheckBox(QStringLiteral("Use Cue Regions"), this);
    m_useRegions->move(8, 34);
    m_useRegions->setToolTip(QStringLiteral("Lock the event to only fire within cue range"));
    m_autoAdvance = new QCheckBox(QStringLiteral("Auto-Advance Failed Event"), this);
    m_autoAdvance->move(118, 34);
    m_autoAdvance->setToolTip(
        QStringLiteral("Auto advance list postion if event reaches disabled cue"));
    m_enLabel = new QLabel(QStringLiteral("Enabled by:"), this);
    m_enLabel->move(9, 60);
    m_enabledCue = new QLineEdit(this);
    m_enabledCue->setGeometry(72, 56, 57, 21);
    m_enabledCue->setToolTip(QStringLiteral("Drag and drop cue to enable selected trigger"));
    m_disLabel = new QLabel(QStringLiteral("Disabled by:"), this);
    m_disLabel->move(143, 60);
    m_disabledCue = new QLineEdit(this);
    m_disabledCue->setGeometry(208, 56, 57, 21);
    m_disabledCue->setToolTip(QStringLiteral("Drag and drop cue to disable selected trigger"));
    for (QLineEdit *box : { m_enabledCue, m_disabledCue }) {
        box->setReadOnly(true); // a cue reaches it by being dropped
        box->setAcceptDrops(true);
        box->installEventFilter(this);
    }

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(8, 86, 255, 4);
    auto *toolbox = new QFrame(this);
    toolbox->setGeometry(8, 96, 97, 25);
    toolbox->setFrameShape(QFrame::Box);
    toolbox->setToolTip(QStringLiteral("Command Toolbox"));
    commandPicture(TriggerLists::kLoop, QStringLiteral("Drag LOOP command into list"), 9);
    commandPicture(TriggerLists::kMark, QStringLiteral("Drag MARK command into list"), 33);
    commandPicture(TriggerLists::kStop, QStringLiteral("Drag STOP command into list"), 57);
    commandPicture(TriggerLists::kGo, QStringLiteral("Drag GO command into list"), 81);

    auto *del
        = pictureButton(this, QStyle::SP_TrashIcon, QStringLiteral("Delete Selected Trigger"));
    del->setGeometry(112, 96, 25, 25);
    m_defeatRegions = pictureButton(this, QStyle::SP_BrowserStop,
                                    QStringLiteral("Temporarily Ignore Cue Regions"));
    m_defeatRegions->setGeometry(144, 96, 25, 25);
    auto *top
        = pictureButton(this, QStyle::SP_MediaSkipBackward, QStringLiteral("Reset All Lists"));
    top->setGeometry(176, 96, 25, 25);
    auto *send = pictureButton(this, QStyle::SP_MediaPlay, QStringLiteral("Go! Current List"));
    send->setGeometry(208, 96, 57, 25);

    // Both arrays hold left edges for lists 1 to 4, so index i belongs to list i + 1: list 2 has
    // its button at 85 and its LED at 73.
    const int buttonLefts[] = { 19, 85, 155, 222 };
    const int ledLefts[] = { 6, 73, 143, 211 };
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QStringLiteral("List %1").arg(i + 1), this);
        b->move(buttonLefts[i], 124);
        b->setToolTip(QStringLiteral("Show List %1").arg(i + 1));
        m_listButtons[size_t(i)] = b;
        connect(b, &QRadioButton::clicked, this, [this, i] { listClick(i + 1); });
        auto *led = new QLabel(this);
        led->setGeometry(ledLefts[i], 129, 9, 9);
        m_leds[size_t(i)] = led;
        setLed(i + 1, false);
        auto timer = std::make_unique<PeriodicTimer>();
        timer->setIntervalMs(200);
        // The handler stops its own timer, so each ledLit gives one flash of about 200 ms instead
        // of a tick that keeps repeating.
        timer->setTimeoutHandler([this, i] {
            setLed(i + 1, false);
            m_ledTimers[size_t(i)]->stop();
        });
        m_ledTimers[size_t(i)] = std::move(timer);
    }

    m_list = new QTreeWidget(this);
    m_list->setToolTip(
        QStringLiteral("Events for current list. Drag cues from cuelist to add more events."));
    m_list->setHeaderLabels({ QString(), QStringLiteral("Title"), QStringLiteral("Cue") });
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 23);
    m_list->setColumnWidth(1, 160);
    m_list->setColumnWidth(2, 66);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Drag events go to the viewport of a scroll area, not to the frame around it, so drops and
    // the filter are set there and eventFilter() compares against the viewport.
    m_list->viewport()->setAcceptDrops(true);
    m_list->viewport()->installEventFilter(this);
    m_insertBar = new QFrame(this);
    m_insertBar->setAutoFillBackground(true);
    QPalette bar = m_insertBar->palette();
    bar.setColor(QPalette::Window, bar.color(QPalette::Highlight));
    m_insertBar->setPalette(bar);
    m_insertBar->hide();
    m_dropTimer = std::make_unique<PeriodicTimer>();
    m_dropTimer->setIntervalMs(100);
    // eventFilter() does not handle DragLeave, so this 100 ms poll is what removes the bar and
    // forgets the target row once the cursor has left the list.
    m_dropTimer->setTimeoutHandler([this] {
        if (!declarations::cursorInWindow(m_list)) {
            endDropFeedback();
            m_dropTimer->stop();
        }
    });

    connect(del, &QPushButton::clicked, this, [this] { delTrigClick(); });
    connect(m_defeatRegions, &QPushButton::clicked, this, [this] { defeatRegionsClick(); });
    connect(top, &QPushButton::clicked, this, [this] { topAllListsClick(); });
    connect(send, &QPushButton::clicked, this, [this] { sendTrigClick(); });
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { rowClick(m_list->indexOfTopLevelItem(item) + 1); });
    // clicked fires for the operator's input but not for setChecked(), so renderFields() can set
    // these boxes without writing the entry back.
    connect(m_dataOnly, &QCheckBox::clicked, this, [this] { applyEntryFields(); });
    connect(m_autoAdvance, &QCheckBox::clicked, this, [this] { applyEntryFields(); });
    connect(m_useRegions, &QCheckBox::clicked, this, [this](bool on) {
        setRegionFieldsEnabled(on);
        applyEntryFields();
    });
    connect(&m_lists, &TriggerLists::viewChanged, this, [this] { render(); });
    connect(&m_lists, &TriggerLists::ledLit, this, [this](int l) {
        setLed(l, true);
        m_ledTimers[size_t(l - 1)]->start();
    });
    connect(&m_lists, &TriggerLists::regionDefeatChanged, this, [this](bool on) {
        setButtonBack(m_defeatRegions, on ? QColor(Qt::red) : buttonFace());
    });

    setFixedWidth(kClientWidth);
    resize(kClientWidth, 470);
}

// Defined here, where PeriodicTimer is a complete type: the header only forward-declares it, and
// destroying the unique_ptr members needs the full definition.
TriggerListWindow::~TriggerListWindow() = default;

// m_loaded is set last, so isLoaded() stays false for code that asks while loadView() is running.
void TriggerListWindow::load()
{
    if (m_loaded)
        return;
    m_listButtons[0]->setChecked(true);
    setRegionFieldsEnabled(false);
    m_lists.loadView();
    updateColourTheme();
    setButtonBack(m_defeatRegions, m_lists.regionDefeat() ? QColor(Qt::red) : buttonFace());
    m_loaded = true;
}

void TriggerListWindow::updateColourTheme()
{
    applyListTheme(m_list, Qt::white);
    // The entry boxes hold faces of the theme they were drawn in.
    renderFields();
}

QColor TriggerListWindow::ledColour(int list) const
{
    return m_leds[size_t(list - 1)]->palette().color(QPalette::Window);
}

// The style sheet draws the round dot, while the palette entry is what ledColour() reads back, so
// both must get the same colour.
void TriggerListWindow::setLed(int list, bool lit)
{
    QLabel *led = m_leds[size_t(list - 1)];
    const QColor c = lit ? kLedBright : kLedDark;
    QPalette p = led->palette();
    p.setColor(QPalette::Window, c);
    led->setPalette(p);
    led->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 4px;").arg(c.name()));
}

void TriggerListWindow::listClick(int n)
{
    m_listButtons[size_t(n - 1)]->setChecked(true);
    m_lists.showList(n);
}

// Only switches the state; the button turns red or back in the regionDefeatChanged handler.
void TriggerListWindow::defeatRegionsClick()
{
    if (m_lists.regionDefeat())
        m_lists.disableRegionDefeat();
    else
        m_lists.enableRegionDefeat();
}

// Rebuilds the rows from the model. With 3 entries, rows 1 to 3 are the items at indexes 0 to 2,
// and the end row is row 4 at index 3. The end row is added even when there are no entries, so the
// view is never empty after a render.
void TriggerListWindow::render()
{
    // applyEntryFields() returns at once while this is set, so focus or field changes caused by
    // the redraw cannot write half-updated fields into an entry.
    m_rendering = true;
    const int n = m_lists.entryCount(m_lists.currentList());
    // Entry r sits at index r and slot 0 is not shown, so the vector needs at least n + 1
    // elements.
    const std::vector<TriggerListEntry> &entries = *m_lists.list(m_lists.currentList());
    m_list->clear();
    for (int r = 1; r <= n; ++r) {
        const TriggerListEntry &e = entries[size_t(r)];
        m_list->addTopLevelItem(
            new QTreeWidgetItem(QStringList { QString(), e.title, m_lists.cueColumnText(e) }));
    }
    m_list->addTopLevelItem(
        new QTreeWidgetItem(QStringList { QString(), QStringLiteral("-- END --") }));
    // topLevelItem() returns null for an index out of range, so a marker row of 0 or one past the
    // end row draws no icon.
    if (QTreeWidgetItem *item = m_list->topLevelItem(m_lists.markerIconRow() - 1)) {
        switch (m_lists.markerIcon()) {
        case TriggerLists::MarkerIcon::Ready:
            item->setIcon(0, style()->standardIcon(QStyle::SP_ArrowRight));
            break;
        case TriggerLists::MarkerIcon::OutOfRegion:
            item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            break;
        case TriggerLists::MarkerIcon::None:
            break;
        }
    }
    if (QTreeWidgetItem *item = m_list->topLevelItem(m_lists.selectedRow() - 1)) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
    renderFields();
    m_rendering = false;
}

void TriggerListWindow::renderFields()
{
    if (m_title->hasFocus() && !m_title->isReadOnly())
        return; // the operator is typing the title
    const TriggerLists::EntryFields f = m_lists.selectedEntryFields();
    m_title->setText(f.title);
    m_title->setEnabled(!f.endRow);
    QPalette p = m_title->palette();
    p.setColor(QPalette::Base, f.endRow ? buttonFace() : windowColour());
    m_title->setPalette(p);
    m_dataOnly->setEnabled(!f.endRow);
    m_useRegions->setEnabled(!f.endRow);
    m_dataOnly->setChecked(f.dataOnly);
    m_useRegions->setChecked(f.useRegions);
    m_autoAdvance->setChecked(f.autoAdvance);
    m_enabledCue->setText(f.enabledCue);
    m_disabledCue->setText(f.disabledCue);
    // Region fields need both a real entry and its Use Cue Regions setting; on the end row they
    // are disabled whatever useRegions says.
    setRegionFieldsEnabled(!f.endRow && f.useRegions);
}

void TriggerListWindow::setRegionFieldsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_autoAdvance, m_enLabel, m_disLabel,
                                                         m_enabledCue, m_disabledCue })
        w->setEnabled(on);
    for (QLineEdit *box : { m_enabledCue, m_disabledCue }) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, on ? windowColour() : buttonFace());
        box->setPalette(p);
    }
}

void TriggerListWindow::applyEntryFields()
{
    if (m_rendering)
        return;
    TriggerLists::EntryFields f;
    f.endRow = false;
    f.title = m_title->text();
    f.dataOnly = m_dataOnly->isChecked();
    f.useRegions = m_useRegions->isChecked();
    f.autoAdvance = m_autoAdvance->isChecked();
    f.enabledCue = m_enabledCue->text();
    f.disabledCue = m_disabledCue->text();
    m_lists.applyEntryFields(f);
}

// Does nothing when an edit is already open, so a second press does not send the cursor back to
// the start.
void TriggerListWindow::beginTitleEdit()
{
    if (!m_title->isReadOnly())
        return;
    QPalette p = m_title->palette();
    p.setColor(QPalette::Base, kTitleEditing);
    m_title->setPalette(p);
    m_title->setReadOnly(false);
    m_title->deselect();
    m_title->setCursorPosition(0);
}

void TriggerListWindow::endTitleEdit()
{
    if (m_title->isReadOnly())
        return;
    QPalette p = m_title->palette();
    p.setColor(QPalette::Base, Qt::white);
    m_title->setPalette(p);
    // Must come before applyEntryFields(): the title may still have focus after Return, and
    // renderFields() skips its update while the box is focused and writable.
    m_title->setReadOnly(true);
    applyEntryFields();
}

int TriggerListWindow::rowAt(const QPoint &pos) const
{
    QTreeWidgetItem *item = m_list->itemAt(pos);
    return item ? m_list->indexOfTopLevelItem(item) + 1 : 0;
}

void TriggerListWindow::showInsertBar(int rowTop)
{
    const QPoint origin = m_list->viewport()->mapTo(this, QPoint(0, 0));
    m_insertBar->setGeometry(origin.x() + 2, origin.y() + rowTop, width() - 4, 3);
    m_insertBar->show();
    m_insertBar->raise();
}

// Remembers the row under the cursor for the later drop and puts the bar on its top edge. A point
// below the last item counts as the end row: with 3 entries that is row 4. Events that repeat the
// last y are skipped, which spares redrawing the bar on sideways moves.
void TriggerListWindow::dragOverList(const QPoint &pos)
{
    const TriggerDragState &d = triggerDrag();
    if (!(d.cueDragActive || d.triggerEntryDragActive) || pos.y() == m_lastDragY
        || pos == QPoint(0, 0))
        return;
    int row = rowAt(pos);
    const int last = m_list->topLevelItemCount();
    if (row == 0 && last > 0
        && pos.y() > m_list->visualItemRect(m_list->topLevelItem(last - 1)).bottom())
        row = last;
    if (row != 0) {
        m_dropTargetRow = row;
        showInsertBar(m_list->visualItemRect(m_list->topLevelItem(row - 1)).top());
    }
    m_lastDragY = pos.y();
    m_dropTimer->start();
}

// Uses the row remembered by dragOverList() when there is one, so the entry goes to the row the
// bar marked; without it the point itself decides. Below the last item the end row is taken, and a
// view with no items rejects the drop with false.
bool TriggerListWindow::dropOnList(const QPoint &pos)
{
    const int last = m_list->topLevelItemCount();
    if (rowAt(pos) == 0) {
        if (last == 0 || pos.y() <= m_list->visualItemRect(m_list->topLevelItem(last - 1)).bottom())
            return false;
        m_dropTargetRow = last;
    } else if (m_dropTargetRow == 0) {
        m_dropTargetRow = rowAt(pos);
    }
    completeDrop();
    return true;
}

// The target row is selected first because insertEntry() is given no row of its own. A cue index
// and a command code share its one argument.
void TriggerListWindow::completeDrop()
{
    const TriggerDragState &d = triggerDrag();
    m_lists.selectRow(m_dropTargetRow);
    if (d.cueDragActive)
        m_lists.insertEntry(d.dragCueIndex);
    else if (d.triggerEntryDragActive)
        m_lists.insertEntry(d.draggedEntryCode);
    endDropFeedback();
}

void TriggerListWindow::endDropFeedback()
{
    m_insertBar->hide();
    m_dropTargetRow = 0;
    // -1 cannot equal the y of a point inside the viewport, so the next drag event is processed
    // even at the same height as the last one.
    m_lastDragY = -1;
}

void TriggerListWindow::dropOnRegionBox(int box)
{
    const TriggerDragState &d = triggerDrag();
    if (d.cueDragActive)
        regionBox(box)->setText(m_lists.cueNumberText(d.dragCueIndex));
    applyEntryFields();
}

bool TriggerListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_title) {
        if (event->type() == QEvent::MouseButtonPress)
            beginTitleEdit();
        else if (event->type() == QEvent::FocusOut)
            endTitleEdit();
        else if (event->type() == QEvent::KeyPress
                 && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            endTitleEdit();
        // Returning false lets the box handle the event too, so the press still places the cursor.
        // After Return, the later FocusOut finds the box read-only and endTitleEdit() does nothing
        // a second time.
        return false;
    }
    const bool onList = watched == m_list->viewport();
    const bool onBox = watched == m_enabledCue || watched == m_disabledCue;
    if (!onList && !onBox)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDropEvent *>(event);
        const TriggerDragState &d = triggerDrag();
        // The list takes cues and command entries; the region boxes take only cues.
        if (!(d.cueDragActive || (onList && d.triggerEntryDragActive)))
            return false;
        if (onList)
            dragOverList(e->position().toPoint());
        e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (onList)
            dropOnList(e->position().toPoint());
        else
            dropOnRegionBox(watched == m_enabledCue ? 0 : 1);
        e->acceptProposedAction();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TriggerListWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    // 2730 twips is the least useful height; below it the window springs to 2800.
    if (height() < 182) {
        // This leads to another resize event, and that one lays out the list. At 15 twips to the
        // pixel, 2800 / 15 is 186.67, rounded to 187; the list then gets 187 - 144 = 43 pixels.
        resize(width(), 187);
        return;
    }
    m_list->setGeometry(0, kListTop, width(), height() - kListTop);
}

// On an ordinary close the signal lets the wiring clear the menu tick; the lists are marked as not
// loaded only when closeWhenExiting() returns true.
void TriggerListWindow::closeEvent(QCloseEvent *event)
{
    if (declarations::closeWhenExiting(this, event, showData().workspaceLayout.extTrig.visible))
        m_lists.setLoaded(false);
    else
        emit closedByOperator();
}

} // namespace kvx

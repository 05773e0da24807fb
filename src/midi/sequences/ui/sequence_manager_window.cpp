/*
 * Shows the manager's rows and its target player, and passes the buttons on to it or to the edit
 * and record handlers. The constructor builds and measures all widgets once, connects the
 * manager's signals and makes the first fill. From then on listChanged rebuilds the list,
 * showRequested sets the mode and brings the window up, and closeRequested closes it. Both modes
 * use the same widgets; cue mode adds a panel and a taller window. A list row's position is also
 * its index in rows(), which the handlers rely on.
 */
#include "midi/sequences/ui/sequence_manager_window.h"

#include "midi/sequences/sequence_manager.h"
#include "midi/sequences/ui/twips_row.h"
#include "show/ui/window_utils.h"
#include "widgets/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace kvx {

namespace {

using twips::px;

} // namespace

// The order of the steps matters: the captions are set first because the rows are sized from them,
// then the finished geometry gives the window's cue height and the two places for Cancel, and only
// then can showMode() use these. The manager is held by reference and has to outlive the window.
SequenceManagerWindow::SequenceManagerWindow(SequenceManager &manager, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("seqManager"));
    setWindowTitle(QStringLiteral("MIDI Sequence Manager"));
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Each slot is connected with this window as its context, so the connection ends with the
    // window.
    auto button = [this](const char *name, const QString &text, const QString &tip, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    QLabel *label1 = label("Label1", QStringLiteral("Sequences currently Loaded into memory:"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("seqList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("Title"), QStringLiteral("Tempo"),
                              QStringLiteral("Size"), QStringLiteral("Modified"),
                              QStringLiteral("Array Index") });
    m_list->setColumnWidth(0, px(1800));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        // Without a current item the row is -1, which would turn into a huge index when cast to
        // size_t below.
        if (selectedRow() < 0)
            return;
        // In cue mode a double click does the same as Add Sequence, otherwise the same as Edit.
        if (m_manager.cueMode())
            m_manager.addToSeq(selectedRow());
        else if (m_edit)
            m_edit(m_manager.rows()[std::size_t(selectedRow())].arrayIndex.toInt());
    });
    QLabel *label2 = label("Label2", QStringLiteral("Total Sequence Array:"));
    QLabel *total = label("Text1", QStringLiteral("0"));
    QPushButton *open = button("openSeq", QStringLiteral("Open"), QStringLiteral("Open KMS file"),
                               [this] { m_manager.opensequenceBut(); });
    // deleteSequence() gets the list row, or -1 when no item is current, and not the array index
    // that the edit handler gets.
    QPushButton *remove = button("deleteSequence", QStringLiteral("Remove"),
                                 QStringLiteral("Remove selected from memory"),
                                 [this] { m_manager.deleteSequence(selectedRow()); });
    // The handler is given the array index, parsed from the text of the row's last column. Without
    // a selection or a handler the button does nothing.
    QPushButton *edit
        = button("seqEditBut", QStringLiteral("Edit"),
                 QStringLiteral("Edit selected MIDI Sequence"), [this] {
                     if (selectedRow() >= 0 && m_edit)
                         m_edit(m_manager.rows()[std::size_t(selectedRow())].arrayIndex.toInt());
                 });
    QPushButton *record = button("recordNew", QStringLiteral("Record"),
                                 QStringLiteral("Create New MIDI Sequence"), [this] {
                                     if (m_record)
                                         m_record();
                                 });
    // The cue panel: shown in cue mode only.
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    QLabel *label5 = label("Label5", QStringLiteral("Player:"));
    // The row is measured with this text, so the label keeps room for at least two digits;
    // showMode() sets the real number later without a new layout.
    QLabel *player = label("playerDisp", QStringLiteral("00"));
    QLabel *label4 = label("Label4", QStringLiteral("Cue:"));
    QLabel *cue = label("CueDisp", QString());
    QLabel *label3 = label("Label3", QStringLiteral("Current Sequence:"));
    QLabel *current = label("curSeq", QString());
    // Takes the list row as well, again -1 when no item is current.
    QPushButton *add = button("addToSeq", QStringLiteral("Add Sequence"),
                              QStringLiteral("Add selected MIDI sequence to specified Player"),
                              [this] { m_manager.addToSeq(selectedRow()); });
    QPushButton *unassign = button("remSeq", QStringLiteral("Remove Sequence"),
                                   QStringLiteral("Remove sequence from specified Player"),
                                   [this] { m_manager.remSeq(); });
    QPushButton *cancel
        = button("Command8", QStringLiteral("Cancel"), QStringLiteral("Unload Sequence Manager"),
                 [this] { m_manager.cancel(); });
    m_cuePanel = { line, label5, player, label4, cue, label3, current, add, unassign };

    // The 300 and 420 twips are least heights; a larger font raises them.
    const int labelHeight = std::max(px(300), label1->sizeHint().height());
    const int buttonHeight = std::max(px(420), open->sizeHint().height());
    int right = placeTwipsRow(px(120), labelHeight, { { label1, 120, 4000 } });
    m_list->setGeometry(px(120), px(480), px(6615), px(3300));
    // The furthest right edge of all rows sets the window's width. The total line starts higher by
    // as much as its labels are taller than 300 twips, so 4 extra pixels move its top up by 4 and
    // its bottom edge stays in place.
    right = std::max(
        { right, m_list->geometry().right(),
          placeTwipsRow(px(3720) - (labelHeight - px(300)), labelHeight,
                        { { label2, 2040, 1600 }, { total, 3720, 600 } }),
          placeTwipsRow(px(3960), buttonHeight,
                        { { open, 120, 1215 },
                          { remove, 2520, 855 },
                          { edit, 3600, 855 },
                          { record, 5400, 1335 } }),
          placeTwipsRow(px(4680), labelHeight,
                        { { label5, 120, 540 },
                          { player, 675, 280 },
                          { label4, 960, 400 },
                          { cue, 1380, 760 },
                          { label3, 2160, 1420 },
                          { current, 3600, 3135 } }),
          placeTwipsRow(
              px(5040), buttonHeight,
              { { add, 120, 1575 }, { unassign, 1920, 1575 }, { cancel, 5640, 1095 } }) });
    line->setGeometry(px(120), px(4560), right - px(120), 2);
    m_panelTop = px(4560);
    // Cancel stands in the lowest row of the cue panel, so its bottom edge and a margin of 120
    // twips give the full height.
    m_cueHeight = cancel->geometry().bottom() + px(120);
    m_cancel = cancel;
    // Has to be read while Cancel still stands in its cue row, before showMode() moves it.
    m_cancelCuePlace = cancel->pos();
    // In the general mode it stands under Record, right edges in line.
    m_cancelGeneralPlace
        = QPoint(record->geometry().right() + 1 - cancel->width(), m_panelTop);

    connect(&m_manager, &SequenceManager::listChanged, this, &SequenceManagerWindow::refreshList);
    connect(&m_manager, &SequenceManager::showRequested, this, [this] {
        // Comes before the centring because it fixes the height that the centring has to work
        // with.
        showMode();
        // Over the main window (the one the shell registered for dialogs).
        declarations::centreForm(this);
        // show() changes nothing for a window that is already open but covered, hence the two
        // calls after it.
        show();
        raise();
        activateWindow();
    });
    // close() leads to closeEvent(), so the manager and the closed handler are told on this way
    // out too.
    connect(&m_manager, &SequenceManager::closeRequested, this, [this] { close(); });
    // The width is fixed once for both modes; showMode() fixes the height anew at each call.
    setFixedWidth(std::max(px(7035), right + px(120)));
    showMode();
    refreshList();
}

// Gives null when no button has the name; the type is matched as well as the name.
QPushButton *SequenceManagerWindow::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

QLabel *SequenceManagerWindow::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

// Position of the current item, or -1 when there is none.
int SequenceManagerWindow::selectedRow() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

// Adds the items in the order of rows(), and that order has to stay: sorting the list on its own
// would make selectedRow() point at the wrong sequence. Clearing also drops the current item, so
// selectedRow() gives -1 until a row becomes current again.
void SequenceManagerWindow::refreshList()
{
    m_list->clear();
    for (const SeqManagerRow &r : m_manager.rows())
        m_list->addTopLevelItem(
            new QTreeWidgetItem({ r.title, r.tempo, r.size, r.modified, r.arrayIndex }));
    m_list->setColumnWidth(1, px(m_manager.tempoColumnWidth()));
    label(QStringLiteral("Text1"))->setText(m_manager.totalText());
}

void SequenceManagerWindow::showMode()
{
    // The cue panel lies below the general mode's window; the heights of the original
    // counted its title bar and borders, ours are the inside. Cancel shows in both modes,
    // under the buttons in the general one: without a window manager there is no close box.
    const bool cue = m_manager.cueMode();
    for (QWidget *w : m_cuePanel)
        w->setVisible(cue);
    // Moved before the height is set, since in the general mode the height is taken from Cancel's
    // new bottom edge.
    m_cancel->move(cue ? m_cancelCuePlace : m_cancelGeneralPlace);
    setFixedHeight(cue ? m_cueHeight : m_cancel->geometry().bottom() + px(120));
    // Filled in both modes; in the general one these labels are merely hidden.
    label(QStringLiteral("playerDisp"))->setText(QString::number(m_manager.targetPlayer()));
    label(QStringLiteral("CueDisp"))->setText(m_manager.targetCueNumber());
    label(QStringLiteral("curSeq"))->setText(m_manager.curSeq());
}

void SequenceManagerWindow::keyPressEvent(QKeyEvent *event)
{
    // It holds the main window as a dialog does: Escape is its Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // A held key sends repeats: they are accepted and dropped, so one press cancels once.
        if (!event->isAutoRepeat())
            m_manager.cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SequenceManagerWindow::closeEvent(QCloseEvent *event)
{
    // The manager is told first, so the closed handler runs after it.
    m_manager.formClosed();
    event->accept();
    if (m_closed)
        m_closed();
}

} // namespace kvx

/*
 * Builds the snapshot window and turns its clicks into calls on SnapshotRecall and SnapshotList,
 * keeping no snapshot data of its own. Snapshots are named by one number throughout: 0 is the one
 * in memory, and 1 upwards are the stored ones in row order. A capture goes to the recall object
 * first and is then read back from the list for display. Storing or removing rebuilds the stored
 * rows from the list, while a name typed into a row goes straight to the list without a rebuild.
 */
#include "audio/overview/ui/snapshot_window.h"

#include "audio/overview/snapshot_list.h"
#include "audio/overview/snapshot_recall.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvx {

namespace {

QPushButton *button(const QString &caption, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setToolTip(tip);
    return b;
}

// The dashes stand until showSnapshotDetails has a complete set of details to put in their place.
// Read-only still lets the operator select and copy the text.
QLineEdit *infoBox(const QString &tip, QWidget *parent)
{
    auto *e = new QLineEdit(QStringLiteral("---"), parent);
    e->setReadOnly(true);
    e->setToolTip(tip);
    return e;
}

} // namespace

// The list and the recall object are held by reference, so both must outlive the window. The
// widgets are owned through their Qt parents and need no destructor here.
SnapshotWindow::SnapshotWindow(SnapshotList &list, SnapshotRecall &recall, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_list(list)
    , m_recall(recall)
{
    setWindowTitle(QStringLiteral("WavPlayer Snapshot List"));
    setObjectName(QStringLiteral("snapshot"));

    m_take = button(QStringLiteral("TAKE SNAPSHOT"),
                    QStringLiteral("Take fresh Snapshot and store in Memory"), this);
    m_cue = infoBox(QStringLiteral("Current Cue at time of Snapshot"), this);
    m_linkTime = infoBox(QStringLiteral("Cuelist linktime at time of Snapshot"), this);
    m_taken = infoBox(QStringLiteral("Time and Date of Snapshot"), this);
    auto *info = new QHBoxLayout;
    info->addWidget(m_take);
    info->addWidget(new QLabel(QStringLiteral("Cue:"), this));
    info->addWidget(m_cue);
    info->addWidget(new QLabel(QStringLiteral("Linktime:"), this));
    info->addWidget(m_linkTime);
    info->addWidget(new QLabel(QStringLiteral("Taken:"), this));
    info->addWidget(m_taken, 2);

    m_players = new QTreeWidget(this);
    m_players->setRootIsDecorated(false);
    m_players->setHeaderLabels({ QString(), QStringLiteral("Rootcue"), QStringLiteral("Filename"),
                                 QStringLiteral("State"), QStringLiteral("Position"),
                                 QStringLiteral("Fade") });
    m_players->setToolTip(QStringLiteral("Details of all Players at time of Snapshot"));

    m_store = button(QStringLiteral("STORE"),
                     QStringLiteral("Add Snapshot in Memory to Saved Snapshots"), this);
    m_snaps = new QTreeWidget(this);
    m_snaps->setRootIsDecorated(false);
    m_snaps->setHeaderLabels({ QStringLiteral("Description"), QStringLiteral("Time/Date") });
    m_snaps->setToolTip(QStringLiteral("List of Saved Snapshots"));
    // A stored name can be edited with the platform's edit key or by clicking a row that is
    // already selected. A first click therefore only selects the row and shows its details.
    m_snaps->setEditTriggers(QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::SelectedClicked);
    m_remove = button(QStringLiteral("REMOVE"),
                      QStringLiteral("Remove Selected Snapshot from Snapshot List"), this);

    auto *scope = new QGroupBox(QStringLiteral("Scope to include during Restore"), this);
    m_reset = new QCheckBox(QStringLiteral("Reset All Players"), scope);
    m_reset->setToolTip(QStringLiteral("Reset All Players to exact State when Snapshot taken. "
                                       "Without it, Players that were idle are ignored."));
    m_data = new QCheckBox(QStringLiteral("Include Cue Data"), scope);
    m_data->setToolTip(
        QStringLiteral("Send all other data when reaclling cue (MIDI, Serial, etc)"));
    m_recallCue = new QCheckBox(QStringLiteral("Recall Cue"), scope);
    m_recallCue->setToolTip(QStringLiteral("Send Cuelist to Selected Cue at time of Snapshot"));
    auto *scopeBox = new QVBoxLayout(scope);
    scopeBox->addWidget(m_reset);
    scopeBox->addWidget(m_data);
    scopeBox->addWidget(m_recallCue);

    m_restore = button(
        QStringLiteral("RESTORE"),
        QStringLiteral("Set Up Players as saved in Snapshot and Begin Playback Immediately"), this);
    m_standby = button(
        QStringLiteral("STANDBY"),
        QStringLiteral("Set up Players as saved in Snapshot, but remain in Pause mode"), this);
    QPushButton *exit = button(QStringLiteral("EXIT"), QStringLiteral("Exit Snapshot List"), this);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Saved Snapshots:"), this));
    right->addWidget(m_snaps, 1);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(m_store);
    listButtons->addWidget(m_remove);
    right->addLayout(listButtons);
    right->addWidget(scope);
    right->addWidget(m_restore);
    right->addWidget(m_standby);
    right->addWidget(exit);

    auto *left = new QVBoxLayout;
    left->addLayout(info);
    left->addWidget(new QLabel(QStringLiteral("Snapshot in Memory:"), this));
    left->addWidget(m_players, 1);

    // The player details get three parts of the width and the controls one.
    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 3);
    all->addLayout(right, 1);
    resize(900, 480);

    // The capture must come before the display, because showSnapshotDetails reads whatever the
    // list holds at that moment.
    connect(m_take, &QPushButton::clicked, this, [this] {
        m_recall.fillSnapshot();
        showSnapshotDetails(0);
    });
    connect(m_store, &QPushButton::clicked, this, &SnapshotWindow::storeSnapshot);
    connect(m_remove, &QPushButton::clicked, this, &SnapshotWindow::removeSnapshot);
    connect(m_restore, &QPushButton::clicked, this, &SnapshotWindow::restore);
    connect(m_standby, &QPushButton::clicked, this, &SnapshotWindow::standby);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    // If the click leaves the row unselected, selectedRow gives 0 and the snapshot in memory is
    // shown.
    connect(m_snaps, &QTreeWidget::itemClicked, this,
            [this] { showSnapshotDetails(selectedRow()); });
    // Qt emits itemChanged for changes made by code as well as by typing, hence the m_filling
    // test. Only the description column is passed on. Rows count from 0 and stored snapshots from
    // 1, so an edit in the third row, index 2, renames snapshot 3.
    connect(m_snaps, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!m_filling && column == 0)
            m_list.rename(m_snaps->indexOfTopLevelItem(item) + 1, item->text(0));
    });
    fillSnapshotList();
}

// Captures before showing, so the window never comes up with the previous capture's details. If it
// is already visible, show() changes nothing and only the contents are renewed.
void SnapshotWindow::takeSnapShot()
{
    m_recall.fillSnapshot();
    show();
    showSnapshotDetails(0);
}

// Here k is 0 for the snapshot in memory or the 1-based number of a stored one.
void SnapshotWindow::showSnapshotDetails(int k)
{
    m_players->clear();
    for (const QStringList &row : m_list.playerRows(k))
        m_players->addTopLevelItem(new QTreeWidgetItem(row));
    const QStringList details = m_list.details(k);
    // The strings are taken by position as cue, link time and time taken. A list of another length
    // leaves the three boxes as they were.
    if (details.size() == 3) {
        m_cue->setText(details[0]);
        m_linkTime->setText(details[1]);
        m_taken->setText(details[2]);
    }
}

// Clearing deletes the old items, so item pointers from before the call are dead and the selection
// is gone.
void SnapshotWindow::fillSnapshotList()
{
    // Keeps the itemChanged handler from taking the rebuild for a rename by the operator.
    m_filling = true;
    m_snaps->clear();
    for (const QStringList &row : m_list.listRows()) {
        auto *item = new QTreeWidgetItem(row);
        // Tree items are not editable by default; without this flag neither the edit triggers nor
        // editItem would open an editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_snaps->addTopLevelItem(item);
    }
    m_filling = false;
}

int SnapshotWindow::selectedRow() const
{
    QTreeWidgetItem *item = m_snaps->currentItem();
    // The current item can be unselected, since Qt tracks the two separately, so both are tested.
    // The second row, index 1, gives 2.
    return item && item->isSelected() ? m_snaps->indexOfTopLevelItem(item) + 1 : 0;
}

void SnapshotWindow::storeSnapshot()
{
    // The result is the new snapshot's 1-based number, or nothing when none was stored, in which
    // case the rows stay untouched.
    const std::optional<int> n = m_list.storeSnapshot();
    if (!n)
        return;
    fillSnapshotList();
    // The operator can type a name at once.
    QTreeWidgetItem *item = m_snaps->topLevelItem(*n - 1);
    // Must follow the refill, which replaced all the items. Making the row current also selects
    // it, so REMOVE, RESTORE and STANDBY act on the new snapshot at once.
    m_snaps->setCurrentItem(item);
    m_snaps->setFocus();
    m_snaps->editItem(item, 0);
}

void SnapshotWindow::removeSnapshot()
{
    // Without a selection the list is asked for 0. After a removal the rebuilt rows have no
    // selection, so a second click does not take the next snapshot with it.
    if (m_list.removeSnapshot(selectedRow()))
        fillSnapshotList();
}

// Number 0 is turned away here because it means "no row", although elsewhere it names the snapshot
// in memory. The scope is read from the check boxes at the click, so it is not remembered with the
// snapshot.
void SnapshotWindow::restore()
{
    const int k = selectedRow();
    if (k == 0)
        return;
    SnapshotRecall::Scope scope;
    scope.resetPlayers = m_reset->isChecked();
    scope.includeData = m_data->isChecked();
    scope.recallCue = m_recallCue->isChecked();
    m_recall.restore(k, scope);
    close();
}

// Takes no scope, so the three check boxes have no effect on it.
void SnapshotWindow::standby()
{
    const int k = selectedRow();
    if (k == 0)
        return;
    m_recall.standby(k);
    close();
}

// EXIT, RESTORE, STANDBY and the window frame all end here, so one signal covers every way of
// closing. It is sent after the base class has handled the event.
void SnapshotWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace kvx

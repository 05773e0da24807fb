#pragma once
// The "WavPlayer Snapshot List" window: the snapshot in memory, the stored snapshots, and
// the buttons that take, store, remove and recall them. Everything it shows is read back
// from SnapshotList; RESTORE and STANDBY go to SnapshotRecall. Modeless. UI thread.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kvx {

class SnapshotList;
class SnapshotRecall;

class SnapshotWindow : public QWidget
{
    Q_OBJECT

public:
    SnapshotWindow(SnapshotList &list, SnapshotRecall &recall, QWidget *parent = nullptr);

    // Captures into the snapshot in memory and shows it.
    void takeSnapShot();
    void showSnapshotDetails(int k);
    void fillSnapshotList();

    QPushButton *takeButton() const { return m_take; }
    QPushButton *storeButton() const { return m_store; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *standbyButton() const { return m_standby; }
    QTreeWidget *playerView() const { return m_players; }
    QTreeWidget *snapList() const { return m_snaps; }
    QCheckBox *resetPlayers() const { return m_reset; }
    QCheckBox *includeData() const { return m_data; }
    QCheckBox *recallCue() const { return m_recallCue; }
    QLineEdit *cueBox() const { return m_cue; }
    QLineEdit *linkTimeBox() const { return m_linkTime; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int selectedRow() const; // 1..n, 0 when none
    void storeSnapshot();
    void removeSnapshot();
    void restore();
    void standby();

    SnapshotList &m_list;
    SnapshotRecall &m_recall;
    QPushButton *m_take = nullptr;
    QPushButton *m_store = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_standby = nullptr;
    QTreeWidget *m_players = nullptr;
    QTreeWidget *m_snaps = nullptr;
    QCheckBox *m_reset = nullptr;
    QCheckBox *m_data = nullptr;
    QCheckBox *m_recallCue = nullptr;
    QLineEdit *m_cue = nullptr;
    QLineEdit *m_linkTime = nullptr;
    QLineEdit *m_taken = nullptr;
    bool m_filling = false;
};

} // namespace kvx

// The snapshot window as the main window's operation opens it: it locks the main window,
// lists what is stored and removed, shows a snapshot's players, and RESTORE and STANDBY
// need a selected row.
#include "app/wiring/snapshot_wiring.h"
#include "audio/overview/snapshot_list.h"
#include "audio/overview/ui/snapshot_window.h"
#include "platform/ui/prompter.h"
#include "shell/startup_services.h"
#include "shell/workspace.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

QStringList column(const QTreeWidget *tree, int c)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(c);
    return out;
}

TEST(SnapshotWindowTest, StoreThreeRemoveTheSecondAndRecallNeedsASelection)
{
    RecordingPrompter prompter;
    StartupServices services;
    wireSnapshots(services);
    SnapshotList &list = snapshots();
    ASSERT_EQ(list.storedCount(), 0);

    showSnapshotWindow();
    SnapshotWindow *w = snapshotWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "WavPlayer Snapshot List");
    EXPECT_NE(workspace().layout().modalOpen, 0);
    EXPECT_EQ(w->playerView()->topLevelItemCount(), 0); // nothing shown until a capture
    EXPECT_EQ(w->cueBox()->text(), "---");

    w->storeButton()->click(); // nothing captured yet: nothing to store
    EXPECT_EQ(w->snapList()->topLevelItemCount(), 0);
    w->takeButton()->click();
    EXPECT_EQ(w->cueBox()->text(), "0.00");
    EXPECT_EQ(w->linkTimeBox()->text(), "0s");
    for (int i = 0; i < 3; ++i)
        w->storeButton()->click();
    EXPECT_EQ(column(w->snapList(), 0), (QStringList { "Snapshot 1", "Snapshot 2", "Snapshot 3" }));
    EXPECT_EQ(w->snapList()->currentItem(), w->snapList()->topLevelItem(2));

    w->snapList()->clearSelection();
    w->removeButton()->click(); // no row selected
    w->restoreButton()->click();
    w->standbyButton()->click();
    EXPECT_EQ(list.storedCount(), 3);
    EXPECT_TRUE(w->isVisible());

    w->snapList()->setCurrentItem(w->snapList()->topLevelItem(1));
    w->removeButton()->click();
    EXPECT_EQ(column(w->snapList(), 0), (QStringList { "Snapshot 1", "Snapshot 3" }));
    EXPECT_EQ(list.snapshot(2)->description, "Snapshot 3");
    QDir().mkpath(QStringLiteral(KVX_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(w->grab().save(QStringLiteral(KVX_BINARY_DIR "/screenshots/snapshot_window.png")));

    // A name typed in the list is the snapshot's.
    w->snapList()->topLevelItem(0)->setText(0, QStringLiteral("Interval"));
    EXPECT_EQ(list.snapshot(1)->description, "Interval");

    w->snapList()->setCurrentItem(w->snapList()->topLevelItem(0));
    w->standbyButton()->click();
    QTest::qWait(0);
    EXPECT_FALSE(snapshotWindow() && snapshotWindow()->isVisible());
    EXPECT_EQ(workspace().layout().modalOpen, 0);

    showSnapshotWindow(); // the list is kept for the next opening
    EXPECT_EQ(column(snapshotWindow()->snapList(), 0), (QStringList { "Interval", "Snapshot 3" }));
    snapshotWindow()->close();
}

} // namespace
} // namespace kvx::test

/*
 * Connects the snapshot store, its recall and one on-demand window to the cue list and the audio
 * players. Wiring lends the store a cue-number lookup and registers the window with the workspace.
 * The recall is built on first request, with callbacks that query the cue list at the moment they
 * are called. Showing and capturing both pass through the same accessor, so a capture can be
 * requested before the window was ever opened.
 */
#include "app/wiring/snapshot_wiring.h"

#include "audio/control/audio_control.h"
#include "audio/overview/snapshot_list.h"
#include "audio/overview/snapshot_recall.h"
#include "audio/overview/ui/snapshot_window.h"
#include "cuelist/cue_list.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"

#include <QPointer>

namespace kvx {

namespace {

const QString kWindow = QStringLiteral("snapshot");
QPointer<SnapshotWindow> g_window;

QString cueNumberOf(int cue)
{
    const std::vector<CueRecord> *cues = clist().cueArray();
    // The index is used only after isLiveCue accepts it; without a cue array, or for a cue that is
    // not live, the caller gets a null string.
    return cues && clist().isLiveCue(cue) ? (*cues)[size_t(cue)].cueNumber : QString();
}

// Created on first use, centred over the main window; it locks the main window while open.
SnapshotWindow &window()
{
    if (!g_window) {
        g_window = new SnapshotWindow(snapshots(), snapshotRecall(), &KVX());
        // Qt deletes the window on close and the QPointer then clears itself, so the next call
        // builds, centres and locks again.
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        const QRect main = KVX().geometry();
        // For a 1000 x 600 main window at 0,0 the centre is 499,299; a 400 x 200 window is moved
        // to 299,199.
        g_window->move(main.center() - QPoint(g_window->width() / 2, g_window->height() / 2));
        workspace().lockMainToolbar();
        g_window->setEnabled(true);
        QObject::connect(g_window, &SnapshotWindow::closed,
                         [] { workspace().unlockMainToolbar(); });
    }
    return *g_window;
}

} // namespace

SnapshotRecall &snapshotRecall()
{
    // Runs once. The callbacks capture nothing, so none of them refers to the local r after it is
    // returned.
    static SnapshotRecall recall = [] {
        SnapshotRecall r(audioControl(), snapshots());
        SnapshotCueServices &c = r.cues;
        c.currentCue = [] {
            return clist().state().currentCueIndex;
        };
        c.linkTimeLeftMs = [] {
            return double(clist().getLinkTime());
        };
        c.cueNumber = cueNumberOf;
        c.cuePosition = [](int cue, const QString &number, double ms) {
            return clist().snapshotCuePosition(cue, number, ms);
        };
        c.cueData = [](int cue, const QString &number) {
            return clist().snapshotCueData(cue, number);
        };
        c.refreshPlayerDisplays = [] {
            audioControl().refreshPlayerDisplays(false, 0);
        };
        return r;
    }();
    return recall;
}

SnapshotWindow *snapshotWindow()
{
    return g_window;
}

void showSnapshotWindow()
{
    window().show();
    window().raise();
}

void takeSnapShot()
{
    window().takeSnapShot();
}

void wireSnapshots(StartupServices &)
{
    snapshots().cueNumber = cueNumberOf;
    workspace().registerWindow(
        kWindow, mdiModuleWindow([] { return &window(); }, [] { return !g_window.isNull(); }));
}

} // namespace kvx

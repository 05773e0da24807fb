#pragma once
// The snapshot window and its recall, over the program's players and cue list. The window
// locks the main window while it is open. UI thread.
namespace kvx {

class SnapshotRecall;
class SnapshotWindow;
struct StartupServices;

void wireSnapshots(StartupServices &s);
// The main window's operations: show the window (not modal), and capture and show.
void showSnapshotWindow();
void takeSnapShot();
SnapshotRecall &snapshotRecall();
// The window when it has been created.
SnapshotWindow *snapshotWindow();

} // namespace kvx

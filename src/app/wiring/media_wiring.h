#pragma once
// The show's media check and media manager: the check after Open, from the File menu and
// from the VSI system command, over the engine's file tests. UI thread.
namespace kvx {

class MediaManagerWindow;
class MediaScan;
struct StartupServices;

void wireMedia(StartupServices &s);
// The program's one check, over the open show.
MediaScan &mediaScan();
// Runs the check in its modal window; returns once the window has closed.
void scanShowMedia(bool searchShowFolder);
// The media manager when it has been created.
MediaManagerWindow *mediaManagerWindow();

} // namespace kvx

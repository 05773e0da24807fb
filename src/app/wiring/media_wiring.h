#pragma once
// The show's media check and media manager: the check after Open, from the File menu and
// from the VSI system command, over the engine's file tests. UI thread.
#include <functional>

namespace kvx {

class MediaActions;
class MediaList;
class MediaManagerWindow;
class MediaScan;
struct StartupServices;

void wireMedia(StartupServices &s);
// The program's one check, over the open show.
MediaScan &mediaScan();
// Runs the check in its modal window; returns once the window has closed. Does nothing
// while a check is open.
void scanShowMedia(bool searchShowFolder);
// The system command VSI: opens the check's modal window (without a search of the show's
// folder) and returns at once; `closed` runs once the window has closed. While a check is
// open it opens none, and `closed` waits for that one.
void openMediaCheck(std::function<void()> closed);
// A run with nobody at the desk (headless, tests): the check answers its own questions
// ("Ignore", then "OK") and says each on stderr. Off unless set; tracing the boxes does
// not change it.
void setMediaCheckUnattended(bool on);
// The media manager when it has been created.
MediaManagerWindow *mediaManagerWindow();
// The manager's list and its actions over the open show.
MediaList &mediaList();
MediaActions &mediaActions();

} // namespace kvx

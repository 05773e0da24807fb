#pragma once
// The System Level window: registered with the window layout (menu "System Audio Level"),
// reopened at start-up when it was open at the last shut-down, and told of level changes
// made elsewhere. UI thread.
namespace kvx {

class AudioControl;
class SystemLevelWindow;
struct StartupServices;

void wireSystemLevel(StartupServices &s);
// The audio control's System Level hooks; run once the audio control is wired.
void wireSystemLevelViews(AudioControl &control);
// The window when it has been created.
SystemLevelWindow *systemLevelWindow();

} // namespace kvx

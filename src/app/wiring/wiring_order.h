#pragma once
// The order numbers the modules register with where several take part in one registry
// (the main window's menu commands, the service-window loaders, the show commands' close,
// opened and refresh steps, the steps after the layout and after the start-up's open).
// A registry runs lower numbers first, so the order is stated here, not by the order of
// the wire calls in the start-up. The numbers keep the order the modules had when each
// wrapped the one before it; gaps leave room for new modules. UI thread.

namespace kvx::wiringorder {

constexpr int cueList = 10;
constexpr int comms = 20;
constexpr int msc = 30;
constexpr int audioCommands = 50;
constexpr int audioSetup = 55;
constexpr int audioTools = 57;
constexpr int midiPorts = 60;
constexpr int triggers = 70;
constexpr int midiEvents = 80;
constexpr int sequences = 90;
constexpr int cueEditing = 100;
constexpr int hotCues = 105;
constexpr int network = 110;
constexpr int mediaPlayer = 115;
constexpr int expandedView = 120;
constexpr int playerEditor = 125;
constexpr int levelAdjust = 127;
constexpr int playerOverview = 128;
constexpr int timeline = 130;
// Last of the steps while the splash's second timer waits: the start-up layout's windows.
constexpr int startupLayout = 900;
// Last of the opened-show steps: the cue list restarts the show once every module holds it.
constexpr int showStart = 1000;

} // namespace kvx::wiringorder

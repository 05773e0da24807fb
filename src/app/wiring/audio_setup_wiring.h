#pragma once
// The Audio menu's "Audio Setup..." and "Player Default Routing" open their windows over
// the program's show, settings and audio engine. UI thread only.

namespace kvx {

struct StartupServices;

void wireAudioSetup(StartupServices &services);

// What the set-up needs of the program's engine, drivers and audio control.
struct AudioSetupServices;
AudioSetupServices programAudioSetupServices();

// The two commands, as the menu items run them (tests call them directly).
void openAudioSetup();
void openPlayerRouting();

} // namespace kvx

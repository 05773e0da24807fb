#pragma once
// The Audio menu's "&Tone Generator" (a modeless child window over the program's tone
// generator, which the audio set-up stops and updates) and "Audio Engine Info" (modal).
// UI thread only.

namespace kvx {

struct StartupServices;
class ToneGeneratorWindow;

void wireAudioTools(StartupServices &services);

// The two commands, as the menu items run them (tests call them directly).
void openToneGenerator();
void openAudioDriverInfo();
// The tone generator's window while it is open; null otherwise.
ToneGeneratorWindow *toneGeneratorWindow();

} // namespace kvx

#pragma once
// The user settings of the program: one struct per registry section, held in one object that
// every subsystem reads directly (kvx::settings().general.goDebounce). Filled and written by
// the readers and savers of registry_controls.h. UI thread only: the audio render thread
// gets its copies through the engine.
#include "show/settings/appearance_settings.h"
#include "show/settings/audio_settings.h"
#include "show/settings/general_settings.h"
#include "show/settings/midi_settings.h"
#include "show/settings/network_settings.h"

namespace kvx {

struct Settings
{
    GeneralSettings general;
    AppearanceSettings appearance;
    NetworkSettings network;
    AudioSettings audio;
    MidiSettings midi;

    bool operator==(const Settings &) const = default;
};

// The program's one settings object (zero and empty until the start-up reads the store).
Settings &settings();

} // namespace kvx

#pragma once
// Reads, saves and writes the defaults of the five settings sections (General, Appearance,
// Network, Audio, MIDI) between the store and kvx::settings(). A section key that is missing
// is created with its defaults and read back. A stored value that does not fit its variable
// is replaced by its default and reported once per reading (through registry::report);
// secrets are stored protected. UI thread only.
#include "show/settings/setting_table.h"

namespace kvx::registrycontrols {

void readSettings(SettingsSection section);
// Creates the section with its defaults when it is missing, then reads it.
void writeDefaultSettings(SettingsSection section);
// Writes every saved value of the section; false (reported) when the store could not be
// written.
bool saveSettings(SettingsSection section);

// A store that cannot be written is reported once until a save succeeds; after this, the
// next failure is reported again (the exit's save, whose failure loses what changed since).
void reportNextSaveFailure();

// Sends the store's reports (damaged file, corrected values, unreadable secrets) to the
// prompter as warnings instead of the warning log. The start-up calls it once.
void reportSettingsProblemsToPrompter();

// The start-up's order: General, Appearance, Network, Audio, MIDI.
void readAllSettings();
bool saveAllSettings();

inline void readGeneralSettings()
{
    readSettings(SettingsSection::General);
}
inline void readAppearanceSettings()
{
    readSettings(SettingsSection::Appearance);
}
inline void readNetworkSettings()
{
    readSettings(SettingsSection::Network);
}
inline void readAudioSettings()
{
    readSettings(SettingsSection::Audio);
}
inline void readMidiSettings()
{
    readSettings(SettingsSection::Midi);
}

inline void writeDefaultGeneralSettings()
{
    writeDefaultSettings(SettingsSection::General);
}
inline void writeDefaultAppearanceSettings()
{
    writeDefaultSettings(SettingsSection::Appearance);
}
inline void writeDefaultNetworkSettings()
{
    writeDefaultSettings(SettingsSection::Network);
}
inline void writeDefaultAudioSettings()
{
    writeDefaultSettings(SettingsSection::Audio);
}
inline void writeDefaultMidiSettings()
{
    writeDefaultSettings(SettingsSection::Midi);
}

inline bool saveGeneralSettings()
{
    return saveSettings(SettingsSection::General);
}
inline bool saveAppearanceSettings()
{
    return saveSettings(SettingsSection::Appearance);
}
inline bool saveNetworkSettings()
{
    return saveSettings(SettingsSection::Network);
}
inline bool saveAudioSettings()
{
    return saveSettings(SettingsSection::Audio);
}
inline bool saveMidiSettings()
{
    return saveSettings(SettingsSection::Midi);
}

} // namespace kvx::registrycontrols

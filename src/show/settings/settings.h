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

#include <QStringList>

namespace kvx {

struct Settings
{
    GeneralSettings general;
    AppearanceSettings appearance;
    NetworkSettings network;
    AudioSettings audio;
    MidiSettings midi;
    // Value names of the secrets ("systemLock", "remotePassword") that are stored but could
    // not be opened at the last reading (their key file or the store unreadable or damaged).
    // Their variables are empty, yet they stand for an unknown secret: they accept nothing
    // (the lock only the master passcode) until set anew, and saving keeps them as stored.
    QStringList sealedSecrets;

    // True while the secret `name`, whose variable holds `value`, is sealed.
    bool secretSealed(const QString &name, const QString &value) const
    {
        return value.isEmpty() && sealedSecrets.contains(name, Qt::CaseInsensitive);
    }

    bool operator==(const Settings &) const = default;
};

// The program's one settings object (zero and empty until the start-up reads the store).
Settings &settings();

} // namespace kvx

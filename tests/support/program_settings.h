#pragma once
// The settings file of a run of the program, written by the program's own settings code:
// the store's defaults read, `change` applied, then saved. The test's own settings and
// settings file are left as they were.
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace kvx::test {

inline bool writeProgramSettings(const QString &path, const std::function<void(Settings &)> &change)
{
    const QByteArray previous = qgetenv("KVX_SETTINGS_FILE");
    qputenv("KVX_SETTINGS_FILE", QFile::encodeName(path));
    const Settings kept = settings();
    registrycontrols::readAllSettings();
    change(settings());
    // The file holds the rate and buffer in use, which before a start are the stored ones.
    settings().audio.activeSampleRate = settings().audio.sampleRate;
    settings().audio.activeBufferSize = settings().audio.bufferSize;
    const bool saved = registrycontrols::saveAllSettings();
    settings() = kept;
    qputenv("KVX_SETTINGS_FILE", previous);
    return saved;
}

// The JACK driver on the server JACK_DEFAULT_SERVER names, 48 kHz, 256-frame periods.
inline void useJack(Settings &s)
{
    s.audio.driverType = 1;
    s.audio.asioDevice = 0;
    s.audio.asioBufferSize = 3;
    s.audio.sampleRate = 48000.f;
}

} // namespace kvx::test

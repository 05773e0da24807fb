#pragma once
// The settings a first start reads: the real store's defaults, written to and read back
// from a throw-away settings file.
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

#include <QTemporaryDir>
#include <functional>

namespace kvx::test {

inline Settings readFreshSettings()
{
    QTemporaryDir dir;
    const QByteArray previousFile = qgetenv("KVX_SETTINGS_FILE");
    const Settings previous = settings();
    qputenv("KVX_SETTINGS_FILE", dir.filePath(QStringLiteral("fresh.ini")).toLocal8Bit());
    registrycontrols::readAllSettings();
    const Settings fresh = settings();
    settings() = previous;
    qputenv("KVX_SETTINGS_FILE", previousFile);
    return fresh;
}

inline Settings freshSettings()
{
    static const Settings fresh = readFreshSettings();
    return fresh;
}

// Writes a settings file at `path` holding the defaults changed by `change`.
inline void writeSettingsFile(const QString &path, const std::function<void(Settings &)> &change)
{
    const QByteArray previousFile = qgetenv("KVX_SETTINGS_FILE");
    const Settings previous = settings();
    qputenv("KVX_SETTINGS_FILE", path.toLocal8Bit());
    registrycontrols::readAllSettings();
    change(settings());
    registrycontrols::saveAllSettings();
    settings() = previous;
    qputenv("KVX_SETTINGS_FILE", previousFile);
}

} // namespace kvx::test

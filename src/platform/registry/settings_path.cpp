/*
 * Derives both paths from the environment on each call, without checking or creating anything on
 * disk.
 */
#include "platform/registry/settings_path.h"

#include <QDir>
#include <QFileInfo>

namespace kvx::registry {

QString settingsFilePath()
{
    const QString env = qEnvironmentVariable("KVX_SETTINGS_FILE");
    if (!env.isEmpty())
        return env;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty variable counts as unset.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/QRN Electronics/KVX Show Control/settings.ini");
}

QString secretKeyFilePath(const QString &storePath)
{
    // completeBaseName() drops only the last extension: "a.b.ini" gives "a.b.key".
    const QFileInfo info(storePath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
        + QStringLiteral(".key");
}

} // namespace kvx::registry

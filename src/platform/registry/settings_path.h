#pragma once
// Where the settings store and its key file live: the file named by KVX_SETTINGS_FILE, else
// $XDG_CONFIG_HOME/QRN Electronics/KVX Show Control/settings.ini. Any thread.
#include <QString>

namespace kvx::registry {

QString settingsFilePath();

// The per-user key that protects the stored secrets: beside the store, same base name,
// extension ".key" (settings.ini -> settings.key).
QString secretKeyFilePath(const QString &storePath = settingsFilePath());

} // namespace kvx::registry

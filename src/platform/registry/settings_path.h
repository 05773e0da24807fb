#pragma once
// Where the settings store lives: the file named by KVX_SETTINGS_FILE, else
// $XDG_CONFIG_HOME/QRN Electronics/KVX Show Control/settings.ini. Any thread.
#include <QString>

namespace kvx::registry {

QString settingsFilePath();

} // namespace kvx::registry

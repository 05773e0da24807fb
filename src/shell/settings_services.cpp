/*
 * Hands out two function-local statics, each built on its first call and shared afterwards.
 */
#include "shell/settings_services.h"

namespace kvx {

SettingsServices &settingsServices()
{
    static SettingsServices services;
    return services;
}

OpenSettingsDialog &openSettingsDialog()
{
    static OpenSettingsDialog dialog;
    return dialog;
}

} // namespace kvx

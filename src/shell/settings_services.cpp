#include "shell/settings_services.h"

namespace kvx {

SettingsServices &settingsServices()
{
    static SettingsServices services;
    return services;
}

} // namespace kvx

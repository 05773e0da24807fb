/*
 * Translates a show's COM numbers into device paths, loading the settings store afresh on each
 * lookup or change; numbers out of range are turned away before the store is touched.
 */
#include "comms/com_device_map.h"

#include "platform/registry/registry_key.h"
#include "platform/registry/settings_path.h"

namespace kvx::comdevices {

namespace {

QString keyPath()
{
    return registry::currentUserKey(
        QStringLiteral("Software\\QRN Electronics\\KVX Show Control\\3.5\\Comms"));
}

QString valueName(int number)
{
    return QStringLiteral("COM%1").arg(number);
}

bool inRange(int number)
{
    return number >= kFirstCom && number <= kLastCom;
}

} // namespace

QString defaultDevicePath(int number)
{
    if (!inRange(number))
        return {};
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

QString devicePath(int number)
{
    if (!inRange(number))
        return {};
    // A store that does not load, a missing key and a value without a leading slash all end at the
    // default path.
    registry::RegistryStore store(registry::settingsFilePath());
    if (store.load()) {
        const registry::RegistryKey key = registry::RegistryKey::open(store, keyPath());
        const QString stored
            = key.isOpen() ? registry::regReadString(key, valueName(number)) : QString();
        if (stored.startsWith(u'/'))
            return stored;
    }
    return defaultDevicePath(number);
}

bool setDevicePath(int number, const QString &path)
{
    if (!inRange(number) || (!path.isEmpty() && !path.startsWith(u'/')))
        return false;
    registry::RegistryStore store(registry::settingsFilePath());
    // Stopping here keeps a store that could not be read from being saved over.
    if (!store.load())
        return false;
    registry::RegistryKey key = registry::RegistryKey::create(store, keyPath());
    // An empty path writes the default out as a value: for COM3 that is /dev/ttyS2.
    key.setString(valueName(number), path.isEmpty() ? defaultDevicePath(number) : path);
    return store.save();
}

} // namespace kvx::comdevices

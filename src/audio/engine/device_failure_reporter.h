#pragma once
// Tells the operator once that an open output device stopped by itself (the JACK server
// went away, an ALSA device failed for good): the driver's message with "[Error=n]", the
// engine marked not running, and the program goes on. Re-armed at every engine start.
// UI thread only.
#include <QString>

#include <functional>

namespace kvx {

class DeviceFailureReporter
{
public:
    // Called after the message, so the engine can mark itself stopped.
    void setOnFailure(std::function<void()> onFailure) { m_onFailure = std::move(onFailure); }

    // A device of driver `driverType` (0 ALSA, 1 JACK) named `deviceName` failed with the
    // library's error `code`. Only the first failure after rearm() is shown.
    void deviceFailed(int driverType, const QString &deviceName, int code);
    void rearm() { m_reported = false; }
    bool reported() const { return m_reported; }

    static QString messageText(int driverType, const QString &deviceName, int code);
    static QString messageTitle(int driverType);

private:
    bool m_reported = false;
    std::function<void()> m_onFailure;
};

} // namespace kvx

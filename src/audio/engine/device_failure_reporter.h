#pragma once
// Tells the operator once that an open output device stopped by itself (the JACK server
// went away, an ALSA device failed for good, a device that stopped rendering): the
// driver's message with "[Error=n]" in a box and a line in the operations log, the engine
// marked not running, and the program goes on. Re-armed at every engine start.
// UI thread only.
#include <QString>

#include <functional>

namespace kvx {

class DeviceFailureReporter
{
public:
    // Called after the message, so the engine can mark itself stopped.
    void setOnFailure(std::function<void()> onFailure) { m_onFailure = std::move(onFailure); }
    // Where the failure (and the engine's later recovery) is logged; unset: stderr only.
    void setLog(std::function<void(const QString &)> log) { m_log = std::move(log); }
    // Logs `text` (a recovery, say) the same way.
    void log(const QString &text) const;

    // A device of driver `driverType` (0 ALSA, 1 JACK) named `deviceName` failed with the
    // library's error `code`; `reason` (may be empty) is added to the log line. Only the
    // first failure after rearm() is shown.
    void deviceFailed(int driverType, const QString &deviceName, int code,
                      const QString &reason = {});
    void rearm() { m_reported = false; }
    bool reported() const { return m_reported; }

    static QString messageText(int driverType, const QString &deviceName, int code);
    static QString messageTitle(int driverType);

private:
    bool m_reported = false;
    std::function<void()> m_onFailure;
    std::function<void(const QString &)> m_log;
};

} // namespace kvx

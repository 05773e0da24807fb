#include "audio/engine/device_failure_reporter.h"

#include "platform/ui/prompter.h"

namespace kvx {

QString DeviceFailureReporter::messageTitle(int driverType)
{
    return driverType == 1 ? QStringLiteral("ASIO") : QStringLiteral("KVX DirectSound");
}

QString DeviceFailureReporter::messageText(int driverType, const QString &deviceName, int code)
{
    if (driverType == 1)
        return QStringLiteral("ASIO Device has stopped. The audio server may have closed or the "
                              "device been disconnected. [Error=%1]")
            .arg(code);
    return QStringLiteral("Audio Device %1 has stopped. Device may have been disconnected or "
                          "taken by another program. [Error=%2]")
        .arg(deviceName)
        .arg(code);
}

void DeviceFailureReporter::deviceFailed(int driverType, const QString &deviceName, int code)
{
    if (m_reported)
        return;
    // Set before the box: its event loop may run the pump again.
    m_reported = true;
    if (m_onFailure)
        m_onFailure();
    showMessage(PromptIcon::Critical, messageTitle(driverType),
                messageText(driverType, deviceName, code));
}

} // namespace kvx

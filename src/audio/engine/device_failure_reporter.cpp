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

void DeviceFailureReporter::log(const QString &text) const
{
    if (m_log)
        m_log(text);
    else
        qWarning("%s", qPrintable(text));
}

void DeviceFailureReporter::deviceFailed(int driverType, const QString &deviceName, int code,
                                         const QString &reason)
{
    if (m_reported)
        return;
    // Set before the box: its event loop may run the pump again.
    m_reported = true;
    const QString text = messageText(driverType, deviceName, code);
    // The log keeps it for after the show, whether or not anyone saw the box.
    log(reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + QLatin1Char(')'));
    if (m_onFailure)
        m_onFailure();
    showMessage(PromptIcon::Critical, messageTitle(driverType), text);
}

} // namespace kvx

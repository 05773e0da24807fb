#pragma once
// The chat console between a master and its slaves: the incoming lines, the typed line
// (only printable characters, always appended at the end), sending it over the link,
// call alerts and the call flash of the incoming box. The `network` window shows it.
// UI thread only; the flash runs on the timer service.
#include "platform/timer/periodic_timer.h"

#include <QObject>
#include <QString>

namespace kvx {

class MachineLink;

class ChatConsole : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFlashIntervalMs = 500;
    enum class Flash { None, Red, White };

    explicit ChatConsole(MachineLink &link, QObject *parent = nullptr);

    // The computer's name as the lines carry it.
    void setComputerName(const QString &name) { m_computerName = name; }

    QString incomingText() const { return m_incoming; }
    void appendChatLine(const QString &line);

    QString typedText() const { return m_typed; }
    // One key of the entry box: Enter sends, 32..126 appends, Backspace removes the last.
    void keyPress(int keyAscii);
    void send();
    void callAlert();

    void startCallFlash();
    Flash flash() const { return m_flash; }

signals:
    void incomingChanged();
    void typedChanged();
    void flashChanged(Flash flash);

private:
    void tick();

    MachineLink &m_link;
    QString m_computerName;
    QString m_incoming = QStringLiteral("-- KVX Network Incoming Chat --");
    QString m_typed;
    PeriodicTimer m_flashTimer;
    int m_flashTicks = 0;
    Flash m_flash = Flash::None;
};

} // namespace kvx

#include "network/link/chat_console.h"

#include "network/link/machine_link.h"

#include <QHostInfo>

namespace kvx {

ChatConsole::ChatConsole(MachineLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_computerName(QHostInfo::localHostName())
{
    m_flashTimer.setIntervalMs(kFlashIntervalMs);
    m_flashTimer.setTimeoutHandler([this] { tick(); });
}

void ChatConsole::appendChatLine(const QString &line)
{
    m_incoming += QStringLiteral("\r\n") + line;
    emit incomingChanged();
}

void ChatConsole::keyPress(int keyAscii)
{
    if (keyAscii == 13) {
        send();
        return;
    }
    if (keyAscii >= 32 && keyAscii <= 126)
        m_typed += QChar(keyAscii);
    else if (keyAscii == 8 && !m_typed.isEmpty())
        m_typed.chop(1);
    else
        return;
    emit typedChanged();
}

void ChatConsole::send()
{
    if (m_typed.isEmpty())
        return;
    const QString line = QStringLiteral("[") + m_computerName + QStringLiteral("] ") + m_typed;
    if (m_link.role() == MachineLink::Role::Master || m_link.slaveState() == 2)
        m_link.sendChat(line); // a master shows its own line; a slave's comes back relayed
    else
        appendChatLine(QStringLiteral("-- Not Connected --"));
    m_typed.clear();
    emit typedChanged();
}

void ChatConsole::callAlert()
{
    m_link.callAlert();
}

void ChatConsole::startCallFlash()
{
    m_flashTicks = 0;
    m_flash = Flash::Red;
    m_flashTimer.start();
    emit flashChanged(m_flash);
}

void ChatConsole::tick()
{
    if (m_flashTicks >= 7) {
        m_flash = Flash::None;
        m_flashTimer.stop();
    } else {
        m_flash = m_flash == Flash::Red ? Flash::White : Flash::Red;
        ++m_flashTicks;
    }
    emit flashChanged(m_flash);
}

} // namespace kvx

/*
 * Collects typed characters into a line, sends it through the link under this computer's name,
 * keeps a limited list of chat lines and blinks a call alert. Lines enter the list through
 * appendChatLine(); sendLine() uses it directly only for its notice that there is no connection.
 * Changes are announced by signals, after which a view can read the new state.
 */
#include "network/link/chat_console.h"

#include "network/link/machine_link.h"

#include <QHostInfo>

namespace kvx {

ChatConsole::ChatConsole(MachineLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_computerName(QHostInfo::localHostName())
    , m_incomingChars(m_incoming.front().size())
{
    m_flashTimer.setIntervalMs(kFlashIntervalMs);
    m_flashTimer.setTimeoutHandler([this] { tick(); });
    // The master's operator hears that this slave kept its own show.
    connect(&link, &MachineLink::reloadDeclined, this, [this] {
        sendLine(QStringLiteral("Show not reloaded: this machine has unsaved changes"));
    });
}

QString ChatConsole::incomingText() const
{
    QString text;
    text.reserve(m_incomingChars);
    for (const QString &line : m_incoming) {
        if (&line != &m_incoming.front())
            text += QStringLiteral("\r\n");
        text += line;
    }
    return text;
}

void ChatConsole::appendChatLine(const QString &line)
{
    // One line is one line of the box, whatever it holds.
    QString shown = line.left(kMaxLineChars);
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_incoming.push_back(shown);
    // Two for the line break, so the count equals the length of incomingText(): "ab" and "cde"
    // give 2 + 2 + 3 = 7.
    m_incomingChars += 2 + shown.size();
    // The oldest lines go first; the newest stays even if it alone exceeds the limit.
    while (m_incoming.size() > 1
           && (qsizetype(m_incoming.size()) > kMaxLines || m_incomingChars > kMaxChars)) {
        m_incomingChars -= m_incoming.front().size() + 2;
        m_incoming.pop_front();
    }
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
    sendLine(m_typed);
    m_typed.clear();
    emit typedChanged();
}

void ChatConsole::sendLine(const QString &text)
{
    const QString line = QStringLiteral("[") + m_computerName + QStringLiteral("] ") + text;
    if (m_link.role() == MachineLink::Role::Master || m_link.slaveState() == 2)
        m_link.sendChat(line); // a master shows its own line; a slave's comes back relayed
    else
        appendChatLine(QStringLiteral("-- Not Connected --"));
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

// Seven ticks swap the colours, beginning from red and ending on white; the eighth clears the
// flash. That makes four red and four white phases.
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

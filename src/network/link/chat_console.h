#pragma once
// The chat console between a master and its slaves: the incoming lines, the typed line
// (only printable characters, always appended at the end), sending it over the link,
// call alerts and the call flash of the incoming box. The `network` window shows it.
// The incoming box keeps only its newest lines: whatever the network pours in, it stays
// small. UI thread only; the flash runs on the timer service.
#include "platform/timer/periodic_timer.h"

#include <QObject>
#include <QString>

#include <deque>

namespace kvx {

class MachineLink;

class ChatConsole : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFlashIntervalMs = 500;
    // The incoming box keeps at most this many lines and characters; a longer line is cut.
    static constexpr qsizetype kMaxLines = 500;
    static constexpr qsizetype kMaxChars = 64 * 1024;
    static constexpr qsizetype kMaxLineChars = 1000;
    enum class Flash { None, Red, White };

    explicit ChatConsole(MachineLink &link, QObject *parent = nullptr);

    // The computer's name as the lines carry it.
    void setComputerName(const QString &name) { m_computerName = name; }

    // The kept lines, joined by CR LF.
    QString incomingText() const;
    qsizetype incomingLineCount() const { return qsizetype(m_incoming.size()); }
    void appendChatLine(const QString &line);

    QString typedText() const { return m_typed; }
    // One key of the entry box: Enter sends, 32..126 appends, Backspace removes the last.
    void keyPress(int keyAscii);
    void send();
    // Sends `text` as this computer's line, as if typed; "-- Not Connected --" when no link.
    void sendLine(const QString &text);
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
    std::deque<QString> m_incoming { QStringLiteral("-- KVX Network Incoming Chat --") };
    qsizetype m_incomingChars = 0; // the lines and a CR LF before each but the first
    QString m_typed;
    PeriodicTimer m_flashTimer;
    int m_flashTicks = 0;
    Flash m_flash = Flash::None;
};

} // namespace kvx

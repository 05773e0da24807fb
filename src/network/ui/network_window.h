#pragma once
// The "KVX Network Messaging" window: shows the chat console's incoming lines, its entry
// line and the Send and CALL! buttons. Closing only hides it. UI thread only.
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvx {

class ChatConsole;

class NetworkWindow : public QWidget
{
    Q_OBJECT
public:
    explicit NetworkWindow(ChatConsole &chat, QWidget *parent = nullptr);

    QPlainTextEdit *incoming() const { return m_incoming; }
    QLineEdit *outgoing() const { return m_outgoing; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *callButton() const { return m_call; }
    void updateColourTheme();

signals:
    void closedByOperator();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showFlash();
    // The console's lines into the incoming box.
    void showIncoming();

    ChatConsole &m_chat;
    QPlainTextEdit *m_incoming;
    QLineEdit *m_outgoing;
    QPushButton *m_send;
    QPushButton *m_call;
    bool m_refreshPending = false;
};

} // namespace kvx

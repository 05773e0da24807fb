#include "network/ui/network_window.h"

#include "network/link/chat_console.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <utility>

namespace kvx {

namespace {

QColor fromSetting(uint32_t value)
{
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void setColours(QWidget *w, const QColor &back, const QColor &text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

} // namespace

NetworkWindow::NetworkWindow(ChatConsole &chat, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_chat(chat)
    , m_incoming(new QPlainTextEdit(this))
    , m_outgoing(new QLineEdit(this))
    , m_send(new QPushButton(QStringLiteral("Send"), this))
    , m_call(new QPushButton(QStringLiteral("CALL!"), this))
{
    setObjectName(QStringLiteral("network"));
    setWindowTitle(QStringLiteral("KVX Network Messaging"));
    // 5130 x 2895 twips at 15 twips per pixel; never smaller than 1400 x 2000.
    resize(342, 193);
    setMinimumSize(93, 133);
    // Lines from the network are plain text, never markup.
    m_incoming->setReadOnly(true);
    m_incoming->setPlainText(chat.incomingText());
    m_outgoing->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_incoming, 0, 0, 1, 2);
    grid->addWidget(m_outgoing, 1, 0);
    grid->addWidget(m_call, 1, 1);
    grid->addWidget(m_send, 2, 1);
    grid->setRowStretch(0, 1);

    connect(m_send, &QPushButton::clicked, &chat, &ChatConsole::send);
    connect(m_call, &QPushButton::clicked, &chat, &ChatConsole::callAlert);
    // Laying out a line costs far more than storing it: the lines that arrive together (a
    // peer may pour in thousands) are shown together, once the loop has handled them.
    m_incoming->setUndoRedoEnabled(false);
    connect(&chat, &ChatConsole::incomingChanged, this, [this] {
        if (std::exchange(m_refreshPending, true))
            return;
        QMetaObject::invokeMethod(this, &NetworkWindow::showIncoming, Qt::QueuedConnection);
    });
    connect(&chat, &ChatConsole::typedChanged, this, [this] {
        m_outgoing->setText(m_chat.typedText());
        m_outgoing->setCursorPosition(int(m_chat.typedText().size()));
    });
    // Whatever reaches the box other than typing at its end is put back as typed.
    connect(m_outgoing, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text != m_chat.typedText())
            m_outgoing->setText(m_chat.typedText());
    });
    connect(&chat, &ChatConsole::flashChanged, this, [this] { showFlash(); });
    updateColourTheme();
}

void NetworkWindow::showIncoming()
{
    m_refreshPending = false;
    m_incoming->setPlainText(m_chat.incomingText());
    m_incoming->verticalScrollBar()->setValue(m_incoming->verticalScrollBar()->maximum());
}

void NetworkWindow::updateColourTheme()
{
    if (settings().appearance.darkTheme != 0) {
        const QColor back = fromSetting(uint32_t(shellState().darkThemeBackColour));
        setColours(m_incoming, back, QColor(200, 200, 200));
        setColours(m_outgoing, back, fromSetting(uint32_t(shellState().darkThemeForeColour)));
    } else {
        setColours(m_incoming, QColor(224, 224, 224), Qt::black);
        setColours(m_outgoing, Qt::white, Qt::black);
    }
    showFlash();
}

void NetworkWindow::showFlash()
{
    switch (m_chat.flash()) {
    case ChatConsole::Flash::Red:
        setColours(m_incoming, Qt::red, m_incoming->palette().color(QPalette::Text));
        break;
    case ChatConsole::Flash::White:
        setColours(m_incoming, Qt::white, m_incoming->palette().color(QPalette::Text));
        break;
    case ChatConsole::Flash::None: {
        const QColor back = settings().appearance.darkTheme != 0
            ? fromSetting(uint32_t(shellState().darkThemeBackColour))
            : QColor(224, 224, 224);
        setColours(m_incoming, back, m_incoming->palette().color(QPalette::Text));
        break;
    }
    }
}

bool NetworkWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_outgoing && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape)
            return false; // the stop, from the chat box too
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            m_chat.keyPress(13);
        else if (key->key() == Qt::Key_Backspace)
            m_chat.keyPress(8);
        else if (key->text().size() == 1)
            m_chat.keyPress(key->text().at(0).unicode());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NetworkWindow::closeEvent(QCloseEvent *event)
{
    // The window owns no sockets here, but closing still only hides it while the program runs.
    event->ignore();
    hide();
    emit closedByOperator();
}

} // namespace kvx

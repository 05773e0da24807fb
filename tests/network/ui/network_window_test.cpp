// The messaging window over a chat console: typing, sending when not connected, the
// flash of the incoming box, and closing that only hides. A screenshot is kept.
#include "network/link/chat_console.h"
#include "network/link/machine_link.h"
#include "network/ui/network_window.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/settings/settings.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

namespace kvx::test {
namespace {

TEST(NetworkWindowTest, TypesSendsFlashesAndHides)
{
    settings() = Settings {};
    VirtualTimerClock clock;
    MachineLink link;
    ChatConsole chat(link);
    chat.setComputerName(QStringLiteral("PC1"));
    NetworkWindow w(chat);
    w.show();
    QTest::keyClicks(w.outgoing(), QStringLiteral("abc"));
    w.outgoing()->setCursorPosition(0);
    QTest::keyClick(w.outgoing(), Qt::Key_D);
    EXPECT_EQ(w.outgoing()->text(), QStringLiteral("abcd")); // always at the end
    w.outgoing()->setText(QStringLiteral("pasted"));
    EXPECT_EQ(w.outgoing()->text(), QStringLiteral("abcd"));

    // A line from the network is shown as text, never as markup.
    chat.appendChatLine(QStringLiteral("[PC2] <b>hi</b>"));
    QTest::mouseClick(w.sendButton(), Qt::LeftButton);
    QCoreApplication::processEvents(); // the lines show once the loop has handled them
    EXPECT_EQ(
        w.incoming()->toPlainText(),
        QStringLiteral("-- KVX Network Incoming Chat --\n[PC2] <b>hi</b>\n-- Not Connected --"));
    EXPECT_TRUE(w.outgoing()->text().isEmpty());

    // However many lines come, the box holds just the console's newest ones.
    for (int i = 0; i < 3 * ChatConsole::kMaxLines; ++i)
        chat.appendChatLine(QStringLiteral("[PC2] line %1\r\nsecond half").arg(i));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.incoming()->document()->blockCount(), chat.incomingLineCount());
    EXPECT_EQ(w.incoming()->toPlainText(),
              chat.incomingText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    chat.startCallFlash();
    EXPECT_EQ(w.incoming()->palette().color(QPalette::Base), QColor(Qt::red));
    clock.advance(500);
    EXPECT_EQ(w.incoming()->palette().color(QPalette::Base), QColor(Qt::white));
    clock.advance(3500);
    EXPECT_EQ(w.incoming()->palette().color(QPalette::Base), QColor(224, 224, 224));
    w.grab().save(QStringLiteral(KVX_BINARY_DIR "/network_window.png"));

    w.close();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace kvx::test

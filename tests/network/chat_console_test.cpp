// The chat console: what the entry box keeps, where a line goes, and the call flash.
#include "network_fixture.h"

#include "network/link/chat_console.h"

namespace kvx::test {
namespace {

using ChatConsoleTest = NetworkFixture;

TEST_F(ChatConsoleTest, TypingKeepsPrintableCharactersAtTheEnd)
{
    MachineLink link;
    ChatConsole chat(link);
    for (const int key : { int('a'), int('b'), 7, 200, int('c'), 8 })
        chat.keyPress(key);
    EXPECT_EQ(chat.typedText(), QStringLiteral("ab"));
    for (int i = 0; i < 4; ++i)
        chat.keyPress(8);
    EXPECT_EQ(chat.typedText(), QString());
}

TEST_F(ChatConsoleTest, WhereALineGoes)
{
    MachineLink link;
    ChatConsole chat(link);
    chat.setComputerName(QStringLiteral("PC1"));
    chat.keyPress(13); // nothing typed: nothing happens
    EXPECT_EQ(chat.incomingText(), QStringLiteral("-- KVX Network Incoming Chat --"));

    // Not connected anywhere.
    chat.keyPress('h');
    chat.keyPress(13);
    EXPECT_EQ(chat.incomingText(),
              QStringLiteral("-- KVX Network Incoming Chat --\r\n-- Not Connected --"));
    EXPECT_TRUE(chat.typedText().isEmpty());

    // A master with no slaves shows its own line.
    link.setFixedPort(freeLinkPort());
    link.setDiscoveryAddresses(QHostAddress(QStringLiteral("127.0.0.1")),
                               QHostAddress(QStringLiteral("127.0.0.2")));
    link.hooks().appendChatLine = [&](const QString &l) {
        chat.appendChatLine(l);
    };
    link.enableMaster();
    chat.keyPress('h');
    chat.keyPress('i');
    chat.send();
    EXPECT_TRUE(chat.incomingText().endsWith(QStringLiteral("\r\n[PC1] hi")));
    link.disableNetwork();
}

// What the network pours into the box, 10 MB of it here, leaves only the newest lines: at
// most kMaxLines of them and kMaxChars in all, each cut at kMaxLineChars.
TEST_F(ChatConsoleTest, TheIncomingBoxKeepsOnlyItsNewestLines)
{
    MachineLink link;
    ChatConsole chat(link);
    for (int i = 0; i < 2000; ++i)
        chat.appendChatLine(QStringLiteral("[PC2] line %1").arg(i));
    EXPECT_EQ(chat.incomingLineCount(), ChatConsole::kMaxLines);
    EXPECT_TRUE(chat.incomingText().startsWith(QStringLiteral("[PC2] line 1500\r\n")));
    EXPECT_TRUE(chat.incomingText().endsWith(QStringLiteral("\r\n[PC2] line 1999")));

    const QString wide(1000, QLatin1Char('w'));
    for (int i = 0; i < 10000; ++i)
        chat.appendChatLine(wide);
    chat.appendChatLine(QString(5000, QLatin1Char('x')) + QStringLiteral("\r\nKVX13"));
    const QString text = chat.incomingText();
    EXPECT_LE(text.size(), ChatConsole::kMaxChars);
    EXPECT_GT(text.size(), ChatConsole::kMaxChars - 2 * ChatConsole::kMaxLineChars);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n") + wide + QStringLiteral("\r\n")
                              + QString(ChatConsole::kMaxLineChars, QLatin1Char('x'))));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")) + 1, chat.incomingLineCount());
}

TEST_F(ChatConsoleTest, CallFlashAlternatesForFourSeconds)
{
    MachineLink link;
    ChatConsole chat(link);
    using F = ChatConsole::Flash;
    std::vector<F> seen;
    QObject::connect(&chat, &ChatConsole::flashChanged, [&](F f) { seen.push_back(f); });
    chat.startCallFlash();
    clock.advance(4000);
    EXPECT_EQ(seen,
              (std::vector<F> { F::Red, F::White, F::Red, F::White, F::Red, F::White, F::Red,
                                F::White, F::None }));
    EXPECT_EQ(chat.flash(), F::None);
    // A new alert during a flash starts again from red.
    chat.startCallFlash();
    clock.advance(1000);
    chat.startCallFlash();
    EXPECT_EQ(chat.flash(), F::Red);
}

} // namespace
} // namespace kvx::test

// Reading the machine link's texts: where one read holds several messages, and what each
// message asks for.
#include "network/link/link_message.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

using link::LinkKind;

TEST(LinkMessageTest, SplitsAReadAtEachMessage)
{
    struct Case
    {
        const char *received;
        QList<QByteArray> expected;
    };
    const Case cases[] = {
        { "KVX11Q12.50", { "KVX11Q12.50" } },
        { "KVX11Q1.00KVX11Q2.00", { "KVX11Q1.00", "KVX11Q2.00" } },
        { "KVXMASTERLINKKVX13KVX13", { "KVXMASTERLINK", "KVX13", "KVX13" } },
        { "KVX715KVX8", { "KVX715", "KVX8" } },
        // "KVX" followed by anything but a code stays inside the chat line.
        { "KVX2[PC1] KVXA and KVX", { "KVX2[PC1] KVXA and KVX" } },
        // A tail cut off by the stream stands alone and is later ignored.
        { "1.00KVX14", { "1.00", "KVX14" } },
        // A chat line is text whatever it holds, up to its CR LF (or the read's end).
        { "KVX2[PC1] KVX14", { "KVX2[PC1] KVX14" } },
        { "KVX2KVX8", { "KVX2KVX8" } },
        { "KVX11Q1.00KVX2[PC1] KVX11Q5.00KVX6", { "KVX11Q1.00", "KVX2[PC1] KVX11Q5.00KVX6" } },
        { "1.00KVX2KVX13", { "1.00", "KVX2KVX13" } },
        { "KVX2[PC1] KVX14\r\nKVX11Q5.00", { "KVX2[PC1] KVX14", "KVX11Q5.00" } },
        { "KVX2a\r\nKVX2b KVX3\r\nKVX3", { "KVX2a", "KVX2b KVX3", "KVX3" } },
        { "KVX2a\rb\nc\r\n", { "KVX2a\rb\nc" } },
        { "KVX2\r\nKVX13", { "KVX13" } },
        // The greeting's last "K" is its own.
        { "KVXMASTERLINKVX2", { "KVXMASTERLINKVX2" } },
        { "", {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(link::splitLinkMessages(c.received), c.expected) << c.received;
}

// A chat cut by the stream stays open until its CR LF, whatever the next reads begin with.
TEST(LinkMessageTest, AChatCutBetweenReadsStaysChatUntilItsLineEnd)
{
    struct Step
    {
        QByteArray received;
        QList<QByteArray> expected;
        bool chatOpen;
    };
    const Step steps[] = {
        { "KVX13KVX2[PC1] hel", { "KVX13", "KVX2[PC1] hel" }, true },
        { "lo KVX14 KVX8", { "KVX2lo KVX14 KVX8" }, true },
        { "KVX11Q2.00KVX13", { "KVX2KVX11Q2.00KVX13" }, true },
        // The line end cut in two: the CR is held until the next read says what it was.
        { "!\r", { "KVX2!" }, true },
        { "x\r", { "KVX2\rx" }, true },
        { "\nKVX11Q2.00", { "KVX11Q2.00" }, false },
        // Without an open chat a leading tail stands alone, as before.
        { "lo KVX14", { "lo ", "KVX14" }, false },
        { "KVX2[PC1] a\r\nKVX2[PC1] b", { "KVX2[PC1] a", "KVX2[PC1] b" }, true },
        { "\r\n", {}, false },
        // A chat's code or the greeting cut by the stream is held for the next read.
        { "KVX11Q1.00KV", { "KVX11Q1.00" }, false },
        { "X2 then KVX14\r\nKVXMAS", { "KVX2 then KVX14" }, false },
        { "TERLINKKVX", { "KVXMASTERLINK" }, false },
        { "2", {}, true },
        { "KVX8\r\n", { "KVX2KVX8" }, false },
    };
    link::LinkReadState state;
    for (const Step &s : steps) {
        EXPECT_EQ(link::splitLinkMessages(s.received, state), s.expected)
            << s.received.toStdString();
        EXPECT_EQ(state.chatOpen, s.chatOpen) << s.received.toStdString();
    }
    EXPECT_EQ(link::chatMessage("[PC1] a\r\nKVX14"), "KVX2[PC1] a  KVX14\r\n");
}

// An older peer ends no chat with CR LF: its chat ends where the first read after a pause
// begins a message, so a command sent a moment later is obeyed. A peer that has ended a
// chat with CR LF keeps its chats open across pauses.
TEST(LinkMessageTest, AnOlderPeersChatEndsAtTheFirstMessageAfterAPause)
{
    struct Step
    {
        int64_t atMs;
        QByteArray received;
        QList<QByteArray> expected;
        bool chatOpen;
    };
    const Step steps[] = {
        { 0, "KVX2hello from an older master", { "KVX2hello from an older master" }, true },
        { 1000, "KVX11Q3.00", { "KVX11Q3.00" }, false },
        { 1010, "KVX2[OLD] standby", { "KVX2[OLD] standby" }, true },
        // Within the pause it is more of the same chat, whatever it holds.
        { 1010 + link::kChatPauseMs - 1, " KVX13", { "KVX2 KVX13" }, true },
        // After it, text before the first message is the chat's last piece.
        { 2000, " for GO KVX13KVX715", { "KVX2 for GO ", "KVX13", "KVX715" }, false },
        { 2010, "KVX2go", { "KVX2go" }, true },
        { 3000, " on", { "KVX2 on" }, true },
        { 4000, "KVX2[OLD] next", { "KVX2[OLD] next" }, true },
        // A peer that ends a chat with CR LF is not an older one.
        { 4010, "\r\nKVX2[NEW] the code is ", { "KVX2[NEW] the code is " }, true },
        { 9000, "KVX14\r\nKVX13", { "KVX2KVX14", "KVX13" }, false },
    };
    link::LinkReadState state;
    for (const Step &s : steps) {
        EXPECT_EQ(link::splitLinkMessages(s.received, state, s.atMs), s.expected)
            << s.received.toStdString();
        EXPECT_EQ(state.chatOpen, s.chatOpen) << s.received.toStdString();
    }
}

// However much a chat line holds, across reads or in one, only its first part is passed on;
// what follows its CR LF is read as ever.
TEST(LinkMessageTest, AChatLineIsCutAtItsLimit)
{
    const qsizetype limit = link::kMaxChatLineBytes;
    link::LinkReadState state;
    QByteArray chat;
    const auto take = [&](const QByteArray &read) {
        QList<QByteArray> rest;
        for (const QByteArray &m : link::splitLinkMessages(read, state)) {
            if (m.startsWith("KVX2"))
                chat += m.mid(4);
            else
                rest << m;
        }
        return rest;
    };
    EXPECT_TRUE(take("KVX2" + QByteArray(limit - 10, 'a')).isEmpty());
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(take(QByteArray(64 * 1024, 'b')).isEmpty());
    EXPECT_EQ(take("bbb\r\nKVX11Q2.00"), QList<QByteArray> { "KVX11Q2.00" });
    EXPECT_EQ(chat, QByteArray(limit - 10, 'a') + QByteArray(10, 'b'));
    chat.clear();
    EXPECT_EQ(take("KVX2" + QByteArray(3 * limit, 'c') + "\r\nKVX2d\r\nKVX13"),
              QList<QByteArray> { "KVX13" });
    EXPECT_EQ(chat, QByteArray(limit, 'c') + "d");
}

TEST(LinkMessageTest, ReadsEachKind)
{
    struct Case
    {
        const char *text;
        LinkKind kind;
        QByteArray payload;
    };
    const Case cases[] = {
        { "KVXMASTERLINK", LinkKind::Greeting, "" },
        { "KVX11Q12.50", LinkKind::Go, "Q12.50" },
        { "KVX12", LinkKind::Back, "" },
        { "KVX13", LinkKind::Stop, "" },
        { "KVX14", LinkKind::Restart, "" },
        { "KVX15Q3.00", LinkKind::DataOnly, "Q3.00" },
        { "KVX19", LinkKind::CueOther, "" },
        { "KVX1", LinkKind::CueOther, "" },
        { "KVX2[PC1] hello", LinkKind::Chat, "[PC1] hello" },
        { "KVX3", LinkKind::CallAlert, "" },
        { "KVX4", LinkKind::Nothing, "" },
        { "KVX5", LinkKind::ShowSaved, "" },
        { "KVX6", LinkKind::Reload, "" },
        { "KVX8", LinkKind::Unlock, "" },
        // The unlock counts only alone.
        { "KVX8x", LinkKind::Unknown, "" },
        { "kvx11Q1.00", LinkKind::Unknown, "" },
        { "KV", LinkKind::Unknown, "" },
    };
    for (const Case &c : cases) {
        const link::LinkMessage m = link::parseLinkMessage(c.text);
        EXPECT_EQ(m.kind, c.kind) << c.text;
        EXPECT_EQ(m.text, c.payload) << c.text;
    }
}

TEST(LinkMessageTest, TriggerPositionNeedsTwoNumbers)
{
    const link::LinkMessage ok = link::parseLinkMessage("KVX7212");
    EXPECT_TRUE(ok.valid);
    EXPECT_EQ(ok.list, 2);
    EXPECT_EQ(ok.position, 12);
    for (const char *bad : { "KVX7", "KVX71", "KVX7x5", "KVX71x", "KVX71-3", "KVX7199999999999" })
        EXPECT_FALSE(link::parseLinkMessage(bad).valid) << bad;
    EXPECT_EQ(link::triggerMessage(1, 5), "KVX715");
    EXPECT_EQ(link::goMessage("Q12.50"), "KVX11Q12.50");
}

} // namespace
} // namespace kvx::test

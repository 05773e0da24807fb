/*
 * Saves shows in the previous file format, loads them again and compares the result with the
 * source show. The fixtures place data on both sides of the format's limits: outputs and players
 * up to 32, four network connections and 16 as the highest bus index. What lies past a limit must
 * come back as a default, and too many buses must stop the save. A prompter in scope collects the
 * messages that saving and loading raise.
 */
#include "show/previous_format_writer.h"

#include "platform/ui/prompter.h"
#include "show/show_file_reader.h"
#include "show_fixture.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvx;

namespace {

// Fills the fields at index 32, the last output the older record keeps, so that a record cut one
// short shows up as a difference.
PlayerEntry loopedEntry(const QString &file)
{
    PlayerEntry e;
    e.fileName = file;
    e.loop1Enabled = -1;
    e.loop1Start = 4800;
    e.loop1End = 96000;
    e.levels[0] = -6.0f;
    e.levels[32] = -3.0f;
    e.fadeTimes[32] = 1.5f;
    e.outputFlags[32] = -1;
    e.cueEvents[32].label = QStringLiteral("last");
    return e;
}

// A rich show with a looped entry on player 32, something on player 40 and on every
// network record.
std::unique_ptr<ShowData> previousFormatShow()
{
    auto show = test::richShow();
    show->playerEntries.set(32, 2, loopedEntry(QStringLiteral("loop.wav")));
    // Player 40 is past the limit of 32, so this entry must come back empty.
    show->playerEntries.set(40, 2, loopedEntry(QStringLiteral("lost.wav")));
    show->playerNames[32] = QStringLiteral("Last old");
    for (int n = 0; n < 16; ++n) {
        NetConnection &c = show->netConnectionTable[std::size_t(n)];
        c.address = QStringLiteral("10.0.0.%1").arg(n + 1);
        c.port = 4000 + n;
        c.enabled = -1;
        c.isOpen = -1;
        c.reconnect = -1;
    }
    return show;
}

// What the 33-output record keeps of an entry.
PlayerEntry outputs0To32(PlayerEntry e)
{
    // The entry was taken by value, so the caller's original stays whole while outputs 33 to 64
    // are reset.
    for (std::size_t k = 33; k <= 64; ++k) {
        e.levels[k] = 0.0f;
        e.outputFlags[k] = 0;
        e.fadeTimes[k] = 0.0f;
        e.reserved3[k] = 0;
        e.reserved4[k] = 0;
    }
    return e;
}

std::unique_ptr<ShowData> loadQuietly(const QString &path, std::vector<MessageRequest> *messages)
{
    auto show = test::newShow();
    // Must exist before the load, since it is what receives the loader's messages.
    RecordingPrompter prompter;
    EXPECT_EQ(loadShowFile(*show, path), -1);
    if (messages)
        *messages = prompter.messages;
    return show;
}

} // namespace

TEST(PreviousFormatWriter, WritesFormat1380ThatReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.kvx3"));
    auto show = previousFormatShow();
    // A copy taken before saving, so that later comparisons do not depend on what the save does to
    // the show.
    const ShowData original = *show;
    {
        // Scoped so that this prompter is gone before loadQuietly sets up its own.
        RecordingPrompter prompter;
        ASSERT_EQ(saveShowFileV33(*show, path), -1);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Information);
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Save as Previous Format"));
        EXPECT_TRUE(prompter.messages[0].text.startsWith(
            QStringLiteral("Compatibility: Some data will be lost")));
    }
    const QByteArray bytes = test::readFile(path);
    ASSERT_GT(bytes.size(), 42);
    // The format number is stored low byte first: 0x64 + 0x05 * 256 = 100 + 1280 = 1380.
    EXPECT_EQ(bytes.mid(32, 2), QByteArray::fromHex("6405"));
    // The version takes eight bytes, "3.3.3" filled up with three blanks.
    EXPECT_EQ(bytes.mid(34, 8), QByteArray("3.3.3   "));

    std::vector<MessageRequest> messages;
    auto back = loadQuietly(path, &messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Backward Compatibility"));
    const ShowData &s = *back;
    EXPECT_EQ(s.showFormatNumber, 1380);
    EXPECT_EQ(s.cueArray, original.cueArray);
    EXPECT_EQ(s.busMap, original.busMap);
    // Players 0 to 32 come back whole (player 0 included: this format keeps the table),
    // the others empty.
    for (int column = 0; column <= original.playerEntries.columnUpperBound(); ++column) {
        for (int player = 0; player <= 64; ++player) {
            const PlayerEntry expected = player <= 32
                ? outputs0To32(original.playerEntries.at(player, column))
                : PlayerEntry {};
            EXPECT_EQ(s.playerEntries.at(player, column), expected) << player << "/" << column;
        }
    }
    EXPECT_EQ(s.playerEntries.at(32, 2).loop1Start, 4800);
    EXPECT_EQ(s.playerEntries.at(32, 2).loop1End, 96000);
    EXPECT_EQ(s.playerNames[32], QStringLiteral("Last old"));
    EXPECT_EQ(s.playerNames[33], QStringLiteral("WAV33"));
    EXPECT_EQ(s.playerNames[64], QStringLiteral("WAV64"));
    EXPECT_EQ(s.defaultRouting[5].visibilityGroup, 1);
    for (int n = 0; n < 16; ++n) {
        const NetConnection &c = s.netConnectionTable[std::size_t(n)];
        // Four connections fit the format. isOpen was -1 at the save yet reads 0, whereas
        // reconnect keeps its -1.
        if (n < 4) {
            EXPECT_EQ(c.address, QStringLiteral("10.0.0.%1").arg(n + 1));
            EXPECT_EQ(c.port, 4000 + n);
            EXPECT_EQ(c.reconnect, -1);
            EXPECT_EQ(c.isOpen, 0);
        } else {
            EXPECT_EQ(c.address, QStringLiteral("0.0.0.0")) << n;
            EXPECT_EQ(c.enabled, 0) << n;
        }
    }
    EXPECT_EQ(s.netConnectionTable[7].name, QStringLiteral("Telnet 8"));
    EXPECT_EQ(s.netConnectionTable[8].name, QStringLiteral("UDP 1"));
    EXPECT_EQ(s.routingGroups.size(), original.routingGroups.size());
    for (std::size_t g = 0; g < s.routingGroups.size(); ++g) {
        RoutingGroup expected = original.routingGroups[g];
        // Outputs the format has no room for come back off, as free outputs are.
        for (int k = 33; k <= 64; ++k) {
            expected.outputLinks[std::size_t(k)] = 0;
            expected.outputLevels[std::size_t(k)] = -100.0f;
        }
        EXPECT_EQ(s.routingGroups[g], expected) << g;
    }

    // What was read writes the same file again.
    const QString again = dir.filePath(QStringLiteral("again.kvx3"));
    RecordingPrompter quiet;
    ASSERT_EQ(saveShowFileV33(*back, again), -1);
    // The second save starts from the reduced show, so equal bytes mean that nothing more is lost
    // on a further pass.
    EXPECT_EQ(test::readFile(again), bytes);
}

TEST(PreviousFormatWriter, MoreThanSixteenBusesAreRefusedAndNothingIsWritten)
{
    struct Case
    {
        int upperBound;
        bool written;
    };
    // 16 is the last upper bound accepted and 17 the first refused. The vector includes index 0,
    // so it is sized 17 and 18.
    for (const Case c : { Case { 16, true }, Case { 17, false } }) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.kvx3"));
        auto show = test::richShow();
        show->busMap.resize(std::size_t(c.upperBound) + 1, show->busMap.back());
        RecordingPrompter prompter;
        EXPECT_EQ(saveShowFileV33(*show, path), c.written ? -1 : 0) << c.upperBound;
        EXPECT_EQ(QFile::exists(path), c.written) << c.upperBound;
        if (c.written)
            continue;
        // The refusal comes as the second message, at index 1; the save has already raised one
        // before it.
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[1].icon, PromptIcon::Critical);
        EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Save as Previous Format"));
        EXPECT_EQ(prompter.messages[1].text,
                  QStringLiteral("v3.3 files only support up to 16 busses. Please remove "
                                 "addiontal busses from the show to allow cues to be re-patched "
                                 "to an available bus before saving to this format."));
        // A refused save must leave the show's own format number as a fresh richShow has it.
        EXPECT_EQ(show->showFormatNumber, test::richShow()->showFormatNumber);
    }
}

#include "show/declarations.h"

#include "platform/ui/prompter.h"

#include <gtest/gtest.h>

namespace {

using namespace kvx::declarations;

TEST(Declarations, ErrorReportShowsThreeLinesInACriticalBox)
{
    struct Case
    {
        QString module, error, title;
        QString expectedTitle, expectedText;
    };
    // An empty title falls back to the default one, but a single space is kept as given. Module
    // and error go into the text untrimmed and unescaped, and their labels stay even when both are
    // empty.
    const Case cases[] = {
        { "MIDIControl add_click", "Unable to add new MIDI item", "MIDI Control", "MIDI Control",
          "An error has occurred!\r\nModule: MIDIControl add_click\r\n"
          "Error: Unable to add new MIDI item" },
        { "clist cueadvance", "Unable to fire cue", "", "KVX Show Control",
          "An error has occurred!\r\nModule: clist cueadvance\r\nError: Unable to fire cue" },
        { "", "", "Media Player", "Media Player", "An error has occurred!\r\nModule: \r\nError: " },
        { " <b>x</b> ", "a & b", " ", " ",
          "An error has occurred!\r\nModule:  <b>x</b> \r\nError: a & b" },
    };
    for (const Case &c : cases) {
        // showErrorBox is not handed this prompter, yet its message arrives here, so the prompter
        // must exist before the call. A new one for each case keeps the count at one.
        kvx::RecordingPrompter prompter;
        showErrorBox(c.module, c.error, c.title);
        ASSERT_EQ(prompter.messages.size(), 1u);
        const kvx::MessageRequest &m = prompter.messages.front();
        EXPECT_EQ(m.icon, kvx::PromptIcon::Critical);
        EXPECT_EQ(m.buttons, kvx::PromptButtons::Ok);
        EXPECT_EQ(m.title, c.expectedTitle);
        EXPECT_EQ(m.text, c.expectedText);
    }
}

TEST(Declarations, CursorInRectIncludesAllFourEdges)
{
    // The far edges are left + width and top + height, both inside. QRect::right() would say 109
    // here, so QRect::contains() is no substitute.
    const QRect r(10, 20, 100, 50); // right edge 110, bottom edge 70
    const std::pair<QPoint, bool> cases[] = {
        { { 10, 20 }, true },   { { 110, 70 }, true }, { { 110, 20 }, true },
        { { 10, 70 }, true },   { { 60, 40 }, true },  { { 9, 40 }, false },
        { { 111, 40 }, false }, { { 60, 19 }, false }, { { 60, 71 }, false },
    };
    for (const auto &[p, inside] : cases)
        EXPECT_EQ(cursorInRect(p, r), inside) << p.x() << "," << p.y();
}

TEST(Declarations, DeferredStreamsAreFreedInOrderOnce)
{
    std::vector<uint32_t> freed;
    DeferredStreamList list([&](uint32_t h) { freed.push_back(h); });

    EXPECT_EQ(list.freeDeferredStreams(), 0);
    EXPECT_TRUE(freed.empty());

    // The handles are deliberately unsorted, two with the top bit set, to show that they come back
    // unchanged and in the order they were deferred.
    for (uint32_t h : { 0x80000011u, 7u, 0x80000002u })
        list.deferStreamFree(h);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.freeDeferredStreams(), 3);
    EXPECT_EQ(freed, (std::vector<uint32_t> { 0x80000011u, 7u, 0x80000002u }));
    EXPECT_EQ(list.count(), 0);

    EXPECT_EQ(list.freeDeferredStreams(), 0);
    EXPECT_EQ(freed.size(), 3u);

    // A stream freed while the list is emptied may defer another: it waits for next time.
    DeferredStreamList reentrant([&](uint32_t h) {
        // Handle 1 defers handle 2 from inside the callback. The pass under way must not pick it
        // up, so the first call returns 1 and leaves one waiting.
        freed.push_back(h);
        if (h == 1)
            reentrant.deferStreamFree(2);
    });
    // Both lists record into the same vector, so the first list's handles are dropped here.
    freed.clear();
    reentrant.deferStreamFree(1);
    EXPECT_EQ(reentrant.freeDeferredStreams(), 1);
    EXPECT_EQ(reentrant.count(), 1);
    EXPECT_EQ(reentrant.freeDeferredStreams(), 1);
    EXPECT_EQ(freed, (std::vector<uint32_t> { 1, 2 }));
}

TEST(Declarations, ImportPendingFilesPlacesEachIncludedFile)
{
    // The index is the player number, so slot 0 goes unused and five slots serve players 1 to 4.
    std::vector<ImportSlot> table(5);
    table[1] = { "a.wav", "/m/a.wav", 0, 1, 3 };
    table[2] = { "b.wav", "/m/b.wav", -1, 0, 0 }; // excluded
    table[3] = { "c.wav", "", 0, 0, 0 }; // no file
    table[4] = { "d.wav", "/m/d.wav", 0, 2, 7 };
    QStringList calls;
    const AddFileToCue add = [&](int player, int cue, const QString &name, const QString &path,
                                 int value, bool flag, int16_t type, int16_t patch) {
        calls << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(player)
                     .arg(cue)
                     .arg(name, path)
                     .arg(value)
                     .arg(flag)
                     .arg(type)
                     .arg(patch);
    };
    // Players 2 and 3 are skipped without failing the import. The slot's last two numbers arrive
    // as type and patch.
    EXPECT_TRUE(importPendingFiles(table, 4, 12, add));
    EXPECT_EQ(calls, QStringList({ "1 12 a.wav /m/a.wav 0 1 1 3", "4 12 d.wav /m/d.wav 0 1 2 7" }));

    calls.clear();
    // Five slots end at index 4. The call fails before adding anything, even though players 1 and
    // 4 have files ready.
    EXPECT_FALSE(importPendingFiles(table, 5, 12, add)); // no slot for player 5
    EXPECT_TRUE(calls.isEmpty());
    for (ImportSlot &slot : table)
        slot.excluded = -1;
    // Having nothing to import still counts as success.
    EXPECT_TRUE(importPendingFiles(table, 4, 12, add));
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace

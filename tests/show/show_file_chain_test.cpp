/*
 * Damages one link of a sample show's cue, MIDI or MSC chain, writes the show to memory and reads
 * the bytes into a fresh show. A table pairs each damage with the verdict expected, and one loop
 * takes the cases through the writer and then the reader. A refused read must also leave the
 * target show unchanged apart from its format number.
 */
#include "show/show_file_reader.h"

#include "show/show_file_writer.h"
#include "show_fixture.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>

using namespace kvx;

// A show whose running order or event chain comes back on itself would send every walk
// along it (the cue list, GO, the save's packing) round for ever; such a file is refused.
TEST(ShowFileReader, LoopingChainsAreRefused)
{
    struct Case
    {
        const char *name;
        std::function<void(ShowData &)> damage;
        // False marks damage the reader has to accept, which guards against a check so strict that
        // it refuses shows whose chains still end.
        bool refused;
    };
    const std::vector<Case> cases = {
        { "last cue back to the first", [](ShowData &s) { s.cueArray[4].nextCue = 1; }, true },
        { "cue to itself", [](ShowData &s) { s.cueArray[2].nextCue = 2; }, true },
        { "header into the middle", [](ShowData &s) { s.cueArray[4].nextCue = 3; }, true },
        { "MIDI event to itself", [](ShowData &s) { s.midiEvents[1].next = 1; }, true },
        { "MSC event to itself", [](ShowData &s) { s.mscEventArray[1].next = 1; }, true },
        { "chain leaving the array ends", [](ShowData &s) { s.cueArray[4].nextCue = 500; }, false },
        { "deleted cue pointing at itself is not walked",
          [](ShowData &s) { s.cueArray[5].nextCue = 5; }, false },
    };
    for (const Case &c : cases) {
        auto source = test::richShow();
        // The damage functions index without bounds checks, up to cueArray[5] and element 1 of
        // both event arrays, so 6, 2 and 2 are the smallest sizes that work.
        ASSERT_GE(source->cueArray.size(), 6u);
        ASSERT_GE(source->midiEvents.size(), 2u);
        ASSERT_GE(source->mscEventArray.size(), 2u);
        c.damage(*source);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ShowFileWriter(*source).writeShow(buffer)) << c.name;

        auto show = test::newShow();
        const ShowData before = *show;
        const auto result = ShowFileReader(*show).readShow(buffer.data());
        if (!c.refused) {
            EXPECT_EQ(result, ShowFileReader::Result::Loaded) << c.name;
            continue;
        }
        EXPECT_EQ(result, ShowFileReader::Result::ReadError) << c.name;
        ShowData expected = before;
        // A refused read still zeroes the format number, so that field is adjusted before the
        // whole shows are compared.
        expected.showFormatNumber = 0;
        EXPECT_TRUE(*show == expected) << c.name;
    }
}

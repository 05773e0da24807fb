// OSC messages built from event texts, against bytes worked out by hand.
#include "comms/osc_encoder.h"
#include "comms_fixture.h"

#include <gtest/gtest.h>

namespace kvx {
namespace {

using test::hex;

struct OscCase
{
    const char *text;
    const char *bytes; // nullptr: nothing is sent
};

TEST(OscEncoder, EncodesTheseTextsToTheseBytes)
{
    const OscCase cases[] = {
        { "/cue/stop", "2F 63 75 65 2F 73 74 6F 70 00 00 00 2C 00 00 00" },
        // Address, type tags, integer, string with a blank, float.
        { "/cue/go 1 \"hello world\" 2.5",
          "2F 63 75 65 2F 67 6F 00 2C 69 73 66 00 00 00 00 00 00 00 01"
          "68 65 6C 6C 6F 20 77 6F 72 6C 64 00 40 20 00 00" },
        // An address of four characters still takes a terminating zero and padding.
        { "/abc", "2F 61 62 63 00 00 00 00 2C 00 00 00" },
        { "/a 0", "2F 61 00 00 2C 69 00 00 00 00 00 00" },
        // Zero written any other way is a string.
        { "/a 0.0", "2F 61 00 00 2C 73 00 00 30 2E 30 00" },
        { "/a 00", "2F 61 00 00 2C 73 00 00 30 30 00 00" },
        { "/a -0", "2F 61 00 00 2C 73 00 00 2D 30 00 00" },
        { "/a -1", "2F 61 00 00 2C 69 00 00 FF FF FF FF" },
        { "/a 1e3", "2F 61 00 00 2C 69 00 00 00 00 03 E8" },
        { "/a &H10", "2F 61 00 00 2C 69 00 00 00 00 00 10" },
        { "/a 3.0", "2F 61 00 00 2C 66 00 00 40 40 00 00" },
        { "/a 1.5e2", "2F 61 00 00 2C 66 00 00 43 16 00 00" },
        // A whole number a float cannot hold goes out as the float it becomes.
        { "/a 16777217", "2F 61 00 00 2C 66 00 00 4B 80 00 00" },
        { "/a 12abc", "2F 61 00 00 2C 69 00 00 00 00 00 0C" },
        { "/a abc12", "2F 61 00 00 2C 73 00 00 61 62 63 31 32 00 00 00" },
        // A quoted number is a string; an empty quoted argument is four zero bytes.
        { "/a \"5\"", "2F 61 00 00 2C 73 00 00 35 00 00 00" },
        { "/a \"\" 1", "2F 61 00 00 2C 73 69 00 00 00 00 00 00 00 00 01" },
        // Inner quotes stay; a quoted address keeps its quotes; runs of blanks split once.
        { "/a a\"b c\"", "2F 61 00 00 2C 73 00 00 61 22 62 20 63 00 00 00" },
        { "\"/a b\"", "22 2F 61 20 62 22 00 00 2C 00 00 00" },
        { "/a   x  ", "2F 61 00 00 2C 73 00 00 78 00 00 00" },
        // Only the blank separates.
        { "/a\tb", "2F 61 09 62 00 00 00 00 2C 00 00 00" },
        // Nothing to send.
        { "", nullptr },
        { "    ", nullptr },
        { "/a 2147483648", nullptr },
        { "/a 1e10", nullptr },
    };
    for (const OscCase &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QByteArray> message = osc::encodeMessage(QByteArray(c.text));
        if (!c.bytes) {
            EXPECT_FALSE(message.has_value());
            continue;
        }
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->toHex(' ').toUpper(), hex(c.bytes).toHex(' ').toUpper());
    }
}

TEST(OscEncoder, RefusesTextsTooLongForTheOriginalCounts)
{
    EXPECT_TRUE(osc::encodeMessage("/" + QByteArray(32000, 'a')).has_value());
    EXPECT_FALSE(osc::encodeMessage("/" + QByteArray(32767, 'a')).has_value());
    // Short text, long message: many padded string arguments.
    QByteArray many = "/a";
    for (int i = 0; i < 4000; ++i)
        many += " abcde";
    EXPECT_LE(many.size(), 32767);
    EXPECT_FALSE(osc::encodeMessage(many).has_value());
}

TEST(OscEncoder, SplitKeepsQuotesAndAnUnclosedQuoteRunsToTheEnd)
{
    EXPECT_EQ(osc::splitWhitespaceQuotes("a \"b c\" d"),
              (QList<QByteArray> { "a", "\"b c\"", "d" }));
    EXPECT_EQ(osc::splitWhitespaceQuotes("a \"b c d"), (QList<QByteArray> { "a", "\"b c d" }));
}

} // namespace
} // namespace kvx

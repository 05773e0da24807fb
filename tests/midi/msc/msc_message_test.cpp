// Message building: every MSC command against the published frame, MMC, SysEx pairing.
#include "midi/msc/msc_message.h"
#include "midi/msc/msc_tables.h"

#include <gtest/gtest.h>

namespace kvx::msc {
namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Q number "1.5", Q list "2", Q path "A", time 01:02:03 frame 4 subframe 5, SET lists
// 01 02 / 7F 00, macro 0C, hex box "1 2 3".
MscFields sampleFields(int device, int commandRow)
{
    MscFields f;
    f.device = device;
    f.formatRow = 1; // 01 Lighting (General)
    f.commandRow = commandRow;
    f.control1 = 1;
    f.control2 = 2;
    f.value1 = 0x7F;
    f.value2 = 0;
    f.macro = 0x0C;
    f.qNumber = QStringLiteral("1.5");
    f.qList = QStringLiteral("2");
    f.qPath = QStringLiteral("A");
    f.hexString = QStringLiteral("1 2 3");
    f.time = { "01", "02", "03", "04", "05" };
    return f;
}

TEST(MscMessage, EveryCommandMatchesThePublishedLayoutForSeveralDevices)
{
    // command row -> command byte and data bytes between it and F7
    struct Case
    {
        int row;
        const char *commandAndData;
    };
    const std::vector<Case> cases = {
        { 0, "00 12 03" },
        { 1, "01 31 2E 35 00 32 00 41" },
        { 2, "02 31 2E 35 00 32 00 41" },
        { 3, "03 31 2E 35 00 32 00 41" },
        { 4, "04 01 02 03 04 05 31 2E 35 00 32 00 41" },
        { 5, "05 31 2E 35 00 32 00 41" },
        { 6, "06 01 02 7F 00 01 02 03 04 05" },
        { 7, "07 0C" },
        { 8, "08" },
        { 9, "09" },
        { 10, "0A" },
        { 11, "0B 31 2E 35 00 32 00 41" },
        { 12, "10 31 2E 35 00 32 00 41" },
        { 13, "11 32" },
        { 14, "12 32" },
        { 15, "13 32" },
        { 16, "14 32" },
        { 17, "15 32" },
        { 18, "16 32" },
        { 19, "17 32" },
        { 20, "18 01 02 03 04 05 00 32" },
        { 21, "19 32" },
        { 22, "1A 32" },
        { 23, "1B 32" },
        { 24, "1C 32" },
        { 25, "1D 41" },
        { 26, "1E 41" },
    };
    ASSERT_EQ(int(cases.size()), kMscCommandRows);
    for (int device : { 0x00, 0x01, 0x45, 0x7F }) {
        for (const Case &c : cases) {
            const QByteArray expected = QByteArray("\xF0\x7F", 2) + char(device) + char(0x02)
                + char(0x01) + hex(c.commandAndData) + char(0xF7);
            const auto bytes = buildMscBytes(sampleFields(device, c.row));
            ASSERT_TRUE(bytes) << c.row;
            EXPECT_EQ(bytes->toHex(' '), expected.toHex(' '))
                << "row " << c.row << " device " << device;
            // The editor text is the same bytes.
            EXPECT_EQ(messageText(*bytes), QString::fromLatin1(expected.toHex(' ')).toUpper());
        }
    }
}

TEST(MscMessage, ExamplesWithEmptyFieldsAndLimits)
{
    MscFields go;
    go.device = 1;
    go.formatRow = 1;
    go.commandRow = Go;
    go.qNumber = "5";
    go.qList = "1";
    EXPECT_EQ(messageText(*buildMscBytes(go)), "F0 7F 01 02 01 01 35 00 31 F7");

    MscFields allOff;
    allOff.device = 0x7F;
    allOff.formatRow = 63; // 7F All-types
    allOff.commandRow = AllOff;
    EXPECT_EQ(messageText(*buildMscBytes(allOff)), "F0 7F 7F 02 7F 08 F7");

    MscFields timed;
    timed.commandRow = TimedGo;
    timed.time = { "00", "00", "10", "5", "" };
    timed.qNumber = "2";
    EXPECT_EQ(messageText(*buildMscBytes(timed)), "F0 7F 00 02 00 04 00 00 0A 05 00 32 F7");

    // Hours 23 and minutes 59 as plain values; placeholders and empty boxes count 0.
    MscFields clock;
    clock.commandRow = SetClock;
    clock.time = { "23", "59", "ss", "", "99" };
    EXPECT_EQ(messageText(*buildMscBytes(clock)), "F0 7F 00 02 00 18 17 3B 00 00 63 F7");

    // A Q path without a Q list keeps its place behind two delimiters.
    MscFields path;
    path.commandRow = Go;
    path.qNumber = "1";
    path.qPath = "2";
    EXPECT_EQ(messageText(*buildMscBytes(path)), "F0 7F 00 02 00 01 31 00 00 32 F7");
    EXPECT_EQ(hexPairs(qPathBytes("2", "")), " 00 00 32");

    // An empty hex box: the command byte 00 closes the frame.
    MscFields reserved;
    EXPECT_EQ(messageText(*buildMscBytes(reserved)), "F0 7F 00 02 00 00 F7");

    MscFields none;
    none.commandRow = -1;
    EXPECT_FALSE(buildMscBytes(none));
}

TEST(MscMessage, MmcFramesAndLocate)
{
    EXPECT_EQ(messageText(*buildMmcBytes(0x7F, 1, {})), "F0 7F 7F 06 02 F7");
    EXPECT_EQ(messageText(*buildMmcBytes(0x01, kMmcLocateRow, { "01", "02", "03", "4", "0" })),
              "F0 7F 01 06 44 06 01 01 02 03 04 00 F7");
    EXPECT_EQ(messageText(*buildMmcBytes(0x10, 10, {})), "F0 7F 10 06 0D F7");
    EXPECT_FALSE(buildMmcBytes(0, 12, {}));
}

TEST(MscMessage, HexPairing)
{
    struct Case
    {
        const char *box;
        const char *sysex; // formatSysex
        const char *bytes; // bytes of the formatted text
    };
    const std::vector<Case> cases = {
        { "", "", "" },
        { "F07", "F0 07", "F0 07" },
        { "F07F0", "F0 7F 00", "F0 7F 00" },
        { "F0 43 10 F7", "F0 43 10 F7", "F0 43 10 F7" },
        { "F", "0F", "0F" },
        { " F 0  4 3 ", "F0 43", "F0 43" },
        // Pasted text is not filtered: a pair is read up to its first non-hex character.
        { "G11G", "G1 1G", "00 01" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(formatSysex(c.box), c.sysex) << c.box;
        EXPECT_EQ(pairedHexBytes(formatSysex(c.box)), hex(c.bytes)) << c.box;
    }
    EXPECT_EQ(hexstringFormat("1 2 3"), "12 03 ");
    EXPECT_EQ(hexstringFormat(""), "");
}

TEST(MscMessage, QFieldsKeepPrintableAsciiOnly)
{
    EXPECT_EQ(printableAscii(QStringLiteral("1.5\t\u00e9A~\u20ac")), "1.5A~");
    EXPECT_EQ(hexPairs(qNumberBytes("1.5")), " 31 2E 35");
    EXPECT_EQ(hexPairs(qListBytes("1")), " 00 31");
    EXPECT_EQ(qListBytes(""), QByteArray());
}

TEST(MscMessage, TablesHaveTheirRows)
{
    EXPECT_EQ(mscCommandFormatNames().size(), kCommandFormatRows);
    EXPECT_EQ(mscCommandFormatNames().filter("--  -------").size(), 7);
    EXPECT_EQ(mscCommandNames().size(), kMscCommandRows);
    EXPECT_EQ(mmcCommandNames().size(), kMmcCommandRows);
    EXPECT_EQ(mmcCommandNames().at(kMmcLocateRow), "44  Locate");
    EXPECT_EQ(valueRowNames().at(127), "7F");
    EXPECT_EQ(commandName("01  GO"), "GO");
}

} // namespace
} // namespace kvx::msc

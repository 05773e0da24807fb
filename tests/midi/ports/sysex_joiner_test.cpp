// How a JACK MIDI input joins a system-exclusive message that arrives in pieces, and what
// it passes on or drops around one.
#include "platform/midi/jack_midi_ports.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace kvx::test {
namespace {

// Spaces are stripped first, so bytes may be written apart or run together: "903C64" gives the
// three bytes 90h, 3Ch and 64h.
QByteArray eventHex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The filler 11h is below 80h, so MIDI reads it as data. A filler of 80h or more would be a status
// byte and could end the message early.
QByteArray sysExData(int count)
{
    return QByteArray(count, '\x11');
}

struct JoinCase
{
    const char *what;
    std::vector<QByteArray> events;
    // Lower case, because the results are built with toHex, which writes lower-case digits.
    QStringList passed; // hex of each message passed on, in order
    int lost = 0;
};

TEST(SysExJoiner, JoinsPassesAndDropsAsTheEventsCome)
{
    // The limit counts the F0 and F7 bytes too. The longest accepted case is 1 + (max/2 - 1) +
    // (max/2 - 1) + 1 = max bytes. The case after it has one more data byte in its first piece,
    // which makes max + 1. Both sums need max to be even.
    const int max = int(midi::kMaxSysExBytes);
    const JoinCase cases[] = {
        { "whole in one event", { eventHex("F07F7F021001F7") }, { "f07f7f021001f7" } },
        { "split in two", { eventHex("F07F7F0210"), eventHex("01F7") }, { "f07f7f021001f7" } },
        { "end byte alone",
          { eventHex("F07F"), eventHex("7F021001"), eventHex("F7") },
          { "f07f7f021001f7" } },
        { "clock inside passes at once",
          { eventHex("F07F7F"), eventHex("F8"), eventHex("021001F7") },
          { "f8", "f07f7f021001f7" } },
        { "cut short by a note", { eventHex("F07F7F"), eventHex("903C64") }, { "903c64" }, 1 },
        { "a new one before the end",
          { eventHex("F07F"), eventHex("F07F7F0601F7") },
          { "f07f7f0601f7" },
          1 },
        { "ordinary events untouched",
          { eventHex("903C64"), eventHex("C005"), eventHex("F7") },
          { "903c64", "c005", "f7" } },
        { "longest that fits",
          { eventHex("F0") + sysExData(max / 2 - 1), sysExData(max / 2 - 1) + eventHex("F7") },
          { QString::fromLatin1((eventHex("F0") + sysExData(max - 2) + eventHex("F7")).toHex()) } },
        { "one byte too long, then a note",
          { eventHex("F0") + sysExData(max / 2), sysExData(max / 2 - 1) + eventHex("F7"),
            eventHex("903C64") },
          { "903c64" },
          1 },
        { "too long in one event", { eventHex("F0") + sysExData(max) + eventHex("F7") }, {}, 1 },
    };
    for (const JoinCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new joiner for each case, so an unfinished message from one case cannot run into the
        // next.
        midi::SysExJoiner joiner;
        QStringList passed;
        int lost = 0;
        for (const QByteArray &e : c.events)
            joiner.feed(
                reinterpret_cast<const uint8_t *>(e.constData()), std::size_t(e.size()),
                [&](const uint8_t *bytes, std::size_t length) {
                    // The bytes are turned into a string inside the callback, so nothing here
                    // depends on the pointer after the call returns.
                    passed << QString::fromLatin1(
                        QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length))
                            .toHex());
                },
                [&] { ++lost; });
        // The list comparison also checks order: the clock byte F8 has to come out before the
        // message it interrupted.
        EXPECT_EQ(passed, c.passed);
        EXPECT_EQ(lost, c.lost);
    }
}

} // namespace
} // namespace kvx::test

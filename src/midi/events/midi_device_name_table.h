/*
 * Stores the names as separate fields and also gives access to them by number. Both name()
 * overloads go through memberAt(), which turns the number into a pointer to member, so reading and
 * writing share one order.
 */
#pragma once
// The 32 channel device names: port A channels 1..16, then port B channels 1..16.
// Plain data; UI thread.
#include <QString>
#include <array>

namespace kvx {

struct MidiDeviceNameTable
{
    // The field order here does not decide the numbering; the list in memberAt() does. A field
    // added here needs its entry there and a new count().
    QString portA1;
    QString portA2;
    QString portA3;
    QString portA4;
    QString portA5;
    QString portA6;
    QString portA7;
    QString portA8;
    QString portA9;
    QString portA10;
    QString portA11;
    QString portA12;
    QString portA13;
    QString portA14;
    QString portA15;
    QString portA16;
    QString portB1;
    QString portB2;
    QString portB3;
    QString portB4;
    QString portB5;
    QString portB6;
    QString portB7;
    QString portB8;
    QString portB9;
    QString portB10;
    QString portB11;
    QString portB12;
    QString portB13;
    QString portB14;
    QString portB15;
    QString portB16;

    // Name number 0..31 in table order (port A 1..16, then port B 1..16).
    QString &name(int index) { return this->*memberAt(index); }
    // Name 0 is portA1, 15 is portA16 and 16 is portB1, so port B channel position 3 is name 16 +
    // 3 = 19, portB4.
    const QString &name(int index) const { return this->*memberAt(index); }
    static constexpr int count() { return 32; }

    // Compares the fields one by one, so one differing name makes two tables unequal.
    bool operator==(const MidiDeviceNameTable &) const = default;

private:
    // Precondition: index lies in 0..31, since the look-up does no range check.
    static QString MidiDeviceNameTable::*memberAt(int index)
    {
        // Pointers to members hold no object address, so one constant list serves all tables.
        static constexpr std::array<QString MidiDeviceNameTable::*, 32> members {
            &MidiDeviceNameTable::portA1,  &MidiDeviceNameTable::portA2,
            &MidiDeviceNameTable::portA3,  &MidiDeviceNameTable::portA4,
            &MidiDeviceNameTable::portA5,  &MidiDeviceNameTable::portA6,
            &MidiDeviceNameTable::portA7,  &MidiDeviceNameTable::portA8,
            &MidiDeviceNameTable::portA9,  &MidiDeviceNameTable::portA10,
            &MidiDeviceNameTable::portA11, &MidiDeviceNameTable::portA12,
            &MidiDeviceNameTable::portA13, &MidiDeviceNameTable::portA14,
            &MidiDeviceNameTable::portA15, &MidiDeviceNameTable::portA16,
            &MidiDeviceNameTable::portB1,  &MidiDeviceNameTable::portB2,
            &MidiDeviceNameTable::portB3,  &MidiDeviceNameTable::portB4,
            &MidiDeviceNameTable::portB5,  &MidiDeviceNameTable::portB6,
            &MidiDeviceNameTable::portB7,  &MidiDeviceNameTable::portB8,
            &MidiDeviceNameTable::portB9,  &MidiDeviceNameTable::portB10,
            &MidiDeviceNameTable::portB11, &MidiDeviceNameTable::portB12,
            &MidiDeviceNameTable::portB13, &MidiDeviceNameTable::portB14,
            &MidiDeviceNameTable::portB15, &MidiDeviceNameTable::portB16
        };
        return members[std::size_t(index)];
    }
};

} // namespace kvx

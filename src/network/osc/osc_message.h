#pragma once
// One OSC message as the input reads it (address and its first argument only), the two
// readers of incoming datagrams - binary OSC and the "KVX/address arg" text form - and the
// writer of the one-argument messages the program sends. Pure functions; every read is
// bounds-checked, since the bytes come from the network. Any thread.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kvx::osc {

struct OscMessage
{
    QString address;
    QString typeTag; // "i", "f", "s", "u" (other or none); empty: text form without argument
    QString stringValue;
    int16_t intValue = 0;
    float floatValue = 0.0f;
};

// The binary form; nothing when the datagram has no type-tag string or ends inside the
// argument.
std::optional<OscMessage> parsePacket(const QByteArray &datagram);
// The text form: "KVX" (any case), the address, a blank and one argument. Nothing when an
// integer argument does not fit 16 bits.
std::optional<OscMessage> parseText(const QByteArray &datagram);
// Part `index` of the address split at "/" (part 0 is before the leading "/"); empty when
// there are fewer parts.
QString addressPart(const OscMessage &message, int index);
// The argument as a number: the integer or the float, otherwise 0.
float numericArg(const OscMessage &message);

// One-argument messages: address, type tag and argument, each zero-padded to four bytes,
// numbers big-endian; text in Windows-1252.
QByteArray encodeString(const QString &address, const QString &value);
QByteArray encodeFloat(const QString &address, float value);
QByteArray encodeInteger(const QString &address, int32_t value);

// The bytes as "0A 1B 2C"; as one character per byte; as text up to the first zero byte.
QString byteArrayToHexStr(const QByteArray &bytes);
QString byteArrayToAsciiStr(const QByteArray &bytes);
QString byteArrayToString(const QByteArray &bytes);

} // namespace kvx::osc

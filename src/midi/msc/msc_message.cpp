/*
 * Turns the editor's field values into message bytes and converts between those bytes and hex
 * text. Both builders start with the shared header, add the command byte and its data, and close
 * with F7; they return nothing for a command row out of range. Which data an MSC message carries
 * depends on the field use looked up for its command, so a filled field the command does not use
 * is left out. Hex text is first split into pairs and then read back by position.
 */
#include "midi/msc/msc_message.h"

#include "midi/msc/msc_tables.h"
#include "platform/numeric/numeric.h"
#include "platform/text/windows_1252.h"

#include <algorithm>
#include <cmath>

namespace kvx::msc {

namespace {

constexpr char kF0 = char(0xF0);
constexpr char kF7 = char(0xF7);

QByteArray header(int device, int subId)
{
    QByteArray b;
    // The device is clamped to 0..127 because a data byte inside a system-exclusive message must
    // keep its top bit clear.
    b.append(kF0).append(char(0x7F)).append(char(std::clamp(device, 0, 127))).append(char(subId));
    return b;
}

int listByte(int row)
{
    return std::clamp(row, 0, kValueRows - 1);
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Blanks dropped, pairs of two; an odd last character gets a leading "0".
QStringList pairsOf(const QString &text)
{
    QString chars = text;
    chars.remove(QLatin1Char(' '));
    QStringList pairs;
    // "1 234" becomes "12", "34", while "123" becomes "12", "03": the padding goes before the odd
    // digit, so its value stays 3.
    for (qsizetype i = 0; i < chars.size(); i += 2) {
        if (i + 1 < chars.size())
            pairs << chars.mid(i, 2);
        else
            pairs << QStringLiteral("0") + chars.at(i);
    }
    return pairs;
}

} // namespace

int timeFieldValue(const QString &text, int max)
{
    const double v = numeric::intFloor(numeric::val(text));
    if (!(v > 0)) // also a text without a number
        return 0;
    // The limit is applied while the value is still a double, so a huge typed number is never
    // converted to an int out of range. With max 59, "75" gives 59.
    return int(std::min<double>(v, max));
}

QByteArray timeBytes(const MscTime &time)
{
    const QString *fields[5]
        = { &time.hours, &time.mins, &time.secs, &time.frames, &time.subframes };
    QByteArray b;
    for (int i = 0; i < 5; ++i)
        b.append(char(timeFieldValue(*fields[i], kTimeMaxima[i])));
    return b;
}

QByteArray qNumberBytes(const QString &qNumber)
{
    return text::toWindows1252(qNumber);
}

QByteArray qListBytes(const QString &qList)
{
    if (qList.isEmpty())
        return {};
    return QByteArray(1, '\0') + text::toWindows1252(qList);
}

QByteArray qPathBytes(const QString &qPath, const QString &qList)
{
    if (qPath.isEmpty())
        return {};
    // The 00 bytes keep the fields apart. Number 1, list 2 and path 5 give 31 00 32 00 35; without
    // the list the result is 31 00 00 35, so the path cannot be taken for a list.
    return QByteArray(qList.isEmpty() ? 2 : 1, '\0') + text::toWindows1252(qPath);
}

QString hexPairs(const QByteArray &bytes)
{
    QString s;
    // The cast to uchar keeps bytes from 80 up from turning negative where char is signed.
    for (char c : bytes)
        s += QStringLiteral(" %1").arg(uchar(c), 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

std::optional<QByteArray> buildMscBytes(const MscFields &f)
{
    if (f.commandRow < 0 || f.commandRow >= kMscCommandRows)
        return std::nullopt;
    const QStringList &formats = mscCommandFormatNames();
    const int format = rowByte(formats.value(std::clamp(f.formatRow, 0, kCommandFormatRows - 1)));
    const int command = rowByte(mscCommandNames().at(f.commandRow));
    QByteArray b = header(f.device, 0x02);
    b.append(char(format)).append(char(command));
    // The data follows the fields the command uses, in the order of the published layout.
    const CommandFieldUse use = fieldUse(f.commandRow);
    // The box text is paired first because pairedHexBytes reads fixed positions: "123" becomes "12
    // 03 " and then the bytes 12 03.
    if (use.hex)
        b += pairedHexBytes(hexstringFormat(f.hexString));
    if (use.setLists) {
        for (int v : { f.control1, f.control2, f.value1, f.value2 })
            b.append(char(listByte(v)));
    }
    if (use.time)
        b += timeBytes(f.time);
    if (use.macro)
        b.append(char(listByte(f.macro)));
    switch (use.cue) {
    case CueFields::All:
        b += qNumberBytes(f.qNumber) + qListBytes(f.qList) + qPathBytes(f.qPath, f.qList);
        break;
    case CueFields::ListOnly:
        // SET_CLOCK carries the Q list behind the time, delimited; for the other list
        // commands the Q list is the only field and comes straight after the command.
        b += use.time ? qListBytes(f.qList) : text::toWindows1252(f.qList);
        break;
    case CueFields::PathOnly:
        // The path is the only cue field here, so it needs no 00 in front.
        b += text::toWindows1252(f.qPath);
        break;
    case CueFields::None:
        break;
    }
    b.append(kF7);
    return b;
}

std::optional<QByteArray> buildMmcBytes(int device, int commandRow, const MscTime &time)
{
    if (commandRow < 0 || commandRow >= kMmcCommandRows)
        return std::nullopt;
    QByteArray b = header(device, 0x06);
    b.append(char(rowByte(mmcCommandNames().at(commandRow))));
    if (commandRow == kMmcLocateRow) {
        // Locate: six data bytes follow, sub-command 01 (target) and the time.
        b.append(char(0x06)).append(char(0x01));
        // For 01:02:03, frame 4, subframe 5, the data after the command byte reads 06 01 01 02 03
        // 04 05; the count 06 covers the sub-command and the five time bytes.
        b += timeBytes(time);
    }
    b.append(kF7);
    return b;
}

QString messageText(const QByteArray &bytes)
{
    // Drops the blank that hexPairs puts before the first pair; empty input stays empty.
    return hexPairs(bytes).mid(1);
}

QString formatSysex(const QString &boxText)
{
    return pairsOf(boxText).join(QLatin1Char(' '));
}

QString hexstringFormat(const QString &boxText)
{
    const QStringList pairs = pairsOf(boxText);
    if (pairs.isEmpty())
        return {};
    return pairs.join(QLatin1Char(' ')) + QLatin1Char(' ');
}

QByteArray pairedHexBytes(const QString &pairedText)
{
    QByteArray b;
    // Each step of three skips two digits and a blank, so the trailing blank from hexstringFormat
    // starts no extra byte.
    for (qsizetype i = 0; i < pairedText.size(); i += 3) {
        int v = 0;
        for (qsizetype k = i; k < i + 2 && k < pairedText.size(); ++k) {
            const int d = hexDigit(pairedText.at(k));
            if (d < 0)
                break;
            v = v * 16 + d;
        }
        b.append(char(v));
    }
    return b;
}

bool isTimeKey(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == QChar(8);
}

std::optional<QChar> hexKey(QChar key, const QString &boxText)
{
    const QChar k = key.toUpper();
    // The key is upper-cased before the test, so a typed "a" is returned as "A".
    if (hexDigit(k) >= 0 && k.unicode() < 0x80)
        return k;
    if (k == QChar(8))
        return k;
    if (k == u' ' && !boxText.endsWith(u' '))
        return k;
    return std::nullopt;
}

bool isQFieldChar(QChar c)
{
    // The range ends at 7E, which also shuts out the delete character 7F.
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}

QString printableAscii(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (isQFieldChar(c))
            out += c;
    return out;
}

} // namespace kvx::msc

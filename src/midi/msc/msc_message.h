#pragma once
// Composes MSC, MMC and SysEx messages from the editor's field values, as bytes (what is
// stored and sent) and as the hex text the editor shows. MSC uses the universal real-time
// frame F0 7F <device> 02 <format> <command> <data> F7, MMC F0 7F <device> 06 <command>
// <data> F7; SysEx is sent exactly as typed. Pure functions; any thread but the render
// thread (they allocate).
#include <QByteArray>
#include <QString>
#include <optional>

namespace kvx::msc {

// The five time boxes, as typed (decimal text; "hh" and the like count 0).
struct MscTime
{
    QString hours = QStringLiteral("00");
    QString mins = QStringLiteral("00");
    QString secs = QStringLiteral("00");
    QString frames = QStringLiteral("00");
    QString subframes = QStringLiteral("00");
};

// Largest value of each time field, hours first.
inline constexpr int kTimeMaxima[5] = { 23, 59, 59, 29, 99 };

// The value of a time box: its leading whole number, kept within 0..max.
int timeFieldValue(const QString &text, int max);
// hours, minutes, seconds, frames, subframes as five bytes.
QByteArray timeBytes(const MscTime &time);

// Everything the MSC page contributes to a message. Row indexes are the lists' rows.
struct MscFields
{
    int device = 0;
    int formatRow = 0;
    int commandRow = 0;
    int control1 = 0;
    int control2 = 0;
    int value1 = 0;
    int value2 = 0;
    int macro = 0;
    QString qNumber;
    QString qList;
    QString qPath;
    QString hexString; // free hex data of "00  Reserved"
    MscTime time;
};

// The cue fields as message data: the Q number's characters; the Q list behind one 00;
// the Q path behind one 00, or 00 00 when there is no Q list.
QByteArray qNumberBytes(const QString &qNumber);
QByteArray qListBytes(const QString &qList);
QByteArray qPathBytes(const QString &qPath, const QString &qList);
// The same bytes as editor text: one blank before each hex pair (" 31 2E 35").
QString hexPairs(const QByteArray &bytes);

// The MSC message, or nothing when no command row is chosen.
std::optional<QByteArray> buildMscBytes(const MscFields &fields);
// The MMC message of MMC command row `commandRow` (Locate carries the time).
std::optional<QByteArray> buildMmcBytes(int device, int commandRow, const MscTime &time);

// Message text: each byte as two upper-case hex digits, single blanks between.
QString messageText(const QByteArray &bytes);

// The SysEx box as hex pairs: blanks dropped, a blank after every second character, an
// odd last character padded to "0x". Characters are not checked.
QString formatSysex(const QString &boxText);
// The free hex box paired the same way, with one blank after the last pair; empty for an
// empty box.
QString hexstringFormat(const QString &boxText);
// The bytes of paired hex text: the pair at every third position. A pair is read up to
// its first non-hex character, so "G1" gives 00 and "1G" gives 01.
QByteArray pairedHexBytes(const QString &pairedText);

// Key filters of typed keys. Time fields take digits and backspace. Hex boxes take hex
// digits (upper-cased), backspace, and a blank unless the text already ends in one; the
// key to insert, or nothing when the key is dropped.
bool isTimeKey(QChar key);
std::optional<QChar> hexKey(QChar key, const QString &boxText);

// Q fields take printable ASCII only, so nothing above 7F lands inside a SysEx message.
bool isQFieldChar(QChar c);
QString printableAscii(const QString &text);

} // namespace kvx::msc

#include "midi/ports/incoming_sysex.h"

namespace kvx {

namespace {

QString hex2(uint8_t b)
{
    static const char digits[] = "0123456789ABCDEF";
    const char text[2] = { digits[b >> 4], digits[b & 0x0F] };
    return QString::fromLatin1(text, 2);
}

// A whole message: F0, data bytes below 80 hex, F7 last.
bool wellFormed(const uint8_t *b, std::size_t n)
{
    if (!b || n < 2 || b[0] != 0xF0 || b[n - 1] != 0xF7)
        return false;
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (b[i] >= 0x80)
            return false;
    return true;
}

SysExAction mscAction(const uint8_t *b, std::size_t n, int &fireList)
{
    // F0 7F id 02 10 cmd ...: the command is byte 5.
    if (n < 7)
        return SysExAction::None;
    switch (b[5]) {
    case 0x01:
        // Only a GO without a cue number moves the show: F0 7F id 02 10 01 F7, or the
        // same with two zero bytes before F7.
        if (n == 7 || (n == 9 && b[6] == 0 && b[7] == 0))
            return SysExAction::MscGo;
        return SysExAction::None;
    case 0x02:
        return SysExAction::MscStop;
    case 0x0A:
        return SysExAction::MscReset;
    case 0x08:
        return SysExAction::MscAllOff;
    case 0x07:
        if (n >= 8 && b[6] >= 1 && b[6] <= 4) {
            fireList = b[6];
            return SysExAction::MscFire;
        }
        return SysExAction::None;
    default:
        return SysExAction::None;
    }
}

SysExAction mmcAction(const uint8_t *b, std::size_t n)
{
    // F0 7F id 06 cmd F7: the command is byte 4.
    if (n < 6)
        return SysExAction::None;
    switch (b[4]) {
    case 0x01:
        return SysExAction::MmcStop;
    case 0x02:
        return SysExAction::MmcPlay;
    case 0x03:
        return SysExAction::MmcDeferredPlay;
    case 0x04:
        return SysExAction::MmcFastForward;
    case 0x05:
        return SysExAction::MmcRewind;
    default:
        return SysExAction::None;
    }
}

} // namespace

QString sysExText(const uint8_t *bytes, std::size_t length)
{
    QString text;
    if (!bytes)
        return text;
    text.reserve(qsizetype(length) * 3);
    for (std::size_t i = 0; i < length; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += hex2(bytes[i]);
    }
    return text;
}

IncomingSysEx parseIncomingSysEx(const uint8_t *b, std::size_t n, const QString &mscIdText,
                                 bool fullFramesOnly)
{
    IncomingSysEx out;
    if (!wellFormed(b, n) || n < 5 || b[1] != 0x7F)
        return out;
    // MTC full frame F0 7F id 01 01 hh mm ss ff F7, whatever the device ID.
    if (b[3] == 0x01 && b[4] == 0x01) {
        if (n == 10) {
            out.action = SysExAction::FullFrame;
            out.frame = { hex2(b[5]), hex2(b[6]), hex2(b[7]), hex2(b[8]) };
        }
        return out;
    }
    if (fullFramesOnly)
        return out;
    // The all-call test first; a message that passes it is not taken again for the own
    // ID, so an ID of 7F does not run a command twice.
    const bool forUs = b[2] == 0x7F || (!mscIdText.isEmpty() && hex2(b[2]) == mscIdText);
    if (!forUs)
        return out;
    if (b[3] == 0x02 && b[4] == 0x10)
        out.action = mscAction(b, n, out.fireList);
    else if (b[3] == 0x06)
        out.action = mmcAction(b, n);
    return out;
}

} // namespace kvx

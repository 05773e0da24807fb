#pragma once
// Reads what a received system-exclusive message asks of the show: an MTC full frame, an
// MSC command (format 10 hex, sound) or an MMC command, addressed to all devices (7F) or
// to this system's own ID. Every byte is bounds-checked; a malformed, truncated or
// unknown message asks nothing. Pure function; any thread.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvx {

enum class SysExAction {
    None,
    FullFrame, // timecode.fframe with `frame`
    MscGo, // GO without a cue number
    MscStop,
    MscReset,
    MscAllOff,
    MscFire, // external trigger list `fireList`
    MmcStop,
    MmcPlay,
    MmcDeferredPlay,
    MmcFastForward,
    MmcRewind,
};

struct IncomingSysEx
{
    SysExAction action = SysExAction::None;
    // Full frame: hours (with the rate bits), minutes, seconds, frames as two upper-case
    // hex digits each.
    std::array<QString, 4> frame;
    int fireList = 0; // 1..4
};

// The text form of a message: each byte as two upper-case hex digits, separated by
// single blanks ("F0 7F 01 06 02 F7"). Empty for no bytes.
QString sysExText(const uint8_t *bytes, std::size_t length);

// `mscIdText` is the own device ID as two upper-case hex digits ("05"), or empty while
// the cue-control port has not been started (then only all-call messages act).
// `fullFramesOnly`: the timecode port, which answers neither MSC nor MMC.
IncomingSysEx parseIncomingSysEx(const uint8_t *bytes, std::size_t length, const QString &mscIdText,
                                 bool fullFramesOnly = false);

} // namespace kvx

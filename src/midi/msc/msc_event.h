#pragma once
// One MSC, MMC or SysEx event of a cue. Plain data; UI thread.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace kvx {

struct MscEvent
{
    int16_t commandFormat = 0;
    int16_t command = 0;
    int16_t device = 0;
    int16_t control1 = 0;
    int16_t control2 = 0;
    int16_t value1 = 0;
    int16_t value2 = 0;
    int16_t macro = 0;
    uint8_t port = 0; // 255 port A, 0 port B
    QString hexData;
    QString qNumber;
    QString qList;
    QString qPath;
    QString hours;
    QString mins;
    QString secs;
    QString frames;
    QString subframes;
    int16_t next = 0; // next event of the cue; 999 ends the chain
    // The message exactly as sent, F0 ... F7. Held as bytes so that no text conversion
    // can alter a byte on its way to the file and back.
    QByteArray outputString;
    int16_t eventType = 0; // 0 MSC, 1 MMC, 2 SysEx
    int16_t reserved = 0; // carried through the show file unchanged

    bool operator==(const MscEvent &) const = default;
};

} // namespace kvx

#pragma once
// A stored serial/network message kept apart from any cue. Plain data; UI thread.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace kvx {

struct SerialFavourite
{
    int16_t port = 0;
    QString data;
    int16_t asciiFormat = 0; // -1/0
    int16_t includeCrLf = 0; // -1/0
    QString comment;
    QByteArray hexData;
    int16_t messageType = 0; // 0 HEX, 1 ASCII, 2 OSC

    bool operator==(const SerialFavourite &) const = default;
};

} // namespace kvx

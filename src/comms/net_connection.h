#pragma once
// One telnet connection or UDP destination of the show. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct NetConnection
{
    QString address; // "0.0.0.0" = not set
    int32_t port = 0;
    QString name;
    int16_t enabled = 0; // -1/0
    int16_t isOpen = 0; // run-time state, written as it stands
    int16_t reconnect = 0; // -1/0

    bool operator==(const NetConnection &) const = default;
};

} // namespace kvx

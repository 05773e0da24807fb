#pragma once
// Run-time state of one sequence player (not saved). Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct SeqPlayer
{
    int16_t active = 0;
    int16_t row = 0;
    QString name;
    int32_t slot = 0;
    int16_t port = 0;
    double startMs = 0.0;
    int32_t nextEvent = 0;
    int32_t lastEvent = 0;
    QString timeText;
    int16_t loop = 0;

    bool operator==(const SeqPlayer &) const = default;
};

} // namespace kvx

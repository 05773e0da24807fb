#pragma once
// What one row of the sequence player window shows: computed by the players' refresh,
// drawn by the window. Colours are 0xRRGGBB. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct SeqPlayerRowView
{
    static constexpr uint32_t kBlack = 0x000000;
    static constexpr uint32_t kWhite = 0xFFFFFF;
    static constexpr uint32_t kPlayingText = 0xFF0000;
    static constexpr uint32_t kPlayingBack = 0xC0FFC0;
    static constexpr uint32_t kTimeEmpty = 0x008000;
    static constexpr uint32_t kTimeIdle = 0x00C000;
    static constexpr uint32_t kTimePlaying = 0x00FF00;

    QString name;
    uint32_t nameText = kBlack;
    uint32_t nameBack = kWhite;
    int action = 0; // 0 Play, 1 Stop, 2 Loop
    int port = 0; // 0 A, 1 B
    bool actionEnabled = true;
    bool portEnabled = true;
    bool seqAddEnabled = true;
    bool editEnabled = false;
    QString editCaption = QStringLiteral("Edit");
    QString timeText = QStringLiteral("00:0 / 00:0");
    uint32_t timeColour = kTimeEmpty;
    bool playing = false;

    bool operator==(const SeqPlayerRowView &) const = default;
};

} // namespace kvx

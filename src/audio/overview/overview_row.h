#pragma once
// One player's row of the player overview: what its File/Action and Progress cells show,
// the colours of the bar drawn under the text, and where the row stands in the grids.
// Plain data and the functions that fill it; UI thread.
#include <QString>

#include <cstdint>

namespace kvx {

struct PlayerEntry;
struct PlayerState;

// 0xRRGGBB.
constexpr uint32_t overviewRgb(int r, int g, int b)
{
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

struct OverviewRow
{
    QString timeText = QStringLiteral("00:00 / 00:00");
    int32_t lengthFrames = 0;
    int32_t positionFrames = 0; // since the start position; while seeking, the chosen one
    bool staticRow = true; // false: listed in the lower grid only while it plays (split)
    int gridRow = 0; // 1.. in the grid that shows it; 0 not shown
    float progress = 0;
    bool active = false; // playing, as the last rebuild saw it
    int visibilityGroup = 1;
    QString entryText;
    // Changes whenever the File/Action cell must be repainted (the progress as text while
    // playing); never drawn.
    QString cellText;
    int iconCode = 0; // the entry's action + 1; 0 no icon
    uint32_t barColour = 0;
    uint32_t textColour = 0;
    uint32_t barTextColour = 0;
    bool seeking = false; // the operator drags the position: the tick leaves it alone
};

namespace overview {

inline constexpr uint32_t kLightGreen = overviewRgb(128, 255, 128);

// What a rebuild writes into the row from the selected cue's entry and the player's state.
// `themeText` is the text colour of the colour theme.
void fillRow(OverviewRow &row, const PlayerEntry &entry, const PlayerState &state, bool countdown,
             bool darkTheme, uint32_t themeText);

// The time and progress tick of a playing player at `positionFrames` of its file.
void tickRow(OverviewRow &row, const PlayerState &state, double positionFrames, bool countdown);

// The time text of a playing player `elapsed` frames past its start position.
QString playingTimeText(const PlayerState &state, double elapsed, bool countdown);

// A fade time as its shortest decimal text ("5", "2.5").
QString fadeTimeText(float seconds);

// "PLAY", "STOP", "FADE", "PAUSE", "RESUME", "LOOP" for an icon code; empty for none.
QString iconKey(int iconCode);

} // namespace overview

} // namespace kvx

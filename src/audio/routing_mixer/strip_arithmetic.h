#pragma once
// The routing mixer's fader, pan, typed-level and meter rules as pure functions, so that
// the window and the tests share one arithmetic. Any thread (the texts allocate).
#include <QString>
#include <QStringView>

#include <vector>

namespace kvx::routingstrips {

inline constexpr int kFaderTravel = 134; // knob top from 0 (0 dB) to 134 (off)
inline constexpr int kPanLeft = 8; // pan knob x at full left
inline constexpr int kPanRight = 74; // and at full right; 41 is centre
inline constexpr int kMeterBar = 166; // the tallest meter bar, px
inline constexpr int kMeterFullScale = 33000;
inline constexpr int kMeterFallStep = 4; // px a bar may sink per drawing
inline constexpr float kOff = -100.f;

// A level to one decimal, halves to the even digit (-6.25 -> -6.2).
float roundLevel(float db);
// The level an operator typed: the leading number (none gives 0), to one decimal, a
// positive value negated (6 -> -6.0), held at -100 below.
float typedLevel(QStringView text);
// "0.0" form of a level.
QString levelText(float db);

// Knob top for a level (the fader law, then rounded down to a pixel), and the level of a
// knob position (rounded to one decimal).
int knobForLevel(float db);
float levelForKnob(int knobY);

// Pan knob x for a pan -100..100, and the pan of a knob position.
int panKnobFor(float pan);
float panForKnob(int knobX);
// "<50", "<C>", "50>".
QString panText(int pan);

// Normalise: the loudest output above -100 comes to 0 dB, the others keep their distance;
// outputs at -100 stay. All at -100: unchanged.
std::vector<float> normalised(const std::vector<float> &levels);
// One output's level in a Shift move: its level at the grab plus the dragged output's step,
// held within -100..0.
float groupMoveLevel(float startLevel, float delta);

// Meter bar height for a meter value (0..33000 fills 0..166 px, halves to even).
int meterHeight(int value);
// The bar drawn after `stored`: rising shows at once, falling sinks by at most the step.
int meterWithFall(int height, int stored, int step = kMeterFallStep);
// What an output meter shows of the player's meter value: master level + output level +
// the pan's cut on the far side, as a share of 100 dB; a share below 0 shows nothing.
int outputMeterValue(int value, float masterDb, float outputDb, float pan, bool left);

// Bus panels (1-based) in the viewport for the canvas x and the viewport's width.
struct PanelRange
{
    int first = 1;
    int last = 0;
};
PanelRange visiblePanels(double canvasX, int viewportWidth, int panelWidth = 104);

} // namespace kvx::routingstrips

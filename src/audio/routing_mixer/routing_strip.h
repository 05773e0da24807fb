#pragma once
// One strip of the routing mixer: element 0 the shown player's master strip, 2b-1 and 2b
// the left and right outputs of bus b. Plain data; UI thread.
#include <QString>

#include <cstdint>

namespace kvx {

struct RoutingStrip
{
    int knobY = 134; // fader knob top, 0 (0 dB) .. 134 (off)
    float faderPosition = -100.f; // 0 .. -100
    float level = -100.f; // dB, one decimal on output strips
    int panKnobX = 41; // master only: 8 .. 74
    float pan = 0; // master only: -100 .. 100
    bool faderDragging = false;
    QString outputName;
    QString label; // bus name on a bus's left strip, the player's name on the master
    int16_t linked = 0; // -1: moves with the other output of its bus
    int16_t muted = 0; // master: the picture the mute button shows
    int16_t soloed = 0;
    int partner = 0;
    float dragStartLevel = -100.f;
    int meterHeight = 0; // master: the left bar
    int meterHeightRight = 0;
};

// What Revert restores of one output strip.
struct StripRevert
{
    float level = -100.f;
    int16_t linked = 0;
};

} // namespace kvx

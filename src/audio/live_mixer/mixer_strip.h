#pragma once
// One live mixer strip: the knob places and values the fader and pan work from, the
// meter and button states last drawn, the entry it stands for, and the texts it shows.
// Plain data; UI thread only.
#include <QString>

#include <cstdint>

namespace kvx {

struct MixerStrip
{
    float knobX = 14; // fader knob left, never changed
    float knobY = 134; // 0 top (0 dB) .. 134 bottom (off)
    float grabOffsetX = 0, grabOffsetY = 0;
    float faderPosition = 0; // 0 .. -100
    float level = 0; // dB, one decimal
    float panKnobX = 41; // 8 full left .. 74 full right
    float panKnobY = 0;
    float panGrabOffsetX = 0, panGrabOffsetY = 0;
    float pan = 0; // -100 .. 100
    int16_t faderDragging = 0; // -1 while the knob is held
    int16_t panDragging = 0;
    int32_t meterLeft = 0, meterRight = 0; // bar heights, px
    int16_t muteShown = 0; // -1 while the mute button shows on
    int16_t soloShown = 0;
    int16_t boundCue = 0; // the cue whose entry the strip stands for
    int16_t entryBound = 0; // -1: a playing player or a stored entry; 0 an empty strip
    float dragStartLevel = 0; // level when a Shift grab began
    int16_t levelLocked = 0; // -1: the entry's action carries no level

    // What the strip shows (colours 0xRRGGBB).
    QString nameText;
    QString fileText = QStringLiteral("<No File Playing>");
    QString cueText = QStringLiteral("- -");
    QString savedText = QStringLiteral("- -");
    QString currentText = QStringLiteral("-100.0");
    QString panText = QStringLiteral("<C>");
    uint32_t fileColour = 0x008000;
    uint32_t cueColour = 0x008000;
    uint32_t savedColour = 0x008000;
    uint32_t currentColour = 0x008000;
};

} // namespace kvx

#pragma once
// The player editor's number rules: the fader's knob position and level, typed levels, the
// fade and wait boxes, the pan and length texts. Pure functions; UI thread (they allocate).
#include <QString>
#include <QStringView>

namespace kvx {

struct PlayerEntry;

namespace playerfields {

// The knob travels over 0 (top, 0 dB) .. 117 pixels (bottom, -100 dB): 128 - 11.
inline constexpr int kKnobTravel = 117;

// A level rounded to one decimal, halves to even.
float roundLevel(float db);
// The knob's pixel for a level (rounded down); the level the knob shows at a pixel.
int knobFromDb(float db);
float dbFromKnob(int knobY);
// The level box's text ("0.0").
QString levelText(float db);
// A level typed and confirmed: its leading number, a positive one taken as a cut, held
// at -100 (6 -> -6, -150 -> -100, "abc" -> 0).
float typedLevel(QStringView text);

// A fade box as it is left: empty -> "0", above 600 -> "600", one decimal (halves to
// even) in its shortest form.
QString fadeBoxLeft(QStringView text);
// Whether a fade box takes `key` (0 for Backspace); the box then may need "0" put in when
// Backspace empties it, which the caller does.
bool fadeBoxTakesKey(QStringView text, QChar key);
// The wait box committed: at least one and at most three decimals ("2" -> "2.0").
QString waitBoxCommitted(QStringView text);
// Milliseconds stored for a wait box's text.
float waitMs(QStringView text);
// The shortest text of a time in seconds.
QString secondsText(float seconds);

// "<C>", "L20", "R35".
QString panText(int pan);
// "mm:ss", in "<" ">" while loop 1 is on.
QString durationText(const PlayerEntry &entry);

} // namespace playerfields
} // namespace kvx

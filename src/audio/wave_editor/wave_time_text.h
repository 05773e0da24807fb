#pragma once
// The time and frame texts of the waveform editor (marker boxes, cursor boxes, second
// labels) and the play length of an entry. Pure functions; any thread.
#include <QString>

#include <cstdint>

namespace kvx {

class WaveTimeText
{
public:
    // "mm:ss.hh" of a frame count at `framesPerHundredth`; minutes grow past two digits.
    static QString formatFrameTime(double frames, int32_t framesPerHundredth);
    // The same text of a position already in hundredths.
    static QString formatMarkTime(int64_t hundredths);
    // Frames of a position in hundredths, with a fraction when there is one.
    static QString showMarkFrames(int64_t hundredths, int32_t sampleRate);
    // "mm:ss" of a point, for the ticks of the views.
    static QString formatSecondsLabel(int64_t point);
    // The leading number of a box text; an empty or non-numeric text reads 0.
    static double numericValue(const QString &text);
    // Whole frames of a box text, halves to even.
    static int32_t wholeFrames(const QString &text);
    // Play length in whole seconds (halves to even) between two markers.
    static int32_t playSeconds(int32_t startMarker, int32_t endMarker, int32_t sampleRate);
};

} // namespace kvx

#pragma once
// The line-up tone as the engines play it: one second of 16-bit stereo sine samples behind
// a 44-byte PCM WAVE header in one block of memory, and the float frames a looping stream
// reads from that block. Pure functions; any thread.
#include <QByteArray>

#include <cstdint>
#include <vector>

namespace kvx {

inline constexpr int kToneHeaderBytes = 44;
// The left side peaks lower than the right, as line-up tones of this program always have.
inline constexpr double kToneLeftPeak = 32000.0;
inline constexpr double kToneRightPeak = 32767.0;

// Interleaved left/right samples, indices 0 to 2 x rate (rounded); the last one stays 0
// and is not part of the block. A whole-number frequency fills the second with whole
// cycles, so the looped second has no step at its seam.
std::vector<int16_t> buildToneSamples(int frequency, float sampleRate);

// The 44-byte header and the first rate x 4 bytes of `samples`, all little-endian.
QByteArray toneBlock(const std::vector<int16_t> &samples, float sampleRate);

// The block's samples as interleaved floats (full scale 32768); empty when the block is
// not a 16-bit stereo PCM WAVE block.
std::vector<float> toneFrames(const QByteArray &block);

} // namespace kvx

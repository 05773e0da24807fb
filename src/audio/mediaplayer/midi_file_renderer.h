#pragma once
// Renders a standard MIDI file to stereo float frames with FluidSynth through a General
// MIDI sound font, faster than real time, so the media player can play it like a WAV.
// UI thread (or any one thread at a time).
#include <QString>
#include <vector>

namespace kvx {

class MidiFileRenderer
{
public:
    // The sound font used when no other is set (Debian's timgm6mb-soundfont).
    static QString defaultSoundFont();

    // Renders `path` at `sampleRate` into interleaved stereo `frames`, with a short tail
    // for the last notes' release. False with `error` set when the sound font or the file
    // cannot be read.
    static bool render(const QString &path, const QString &soundFont, int sampleRate,
                       std::vector<float> &frames, QString &error);
};

} // namespace kvx

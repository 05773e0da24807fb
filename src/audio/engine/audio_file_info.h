#pragma once
// What the audio file check learnt of one file: a result code, its format and its length.
// Plain data; UI thread.
#include <cstdint>

namespace kvx {

// Result codes of the audio file check.
namespace AudioFileResult {
inline constexpr int32_t Playable = 0;
inline constexpr int32_t CannotOpen = -1;
inline constexpr int32_t SampleFormat = -2;
inline constexpr int32_t Codec = -3;
inline constexpr int32_t TooManyChannels = -4;
inline constexpr int32_t Cancelled = -5;
inline constexpr int32_t TooLong = -10;
inline constexpr int32_t UnknownFormat = -41;
} // namespace AudioFileResult

// Stream type codes: the WAV bit, and the types the loaders tell apart.
namespace AudioStreamType {
inline constexpr int32_t WavFlag = 0x40000;
inline constexpr int32_t WavPcm = 0x50001;
inline constexpr int32_t WavFloat = 0x50003;
inline constexpr int32_t Ogg = 0x10002;
inline constexpr int32_t Mp3 = 0x10005;
inline constexpr int32_t Aiff = 0x10006;
inline constexpr int32_t Flac = 0x10900;
inline constexpr int32_t Ape = 0x10700;
inline constexpr int32_t CdTrack = 0x10200; // read off a disc: it plays once converted
inline constexpr int32_t Other = 0x10000;
} // namespace AudioStreamType

struct AudioFileInfo
{
    int32_t result = AudioFileResult::CannotOpen;
    int32_t lengthSeconds = 0;
    int32_t lengthFrames = 0;
    int32_t sampleRate = 0;
    int16_t isWav = 0; // -1/0
    int32_t bits = 0;
    int32_t channels = 0;
    int32_t streamType = 0;
    int16_t isFloatWav = 0; // -1/0

    bool operator==(const AudioFileInfo &) const = default;
};

} // namespace kvx

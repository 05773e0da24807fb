#pragma once
// What a plain WAV file's header says, read in one system call without opening a decoder:
// rate, channels, sample format and length of a mono or stereo PCM or float file whose
// chunks lie as libsndfile reads them. Anything else (extensible formats, a data chunk
// that runs past the end of the file, chunks beyond the first 64 KB) gets no answer, and
// the caller asks the decoder, so the two never disagree. Any thread; keeps no state.
#include "platform/audio/decode/file_stamp.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kvx::audio {

struct WavHeaderFacts
{
    int sampleRate = 0;
    int channels = 0;
    int bits = 0; // 8, 16, 24, 32 (integer or float), 64 (double)
    bool isFloat = false;
    int64_t frames = 0;
};

// The facts of the header in `data` (the file's first `size` bytes) of a file of
// `fileSize` bytes. `cutShort`, when given, says whether the chunks ran past `size` before
// the data chunk, so that more of the file might still answer.
std::optional<WavHeaderFacts> parsePlainWavHeader(const char *data, size_t size, int64_t fileSize,
                                                  bool *cutShort = nullptr);
// One look at the file at `path`: its stamp and, for a plain WAV, the facts of its header.
// One open, one fstat and one read where the file can be opened; a stat where it cannot.
struct FileLook
{
    FileStamp stamp;
    std::optional<WavHeaderFacts> wav;
};
FileLook lookAtAudioFile(const QString &path);

} // namespace kvx::audio

#pragma once
// Decoder back end over libsndfile: WAV, AIFF, FLAC, Ogg Vorbis/Opus, MP3 and the other
// formats libsndfile reads. Called by one thread at a time (see Decoder).
#include "platform/audio/decode/decoder.h"

#include <memory>

struct sf_private_tag;

namespace kvx::audio {

class ReadFile;

class SndfileDecoder final : public Decoder
{
public:
    ~SndfileDecoder() override;

    // Null on failure, with *error set: FileOpen when the system refused the file,
    // UnknownFormat, Codec or Damaged otherwise. `alongside`: other threads open files at
    // the same time; a failure then gives FileOpen without its reason. `file`: the file
    // already opened (null: opened here).
    static std::unique_ptr<SndfileDecoder> open(const QString &path, DecodeError *error,
                                                bool alongside = false,
                                                std::unique_ptr<ReadFile> file = nullptr);

protected:
    int64_t readFrames(float *dst, int64_t frames) override;
    bool seekFrame(int64_t frame) override;

private:
    SndfileDecoder() = default;
    std::unique_ptr<ReadFile> m_io; // what m_file reads, outliving it
    sf_private_tag *m_file = nullptr;
    QString m_path;
};

} // namespace kvx::audio

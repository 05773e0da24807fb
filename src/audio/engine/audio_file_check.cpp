/*
 * Decides whether an audio file can be played and turns what its header or decoder tells into a
 * result code, format and length. A check tries three routes in turn: CD track, WAV header, then
 * the general decoder, which may have to decode the whole file to count its frames. The entry
 * functions take a rate and frame count, clamp a player entry's markers, trim flag and loop 1 to
 * them, and store the displayed length and file date. The only state kept between calls is the
 * last date text, one per thread.
 */
#include "audio/engine/audio_file_check.h"

#include "audio/cdplayer/cd_track_decoder.h"
#include "audio/control/player_entry.h"
#include "platform/audio/decode/decoder.h"
#include "platform/audio/decode/wav_header.h"
#include "platform/numeric/numeric.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace kvx {

namespace {

// Decoded length in frames; files that do not say are decoded through once.
int64_t decodedFrames(audio::Decoder &decoder)
{
    // Zero counts as a known length; only a negative one leads to the full decode below.
    if (decoder.info().lengthFrames >= 0)
        return decoder.info().lengthFrames;
    // Sized in samples for 4096 frames of all channels, while read() below is asked for, and
    // returns, frames.
    std::vector<float> block(size_t(4096) * size_t(decoder.info().channels));
    int64_t frames = 0;
    // A negative return ends the loop like the end of the file, so a decode that fails midway
    // yields the frames read up to there.
    for (int64_t n; (n = decoder.read(block.data(), 4096)) > 0;)
        frames += n;
    // Counting has used the stream up; the caller gets the decoder back at its first frame.
    decoder.seek(0);
    return frames;
}

// Folds the decoder's reasons into the result codes: a damaged file counts as an unknown format,
// and a reason without a case of its own becomes CannotOpen.
int32_t resultOf(audio::DecodeError error)
{
    switch (error) {
    case audio::DecodeError::UnknownFormat:
    case audio::DecodeError::Damaged:
        return AudioFileResult::UnknownFormat;
    case audio::DecodeError::Codec:
        return AudioFileResult::Codec;
    case audio::DecodeError::SampleFormat:
        return AudioFileResult::SampleFormat;
    default:
        return AudioFileResult::CannotOpen;
    }
}

// WAV is settled first, split by sample type; the rest go by container name, except APE, which is
// recognised by its codec. What matches nothing is Other, which can still be playable.
int32_t streamTypeOf(const audio::DecoderInfo &info)
{
    if (info.isWav())
        return info.isFloat ? AudioStreamType::WavFloat : AudioStreamType::WavPcm;
    if (info.container == QLatin1String("AIFF"))
        return AudioStreamType::Aiff;
    if (info.container == QLatin1String("FLAC"))
        return AudioStreamType::Flac;
    if (info.container == QLatin1String("OGG"))
        return AudioStreamType::Ogg;
    if (info.container == QLatin1String("MP3"))
        return AudioStreamType::Mp3;
    if (info.codec == QLatin1String("ape"))
        return AudioStreamType::Ape;
    return AudioStreamType::Other;
}

// 32-bit float decode data must stay addressable in 32 bits.
constexpr uint64_t kMaxDecodedBytes = 4294967295ull;

} // namespace

bool AudioFileCheck::isPresent(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.isFile() && !fi.isHidden();
}

// Without a slash lastIndexOf() gives -1, so mid(0) tests the whole path; "/a/.b.wav" is refused
// for the name ".b.wav".
bool AudioFileCheck::isPresentByStamp(const QString &path, const FileStamp &stamp)
{
    // Hidden as QFileInfo has it on this system: the name starts with a dot.
    return stamp.regular && !path.isEmpty()
        && !QStringView(path)
                .mid(path.lastIndexOf(QLatin1Char('/')) + 1)
                .startsWith(QLatin1Char('.'));
}

QString AudioFileCheck::fileDateText(const FileStamp &stamp)
{
    // As QFileInfo::lastModified() has it, in local time; through localtime_r, which reads
    // the zone once, where QDateTime looks at /etc/localtime again for every file.
    int64_t seconds = stamp.modifiedNs / 1000000000;
    // Division truncates towards zero, so times before the epoch need rounding down: -1 ns gives 0
    // and remainder -1, hence second -1.
    if (stamp.modifiedNs % 1000000000 < 0)
        --seconds;
    // The files of a show mostly come in batches (copied, converted or recorded together):
    // the same second as the file before is the text it had.
    thread_local int64_t lastSeconds = INT64_MIN;
    thread_local QString lastText;
    // The INT64_MIN start value can't match a real stamp, since nanoseconds divided by 1e9 stay
    // within about 9.2e9 either way.
    if (seconds == lastSeconds)
        return lastText;
    const time_t t = time_t(seconds);
    struct tm local;
    // The fallback returns without touching the cache, so lastSeconds and lastText still belong
    // together.
    if (!localtime_r(&t, &local))
        return QDateTime::fromMSecsSinceEpoch(stamp.modifiedNs / 1000000)
            .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday,
                  local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec);
    lastSeconds = seconds;
    lastText = QString::fromLatin1(text);
    return lastText;
}

// Must give the same format as the stamp overload: fitEntryToFile() compares these texts to see
// whether the date changed.
QString AudioFileCheck::fileDateText(const QString &path)
{
    return QFileInfo(path).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

int32_t AudioFileCheck::wholeSeconds(double seconds)
{
    // Keeps a very short file from showing as 0: 0.3 s gives 1, while exactly 0 stays 0. Halves go
    // to the even number, so 2.5 gives 2 and 3.5 gives 4.
    if (seconds > 0 && seconds < 1)
        return 1;
    return int32_t(numeric::roundHalfEven(seconds));
}

AudioFileInfo AudioFileCheck::verifyAudioFile(const QString &path)
{
    FileStamp stamp;
    return verifyAudioFile(path, stamp);
}

bool AudioFileCheck::isCdTrack(const QString &path)
{
    QString source;
    int track = 0;
    return CdTrackDecoder::parse(path, source, track);
}

AudioFileInfo AudioFileCheck::verifyAudioFile(const QString &path, FileStamp &stamp)
{
    AudioFileInfo info;
    info.result = AudioFileResult::CannotOpen;
    // Tested before the path is looked at as an ordinary file. On this route `stamp` stays as the
    // caller passed it.
    if (isCdTrack(path)) {
        QString error;
        const auto track = CdTrackDecoder::open(path, error);
        if (!track)
            return info;
        const audio::DecoderInfo &d = track->info();
        info.bits = d.bits;
        info.sampleRate = d.sampleRate;
        info.channels = d.channels;
        info.streamType = AudioStreamType::CdTrack;
        info.lengthFrames = int32_t(std::min<int64_t>(d.lengthFrames, INT32_MAX));
        info.lengthSeconds = wholeSeconds(double(d.lengthFrames) / d.sampleRate);
        info.result = AudioFileResult::Playable;
        return info;
    }
    const audio::FileLook look = audio::lookAtAudioFile(path);
    stamp = look.stamp;
    // The stamp is already handed out here, even though the result remains CannotOpen.
    if (!isPresentByStamp(path, stamp))
        return info;
    if (const auto &wav = look.wav) {
        // Widened to 64 bits before multiplying, so the product can't wrap at 32. Four bytes per
        // sample: stereo passes up to 536,870,911 frames (4,294,967,288 bytes), and one frame more
        // is TooLong.
        if (uint64_t(wav->frames) * uint64_t(wav->channels) * 4u > kMaxDecodedBytes) {
            info.result = AudioFileResult::TooLong;
            return info;
        }
        info.isWav = -1;
        info.isFloatWav = wav->isFloat ? -1 : 0;
        info.bits = wav->bits;
        info.sampleRate = wav->sampleRate;
        info.streamType = wav->isFloat ? AudioStreamType::WavFloat : AudioStreamType::WavPcm;
        info.channels = wav->channels;
        info.lengthFrames = int32_t(std::min<int64_t>(wav->frames, INT32_MAX));
        info.lengthSeconds = wholeSeconds(double(wav->frames) / wav->sampleRate);
        info.result = AudioFileResult::Playable;
        return info;
    }
    audio::DecodeError error = audio::DecodeError::None;
    auto decoder = audio::openDecoder(path, &error);
    if (!decoder) {
        info.result = resultOf(error);
        return info;
    }
    const audio::DecoderInfo &d = decoder->info();
    const int64_t frames = decodedFrames(*decoder);
    // At least one channel is assumed, so a decoder reporting 0 channels can't make the size 0 and
    // slip under the limit.
    if (uint64_t(frames) * uint64_t(std::max(d.channels, 1)) * 4u > kMaxDecodedBytes) {
        info.result = AudioFileResult::TooLong;
        return info;
    }
    info.isWav = d.isWav() ? -1 : 0;
    info.isFloatWav = d.isWav() && d.isFloat ? -1 : 0;
    info.bits = d.bits & 0xFF;
    info.sampleRate = d.sampleRate;
    info.streamType = streamTypeOf(d);
    info.channels = d.channels;
    // Format fields are filled before this return, so the caller can still tell what the file is;
    // both lengths stay 0.
    if (d.channels > 2) {
        info.result = AudioFileResult::TooManyChannels;
        return info;
    }
    info.lengthFrames = int32_t(std::min<int64_t>(frames, INT32_MAX));
    info.lengthSeconds = wholeSeconds(d.sampleRate > 0 ? double(frames) / d.sampleRate : 0.0);
    info.result = AudioFileResult::Playable;
    return info;
}

int32_t AudioFileCheck::checkAudioFile(const QString &path)
{
    const AudioFileInfo info = verifyAudioFile(path);
    // Playable is 0 and the failure codes are negative, so the sign tells a length from an error.
    // A playable file of no length also gives 0.
    return info.result == AudioFileResult::Playable ? info.lengthSeconds : info.result;
}

int32_t AudioFileCheck::audioFileRate(const QString &path)
{
    if (!isPresent(path))
        return 0;
    auto decoder = audio::openDecoder(path);
    return decoder ? decoder->info().sampleRate : 0;
}

int32_t AudioFileCheck::verifyEntryFile(PlayerEntry &entry)
{
    if (!isPresent(entry.filePath))
        return 0;
    auto decoder = audio::openDecoder(entry.filePath);
    if (!decoder)
        return 0;
    return fitEntryToFile(entry, decoder->info().sampleRate, decodedFrames(*decoder));
}

int32_t AudioFileCheck::fitEntryToFile(PlayerEntry &entry, int32_t rate, int64_t frames64)
{
    return fitEntryToFile(entry, rate, frames64, fileDateText(entry.filePath));
}

int32_t AudioFileCheck::fitEntryToFile(PlayerEntry &entry, int32_t rate, int64_t frames64,
                                       const QString &fileDate)
{
    const int32_t length = int32_t(std::min<int64_t>(frames64, INT32_MAX));
    const double fileSeconds = rate > 0 ? double(frames64) / rate : 0.0;
    int32_t result = 0;
    // Each correction overwrites `result`, so the last one wins. With 48000 frames, start 60000
    // and end 96000 become 0 and 48000, and 2 is returned. A marker exactly at the end is kept.
    if (entry.startMarker > length) {
        entry.startMarker = 0;
        result = 1;
    }
    if (entry.endMarker > length) {
        entry.endMarker = length;
        result = 2;
    }
    // An end marker of 0 means up to the end of the file; filling it in isn't reported as a
    // correction.
    if (entry.endMarker == 0)
        entry.endMarker = length;
    // Runs after both markers are settled, as a correction above may have left the entry spanning
    // the whole file.
    if (entry.startMarker == 0 && entry.endMarker == length)
        entry.trimmed = 0;
    const int32_t whole = int32_t(numeric::roundHalfEven(fileSeconds));
    int32_t seconds = whole;
    if (entry.trimmed && rate > 0) {
        // Markers in reverse order give a negative length, which the clamp turns into 0.
        const double trimmed = double(entry.endMarker - entry.startMarker) / rate;
        // A trimmed length never shows more than the whole file.
        seconds = std::clamp(int32_t(numeric::roundHalfEven(trimmed)), 0, whole);
    }
    entry.lengthSeconds = int16_t(seconds % 60);
    // Minutes are capped to fit 16 bits; 125 s is stored as 2 min 5 s.
    entry.lengthMinutes = int16_t(std::min(seconds / 60, 32767));
    // Mostly the date it holds already: kept so, rather than replaced by an equal copy.
    if (entry.fileDateTime != fileDate)
        entry.fileDateTime = fileDate;
    // Either loop point past the end switches loop 1 off, but only the offending point is reset.
    // With both past it, 4 is returned.
    if (entry.loop1Start > length) {
        entry.loop1Start = 0;
        entry.loop1Enabled = 0;
        result = 3;
    }
    if (entry.loop1End > length) {
        entry.loop1End = 0;
        entry.loop1Enabled = 0;
        result = 4;
    }
    return result;
}

} // namespace kvx

#pragma once
// Opens an audio file briefly to learn whether it can be played and what it holds: the
// result code and format of a file, its length or rate alone, and the correction of a
// player entry's markers and length to the file as it is now. Whatever the driver, on
// the UI thread (the file is decoded there, not on a render thread).
#include "audio/engine/audio_file_info.h"
#include "platform/audio/decode/file_stamp.h"

#include <QString>

#include <cstdint>

namespace kvx {

struct PlayerEntry;

class AudioFileCheck
{
public:
    // Result code, format and length of the file at `path` (waveEngine.verifyAudioFile).
    static AudioFileInfo verifyAudioFile(const QString &path);
    // The same in one look at the file, whose stamp it fills in: a plain WAV is read from its
    // header, anything else through the decoder.
    static AudioFileInfo verifyAudioFile(const QString &path, FileStamp &stamp);
    // A CD track ("<drive or disc image>/TrackNN.cda") is checked on the disc: its length,
    // rate and channels come from the track; it is no WAV, and no player reads it off the
    // disc, so it is used only converted.
    static bool isCdTrack(const QString &path);
    static bool playsUnconverted(const AudioFileInfo &info)
    {
        return info.streamType != AudioStreamType::CdTrack;
    }
    // Length in whole seconds when the file can be played, else its negative code.
    static int32_t checkAudioFile(const QString &path);
    // Sample rate in Hz; 0 when the file cannot be opened.
    static int32_t audioFileRate(const QString &path);
    // Corrects the entry's markers, loop 1, trim flag, length and file date to the file;
    // 0 when nothing was corrected, else the last correction: 1 start marker, 2 end
    // marker, 3 loop-1 start, 4 loop-1 end. A missing or unreadable file changes nothing.
    static int32_t verifyEntryFile(PlayerEntry &entry);
    // The same correction from a file's rate and frame count already known (the media
    // check has just opened the file).
    static int32_t fitEntryToFile(PlayerEntry &entry, int32_t rate, int64_t frames);
    // ... with the file's date text known too (from the stamp of that look).
    static int32_t fitEntryToFile(PlayerEntry &entry, int32_t rate, int64_t frames,
                                  const QString &fileDate);

    // A path that names an ordinary, visible file.
    static bool isPresent(const QString &path);
    // The same from the file's stamp, without looking at the file again.
    static bool isPresentByStamp(const QString &path, const FileStamp &stamp);
    // The file's last change as the text kept in entries and peak files.
    static QString fileDateText(const QString &path);
    static QString fileDateText(const FileStamp &stamp);
    // Whole seconds shown for a length: 1 for anything between 0 and 1 s, else rounded.
    static int32_t wholeSeconds(double seconds);
};

} // namespace kvx

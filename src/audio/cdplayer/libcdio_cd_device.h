#pragma once
// The CD player's real drive: a CdDisc (libcdio's table of contents, paranoia's read)
// played as a stream of our audio library on the active driver's default output. The
// source is a drive's device path or a BIN/CUE disc image; empty: the system's default
// drive. UI thread only.
#include "audio/cdplayer/cd_device.h"
#include "audio/mediaplayer/library_media_device.h"
#include "platform/audio/audio_types.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kvx {

namespace audio {
class AudioLibrary;
} // namespace audio

class CdDisc;

class LibcdioCdDevice final : public CdDevice
{
public:
    // The same default output the media player plays on.
    using Output = LibraryMediaDevice::Output;
    LibcdioCdDevice(QString source, std::function<Output()> output);
    ~LibcdioCdDevice() override;

    bool open() override;
    void close() override;
    int tracks() override;
    double trackStart(int track) const override;
    double trackLength(int track) const override;
    void play(double fromMs = -1.0) override;
    void stop() override;
    void prev() override;
    double position() const override;

private:
    void freeStream();
    double streamPosition() const;
    int trackAt(double ms) const;

    QString m_source;
    std::function<Output()> m_output;
    // Shared with the reader thread of a stream that may outlive a close.
    std::shared_ptr<CdDisc> m_disc;
    audio::AudioLibrary *m_library = nullptr;
    audio::Handle m_stream = 0;
    double m_streamStartMs = 0.0;
    double m_positionMs = 0.0; // while no stream plays
};

} // namespace kvx

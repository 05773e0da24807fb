#pragma once
// One of the media player's two playback devices: a file opened by path, played from a
// position, stopped (keeping its place), rewound, with its length and position in
// milliseconds. Back ends: the audio library (LibraryMediaDevice) and test doubles.
// UI thread only.
#include <QString>

namespace kvx {

class MediaDevice
{
public:
    virtual ~MediaDevice() = default;

    // Opens `path`, closing what was open. On failure nothing is open, fileName() still
    // names the path asked for and lastError() says why.
    virtual bool open(const QString &path) = 0;
    // Why `path` cannot be opened, found without opening it (missing or unreadable file,
    // missing sound font); empty when it looks playable.
    virtual QString problemWith(const QString &path) const = 0;
    // Frees the file; fileName() becomes empty.
    virtual void close() = 0;
    virtual QString fileName() const = 0;
    virtual QString lastError() const = 0;
    virtual bool isOpen() const = 0;
    // Plays from `fromMs`, or from where it stands when negative.
    virtual void play(double fromMs = -1.0) = 0;
    // Stops and keeps the position (a pause).
    virtual void stop() = 0;
    // Back to the start of the file, stopped.
    virtual void rewind() = 0;
    virtual double position() const = 0; // ms
    virtual double length() const = 0; // ms, 0 when nothing is open
    // True once playback ran off the end of the decoded data.
    virtual bool atEnd() const = 0;
};

} // namespace kvx

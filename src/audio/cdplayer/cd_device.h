#pragma once
// The CD player's drive: a disc's tracks with their starts and lengths, and a transport
// that plays from a disc position, pauses, stops where it is and steps back to the start
// of the current track. Positions and lengths are disc milliseconds. Back ends: a libcdio
// drive or disc image (LibcdioCdDevice) and test doubles. UI thread only.

namespace kvx {

class CdDevice
{
public:
    virtual ~CdDevice() = default;

    // Opens the drive; false when there is no drive or no disc in it.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Tracks of the disc; 0 when there is none (or the drive has gone).
    virtual int tracks() = 0;
    virtual double trackStart(int track) const = 0;
    virtual double trackLength(int track) const = 0;
    // Plays from disc position `fromMs`, or on from where it stands when negative.
    virtual void play(double fromMs = -1.0) = 0;
    // Stops and keeps the position ("pause" and "stop" alike).
    virtual void stop() = 0;
    // Back to the start of the track the position lies in, stopped.
    virtual void prev() = 0;
    virtual double position() const = 0;
};

} // namespace kvx

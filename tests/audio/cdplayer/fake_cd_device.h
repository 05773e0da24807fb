#pragma once
#include "audio/cdplayer/cd_device.h"

namespace kvx::test {

// A drive that holds a disc of two 3 s tracks and counts its commands.
class FakeCdDevice final : public CdDevice
{
public:
    bool open() override { return ++opens, disc; }
    void close() override { }
    int tracks() override { return disc ? 2 : 0; }
    double trackStart(int track) const override { return (track - 1) * 3000.0; }
    double trackLength(int) const override { return 3000.0; }
    void play(double fromMs) override
    {
        if (fromMs >= 0)
            pos = fromMs;
        playing = true;
    }
    void stop() override { playing = false; }
    void prev() override { pos = pos >= 3000 ? 3000 : 0; }
    double position() const override { return pos; }
    bool disc = true;
    bool playing = false;
    double pos = 0;
    int opens = 0;
};

} // namespace kvx::test

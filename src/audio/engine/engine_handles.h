#pragma once
// The library handles the two drivers keep per player, bus, device and output pair. Both
// sets are dimensioned afresh (and so emptied) each time their devices are opened; the
// player Parts fill them. Plain data; UI thread.
#include "platform/audio/audio_types.h"
#include "platform/containers/array_2d.h"

#include <vector>

namespace kvx {

inline constexpr int kCueEventSyncSlots = 16; // events 0..16, of which 0..15 are armed

// Driver 0: streams on the output devices.
struct WaveHandles
{
    Array2D<audio::Handle> splitStreams; // player x bus
    std::vector<audio::Handle> decodeStreams; // per player
    std::vector<audio::Handle> monoFx; // per player: non-zero while a mono channel mix is set
    std::vector<audio::SyncHandle> loop1WrapSyncs;
    std::vector<audio::SyncHandle> loop2WrapSyncs;
    std::vector<audio::SyncHandle> endStopSyncs;
    std::vector<audio::SyncHandle> endRepeatSyncs;
    std::vector<audio::Handle> syncMixers; // per output device
    std::vector<audio::DeviceId> devices; // library device of each output device
    Array2D<audio::SyncHandle> cueEventSyncs; // player x event

    void dimension(int players, int buses, int devices);
};

// Driver 1: decoding streams mixed into one mixer per output pair.
struct AsioHandles
{
    Array2D<audio::Handle> asioSplitStreams; // player x bus
    std::vector<audio::Handle> asioBusMixers; // per output pair
    std::vector<audio::Handle> asioDecodeStreams;
    std::vector<audio::Handle> asioMonoFx;
    std::vector<audio::SyncHandle> asioLoop1WrapSyncs;
    std::vector<audio::SyncHandle> asioLoop2WrapSyncs;
    std::vector<audio::SyncHandle> asioEndSyncs;
    Array2D<audio::SyncHandle> asioCueEventSyncs;
    float asioMatrix[2][2] = { { 0.f, 0.f }, { 0.f, 0.f } };

    void dimension(int players, int buses, int pairs);
};

} // namespace kvx

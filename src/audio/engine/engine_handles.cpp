/*
 * Sizes the handle tables of both drivers for the numbers of players, buses and devices or output
 * pairs in use, and empties them in the same step.
 */
#include "audio/engine/engine_handles.h"

namespace kvx {

namespace {

// Replaces the contents as well as the size, so no earlier handle survives. The bound is
// inclusive: 8 gives nine zeroed slots, 0 to 8.
template<typename T> void fresh(std::vector<T> &v, int upper)
{
    v.assign(size_t(upper + 1), T {});
}

} // namespace

void WaveHandles::dimension(int players, int buses, int deviceCount)
{
    splitStreams.redim(players, buses);
    fresh(decodeStreams, players);
    fresh(monoFx, players);
    fresh(loop1WrapSyncs, players);
    fresh(loop2WrapSyncs, players);
    fresh(endStopSyncs, players);
    fresh(endRepeatSyncs, players);
    fresh(syncMixers, deviceCount);
    fresh(devices, deviceCount);
    cueEventSyncs.redim(players, kCueEventSyncSlots);
}

void AsioHandles::dimension(int players, int buses, int pairs)
{
    asioSplitStreams.redim(players, buses);
    fresh(asioBusMixers, pairs);
    fresh(asioDecodeStreams, players);
    fresh(asioMonoFx, players);
    fresh(asioLoop1WrapSyncs, players);
    fresh(asioLoop2WrapSyncs, players);
    fresh(asioEndSyncs, players);
    asioCueEventSyncs.redim(players, kCueEventSyncSlots);
    asioMatrix[0][0] = asioMatrix[0][1] = asioMatrix[1][0] = asioMatrix[1][1] = 0.f;
}

} // namespace kvx

#pragma once
// A decode stream's splits that sit in buses (mixers bound to one device's outputs) are
// rendered together, player by player, ahead of the buses: the first split pulls the
// block once, the others standing at the same frame take the same frames, and each adds
// them through its own gains into its bus's planes while they are still in cache. The
// matrix routing of a show (one split per bus for every player) then costs one pull and
// one contiguous run of targets per player instead of a pointer chase per bus entry.
// Built and replaced whole by the UI thread; read by the device's render thread only.
#include "platform/audio/detail/mixer_node.h"
#include "platform/audio/detail/split_node.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kvx::audio::detail {

struct FanTarget
{
    SplitNode *split;
    SplitPlace *place; // the split's
    MixEntry *entry; // the split's entry in its bus
    MixerNode *bus;
    MixEntry *busEntry; // the bus's entry on the device
};

// One decode stream's splits in the buses of one device. Its targets are immutable once
// published; the rest is the render thread's.
struct FanOut
{
    explicit FanOut(std::vector<FanTarget> all)
        : targets(std::move(all))
        , held(targets.size())
    {
    }

    std::vector<FanTarget> targets;

    // A block in which every split played in one group, side to side (stereo into a stereo
    // bus) with attributes that held still, is repeated while no stream changed
    // (editCount()): one pull, then each split follows it through its gains, which hold or
    // go on with their matrix slide (a fade), carried here and handed to the split's entry
    // block by block as its own blocks would have moved them.
    struct Held
    {
        MixEntry::SideSlide matrix;
        StereoGain volume; // the attributes' gains, holding
    };
    mutable std::vector<Held> held; // per target
    mutable uint64_t heldEdits = 0;
    mutable bool heldValid = false;
    // The fewest frames any held slide has left (0: none slides). A block longer than that
    // would end a slide inside it: the full pass takes that one.
    mutable int heldSlideLeft = 0;
};

// Every fan-out of one device. Immutable once published.
struct FanList
{
    std::vector<const FanOut *> fans;
};

// Render thread: mixes every fan-out of `list` for block `domain.cycle()` into its buses'
// planes (MixerNode::premixPlanes). `scratch`: kMaxChannels planes of kBlockFrames.
// Real-time safe.
void renderFans(RenderDomain &domain, const FanList *list, int frames,
                float *const *scratch) noexcept;

} // namespace kvx::audio::detail

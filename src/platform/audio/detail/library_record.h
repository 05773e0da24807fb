#pragma once
// The audio library's book of streams, shared by the files that implement AudioLibrary:
// what each handle names (its node, where it plays, its mixer, splits, links) and the
// layout of a handle. UI thread only.
#include "platform/audio/audio_library.h"
#include "platform/audio/detail/decode_node.h"
#include "platform/audio/detail/mix_entry.h"
#include "platform/audio/detail/split_node.h"
#include "platform/audio/detail/stream_node.h"

#include <memory>
#include <vector>

namespace kvx::audio {

namespace detail {
constexpr uint32_t kIndexBits = 20; // a handle: its record's generation above, index below
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kSourceEndedEvent = 1; // posted by mixers for AutoFree sources

// The decode stream whose source `n` plays (itself, or a split's source); null for mixers.
inline DecodeNode *decodeOf(StreamNode *n)
{
    if (n->kind() == StreamNode::Kind::Decode)
        return static_cast<DecodeNode *>(n);
    if (n->kind() == StreamNode::Kind::Split)
        return &static_cast<SplitNode *>(n)->source();
    return nullptr;
}
} // namespace detail

struct AudioLibrary::Record
{
    std::unique_ptr<detail::StreamNode> node;
    uint32_t generation = 1;
    DeviceId device = kNoSoundDevice; // device it plays on (or is bound to)
    Handle mixer = 0; // mixer it is a source of
    std::unique_ptr<detail::MixEntry> entry; // its entry in that mixer or device list
    std::vector<Handle> splits; // split streams made from it
    Handle parent = 0; // decode stream of a split
    std::vector<Handle> links;
    std::vector<Handle> linkedBy; // streams whose links name this one
    bool fanned = false; // a split mixed by its decode's fan-out, not in its bus's list
    // Ever in a mixer or device list, or split: until then no render thread can reach it.
    bool placed = false;
    std::vector<Handle> sources; // a mixer's sources
    const detail::SourceList *published = nullptr; // a mixer's source list
    const detail::ChannelMix *mix = nullptr;
    bool live() const { return node != nullptr; }
};

} // namespace kvx::audio

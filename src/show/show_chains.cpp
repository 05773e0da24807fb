#include "show/show_chains.h"

#include <vector>

namespace kvx {

namespace {

// Walks of index chains that stop where they leave the array (999, 0 or any index outside
// 1..size-1). Indexes already known to lead out end a later walk at once, so checking many
// chains that share a tail stays linear in the array's size.
class ChainCheck
{
public:
    explicit ChainCheck(std::size_t size)
        : m_state(size, 0)
    {
    }

    // True when the chain from `start` comes back to an index it has already passed.
    template<typename Next> bool loops(int start, Next next)
    {
        ++m_walk;
        std::vector<int> path;
        bool looped = false;
        for (int i = start; i > 0 && std::size_t(i) < m_state.size(); i = next(i)) {
            int &state = m_state[std::size_t(i)];
            if (state == kEnds)
                break;
            if (state == m_walk) {
                looped = true;
                break;
            }
            state = m_walk;
            path.push_back(i);
        }
        for (int i : path)
            m_state[std::size_t(i)] = looped ? m_walk : kEnds;
        return looped;
    }

    bool passed(int index) const { return m_state[std::size_t(index)] != 0; }

private:
    static constexpr int kEnds = -1;
    std::vector<int> m_state; // 0 not seen, kEnds leads out, else the walk that passed it
    int m_walk = 0;
};

} // namespace

bool showChainsEnd(const ShowData &s)
{
    if (s.cueArray.empty())
        return true;
    ChainCheck cues(s.cueArray.size());
    if (cues.loops(s.cueArray[0].nextCue,
                   [&](int i) { return int(s.cueArray[std::size_t(i)].nextCue); }))
        return false;
    ChainCheck midi(s.midiEvents.size());
    ChainCheck msc(s.mscEventArray.size());
    for (std::size_t cue = 1; cue < s.cueArray.size(); ++cue) {
        if (!cues.passed(int(cue)))
            continue;
        const CueRecord &c = s.cueArray[cue];
        if (midi.loops(c.midiEvent, [&](int i) { return int(s.midiEvents[std::size_t(i)].next); })
            || msc.loops(c.mscEvent,
                         [&](int i) { return int(s.mscEventArray[std::size_t(i)].next); }))
            return false;
    }
    return true;
}

} // namespace kvx

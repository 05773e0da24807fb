#pragma once
// A list of steps that several modules register into, run in a stated order: by the order
// number each registration gives (lower first), and in registration order among equal
// numbers. Nobody wraps another module's step, so what runs, and when, does not depend on
// the order the modules were wired in. Steps that return bool can fail: the first one that
// returns false stops the rest. Used on the UI thread.
#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kvx {

template<typename Signature> class HookRegistry;

template<typename Result, typename... Args> class HookRegistry<Result(Args...)>
{
    static_assert(std::is_void_v<Result> || std::is_same_v<Result, bool>,
                  "a registered step returns nothing or whether it succeeded");

public:
    using Step = std::function<Result(Args...)>;

    // Adds `step` to run at `order`; an empty step is ignored.
    void add(int order, Step step)
    {
        if (!step)
            return;
        const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), order,
                                         [](int o, const Entry &e) { return o < e.order; });
        m_entries.insert(at, Entry { order, std::move(step) });
    }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

    // Runs every step in order. With bool steps: false as soon as one fails (the rest do
    // not run), true when all succeeded or none is registered.
    Result run(Args... args) const
    {
        // A copy, so that a step may register another without upsetting this run.
        const std::vector<Entry> entries = m_entries;
        if constexpr (std::is_void_v<Result>) {
            for (const Entry &e : entries)
                e.step(args...);
        } else {
            for (const Entry &e : entries)
                if (!e.step(args...))
                    return false;
            return true;
        }
    }

private:
    struct Entry
    {
        int order;
        Step step;
    };
    std::vector<Entry> m_entries;
};

} // namespace kvx

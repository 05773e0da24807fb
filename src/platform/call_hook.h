#pragma once
// Hooks are std::function entries that another module may or may not have filled in.
#include <utility>

namespace kvx {

// Calls `hook` with `args` when it is set; an empty hook does nothing.
template<typename F, typename... Args> void callHook(const F &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// Asks a yes/no hook; an empty one answers no.
template<typename F> bool askHook(const F &query)
{
    return query && query();
}

} // namespace kvx

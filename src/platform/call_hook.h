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

} // namespace kvx

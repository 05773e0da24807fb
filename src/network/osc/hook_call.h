#pragma once
// Calls an optional hook: an empty one is skipped. UI thread.
namespace kvx::osc {

template<typename F, typename... Args> void run(const F &f, Args... args)
{
    if (f)
        f(args...);
}

} // namespace kvx::osc

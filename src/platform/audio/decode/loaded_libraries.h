#pragma once
// Shared libraries the program opens at run time, for the layers that load theirs the
// first time they are needed instead of when the program starts. Opened for good: the
// handles are never closed. Not thread-safe by itself: its users open it once.
#include <span>
#include <vector>

namespace kvx::audio {

class LoadedLibraries
{
public:
    // `what` names the libraries in the one line stderr gets when they cannot be used.
    explicit LoadedLibraries(const char *what)
        : m_what(what)
    {
    }

    // Opens each by its file name; false, with the line on stderr, when one cannot be.
    bool open(std::span<const char *const> sonames);
    // The symbol from the first of them that has it; null, with the line on stderr, when
    // none does.
    void *find(const char *name) const;
    // The same into a function pointer of the symbol's type; false when it is missing.
    template<typename Function> bool find(const char *name, Function &pointer) const
    {
        pointer = reinterpret_cast<Function>(find(name));
        return pointer != nullptr;
    }

private:
    const char *m_what;
    std::vector<void *> m_handles;
};

} // namespace kvx::audio

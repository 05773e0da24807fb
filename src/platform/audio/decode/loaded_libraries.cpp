#include "platform/audio/decode/loaded_libraries.h"

#include <cstdio>
#include <dlfcn.h>

namespace kvx::audio {

bool LoadedLibraries::open(std::span<const char *const> sonames)
{
    for (const char *soname : sonames) {
        void *handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "kvxpro3: %s is not available: %s\n", m_what, ::dlerror());
            return false;
        }
        m_handles.push_back(handle);
    }
    return true;
}

void *LoadedLibraries::find(const char *name) const
{
    // The program's own scope first, as a linked library's function would be found: a
    // definition the program makes itself (a test's wrapper) then takes the calls.
    if (void *own = ::dlsym(RTLD_DEFAULT, name))
        return own;
    for (void *handle : m_handles) {
        if (void *symbol = ::dlsym(handle, name))
            return symbol;
    }
    std::fprintf(stderr, "kvxpro3: %s is not available: no %s\n", m_what, name);
    return nullptr;
}

} // namespace kvx::audio

#pragma once
// Shared libraries the program opens at run time, for the layers that load theirs the
// first time they are needed instead of when the program starts. Opened for good: the
// handles are never closed. Not thread-safe by itself: its users open it once.
#include <future>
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
    // The symbol as the program would bind it were the libraries linked (its own scope,
    // then the first of them that has it); null, with the line on stderr, when none does.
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

// A table's member for the library function `name`, of the function's own type.
#define KVX_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
// In a table's `fill`: looks up the member `name` and keeps in `found` whether all were
// there (`libraries`, `table` and `found` are the fill's own names).
#define KVX_FIND_FUNCTION(name) found = libraries.find(#name, table.name) && found;
// The table `Table` of the functions the X-macro list `FUNCTIONS` names, looked up in the
// libraries `sonames` (see functionTable).
#define KVX_FUNCTION_TABLE(Table, what, sonames, FUNCTIONS)                                        \
    ::kvx::audio::functionTable<Table>(                                                            \
        what, sonames, [](const ::kvx::audio::LoadedLibraries &libraries, Table &table) {          \
            bool found = true;                                                                     \
            FUNCTIONS(KVX_FIND_FUNCTION)                                                           \
            return found;                                                                          \
        })

// A library's table of functions, opened and filled once: `fill(libraries, table)` looks
// each up and says whether all were found. Null when a library or a function is missing.
// Thread-safe: the first caller opens it, the others wait.
template<typename Table, typename Fill>
const Table *functionTable(const char *what, std::span<const char *const> sonames, Fill fill)
{
    static const Table *const opened = [&]() -> const Table * {
        static Table table;
        LoadedLibraries libraries(what);
        if (!libraries.open(sonames) || !fill(libraries, table))
            return nullptr;
        return &table;
    }();
    return opened;
}

// Runs `open` once on a worker thread, for a program that will soon need the library; the
// program's end waits for it.
template<typename Open> void openOnWorker(Open open)
{
    static std::future<void> ahead = std::async(std::launch::async, open);
}

} // namespace kvx::audio

#pragma once
// The event-slot arrays of a show (serial, system commands ...) never use index 0 and
// reuse a released slot before they grow. UI thread.
#include <cstddef>
#include <limits>
#include <vector>

namespace kvx {

// Index of the first free slot from 1 on, else of a new default slot appended at the end;
// 0 when the array may not grow past `maxIndex`.
template<class Slot, class IsFree>
int takeFreeSlot(std::vector<Slot> &array, IsFree isFree,
                 std::size_t maxIndex = std::numeric_limits<int>::max())
{
    if (array.empty())
        array.resize(1);
    for (std::size_t s = 1; s < array.size(); ++s) {
        if (isFree(array[s]))
            return int(s);
    }
    if (array.size() > maxIndex)
        return 0;
    array.emplace_back();
    return int(array.size() - 1);
}

} // namespace kvx

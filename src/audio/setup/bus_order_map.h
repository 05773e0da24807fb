#pragma once
// Where each bus of the show goes when the bus list changes: built once from the list's
// rows and applied in one pass, so a bus that moves into the number of a removed bus does
// not drag the removed bus's entries with it. Plain value; UI thread.
#include <cstdint>
#include <vector>

namespace kvx {

class BusOrderMap
{
public:
    // `formerOfRow[i]` is the number row i + 1 had when the list was loaded (0 for a row
    // added since). With `followMoves` each former bus goes to its row's new number; without,
    // buses keep their numbers. Either way a former bus that no row holds any more (or, without
    // `followMoves`, one beyond the new count) is removed and its bus and mono routings go to
    // `replacement`.
    static BusOrderMap fromRows(const std::vector<int16_t> &formerOfRow, int formerCount,
                                bool followMoves, int16_t replacement = 1);
    // Nothing moves but `bus`, which is removed.
    static BusOrderMap removal(int formerCount, int bus, int16_t replacement = 1);

    int formerCount() const { return int(m_newOf.size()) - 1; }
    int newCount() const { return int(m_sourceOf.size()) - 1; }
    bool changesAnything() const;
    // True when some former bus no longer exists.
    bool removesBuses() const;

    // The bus a bus routing on `bus` goes to (numbers outside the former list stay).
    int16_t busFor(int bus) const;
    // The output a mono routing on `output` goes to.
    int16_t outputFor(int output) const;
    // The former bus whose two output levels new bus `bus` takes; 0 when none (an added
    // bus, or a number beyond the new list that held a bus before).
    int sourceOf(int bus) const;
    // True when output pair `bus` (1..32) changes at all.
    bool pairChanges(int bus) const;

private:
    std::vector<int16_t> m_newOf; // former bus -> new bus (0 removed), [0] unused
    std::vector<int16_t> m_sourceOf; // new bus -> former bus (0 none), [0] unused
    int16_t m_replacement = 1;
};

} // namespace kvx

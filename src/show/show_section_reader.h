#pragma once
// Reads the array sections of a show file (counted and fixed) for the show reader and the
// version-2 import. A count is checked against the bytes left (each element's least size)
// before the array is sized. UI thread.
#include "platform/binary/binary_reader.h"
#include "show/show_data.h"
#include "show/show_record_reader.h"

#include <vector>

namespace kvx::showfile {

// Least bytes each record takes in the file (all Strings empty).
template<typename T> constexpr qsizetype minBytes();
template<> inline constexpr qsizetype minBytes<CueRecord>()
{
    return 82;
}
template<> inline constexpr qsizetype minBytes<int16_t>()
{
    return 2;
}
template<> inline constexpr qsizetype minBytes<QString>()
{
    return 2;
}
template<> inline constexpr qsizetype minBytes<MidiEvent>()
{
    return 15;
}
template<> inline constexpr qsizetype minBytes<MediaFileEvent>()
{
    return 16;
}
template<> inline constexpr qsizetype minBytes<MscEvent>()
{
    return 43;
}
template<> inline constexpr qsizetype minBytes<ClockTriggerEntry>()
{
    return 6;
}
template<> inline constexpr qsizetype minBytes<SeqListEntry>()
{
    return 24;
}
template<> inline constexpr qsizetype minBytes<SeqSlot>()
{
    return 4;
}
template<> inline constexpr qsizetype minBytes<SerialEventSlot>()
{
    return 14;
}
template<> inline constexpr qsizetype minBytes<TriggerListEntry>()
{
    return 16;
}
template<> inline constexpr qsizetype minBytes<CommandEventSlot>()
{
    return 12;
}
template<> inline constexpr qsizetype minBytes<OutputDevice>()
{
    return 8;
}
template<> inline constexpr qsizetype minBytes<BusMapping>()
{
    return 20;
}
template<> inline constexpr qsizetype minBytes<RoutingGroup>()
{
    return 398;
}
template<> inline constexpr qsizetype minBytes<SerialFavourite>()
{
    return 14;
}
template<> inline constexpr qsizetype minBytes<KeywordRule>()
{
    return 18;
}

// A counted section: the array takes the bounds its 16-bit (or long) count gives.
template<typename T> void readCounted(BinaryReader &r, std::vector<T> &items, bool longForm = false)
{
    const qint64 upper
        = longForm ? r.readLongUpperBound(minBytes<T>()) : r.readUpperBound(minBytes<T>());
    if (!r.ok())
        return;
    items.assign(std::size_t(upper) + 1, T {});
    for (T &item : items) {
        if (!r.ok())
            return;
        readRecord(r, item);
    }
}

template<typename Range> void readAll(BinaryReader &r, Range &items)
{
    for (auto &item : items) {
        if (!r.ok())
            return;
        item = {};
        readRecord(r, item);
    }
}

// The sequence list, the players' sequence assignments, the sequence memory and the two
// key-zone name tables: laid out alike in every format that carries them. False when the
// file cannot hold them (the reader's error says why).
inline bool readSequenceSections(BinaryReader &r, ShowData &s)
{
    readCounted(r, s.sequenceList);
    const int rows = r.readUpperBound(0);
    if (!r.ok() || !r.canHold((qint64(rows) + 1) * (s.seqPlayerCount + 1), 14)) {
        r.fail(BinaryError::BadCount, QStringLiteral("a sequence table the file cannot hold"));
        return false;
    }
    s.seqAssignments.redim(s.seqPlayerCount, rows);
    readAll(r, s.seqAssignments.items());
    readCounted(r, s.sequenceMemory);
    s.keyZoneNamesA.redim(16, 127);
    s.keyZoneNamesB.redim(16, 127);
    readAll(r, s.keyZoneNamesA.items());
    readAll(r, s.keyZoneNamesB.items());
    return true;
}

// The copy of `show` a file is read into before it replaces the show: sections the file
// lacks keep their values, while the player table, which every format replaces whole,
// starts empty instead of being copied.
inline ShowData stagedCopyOf(ShowData &show)
{
    PlayerEntryTable entries = std::move(show.playerEntries);
    ShowData staged = show;
    show.playerEntries = std::move(entries);
    return staged;
}

} // namespace kvx::showfile

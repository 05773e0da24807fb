/*
 * Saves a show in the older file layout in two stages. The entry function talks to the operator,
 * checks the bus count and hands over to ShowFileWriter with the older format number; the tail
 * function writes the last items of that layout to a BinaryWriter. Items have fixed places in the
 * file, so their order and record counts must not change, and missing data is filled with default
 * records.
 */
#include "show/previous_format_writer.h"

#include "platform/binary/binary_writer.h"
#include "platform/ui/prompter.h"
#include "show/show_file_writer.h"
#include "show/show_section_writer.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr int kLegacyNetConnections = 4;

} // namespace

int16_t saveShowFileV33(ShowData &show, const QString &path)
{
    const QString title = QStringLiteral("Save as Previous Format");
    showMessage(PromptIcon::Information, title,
                QStringLiteral("Compatibility: Some data will be lost when saving the show as a "
                               "v3.3 file, including wavPlayer 33-64 data, audio busses 33-64 "
                               "and additional network module data."));
    // The check comes before the writer is created, so a refusal leaves the target path alone. The
    // signed cast makes an empty busMap count as -1 instead of wrapping round; 17 elements give 16
    // and pass, 18 give 17 and are refused.
    if (qsizetype(show.busMap.size()) - 1 > kPreviousFormatBusUpperBound) {
        showMessage(PromptIcon::Critical, title,
                    QStringLiteral("v3.3 files only support up to 16 busses. Please remove "
                                   "addiontal busses from the show to allow cues to be "
                                   "re-patched to an available bus before saving to this "
                                   "format."));
        return 0;
    }
    return ShowFileWriter(show, kPreviousFormatNumber).saveShowFile(path);
}

namespace showfile {

bool writePreviousFormatTail(BinaryWriter &w, const ShowData &s, QString *errorText)
{
    // 33: telnet clients 0 to 3; the open flag is run-time state and goes out as 0.
    w.setContext(QStringLiteral("network connections"));
    for (int n = 0; n < kLegacyNetConnections; ++n) {
        // Starting from a default record and copying chosen fields keeps run-time state out of the
        // file, and gives a full record when the show has fewer connections.
        NetConnection legacy;
        if (std::size_t(n) < s.netConnectionTable.size()) {
            const NetConnection &c = s.netConnectionTable[std::size_t(n)];
            legacy.address = c.address;
            legacy.port = c.port;
            legacy.name = c.name;
            legacy.enabled = c.enabled;
            legacy.reconnect = c.reconnect;
        }
        writeRecord(w, legacy);
    }

    // 34, 35: devices and buses as in the current format.
    writeCounted(w, s.outputDevices, "output devices");
    // The same limit as in saveShowFileV33, tested here for the writer itself. The connections and
    // devices have already gone to w, so after false the output is incomplete.
    if (qsizetype(s.busMap.size()) - 1 > kPreviousFormatBusUpperBound) {
        if (errorText)
            *errorText = QStringLiteral("more buses than the previous format holds");
        return false;
    }
    writeCounted(w, s.busMap, "bus map");

    // 36: routing groups with outputs 0 to 32.
    w.setContext(QStringLiteral("routing groups"));
    w.writeUpperBound(qsizetype(s.routingGroups.size()) - 1);
    for (const RoutingGroup &g : s.routingGroups)
        writeRecord(w, g, RecordForm::Legacy);

    // 37, 38: the whole player table for players 0 to 32, player fastest.
    w.setContext(QStringLiteral("player entries"));
    // A table without columns has the upper bound -1; it is raised to 0, so one column of empty
    // entries is still written.
    const int lastColumn = std::max(s.playerEntries.columnUpperBound(), 0);
    // Limits the players on both sides: a table up to player 64 is cut at kLegacyPlayers, while
    // one up to player 8 has its remaining records filled with the empty entry.
    const int players = std::min(kLegacyPlayers, s.playerEntries.playerUpperBound());
    w.writeLongUpperBound(lastColumn);
    // w.ok() ends the loop after a failed write instead of running through the rest of a large
    // table.
    for (int column = 0; column <= lastColumn && w.ok(); ++column) {
        for (int player = 0; player <= kLegacyPlayers; ++player) {
            const bool held = player <= players && column <= s.playerEntries.columnUpperBound();
            writeRecord(w,
                        held ? s.playerEntries.at(player, column) : PlayerEntryTable::emptyEntry(),
                        RecordForm::Legacy);
        }
    }

    // 39: default routings of players 0 to 32, names included.
    w.setContext(QStringLiteral("default routing"));
    for (int p = 0; p <= kLegacyPlayers; ++p) {
        const bool held = std::size_t(p) < s.defaultRouting.size();
        writeRecord(w, held ? s.defaultRouting[std::size_t(p)] : DefaultRouting {},
                    RecordForm::Legacy);
    }
    // True means that the show fits the format; a failed write shows in w.ok().
    return true;
}

} // namespace showfile
} // namespace kvx

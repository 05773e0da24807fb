/*
 * Turns the bytes of a show file into a ShowData, for format numbers from 1370 up to
 * kShowFormatNumber. loadShowFile fetches the bytes, hands them to readShow and tells the operator
 * the outcome. readShow lets read fill a staged copy and moves it over the open show only after
 * success. read takes the sections strictly in file order, since each starts where the one before
 * ended, and branches on the format number where the layouts differ. Read errors gather in the
 * BinaryReader, which is checked before anything relies on the data.
 */
#include "show/show_file_reader.h"

#include "platform/binary/binary_reader.h"
#include "platform/registry/safe_file_save.h"
#include "platform/ui/prompter.h"
#include "show/routing_group_list.h"
#include "show/show_chains.h"
#include "show/show_file_bytes.h"
#include "show/show_file_writer.h"
#include "show/show_record_reader.h"
#include "show/show_section_reader.h"
#include "show/startup.h"

#include <QFile>

namespace kvx {

using showfile::readAll;
using showfile::readCounted;
using showfile::readRecord;

namespace {

constexpr int16_t kOldestFormat = 1370;

// Stored sizes in bytes, used to test a count from the file against the bytes that are left before
// a table is sized by it. The first leaves out the three 16-bit numbers that follow each packed
// entry.
constexpr qsizetype kPlayerEntryBytes = 1664;
constexpr qsizetype kLegacyPlayerEntryBytes = 1216;
constexpr qsizetype kLegacyRoutingGroupBytes = 206;
constexpr qsizetype kLegacyDefaultRoutingBytes = 14;

// Records of formats 1370 and 1380 (and the default routing of 1400), cleared first.
template<typename T> void readLegacy(BinaryReader &r, T &item)
{
    // A fresh record keeps nothing of an earlier one, which matters because the loop over the old
    // player table reuses a single entry variable.
    item = T {};
    readRecord(r, item, showfile::RecordForm::Legacy);
}

// The network table of files older than format 1400: defaults, then the four stored
// telnet connections in entries 0..3.
void defaultDeviceTable(ShowData &s, const std::array<NetConnection, 4> &legacy)
{
    s.netConnectionTable.assign(16, NetConnection {});
    for (int n = 0; n <= 15; ++n) {
        NetConnection &c = s.netConnectionTable[std::size_t(n)];
        c.address = QStringLiteral("0.0.0.0");
        c.enabled = 0;
        c.reconnect = 0;
        if (n <= 7) {
            c.name = QStringLiteral("Telnet %1").arg(n + 1);
            c.port = 23;
        } else {
            // Entry 8 becomes "UDP 1" and entry 15 "UDP 8".
            c.name = QStringLiteral("UDP %1").arg(n - 7);
            c.port = 0;
        }
    }
    // Must follow the defaults, which it overwrites. Entries 4..7 stay "Telnet 5" to "Telnet 8" on
    // port 23.
    for (int n = 0; n <= 3; ++n) {
        NetConnection &c = s.netConnectionTable[std::size_t(n)];
        const NetConnection &l = legacy[std::size_t(n)];
        c.address = l.address;
        c.port = l.port;
        c.name = l.name;
        c.enabled = l.enabled;
        c.reconnect = l.reconnect;
    }
}

// The last column of the player table: a long upper bound that must fit the 16-bit
// column numbers cues carry.
int readLastColumn(BinaryReader &r)
{
    const int32_t last = r.readLongUpperBound(0);
    // The highest column an int16_t can name is 32767, so a bound of 32768 is refused and reported
    // as 32769 columns.
    if (r.ok() && last > std::numeric_limits<int16_t>::max()) {
        r.fail(BinaryError::BadCount,
               QStringLiteral("a player table of %1 columns").arg(qint64(last) + 1));
        // Goes with a failed reader; callers test r.ok() before they use the column.
        return -1;
    }
    return last;
}

// Reads the packed player entries straight into the table, checking where each belongs.
void readStoredPlayerEntries(BinaryReader &r, ShowData &s, int storedUpper)
{
    // An upper bound of n means n + 1 items, each of 1664 + 6 = 1670 bytes. With a bound of 9,
    // 16700 bytes must still be there.
    if (!r.canHold(qint64(storedUpper) + 1, kPlayerEntryBytes + 6)) {
        r.fail(
            BinaryError::BadCount,
            QStringLiteral("%1 stored player entries that the file cannot hold").arg(storedUpper));
        return;
    }
    PlayerEntry entry;
    for (int i = 0; i <= storedUpper && r.ok(); ++i) {
        entry = PlayerEntry {};
        readRecord(r, entry);
        const int16_t player = r.readInt16();
        r.readInt16(); // the cue index is informational only
        const int16_t column = r.readInt16();
        // Item 0 is read only to move past it; its player and column are neither checked nor used.
        if (!r.ok() || i == 0)
            continue;
        // The numbers come from the file, so they are tested against the table, which the caller
        // has already sized. One entry outside it refuses the whole file.
        if (!s.playerEntries.contains(player, column)) {
            r.fail(BinaryError::BadFormat,
                   QStringLiteral("a stored entry for player %1, column %2 outside the table")
                       .arg(player)
                       .arg(column));
            return;
        }
        s.playerEntries.set(player, column, entry);
    }
}

} // namespace

// The loaded show goes into the caller's object, which must outlive the reader.
ShowFileReader::ShowFileReader(ShowData &show)
    : m_show(show)
{
}

// Gives the list view and media settings fixed values, except for the font size, which comes from
// the header's stored value. It is called only for a format below the current one, after the
// staged show has been moved in, so that the move cannot undo it.
void ShowFileReader::applyOlderFormatDefaults(ShowData &show, int16_t storedValue)
{
    DsListViewSettings &v = show.dsListViewSettings;
    v.group1 = v.group2 = v.group3 = v.group4 = -1;
    v.lockMode = 0;
    v.showAll = 0;
    v.splitWindow = 0;
    v.fontSize = storedValue;
    v.countdown = 0;
    ShowMediaSettings &m = show.showMediaSettings;
    m.mediaLocation.clear();
    m.convertCompressedFiles = 0;
    m.resampleFiles = 0;
    m.convertFilesOnCopy = -1;
    m.updateCuesOnCopy = -1;
    m.overwriteOnCopy = 0;
    m.valid = 0;
}

// Fills s section by section. An early return leaves s half filled, so the caller must pass a copy
// it can throw away.
ShowFileReader::Result ShowFileReader::read(QByteArrayView bytes, ShowData &s)
{
    BinaryReader r(bytes);
    auto failed = [&]() {
        m_errorText = r.errorText();
        return Result::ReadError;
    };

    // Signature, format number, header.
    const QString signature = r.readFixedText(32);
    // A file too short to hold the 32 characters also ends here, as no show file and not as a read
    // error.
    if (!r.ok() || signature != QLatin1String(kShowSignature)) {
        m_errorText = QStringLiteral("the signature differs");
        return Result::NotAShowFile;
    }
    const int16_t format = r.readInt16();
    if (!r.ok())
        return failed();
    // The format is judged before the header is read, since the layout of an unknown format can't
    // be relied on. Neither result sets an error text; loadShowFile has its own message for each.
    if (format < kOldestFormat)
        return Result::TooOld;
    if (format > kShowFormatNumber)
        return Result::TooNew;
    m_format = format;
    s.showSignature = signature;
    s.showFormatNumber = format;
    readRecord(r, s.showFileHeader);
    if (!r.ok())
        return failed();
    // Format 1380 holds 32 players. Format 1370 gives its number by a code in the header's
    // reserved field: code 2 means 24 players, so each column holds 25 entries, player 0 included.
    // Without a known code the end of the player table could not be found, so the file is refused.
    int legacyPlayers = 32;
    if (format == 1370) {
        switch (s.showFileHeader.reserved) {
        case 1:
            legacyPlayers = 8;
            break;
        case 2:
            legacyPlayers = 24;
            break;
        case 3:
            legacyPlayers = 4;
            break;
        default:
            m_errorText = QStringLiteral("no player count for its player table");
            return Result::ReadError;
        }
    }
    m_storedValueRead = s.showFileHeader.storedValue;
    const int16_t stored = s.showFileHeader.storedValue;
    // 8 to 18 are taken as they are and all else becomes 10: 12 gives 12.0, while 7 and 19 give
    // 10.0.
    s.showStoredValue = (stored < 8 || stored > 18) ? 10.0f : float(stored);
    s.playerSlots = 64;

    // Sections 4 to 32, the same in every format.
    readCounted(r, s.cueArray);
    readCounted(r, s.cueFreeList);
    readCounted(r, s.midiEvents);
    readCounted(r, s.midiEventFreeList);
    readCounted(r, s.mediaEvents);
    readCounted(r, s.mediaEventFreeList);
    readCounted(r, s.mscEventArray, true);
    readCounted(r, s.mscEventFreeList);
    // redim takes the last indexes, so this makes 6 pages of 21 buttons. The section is read
    // without a count: readAll fills what the container holds, so the size must be set first.
    s.hotButtons.redim(5, 20);
    readAll(r, s.hotButtons.items());
    s.hotButtonPageNames.assign(6, QString());
    readAll(r, s.hotButtonPageNames);
    // s began as a copy of the open show; clearing the record first keeps old values out of it.
    s.hotButtonLayout = {};
    readRecord(r, s.hotButtonLayout);
    readCounted(r, s.clockTriggerArray, true);
    s.midiCueTriggers.assign(130, MidiCueTrigger {});
    readAll(r, s.midiCueTriggers);
    s.midiPortASetting = r.readInt16();
    s.midiPortBSetting = r.readInt16();
    s.midiReservedA = r.readInt16();
    s.midiReservedB = r.readInt16();
    s.cueListenChannel = r.readInt16();
    s.midiDeviceNames = {};
    readRecord(r, s.midiDeviceNames);
    s.midiChannelOptions.assign(16, MidiChannelOption {});
    readAll(r, s.midiChannelOptions);
    s.workspaceLayout = {};
    readRecord(r, s.workspaceLayout);
    if (!showfile::readSequenceSections(r, s))
        return failed();
    readCounted(r, s.serialEventArray);
    s.serialPortTable.assign(4, SerialPortSettings {});
    readAll(r, s.serialPortTable);
    readCounted(r, s.triggerList1);
    readCounted(r, s.triggerList2);
    readCounted(r, s.triggerList3);
    readCounted(r, s.triggerList4);
    readCounted(r, s.commandEventArray);
    if (!r.ok())
        return failed();
    // Runs only once the cue, MIDI and MSC arrays are known to be read whole. The reader itself
    // has not failed here, so the text is set directly and not through failed().
    if (!showChainsEnd(s)) {
        m_errorText = QStringLiteral("a chain of cues or events that loops");
        return Result::ReadError;
    }

    // Network connections.
    if (format >= 1400) {
        s.netConnectionTable.assign(16, NetConnection {});
        readAll(r, s.netConnectionTable);
    } else {
        // Files before 1400 store four connections where later ones store sixteen. If this read
        // fails, the next r.ok() check ends the load.
        std::array<NetConnection, 4> legacy;
        readAll(r, legacy);
        defaultDeviceTable(s, legacy);
    }
    readCounted(r, s.outputDevices);
    readCounted(r, s.busMap);
    if (!r.ok())
        return failed();
    // Only a list that passes the check below replaces the one held.
    const auto checkGroups = [&]() {
        QString refusal;
        // No value means the list is refused, which is turned into a reader failure so that the
        // next r.ok() check ends the load. A text means the list can be used; loadShowFile warns
        // the operator only when that text is not empty.
        const std::optional<QString> repaired = checkRoutingGroups(s.routingGroups, &refusal);
        if (!repaired)
            r.fail(BinaryError::BadCount, refusal);
        else
            m_repairText = *repaired;
    };

    // The routing and player block: the current one from 1410 on, its older form in 1400,
    // the 32-output form in 1370 and 1380, none in any other older number.
    if (format >= 1410 || format == 1400) {
        readCounted(r, s.routingGroups);
        if (r.ok())
            checkGroups();
        r.readInt16(); // the player-table size; the table always has 64 players
        const int lastColumn = readLastColumn(r);
        const int storedUpper = r.readUpperBound(0);
        // Must come before redim: readLastColumn returns -1 for a refused count, and the table
        // must not be sized by that.
        if (!r.ok())
            return failed();
        s.defaultRouting.assign(kShowPlayers + 1, DefaultRouting {});
        if (format >= 1410) {
            readAll(r, s.defaultRouting);
        } else {
            // 65 records of 14 bytes, so 910 bytes must be left.
            if (!r.canHold(kShowPlayers + 1, kLegacyDefaultRoutingBytes))
                r.fail(BinaryError::UnexpectedEnd, QStringLiteral("the file ends too early"));
            for (DefaultRouting &d : s.defaultRouting)
                readLegacy(r, d);
        }
        // Sized before the packed entries are read, because each one is checked against these
        // bounds.
        s.playerEntries.redim(kShowPlayers, lastColumn);
        readStoredPlayerEntries(r, s, storedUpper);
        // A 1400 file has neither record; applyOlderFormatDefaults supplies both after the load.
        if (format >= 1410) {
            s.dsListViewSettings = {};
            readRecord(r, s.dsListViewSettings);
            s.showMediaSettings = {};
            readRecord(r, s.showMediaSettings);
        }
    } else if (format == 1370 || format == 1380) {
        const int groups = r.readUpperBound(kLegacyRoutingGroupBytes);
        if (!r.ok())
            return failed();
        // The number read is an upper bound: 5 stands for six groups.
        s.routingGroups.assign(std::size_t(groups) + 1, RoutingGroup {});
        for (RoutingGroup &g : s.routingGroups) {
            readLegacy(r, g);
            // Outputs the old form has no room for are off, as on a free output; a bus
            // added later must not receive every converted group at full level.
            for (std::size_t k = 33; k < g.outputLevels.size(); ++k) {
                g.outputLevels[k] = -100.0f;
                g.outputLinks[k] = 0;
            }
        }
        if (r.ok())
            checkGroups();
        const int lastColumn = readLastColumn(r);
        if (!r.ok())
            return failed();
        // The old form stores an entry for every player in every column, empty ones too. With 8
        // players and a last column of 9 that is 9 * 10 = 90 entries of 1216 bytes, so 109440
        // bytes must be left.
        const qint64 legacyCount = qint64(legacyPlayers + 1) * (lastColumn + 1);
        if (!r.canHold(legacyCount, kLegacyPlayerEntryBytes)) {
            r.fail(BinaryError::BadCount, QStringLiteral("a player table the file cannot hold"));
            return failed();
        }
        s.playerEntries.redim(kShowPlayers, lastColumn);
        PlayerEntry entry;
        // The file runs column by column with the players inside each, so the loops can't be
        // swapped.
        for (int column = 0; column <= lastColumn && r.ok(); ++column) {
            for (int player = 0; player <= legacyPlayers && r.ok(); ++player) {
                readLegacy(r, entry);
                // Only entries that hold something take room in the table.
                if (r.ok() && !(entry == PlayerEntry {}))
                    s.playerEntries.set(player, column, entry);
            }
        }
        if (s.defaultRouting.size() != std::size_t(kShowPlayers + 1))
            s.defaultRouting.resize(kShowPlayers + 1);
        // Players 0..32 have a record here whatever legacyPlayers says: 33 * 14 = 462 bytes, even
        // in a file with 8 players.
        if (!r.canHold(33, kLegacyDefaultRoutingBytes))
            r.fail(BinaryError::UnexpectedEnd, QStringLiteral("the file ends too early"));
        for (int p = 0; p <= 32 && r.ok(); ++p) {
            DefaultRouting &d = s.defaultRouting[std::size_t(p)];
            readLegacy(r, d);
            // Set after readLegacy, which replaces the whole record.
            d.visibilityGroup = 1;
            d.dynamic = 0;
        }
        // The old form stops at player 32, so the rest get the names "WAV33" to "WAV64", which are
        // copied into playerNames below.
        for (int p = 33; p <= kShowPlayers; ++p)
            s.defaultRouting[std::size_t(p)].playerName = QStringLiteral("WAV%1").arg(p);
    } else {
        // A number between the known ones, such as 1390, is read as having no player block; the
        // table keeps column 0 alone.
        s.playerEntries.redim(kShowPlayers, 0);
    }

    // Later formats add their sections at the end, so each is tested by itself: a 1420 file has
    // the export settings but neither the lists of 1430 nor the keyword rules of 1440.
    if (format >= 1420) {
        s.mediaExportSettings = {};
        readRecord(r, s.mediaExportSettings);
    }
    if (format >= 1430) {
        readCounted(r, s.serialRecentMessages);
        readCounted(r, s.serialFavourites);
        readCounted(r, s.midiFavourites);
    } else {
        // An older show has no MIDI favourites: the previous show's must not be saved
        // into it.
        s.midiFavourites.assign(1, MidiEvent {});
    }
    if (format >= 1440)
        readCounted(r, s.keywordRules);
    if (!r.ok())
        return failed();

    if (s.playerNames.size() != std::size_t(kShowPlayers + 1))
        s.playerNames.resize(kShowPlayers + 1);
    // The names are stored with the default routing; this copy must be renewed after it has been
    // read.
    for (int p = 1; p <= kShowPlayers; ++p)
        s.playerNames[std::size_t(p)] = s.defaultRouting[std::size_t(p)].playerName;
    // The packed entries already stand in playerEntries, so this list goes back to the single
    // element a new ShowData has.
    s.storedPlayerEntries.assign(1, StoredPlayerEntry {});
    return Result::Loaded;
}

// Loads from memory and shows no message. The results of an earlier load are cleared first, so one
// reader can be used again.
ShowFileReader::Result ShowFileReader::readShow(QByteArrayView bytes, bool olderFormatDefaults)
{
    m_format = 0;
    m_errorText.clear();
    m_repairText.clear();
    ShowData staged = showfile::stagedCopyOf(m_show);

    const Result result = read(bytes, staged);
    if (result != Result::Loaded) {
        // After a failure the open show keeps its contents, but its format number becomes 0.
        m_show.showFormatNumber = 0;
        return result;
    }
    m_show = std::move(staged);
    // A caller that passes false applies the defaults itself, as loadShowFile does after its
    // warning.
    if (olderFormatDefaults && m_format < kShowFormatNumber)
        applyOlderFormatDefaults(m_show, m_storedValueRead);
    return result;
}

// Returns -1 when the show is loaded and 0 when it is not; each failure has been shown to the
// operator by then.
int16_t ShowFileReader::loadShowFile(const QString &path)
{
    const QString openTitle = QStringLiteral("Open Show");
    // Temporaries that an interrupted save of this show left behind go now.
    SafeFileSave::removeStaleTemps(path);
    // Stands when the bytes can't be fetched, so that case gets the same message as a damaged
    // file.
    Result result = Result::ReadError;
    QByteArray bytes;
    if (showfile::readShowFileBytes(path, bytes, m_errorText)) {
        result = readShow(bytes, false);
    } else {
        // readShow does not run in this case, so its mark for a failed load is set here.
        m_show.showFormatNumber = 0;
    }

    switch (result) {
    case Result::Loaded:
        break;
    case Result::NotAShowFile:
        showMessage(PromptIcon::Critical, openTitle,
                    QStringLiteral("This is not a valid KVX v3 Show Control File!"));
        return 0;
    case Result::TooOld:
        showMessage(PromptIcon::Critical, openTitle,
                    QStringLiteral("Compatibility: Earlier KVX Show Control Files cannot be "
                                   "loaded into this version of KVX!"));
        return 0;
    case Result::TooNew:
        showMessage(PromptIcon::Critical, openTitle,
                    QStringLiteral("Compatibility: This file was created with a later version "
                                   "of KVX. Please upgrade this version to read this file."));
        return 0;
    case Result::ReadError:
        showMessage(PromptIcon::Critical, QStringLiteral("File Error"),
                    QStringLiteral("Could not open file ") + path);
        return 0;
    }

    // A show with repaired groups still counts as loaded; the operator is only warned.
    if (!m_repairText.isEmpty()) {
        showMessage(PromptIcon::Warning, openTitle,
                    QStringLiteral("The routing groups of this show were damaged and have "
                                   "been repaired (%1). Check them before the show is used.")
                        .arg(m_repairText));
    }
    if (m_format < kShowFormatNumber) {
        showMessage(PromptIcon::Warning, QStringLiteral("Backward Compatibility"),
                    QStringLiteral("This show was created on an older version of KVX. Be "
                                   "aware that saving the show in this version may prevent "
                                   "loading back correctly in to the previous version!"));
        applyOlderFormatDefaults(m_show, m_storedValueRead);
    }
    return -1;
}

// The reader lasts for this one call, so the caller learns the outcome from the return value and
// the show.
int16_t loadShowFile(ShowData &show, const QString &path)
{
    return ShowFileReader(show).loadShowFile(path);
}

} // namespace kvx

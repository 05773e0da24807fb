/*
 * Turns the show data into the byte sequence of a show file, in the current or the previous
 * format. Both ways in, saveShowFile and writeShow, first run prepare, which stamps names, format
 * and header into the show itself, and then writeSections, which emits the show as it finds it.
 * The order of the write calls is the file layout, so moving a line changes the format. Wrong
 * table sizes stop the writing at once, while refused writes collect in the BinaryWriter and are
 * looked at once at the end. Both end up in m_error and m_errorText, from which saveShowFile
 * builds its message.
 */
#include "show/show_file_writer.h"

#include "platform/binary/binary_writer.h"
#include "platform/registry/safe_file_save.h"
#include "platform/ui/prompter.h"
#include "show/player_entry_packing.h"
#include "show/previous_format_writer.h"
#include "show/show_limits.h"
#include "show/show_record_writer.h"
#include "show/show_section_writer.h"

#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <limits>
#include <unistd.h>

namespace kvx {

using showfile::writeCounted;
using showfile::writeFixed;
using showfile::writeLongCounted;
using showfile::writeRecord;

// Any number other than the previous format falls back to the current one: 1370 gives a 1440 file.
// So m_format holds one of two values, and a test for one of them settles the other.
ShowFileWriter::ShowFileWriter(ShowData &show, int16_t format)
    : m_show(show)
    , m_format(format == kPreviousFormatNumber ? kPreviousFormatNumber : kShowFormatNumber)
{
}

// The error code plays no part in the text. With a detail the result has two lines; an empty
// detail gives the fixed sentence without a trailing line break.
QString ShowFileWriter::failureMessage(BinaryError, const QString &detail)
{
    // The fixed text first, then why, so the operator knows what to fix (free space,
    // permissions, a text too long ...).
    const QString text = QStringLiteral("Save operation was unsuccesful");
    return detail.isEmpty() ? text : text + u'\n' + detail;
}

// Changes the show in place, so after a save in the previous format its showFormatNumber stays
// 1380. It has to run before writeSections, which writes signature, format number and header
// straight from these members.
void ShowFileWriter::prepare()
{
    ShowData &s = m_show;
    const bool previous = m_format == kPreviousFormatNumber;
    // The previous format holds players 0 to 32 only.
    const int namedPlayers = previous ? kLegacyPlayers : kShowPlayers;
    // Starts at 1, so the default routing of player 0 keeps the name it has. The size test skips
    // players that either table lacks.
    for (int p = 1; p <= namedPlayers; ++p) {
        if (std::size_t(p) < s.defaultRouting.size() && std::size_t(p) < s.playerNames.size())
            s.defaultRouting[std::size_t(p)].playerName = s.playerNames[std::size_t(p)];
    }
    s.showFormatNumber = m_format;
    s.showSignature = QString::fromLatin1(kShowSignature);
    s.showFileHeader.versionText
        = QString::fromLatin1(previous ? kPreviousVersionText : kShowVersionText);
    s.showFileHeader.reserved = 0;
    s.showFileHeader.formatNumber = m_format;
    // The previous format states its fixed player count, whatever number of slots the show has.
    s.showFileHeader.playerCount = previous ? int16_t(kLegacyPlayers) : s.playerSlots;
    // Rounded and clamped while still a double, because converting an out-of-range double to
    // int16_t is undefined: 40000 is stored as 32767. In the default rounding mode halves go to
    // the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(double(s.showStoredValue));
    s.showFileHeader.storedValue
        = int16_t(std::clamp(rounded, double(std::numeric_limits<int16_t>::min()),
                             double(std::numeric_limits<int16_t>::max())));
}

// On false, the device may already hold the first sections. saveShowFile discards them with
// cancel; a caller of writeShow has to do so itself.
bool ShowFileWriter::writeSections(BinaryWriter &w)
{
    const ShowData &s = m_show;
    // Returns false so that a check can record the error and leave in a single return statement.
    auto sizeError = [&](const char *name) {
        m_error = BinaryError::CountOutOfRange;
        m_errorText = QStringLiteral("%1 does not have the size the show file needs")
                          .arg(QString::fromLatin1(name));
        return false;
    };

    // 1 to 3: signature, format number, header.
    w.setContext(QStringLiteral("header"));
    w.writeFixedText(s.showSignature, 32);
    w.writeInt16(s.showFormatNumber);
    writeRecord(w, s.showFileHeader);

    // 4 to 11: cues and events.
    // Cues one by one, so that a refused text names the cue the operator must fix.
    w.setContext(QStringLiteral("cue array"));
    // The highest index is written, not the count: a header cue and ten cues make a size of 11 and
    // a bound of 10.
    w.writeUpperBound(qsizetype(s.cueArray.size()) - 1);
    for (const CueRecord &cue : s.cueArray) {
        w.setContext(QStringLiteral("cue ") + cue.cueNumber);
        writeRecord(w, cue);
    }
    writeCounted(w, s.cueFreeList, "cue free list");
    writeCounted(w, s.midiEvents, "MIDI events");
    writeCounted(w, s.midiEventFreeList, "MIDI event free list");
    writeCounted(w, s.mediaEvents, "media events");
    writeCounted(w, s.mediaEventFreeList, "media event free list");
    writeLongCounted(w, s.mscEventArray, "MSC events");
    writeCounted(w, s.mscEventFreeList, "MSC event free list");

    // 12 to 14: hot-cue pages, page index fastest.
    if (s.hotButtons.upperBound1() != 5 || s.hotButtons.upperBound2() != 20)
        return sizeError("hot buttons");
    // 6 pages of 21 buttons, since both bounds include 0. The total alone would also accept
    // another shape with 126 cells, which would come back with buttons on the wrong pages.
    writeFixed(w, s.hotButtons.items(), 126, "hot buttons"); // dimensions checked above
    if (!writeFixed(w, s.hotButtonPageNames, 6, "hot-cue page names"))
        return sizeError("hot-cue page names");
    w.setContext(QStringLiteral("hot-cue layout"));
    writeRecord(w, s.hotButtonLayout);

    // 15 to 20: clock triggers and MIDI settings, window layout.
    writeLongCounted(w, s.clockTriggerArray, "clock triggers");
    if (!writeFixed(w, s.midiCueTriggers, 130, "MIDI cue triggers"))
        return sizeError("MIDI cue triggers");
    w.setContext(QStringLiteral("MIDI port settings"));
    w.writeInt16(s.midiPortASetting);
    w.writeInt16(s.midiPortBSetting);
    w.writeInt16(s.midiReservedA);
    w.writeInt16(s.midiReservedB);
    w.writeInt16(s.cueListenChannel);
    w.setContext(QStringLiteral("MIDI device names"));
    writeRecord(w, s.midiDeviceNames);
    if (!writeFixed(w, s.midiChannelOptions, 16, "MIDI channel options"))
        return sizeError("MIDI channel options");
    w.setContext(QStringLiteral("window layout"));
    writeRecord(w, s.workspaceLayout);

    // 21 to 23: sequences; assignments as row bound then players fastest.
    writeCounted(w, s.sequenceList, "sequence list");
    // Just the row bound goes into the file, so the player bound must equal seqPlayerCount for the
    // cells to be divided into rows again. A table without a row is refused.
    if (s.seqAssignments.upperBound1() != s.seqPlayerCount || s.seqAssignments.upperBound2() < 0)
        return sizeError("sequence assignments");
    w.setContext(QStringLiteral("sequence assignments"));
    w.writeUpperBound(s.seqAssignments.upperBound2());
    for (const auto &cell : s.seqAssignments.items())
        writeRecord(w, cell);
    writeCounted(w, s.sequenceMemory, "sequence memory");

    // 24 to 27: key zones, serial events and ports.
    if (s.keyZoneNamesA.upperBound1() != 16 || s.keyZoneNamesA.upperBound2() != 127)
        return sizeError("key-zone names A");
    if (s.keyZoneNamesB.upperBound1() != 16 || s.keyZoneNamesB.upperBound2() != 127)
        return sizeError("key-zone names B");
    // 17 by 128 names, as the bounds 16 and 127 include 0.
    writeFixed(w, s.keyZoneNamesA.items(), 2176, "key-zone names A");
    writeFixed(w, s.keyZoneNamesB.items(), 2176, "key-zone names B");
    writeCounted(w, s.serialEventArray, "serial events");
    if (!writeFixed(w, s.serialPortTable, 4, "serial ports"))
        return sizeError("serial ports");

    // 28 to 32: trigger lists, command slots.
    writeCounted(w, s.triggerList1, "trigger list 1");
    writeCounted(w, s.triggerList2, "trigger list 2");
    writeCounted(w, s.triggerList3, "trigger list 3");
    writeCounted(w, s.triggerList4, "trigger list 4");
    writeCounted(w, s.commandEventArray, "system commands");

    const bool tailWritten = m_format == kPreviousFormatNumber
        ? showfile::writePreviousFormatTail(w, s, &m_errorText)
        : writeCurrentTail(w);
    if (!tailWritten) {
        // The previous-format tail is handed the text alone and cannot set the code, so a general
        // one is filled in here. writeCurrentTail has already set its own.
        if (m_error == BinaryError::None)
            m_error = BinaryError::CountOutOfRange;
        return false;
    }
    // The results of the counted and record writes above are not looked at one by one; this check
    // covers them all. It follows the flush so that a failure while the last bytes go out is
    // counted too.
    w.flush();
    if (!w.ok()) {
        m_error = w.error();
        m_errorText = w.errorText();
        return false;
    }
    return true;
}

// Writes sections 33 to 48. True means that the tables had the right sizes; whether the bytes went
// out is decided by the writer check in writeSections.
bool ShowFileWriter::writeCurrentTail(BinaryWriter &w)
{
    const ShowData &s = m_show;
    auto sizeError = [&](const char *name) {
        m_error = BinaryError::CountOutOfRange;
        m_errorText = QStringLiteral("%1 does not have the size the show file needs")
                          .arg(QString::fromLatin1(name));
        return false;
    };

    // 33: network connections.
    if (!writeFixed(w, s.netConnectionTable, 16, "network connections"))
        return sizeError("network connections");

    // 34 to 41: devices, routing and the packed player entries.
    writeCounted(w, s.outputDevices, "output devices");
    writeCounted(w, s.busMap, "bus map");
    writeCounted(w, s.routingGroups, "routing groups");
    // Lists where the used entries are (player, cue, column), not the entries themselves. The same
    // list gives the bound and drives the loop below, so the two cannot disagree.
    const auto packed = packedPlayerEntryList(s);
    w.setContext(QStringLiteral("player entries"));
    w.writeInt16(kShowPlayers);
    // A table without columns has a negative bound, which is written as 0.
    w.writeLongUpperBound(std::max(s.playerEntries.columnUpperBound(), 0));
    // The size is itself the upper bound here, because a placeholder goes out as element 0: three
    // used entries give bound 3 and four records.
    w.writeUpperBound(qsizetype(packed.size()));
    if (!writeFixed(w, s.defaultRouting, kShowPlayers + 1, "default routing"))
        return sizeError("default routing");
    w.setContext(QStringLiteral("player entries"));
    // Element 0, an empty entry with three zero indexes, has the same shape as the records that
    // follow it.
    writeRecord(w, PlayerEntryTable::emptyEntry());
    w.writeInt16(0);
    w.writeInt16(0);
    w.writeInt16(0);
    for (const PackedPlayerEntry &p : packed) {
        // Ends the loop on the first failure instead of building a context text for every
        // remaining entry.
        if (!w.ok())
            break;
        w.setContext(QStringLiteral("player %1 of cue %2")
                         .arg(p.player)
                         .arg(s.cueArray[std::size_t(p.cueIndex)].cueNumber));
        writeRecord(w, s.playerEntries.at(p.player, p.column));
        // The three indexes tell the reader where the entry belongs, as unused cells are left out.
        // Their order, player, cue, column, is part of the format.
        w.writeInt16(p.player);
        w.writeInt16(p.cueIndex);
        w.writeInt16(p.column);
    }

    // 42 to 48: view and media settings, favourites, keyword rules.
    w.setContext(QStringLiteral("player overview settings"));
    writeRecord(w, s.dsListViewSettings);
    w.setContext(QStringLiteral("media settings"));
    writeRecord(w, s.showMediaSettings);
    w.setContext(QStringLiteral("media export settings"));
    writeRecord(w, s.mediaExportSettings);
    writeCounted(w, s.serialRecentMessages, "recent serial messages");
    writeCounted(w, s.serialFavourites, "serial favourites");
    writeCounted(w, s.midiFavourites, "MIDI favourites");
    writeCounted(w, s.keywordRules, "keyword rules");
    return true;
}

// Goes straight to the device, without the limit check and the temporary file of saveShowFile.
bool ShowFileWriter::writeShow(QIODevice &device)
{
    m_error = BinaryError::None;
    m_errorText.clear();
    prepare();
    BinaryWriter w(&device);
    return writeSections(w);
}

// True means that the save may go on, not that the file is writable.
bool ShowFileWriter::confirmReplacingReadOnly(const QString &path)
{
    const QFileInfo info(path);
    // isWritable alone is not enough: for root it is true even on a file of mode 0444, so the mode
    // bits are tested as well.
    const bool anyWriteBit
        = info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    if (!info.exists() || (anyWriteBit && info.isWritable()))
        return true;
    // A read-only file system is no matter of the file's mode and no question to answer:
    // the save goes on and fails with that reason.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno == EROFS)
        return true;
    return showMessage(PromptIcon::Question, QStringLiteral("Confirm File Overwrite"),
                       QStringLiteral("File ") + info.fileName()
                           + QStringLiteral(" is read-only. Replace it?"),
                       PromptButtons::YesNo, 1)
        == PromptAnswer::Yes;
}

// Declining the question returns before prepare, so the show stays untouched and no error message
// follows.
int16_t ShowFileWriter::saveShowFile(const QString &path)
{
    m_error = BinaryError::None;
    m_errorText.clear();
    if (!confirmReplacingReadOnly(path))
        return 0;
    prepare();

    bool written = false;
    // Checked before SafeFileSave exists, so an oversized show creates no temporary file. Player
    // entries count for the current format only.
    const QString limit = showLimitProblem(m_show, m_format == kShowFormatNumber);
    if (!limit.isEmpty()) {
        m_error = BinaryError::CountOutOfRange;
        m_errorText = limit;
    } else {
        SafeFileSave file(path, m_tempKind);
        if (file.open()) {
            {
                // Done with the device before the commit closes it.
                BinaryWriter w(file.device());
                written = writeSections(w);
            }
            // The commit runs only after a complete write, and its failure turns the save into a
            // failed one.
            if (written && !file.commit()) {
                written = false;
                m_error = BinaryError::DeviceWrite;
            }
        } else {
            m_error = BinaryError::DeviceWrite;
        }
        if (!written) {
            // Reached after a failed open, a refused record and a failed commit alike.
            file.cancel();
            // A refused write or sync is explained by the file's reason (disk full ...);
            // a refused record by the writer's own text.
            if (m_error == BinaryError::DeviceWrite && !file.errorString().isEmpty())
                m_errorText = file.errorString();
        }
    }
    // The packed copy is never kept past a save.
    m_show.storedPlayerEntries.assign(1, StoredPlayerEntry {});
    if (written)
        return -1;
    showMessage(PromptIcon::Critical, QStringLiteral("File Error"),
                failureMessage(m_error, m_errorText));
    return 0;
}

// The writer is a temporary, so its error text is gone on return; the operator has seen it by
// then.
int16_t saveShowFile(ShowData &show, const QString &path)
{
    return ShowFileWriter(show).saveShowFile(path);
}

} // namespace kvx

/*
 * Reads a version-2 show file and turns it into the current show data. importVersion2Show loads
 * the bytes, readShow works on a staged copy, and read walks the sections strictly in file order.
 * Sections whose layout still fits go straight into the staged show, the others into a
 * Version2Data that convertVersion2Data translates once the whole file has been read. The live
 * show is replaced only on success; after a failure its showFormatNumber is 0 and the rest is
 * unchanged. Results end up as a message to the user and a return value of -1 or 0.
 */
#include "show/version2_import.h"

#include "platform/binary/binary_reader.h"
#include "platform/ui/prompter.h"
#include "show/conversions.h"
#include "show/show_chains.h"
#include "show/show_file_bytes.h"
#include "show/show_record_reader.h"
#include "show/show_section_reader.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <limits>

namespace kvx {

using showfile::minBytes;
using showfile::readAll;
using showfile::readCounted;
using showfile::readRecord;
using showfile::RecordForm;

namespace {

constexpr int kVersion2Players = 24;
// These sizes are the fewest bytes one element can take in the file, with each String empty at 2
// bytes. They let a count be checked against the data left before memory is reserved for it.
constexpr qsizetype kCueBytes = 76;
constexpr qsizetype kMidiEventBytes = 13;
// Three empty Strings (6) plus the raw parts 38, 34 and 136 make 214.
constexpr qsizetype kV2PlayerEntryBytes = 214;
constexpr qsizetype kMscEventBytes = 41;
constexpr qsizetype kBusBytes = 10;
constexpr qsizetype kSerialSlotBytes = 12;
constexpr qsizetype kSnapshotBytes = 12;
// Two empty Strings (4) plus the 1484 raw bytes that skipSnapshots passes over.
constexpr qsizetype kPlayerSnapshotBytes = 1488;
constexpr int kLayoutBytes = 194;

// The members of a version-2 player entry that the import keeps.
struct Version2PlayerEntry
{
    QString fileName;
    QString filePath;
    QByteArray block; // the 38 bytes after the two Strings
};

struct Version2Bus
{
    QString name; // the third String
};

// What a version-2 file holds in records that the current show lays out differently.
struct Version2Data
{
    int16_t format = 0;
    std::vector<CueRecord> cues;
    std::vector<MidiEvent> midiEvents;
    std::vector<MscEvent> mscEvents;
    std::vector<HotButton> hotButtons;
    int lastColumn = 0;
    std::vector<Version2PlayerEntry> playerEntries; // player fastest, 25 per column
    std::vector<Version2Bus> buses;
    QByteArray layout;
    std::vector<SerialEventSlot> serialEvents; // six arrays each
    std::vector<QString> playerNames; // players 1..24
};

template<typename T>
void readVersion2Counted(BinaryReader &r, std::vector<T> &items, qsizetype minElementBytes,
                         bool longForm = false)
{
    // The file holds the upper bound, not the count: 2 means three elements, and -1 means none,
    // which makes the assign below produce an empty vector.
    const qint64 upper
        = longForm ? r.readLongUpperBound(minElementBytes) : r.readUpperBound(minElementBytes);
    if (!r.ok())
        return;
    items.assign(std::size_t(upper) + 1, T {});
    for (T &item : items) {
        if (!r.ok())
            return;
        readRecord(r, item, RecordForm::Version2);
    }
}

// The caller has to make sure that at and at + 1 lie inside the array. Going through uint8_t keeps
// a byte above 127 from spreading its sign: 34 12 (hex) gives 0x1234, and FF FF gives -1.
int16_t le16(const QByteArray &b, int at)
{
    return int16_t(uint16_t(uint8_t(b[at])) | uint16_t(uint8_t(b[at + 1])) << 8);
}

// The low half goes through uint16_t, as a negative one would otherwise set all the upper bits.
int32_t le32(const QByteArray &b, int at)
{
    return int32_t(uint32_t(uint16_t(le16(b, at))) | uint32_t(uint16_t(le16(b, at + 2))) << 16);
}

float leFloat(const QByteArray &b, int at)
{
    const uint32_t bits = uint32_t(le32(b, at));
    float f;
    // Copies the bit pattern; a cast from the integer would convert its value instead.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Snapshots of version 2 have no place in the current show; they are walked past with the
// same checks as everything else.
void skipSnapshots(BinaryReader &r)
{
    const int upper = r.readUpperBound(kSnapshotBytes);
    for (int i = 0; i <= upper && r.ok(); ++i) {
        r.readInt16();
        r.readInt32();
        r.readString();
        r.readString();
        const auto h = r.readArrayHeader(kPlayerSnapshotBytes);
        // An unsized array has a header but no elements, so the sized flag is tested before the
        // count is used.
        for (int32_t k = 0; h.sized && k < h.count && r.ok(); ++k) {
            r.readString();
            r.readRaw(6 + 406 + 1072);
            r.readString();
        }
    }
}

void readSerialSlot(BinaryReader &r, SerialEventSlot &slot)
{
    // The six arrays of version 2 are the first six of the current slot.
    auto ints = [&](DynamicArray<int16_t> &a) {
        const auto h = r.readArrayHeader(2);
        // Erased first, so an array that the file marks as unsized, or one whose header fails to
        // read, ends up unsized here too.
        a.erase();
        if (!h.sized || !r.ok())
            return;
        // redim takes the upper bound first: a lower bound of 1 with 3 elements gives redim(3, 1).
        a.redim(h.lowerBound + h.count - 1, h.lowerBound);
        for (int16_t &v : a.items())
            v = r.readInt16();
    };
    // Does the same for the text arrays. The element reader is passed in because hexData holds
    // byte strings, while data and comment hold ordinary text.
    auto texts = [&](auto &a, auto readOne) {
        const auto h = r.readArrayHeader(2);
        a.erase();
        if (!h.sized || !r.ok())
            return;
        a.redim(h.lowerBound + h.count - 1, h.lowerBound);
        for (auto &v : a.items()) {
            if (!r.ok())
                return;
            v = readOne();
        }
    };
    // The order of these six calls is the order of the arrays in the file.
    ints(slot.port);
    texts(slot.data, [&] { return r.readString(); });
    ints(slot.asciiFormat);
    ints(slot.includeCrLf);
    texts(slot.comment, [&] { return r.readString(); });
    texts(slot.hexData, [&] { return r.readByteString(); });
}

// Copies events 1 to the upper bound of one array into a fresh array of the same upper
// bound (element 0 is not carried over).
template<typename T> DynamicArray<T> fromOne(const DynamicArray<T> &old, int32_t upper)
{
    DynamicArray<T> out;
    // An unsized array stays unsized; one that is sized gets an array of its own upper bound even
    // if it has no events.
    if (!old.isSized() && upper < 0)
        return out;
    out.redim(upper);
    for (int32_t i = 1; i <= upper; ++i) {
        // The old array may start above 1; the indices it lacks keep their default value.
        if (old.contains(i))
            out[i] = old[i];
    }
    return out;
}

void convertSerialSlot(const SerialEventSlot &old, SerialEventSlot &slot)
{
    slot = SerialEventSlot {};
    // Gives -1 for an unsized array, the value that fromOne turns back into an unsized one.
    auto upper = [](const auto &a) {
        return a.isSized() ? a.upperBound() : -1;
    };
    slot.port = fromOne(old.port, upper(old.port));
    slot.data = fromOne(old.data, upper(old.data));
    slot.asciiFormat = fromOne(old.asciiFormat, upper(old.asciiFormat));
    slot.includeCrLf = fromOne(old.includeCrLf, upper(old.includeCrLf));
    slot.comment = fromOne(old.comment, upper(old.comment));
    slot.hexData = fromOne(old.hexData, upper(old.hexData));
    // The message type is new: one per message text, all 0.
    if (upper(old.data) >= 0)
        slot.messageType.redim(upper(old.data));
}

PlayerEntry convertPlayerEntry(const Version2PlayerEntry &old)
{
    // The offsets below reach byte 23, so the block has to be complete. read() checks the reader
    // before it starts the conversion.
    const QByteArray &b = old.block;
    PlayerEntry e;
    e.fileName = old.fileName;
    e.filePath = old.filePath;
    e.lengthSeconds = le16(b, 0);
    e.lengthMinutes = le16(b, 2);
    e.loopAll = le16(b, 4);
    e.pan = le16(b, 6);
    e.action = le16(b, 8);
    // The fader position is negated on its way into the fader law.
    e.level() = conversions::faderToDb(-float(le16(b, 10)));
    e.fadeTime() = leFloat(b, 12);
    // Patches move up by one: a stored 0 becomes 1, the patch that a new show gives its players.
    e.patch = int16_t(le16(b, 16) + 1);
    e.autoFollow = le16(b, 18);
    e.reserved1 = uint32_t(le32(b, 20));
    e.routingType = 0;
    e.trimmed = 0;
    e.markerFlag = 0;
    // An entry counts as used when it names a file or has an action above 0.
    if (!e.fileName.isEmpty() || e.action > 0)
        e.inUse = -1;
    return e;
}

// Where each window's values sit in the 194-byte version-2 layout (-1: not carried).
struct LayoutPlace
{
    WindowLayout WorkspaceLayout::*window;
    int left, top, width, height, visible;
};

constexpr int kFloatWidth = -2; // the two float members of Comments
constexpr int kTimecodeVisible = -3; // -1 when the value at 86 is set

void convertLayout(const QByteArray &b, WorkspaceLayout &l)
{
    using W = WorkspaceLayout;
    // Each row gives byte offsets in the order left, top, width, height, visible; some windows
    // store top before left or height before width, so the numbers do not simply rise. The last
    // value, at 192, ends exactly at byte 194.
    static const LayoutPlace places[] = {
        { &W::clist, 8, 10, 14, 12, 0 },
        { &W::mediaPlayer, 16, 18, -1, -1, 2 },
        { &W::MIDIControl, 20, 22, -1, -1, 4 },
        { &W::Comments, 24, 26, kFloatWidth, kFloatWidth, 6 },
        { &W::wavPlayer, 36, 38, -1, 42, 40 },
        { &W::dslist, 46, 48, 54, 52, 50 },
        { &W::MSC, 56, 58, -1, -1, 60 },
        { &W::hotscene, 62, 64, 66, 68, 70 },
        { &W::network, 72, 74, -1, 76, 80 },
        { &W::timecode, 84, 82, -1, -1, kTimecodeVisible },
        { &W::transport, 90, 88, -1, -1, 92 },
        { &W::CDplayer, 96, 94, -1, -1, 98 },
        { &W::clock, 104, 102, -1, 106, 100 },
        { &W::clockTrigger, 110, 112, -1, -1, 108 },
        { &W::midiSeq, 118, 116, -1, -1, 114 },
        { &W::playerMixer, 124, 122, 126, -1, 120 },
        { &W::toneGenerator, 128, 130, -1, -1, 132 },
        { &W::seqManager, 134, 136, -1, -1, 138 },
        { &W::sysCommand, 142, 140, -1, -1, 144 },
        { &W::midiMonitor, 146, -1, -1, -1, 150 },
        { &W::cueTriggerMap, 154, 156, -1, -1, 152 },
        { &W::telnetResponse, 158, -1, -1, -1, -1 },
        { &W::goButton, 170, 172, -1, -1, 166 },
        { &W::extTrig, 178, 176, -1, 180, 174 },
        { &W::serial, 184, 186, -1, -1, 182 },
        { &W::machineControl, 190, 192, -1, -1, 188 },
    };
    // A damaged file may hold any float here: NaN gives 0 and sizes beyond the 32-bit
    // range stop at its ends, never an undefined conversion.
    auto roundedFloat = [&](int at) {
        // Rounds to the nearest whole number, by default halves to the even one: 2.5 gives 2 and
        // 3.5 gives 4.
        const double v = std::nearbyint(double(leFloat(b, at)));
        if (std::isnan(v))
            return int32_t(0);
        return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                                  double(std::numeric_limits<int32_t>::max())));
    };
    for (const LayoutPlace &p : places) {
        // The row's member pointer picks the window. Offsets of -1 are skipped below, so those
        // values stay as they are in the show being filled.
        WindowLayout &w = l.*p.window;
        if (p.left >= 0)
            w.left = le16(b, p.left);
        if (p.top >= 0)
            w.top = le16(b, p.top);
        if (p.width == kFloatWidth) {
            // The height is stored ahead of the width: 28 holds the height, 32 the width.
            w.width = roundedFloat(32);
            w.height = roundedFloat(28);
        } else {
            if (p.width >= 0)
                w.width = le16(b, p.width);
            if (p.height >= 0)
                w.height = le16(b, p.height);
        }
        // Tested before the general case, because the marker is negative and would otherwise be
        // taken as not carried.
        if (p.visible == kTimecodeVisible)
            w.visible = le16(b, 86) != 0 ? -1 : 0;
        else if (p.visible >= 0)
            w.visible = le16(b, p.visible);
    }
}

// Turns the version-2 records into the current ones.
void convertVersion2Data(const Version2Data &v, ShowData &s)
{
    // Cues: the 4 bytes in the middle of the block after the colour are not carried.
    s.cueArray = v.cues;
    for (CueRecord &c : s.cueArray) {
        for (std::size_t k = 2; k < 6; ++k)
            c.reservedA[k] = 0;
    }
    s.midiEvents = v.midiEvents;

    s.serialEventArray.assign(v.serialEvents.size(), SerialEventSlot {});
    // Starts at 1: slot 0 keeps the default value from the assign above.
    for (std::size_t i = 1; i < v.serialEvents.size(); ++i)
        convertSerialSlot(v.serialEvents[i], s.serialEventArray[i]);

    s.mscEventArray = v.mscEvents;
    s.hotButtons.redim(5, 20);
    // Both tables hold 6 * 21 = 126 buttons and are copied in storage order; the second test keeps
    // the copy inside the target.
    for (std::size_t i = 0; i < v.hotButtons.size() && i < s.hotButtons.items().size(); ++i)
        s.hotButtons.items()[i] = v.hotButtons[i];

    // The table gets the current number of players and the file's columns. Only players 0 to 24
    // can receive an entry from the file.
    s.playerEntries.redim(kShowPlayers, v.lastColumn);
    for (int column = 0; column <= v.lastColumn; ++column) {
        for (int player = 0; player <= kVersion2Players; ++player) {
            // The player runs fastest: column 2, player 3 is element 2 * 25 + 3 = 53.
            const auto &old
                = v.playerEntries[std::size_t(column) * (kVersion2Players + 1) + player];
            const PlayerEntry e = convertPlayerEntry(old);
            if (!(e == PlayerEntry {}))
                s.playerEntries.set(player, column, e);
        }
    }

    if (s.defaultRouting.size() < std::size_t(kShowPlayers + 1))
        s.defaultRouting.resize(kShowPlayers + 1);
    if (s.playerNames.size() < std::size_t(kShowPlayers + 1))
        s.playerNames.resize(kShowPlayers + 1);
    for (int p = 1; p <= kVersion2Players; ++p) {
        // The names from the file count from 0 and the show's tables from 1, so player 1 takes
        // element 0.
        s.defaultRouting[std::size_t(p)].playerName = v.playerNames[std::size_t(p - 1)];
        s.playerNames[std::size_t(p)] = v.playerNames[std::size_t(p - 1)];
    }

    // Buses 0 to u - 1 from the version-2 buses 0 to u.
    const int upper = int(v.buses.size()) - 1;
    // Three version-2 buses have the upper bound 2 and give two mappings, 0 and 1. With no buses
    // the upper bound is -1, and max() keeps the size at 0.
    s.busMap.assign(std::size_t(std::max(upper, 0)), BusMapping {});
    for (int i = 0; i < upper; ++i) {
        BusMapping &b = s.busMap[std::size_t(i)];
        b.busName = v.buses[std::size_t(i)].name;
        b.leftName = b.busName + QStringLiteral(" L");
        b.rightName = b.busName + QStringLiteral(" R");
        b.outputName = QStringLiteral("Primary Sound Driver");
        b.deviceNumber = 1;
        b.mapped = -1;
        b.reserved = 0;
    }

    convertLayout(v.layout, s.workspaceLayout);
}

} // namespace

// Works on the caller's show directly, so that show has to outlive the importer.
Version2Import::Version2Import(ShowData &show)
    : m_show(show)
{
}

// Each call takes the next bytes of the file, so calls cannot be reordered or dropped, not even
// those whose result is unused. Many reads run without a check of their own: the code relies on
// the reader's error staying set until the next ok() test.
Version2Import::Result Version2Import::read(QByteArrayView bytes, ShowData &s)
{
    BinaryReader r(bytes);
    auto failed = [&]() {
        m_errorText = r.errorText();
        return Result::ReadError;
    };
    Version2Data v;
    v.format = r.readInt16();
    if (!r.ok())
        return failed();
    // Of the numbers 1271 to 1280 only three are accepted; 1273, for example, is reported as not
    // being a show file. These three results leave m_errorText empty.
    if (v.format <= 1270)
        return Result::TooOld;
    if (v.format > 1280)
        return Result::TooNew;
    if (v.format != 1272 && v.format != 1275 && v.format != 1280)
        return Result::NotAShowFile;
    s.showFormatNumber = v.format;
    s.showFileHeader = {};
    readRecord(r, s.showFileHeader);
    const int16_t stored = s.showFileHeader.storedValue;
    // A stored value outside 8 to 18 is replaced by 10: 7 gives 10, while 12 stays 12.
    s.showStoredValue = (stored < 8 || stored > 18) ? 10.0f : float(stored);
    s.playerSlots = kShowPlayers;

    readVersion2Counted(r, v.cues, kCueBytes);
    readCounted(r, s.cueFreeList);
    readVersion2Counted(r, v.midiEvents, kMidiEventBytes);
    readCounted(r, s.midiEventFreeList);
    readCounted(r, s.mediaEvents);
    readCounted(r, s.mediaEventFreeList);
    // Player entries: the count is the last column; 25 players per column follow.
    v.lastColumn = r.readUpperBound(0);
    if (!r.ok())
        return failed();
    // Multiplied in 64 bits so that a huge column count cannot overflow. A last column of 3 gives
    // 4 * 25 = 100 entries, which need at least 21400 bytes.
    const qint64 entries = qint64(v.lastColumn + 1) * (kVersion2Players + 1);
    if (!r.canHold(entries, kV2PlayerEntryBytes)) {
        r.fail(BinaryError::BadCount, QStringLiteral("a player table the file cannot hold"));
        return failed();
    }
    v.playerEntries.resize(std::size_t(entries));
    for (Version2PlayerEntry &e : v.playerEntries) {
        if (!r.ok())
            break;
        e.fileName = r.readString();
        e.filePath = r.readString();
        e.block = r.readRaw(38);
        // The import keeps nothing from here to the end of the entry, but the bytes have to be
        // consumed to reach the next one.
        r.readRaw(10 + 24);
        r.readString();
        r.readRaw(136);
    }
    std::vector<int16_t> unused;
    readCounted(r, unused);
    readVersion2Counted(r, v.mscEvents, kMscEventBytes, true);
    readCounted(r, s.mscEventFreeList);
    // A fixed table without a count in the file: 6 pages of 21 buttons.
    v.hotButtons.assign(126, HotButton {});
    for (HotButton &b : v.hotButtons)
        readRecord(r, b, RecordForm::Version2);
    // readAll gets no count, so the vector has to have its final size before the call; the same
    // goes for the other readAll calls.
    s.hotButtonPageNames.assign(6, QString());
    readAll(r, s.hotButtonPageNames);
    r.readRaw(22);
    readCounted(r, s.clockTriggerArray, true);
    s.midiCueTriggers.assign(130, MidiCueTrigger {});
    readAll(r, s.midiCueTriggers);
    s.midiPortASetting = r.readInt16();
    s.midiPortBSetting = r.readInt16();
    s.midiReservedA = r.readInt16();
    s.cueListenChannel = r.readInt16();
    s.midiDeviceNames = {};
    readRecord(r, s.midiDeviceNames);
    s.midiChannelOptions.assign(16, MidiChannelOption {});
    readAll(r, s.midiChannelOptions);
    const int busUpper = r.readUpperBound(kBusBytes);
    // Checked here because busUpper sets the size of the vector below.
    if (!r.ok())
        return failed();
    v.buses.resize(std::size_t(busUpper) + 1);
    for (Version2Bus &b : v.buses) {
        r.readString();
        r.readString();
        r.readInt16();
        // Only the third String is kept; the other members are read to stay in step with the file.
        b.name = r.readString();
        r.readInt16();
    }
    v.layout = r.readRaw(kLayoutBytes);
    if (!showfile::readSequenceSections(r, s))
        return failed();
    const int serialUpper = r.readUpperBound(kSerialSlotBytes);
    if (!r.ok())
        return failed();
    v.serialEvents.resize(std::size_t(serialUpper) + 1);
    for (SerialEventSlot &slot : v.serialEvents) {
        if (!r.ok())
            break;
        readSerialSlot(r, slot);
    }
    s.serialPortTable.assign(4, SerialPortSettings {});
    readAll(r, s.serialPortTable);
    v.playerNames.assign(kVersion2Players, QString());
    readAll(r, v.playerNames);
    readCounted(r, s.triggerList1);
    readCounted(r, s.triggerList2);
    readCounted(r, s.triggerList3);
    readCounted(r, s.triggerList4);
    skipSnapshots(r);
    readCounted(r, s.commandEventArray);
    // Only format 1280 has this section; for 1272 and 1275 the staged show keeps the connection
    // table it came with.
    if (v.format == 1280) {
        s.netConnectionTable.assign(16, NetConnection {});
        readAll(r, s.netConnectionTable);
    }
    // The conversion reads the raw blocks at fixed offsets without checks of its own, so a short
    // read has to be stopped here.
    if (!r.ok())
        return failed();

    convertVersion2Data(v, s);
    // Runs after the conversion because it examines the finished show, whose cues are only in
    // place by then. Chains that loop make the whole import fail.
    if (!showChainsEnd(s)) {
        m_errorText = QStringLiteral("a chain of cues or events that loops");
        return Result::ReadError;
    }
    s.storedPlayerEntries.assign(1, StoredPlayerEntry {});
    return Result::Imported;
}

Version2Import::Result Version2Import::readShow(QByteArrayView bytes)
{
    m_errorText.clear();
    // Reading works on this copy, so a failure halfway through leaves the caller's cues and tables
    // untouched.
    ShowData staged = showfile::stagedCopyOf(m_show);

    const Result result = read(bytes, staged);
    if (result != Result::Imported) {
        // Covers each result other than Imported, the version refusals included.
        m_show.showFormatNumber = 0;
        return result;
    }
    m_show = std::move(staged);
    return result;
}

// Returns -1 when the show was imported and 0 otherwise, each time after a message to the user.
int16_t Version2Import::importVersion2Show(const QString &path)
{
    const QString openTitle = QStringLiteral("Open Show");
    Result result = Result::ReadError;
    QByteArray bytes;
    if (showfile::readShowFileBytes(path, bytes, m_errorText)) {
        result = readShow(bytes);
    } else {
        // readShow did not run, so the format number is cleared here; result still holds ReadError
        // from its initial value.
        m_show.showFormatNumber = 0;
    }

    switch (result) {
    case Result::Imported:
        break;
    case Result::TooOld:
        showMessage(PromptIcon::Critical, openTitle,
                    QStringLiteral("Compatibility: Only files created on KVX 2.4.3 and above can "
                                   "be upgraded into this version!"));
        return 0;
    case Result::TooNew:
        showMessage(PromptIcon::Critical, openTitle,
                    QStringLiteral("Compatibility: This file was created with a later version "
                                   "of KVX. Please upgrade this version to read this file."));
        return 0;
    case Result::NotAShowFile:
        showMessage(PromptIcon::Critical, openTitle,
                    QStringLiteral("This is not a valid KVX Show Control File!"));
        return 0;
    case Result::ReadError:
        // The message names only the path; the reason stays in m_errorText.
        showMessage(PromptIcon::Critical, QStringLiteral("File Error"),
                    QStringLiteral("Could not open file ") + path);
        return 0;
    }
    showMessage(PromptIcon::Warning, QStringLiteral("Backward Compatibility"),
                QStringLiteral("This show was created on a previous version of KVX. Be aware "
                               "that saving the show in this version will prevent loading in "
                               "the previous version!"));
    return -1;
}

int16_t importVersion2Show(ShowData &show, const QString &path)
{
    // The importer is a temporary that lives for this one call, so its error text is gone
    // afterwards.
    return Version2Import(show).importVersion2Show(path);
}

} // namespace kvx

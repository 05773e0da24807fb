/*
 * Decodes the records of a show file, one overload of readRecord per type, from a BinaryReader
 * into the show structures. The order of the reads is the file layout, with no padding between
 * members, so no read can be moved or dropped without shifting everything after it. Overloads
 * without a RecordForm read the current layout; the others stop early or read fewer outputs for
 * older files. Nothing is returned: failure stays in the reader, and the caller has to ask its
 * ok(). Members that an older form lacks keep the value they had, so records should arrive freshly
 * constructed.
 */
#include "show/show_record_reader.h"

#include "platform/binary/binary_reader.h"

#include <algorithm>

namespace kvx::showfile {

namespace {

// The length of the member decides how many bytes are taken, as the file holds no count. Resizing
// such a member changes the format.
template<std::size_t N> void readBytes(BinaryReader &r, std::array<uint8_t, N> &bytes)
{
    r.readRaw(bytes.data(), qsizetype(N));
}

// The least number of bytes an element of a dynamic array takes in the file.
template<typename T> constexpr qsizetype minimumBytes()
{
    // Sum of the SeqEvent reads with both texts empty: eight 16-bit values (16), a text count (2),
    // two 32-bit values (8), three bytes (3) and another count (2) make 31. It has to remain a
    // lower bound: a larger figure would refuse valid files, so it must follow any change to that
    // record.
    if constexpr (std::is_same_v<T, SeqEvent>)
        return 31;
    else
        return 2; // 16-bit values and Strings (count alone)
}

// Replaces the whole array. Old elements go even when the file holds an unsized array, which then
// stays erased.
template<typename T> void readDynamic(BinaryReader &r, DynamicArray<T> &a)
{
    const auto h = r.readArrayHeader(minimumBytes<T>());
    a.erase();
    if (!h.sized)
        return;
    // redim takes the upper bound first: lower bound 1 and count 3 give redim(3, 1). The lower
    // bound comes from the file, so indexes need not start at 0.
    a.redim(h.lowerBound + h.count - 1, h.lowerBound);
    for (T &item : a.items()) {
        // After a failed read the remaining elements keep the state redim gave them; the caller
        // sees the failure in the reader.
        if (!r.ok())
            return;
        // Byte strings have no readRecord overload here, so they are told apart at compile time
        // and kept as raw bytes instead of text.
        if constexpr (std::is_same_v<T, QByteArray>)
            item = r.readByteString();
        else
            readRecord(r, item);
    }
}

// The first `count` elements (all by default): older formats hold fewer outputs.
template<typename T, std::size_t N>
void readArray(BinaryReader &r, std::array<T, N> &items, std::size_t count = N)
{
    // The cap keeps a larger count inside the array. With 33 of 65 outputs, elements 33 to 64 are
    // not touched.
    const std::size_t n = std::min(count, N);
    // Numbers are read in one block; other types need their own readRecord for each element.
    if constexpr (std::is_same_v<T, float>) {
        r.readFloats(items.data(), qsizetype(n));
    } else if constexpr (std::is_same_v<T, int16_t>) {
        r.readInt16s(items.data(), qsizetype(n));
    } else {
        for (std::size_t i = 0; i < n; ++i)
            readRecord(r, items[i]);
    }
}

} // namespace

// This overload and the one for QString let readDynamic treat plain values and structures alike.
void readRecord(BinaryReader &r, int16_t &o)
{
    o = r.readInt16();
}

void readRecord(BinaryReader &r, QString &o)
{
    o = r.readString();
}

void readRecord(BinaryReader &r, CueRecord &o)
{
    readRecord(r, o, RecordForm::Current);
}

// Only Version2 differs for cues: all forms share the members up to commandSlot, and Legacy then
// goes on like Current.
void readRecord(BinaryReader &r, CueRecord &o, RecordForm form)
{
    o.cueNumber = r.readString();
    o.description = r.readString();
    o.linkCue = r.readInt16();
    o.linkTime = r.readFloat();
    o.nextCue = r.readInt16();
    o.prevCue = r.readInt16();
    o.listRow = r.readInt16();
    o.notes = r.readString();
    o.mediaPlayerEvent = r.readInt16();
    o.midiEvent = r.readInt16();
    o.playerColumn = r.readInt16();
    o.triggerType = r.readInt16();
    o.triggerHours = r.readInt16();
    o.triggerMinutes = r.readInt16();
    o.triggerSeconds = r.readInt16();
    o.triggerFrames = r.readInt16();
    o.page = r.readString();
    o.actName = r.readString();
    o.triggerProgram = r.readInt16();
    o.triggerNote = r.readInt16();
    o.jumpOverGo = r.readInt16();
    o.mscEvent = r.readInt16();
    o.sequenceRow = r.readInt16();
    o.dataOnly = r.readInt16();
    o.colour = r.readInt32();
    readBytes(r, o.reservedA);
    o.serialSlot = r.readInt16();
    o.reservedTextA = r.readString();
    o.reservedTextB = r.readString();
    o.reservedB = r.readInt16();
    o.commandSlot = r.readInt16();
    if (form == RecordForm::Version2) {
        // Version 2 ends with a String and a 16-bit member that no member takes.
        r.readString();
        // Both values must be consumed although they are dropped, or the next cue would start
        // inside this one.
        r.readInt16();
        return;
    }
    readBytes(r, o.reservedC);
    o.exportRule = r.readInt16();
    o.reservedTextC = r.readString();
    o.jumpOverBack = r.readInt16();
}

void readRecord(BinaryReader &r, MidiEvent &o)
{
    readRecord(r, o, RecordForm::Current);
}

// A version-2 event ends after the comment and leaves spare as it was.
void readRecord(BinaryReader &r, MidiEvent &o, RecordForm form)
{
    o.device = r.readInt16();
    o.kind = r.readString();
    o.value1 = r.readInt16();
    o.value2 = r.readInt16();
    o.next = r.readInt16();
    // A single byte between 16-bit values; the comment's count follows directly, without
    // alignment.
    o.port = r.readUInt8();
    o.comment = r.readString();
    if (form == RecordForm::Version2)
        return;
    o.spare = r.readInt16();
}

void readRecord(BinaryReader &r, MediaFileEvent &o)
{
    o.fileName = r.readString();
    o.filePath = r.readString();
    // Eight bytes, where the times of cue and player records are floats of four.
    o.length = r.readDouble();
    o.autoplay = r.readInt16();
    o.inControl1 = r.readInt16();
}

void readRecord(BinaryReader &r, MscEvent &o)
{
    readRecord(r, o, RecordForm::Current);
}

// Version 2 ends after eventType and leaves reserved as it was.
void readRecord(BinaryReader &r, MscEvent &o, RecordForm form)
{
    o.commandFormat = r.readInt16();
    o.command = r.readInt16();
    o.device = r.readInt16();
    o.control1 = r.readInt16();
    o.control2 = r.readInt16();
    o.value1 = r.readInt16();
    o.value2 = r.readInt16();
    o.macro = r.readInt16();
    o.port = r.readUInt8();
    o.hexData = r.readString();
    o.qNumber = r.readString();
    o.qList = r.readString();
    o.qPath = r.readString();
    o.hours = r.readString();
    o.mins = r.readString();
    o.secs = r.readString();
    o.frames = r.readString();
    o.subframes = r.readString();
    o.next = r.readInt16();
    // Read as bytes, unlike hexData above, which goes through the text reader.
    o.outputString = r.readByteString();
    o.eventType = r.readInt16();
    if (form == RecordForm::Version2)
        return;
    o.reserved = r.readInt16();
}

void readRecord(BinaryReader &r, HotButton &o)
{
    readRecord(r, o, RecordForm::Current);
}

// Version 2 ends after dataOnly, so in an array of buttons the next caption follows there.
void readRecord(BinaryReader &r, HotButton &o, RecordForm form)
{
    o.caption = r.readString();
    o.backColour = r.readInt32();
    o.fontSize = r.readInt32();
    o.fontName = r.readString();
    o.fontBold = r.readInt16();
    o.fontItalic = r.readInt16();
    o.cueRef = r.readString();
    o.shortcutKey = r.readString();
    o.spareText = r.readString();
    o.dataOnly = r.readInt16();
    if (form == RecordForm::Version2)
        return;
    o.reserved = r.readInt16();
}

void readRecord(BinaryReader &r, HotButtonLayout &o)
{
    // The list gives the file order, in which reserved sits between row4Top and columnPitch.
    // Fourteen values make 28 bytes; sorting the names would mix up the layout.
    for (int16_t *v : { &o.buttonHeight, &o.buttonWidth, &o.windowHeight, &o.windowWidth,
                        &o.column1Left, &o.column2Left, &o.column3Left, &o.row1Top, &o.row2Top,
                        &o.row3Top, &o.row4Top, &o.reserved, &o.columnPitch, &o.rowPitch })
        *v = r.readInt16();
}

void readRecord(BinaryReader &r, ClockTriggerEntry &o)
{
    o.time = r.readString();
    o.action = r.readString();
    // Stored as text despite its name; nothing is converted here.
    o.dayFraction = r.readString();
}

void readRecord(BinaryReader &r, MidiCueTrigger &o)
{
    o.programCue = r.readInt16();
    o.noteCue = r.readInt16();
}

// The file holds no count for this table, so count() must match the number of names written, or
// every later section is read from the wrong place.
void readRecord(BinaryReader &r, MidiDeviceNameTable &o)
{
    for (int i = 0; i < MidiDeviceNameTable::count(); ++i)
        o.name(i) = r.readString();
}

void readRecord(BinaryReader &r, MidiChannelOption &o)
{
    o.pcBaseA = r.readInt16();
    o.pcBaseB = r.readInt16();
    o.notesA = r.readInt16();
    o.notesB = r.readInt16();
}

// Widths alternate: four 32-bit values, then 16, 32, 16 and 16 bits, together 26 bytes. Making two
// neighbours the same width would shift the next window.
void readRecord(BinaryReader &r, WindowLayout &o)
{
    o.left = r.readInt32();
    o.top = r.readInt32();
    o.height = r.readInt32();
    o.width = r.readInt32();
    o.visible = r.readInt16();
    o.reserved1 = r.readInt32();
    o.loaded = r.readInt16();
    o.reserved2 = r.readInt16();
}

// A fixed number of windows without a count, then one flag for the whole workspace.
void readRecord(BinaryReader &r, WorkspaceLayout &o)
{
    for (int i = 0; i < WorkspaceLayout::entryCount(); ++i)
        readRecord(r, o.entry(i));
    o.modalOpen = r.readInt16();
}

void readRecord(BinaryReader &r, SeqListEntry &o)
{
    o.slot = r.readInt32();
    o.tempo = r.readInt32();
    o.lengthMs = r.readInt32();
    o.filePath = r.readString();
    o.name = r.readString();
    o.fileSize = r.readInt32();
    o.fileDate = r.readString();
    o.next = r.readInt16();
}

void readRecord(BinaryReader &r, SeqAssignment &o)
{
    for (int16_t *v : { &o.sequence, &o.port, &o.action, &o.reserved1, &o.reserved2, &o.reserved3,
                        &o.reserved4 })
        *v = r.readInt16();
}

// Whoever adds or removes a member here must also adjust the 31 in minimumBytes.
void readRecord(BinaryReader &r, SeqEvent &o)
{
    for (int16_t *v : { &o.hours, &o.minutes, &o.seconds, &o.milliseconds, &o.channel, &o.kind,
                        &o.data1, &o.data2 })
        *v = r.readInt16();
    o.comment = r.readString();
    o.reserved = r.readUInt32();
    o.timeFromZero = r.readInt32();
    o.status = r.readUInt8();
    o.statusData1 = r.readUInt8();
    o.statusData2 = r.readUInt8();
    o.spareText = r.readString();
}

// An array within an array: each slot brings its own bounds for its events, and a slot without
// events has an unsized array.
void readRecord(BinaryReader &r, SeqSlot &o)
{
    o.name = r.readString();
    readDynamic(r, o.events);
}

// Stored by column: all ports of the slot, then all data texts and so on. Each of the seven arrays
// carries its own bounds, so their lengths can differ and an index valid in one need not be valid
// in another.
void readRecord(BinaryReader &r, SerialEventSlot &o)
{
    readDynamic(r, o.port);
    readDynamic(r, o.data);
    readDynamic(r, o.asciiFormat);
    readDynamic(r, o.includeCrLf);
    readDynamic(r, o.comment);
    readDynamic(r, o.hexData);
    readDynamic(r, o.messageType);
}

void readRecord(BinaryReader &r, SerialPortSettings &o)
{
    o.enabled = r.readInt16();
    o.portNumber = r.readInt16();
    o.name = r.readString();
    o.baud = r.readInt32();
    for (int16_t *v : { &o.handshaking, &o.dataBits, &o.stopBits, &o.parity, &o.rtsEnable,
                        &o.dtrEnable, &o.nullDiscard, &o.isOpen })
        *v = r.readInt16();
}

void readRecord(BinaryReader &r, TriggerListEntry &o)
{
    o.title = r.readString();
    for (int16_t *v : { &o.cueIndex, &o.dataOnly, &o.enabledCue, &o.disabledCue, &o.useRegions,
                        &o.autoAdvance, &o.reserved })
        *v = r.readInt16();
}

// Six parallel arrays with separate bounds, laid out like those of SerialEventSlot.
void readRecord(BinaryReader &r, CommandEventSlot &o)
{
    readDynamic(r, o.code);
    readDynamic(r, o.int1);
    readDynamic(r, o.int2);
    readDynamic(r, o.int3);
    readDynamic(r, o.int4);
    readDynamic(r, o.dataString);
}

void readRecord(BinaryReader &r, NetConnection &o)
{
    o.address = r.readString();
    o.port = r.readInt32();
    o.name = r.readString();
    o.enabled = r.readInt16();
    o.isOpen = r.readInt16();
    o.reconnect = r.readInt16();
}

void readRecord(BinaryReader &r, OutputDevice &o)
{
    o.nameTag = r.readString();
    o.deviceName = r.readString();
    o.deviceGuid = r.readString();
    o.deviceNumber = r.readInt16();
}

void readRecord(BinaryReader &r, BusMapping &o)
{
    o.busName = r.readString();
    o.outputName = r.readString();
    o.reservedText = r.readString();
    o.deviceNumber = r.readInt16();
    o.leftName = r.readString();
    o.rightName = r.readString();
    o.deviceIndex = r.readInt16();
    o.mapped = r.readInt16();
    o.reserved = r.readInt32();
}

void readRecord(BinaryReader &r, RoutingGroup &o)
{
    readRecord(r, o, RecordForm::Current);
}

// The legacy form holds 33 links and 33 levels. nextGroup follows output 32 directly there, so
// reading 65 would take the group links for output values.
void readRecord(BinaryReader &r, RoutingGroup &o, RecordForm form)
{
    const std::size_t outputs = outputCount(form);
    o.groupName = r.readString();
    o.inUse = r.readInt16();
    readArray(r, o.outputLinks, outputs);
    readArray(r, o.outputLevels, outputs);
    o.nextGroup = r.readInt16();
    o.prevGroup = r.readInt16();
}

void readRecord(BinaryReader &r, DefaultRouting &o)
{
    readRecord(r, o, RecordForm::Current);
}

// The legacy form ends after reserved2; visibilityGroup and dynamic then keep what the caller put
// there.
void readRecord(BinaryReader &r, DefaultRouting &o, RecordForm form)
{
    o.playerName = r.readString();
    o.fixed = r.readInt16();
    o.routingType = r.readInt16();
    o.patch = r.readInt16();
    o.reserved1 = r.readInt32();
    o.reserved2 = r.readInt16();
    if (form == RecordForm::Legacy)
        return;
    o.visibilityGroup = r.readInt16();
    o.dynamic = r.readInt16();
}

void readRecord(BinaryReader &r, CueEvent &o)
{
    o.position = r.readInt32();
    o.eventType = r.readInt16();
    o.value = r.readInt16();
    o.reserved1 = r.readUInt32();
    o.reserved2 = r.readInt16();
    o.enabled = r.readInt16();
    o.label = r.readString();
    o.everyPass = r.readInt16();
}

void readRecord(BinaryReader &r, PlayerEntry &o)
{
    readRecord(r, o, RecordForm::Current);
}

// The five output arrays lie one after another, each complete, so all levels come before the first
// flag. outputCount gives 33 outputs per array for Legacy and 65 otherwise. Nothing else depends
// on the form, but a wrong one puts every member from controlGroup on out of place.
void readRecord(BinaryReader &r, PlayerEntry &o, RecordForm form)
{
    const std::size_t outputs = outputCount(form);
    o.fileName = r.readString();
    o.filePath = r.readString();
    o.lengthSeconds = r.readInt16();
    o.lengthMinutes = r.readInt16();
    o.reserved1 = r.readUInt32();
    o.fileDateTime = r.readString();
    o.reserved2 = r.readInt16();
    o.sampleRate = r.readInt32();
    o.loopAll = r.readInt16();
    o.pan = r.readInt16();
    o.action = r.readInt16();
    o.syncPlayer = r.readInt16();
    o.routingType = r.readInt16();
    readArray(r, o.levels, outputs);
    readArray(r, o.outputFlags, outputs);
    readArray(r, o.fadeTimes, outputs);
    readArray(r, o.reserved3, outputs);
    readArray(r, o.reserved4, outputs);
    o.controlGroup = r.readInt16();
    o.patch = r.readInt16();
    o.routingGroup = r.readInt16();
    o.autoFollow = r.readInt16();
    o.startMarker = r.readInt32();
    o.loop1Enabled = r.readInt16();
    o.loop1Start = r.readInt32();
    o.loop1End = r.readInt32();
    o.loop1Count = r.readInt16();
    o.loop2Enabled = r.readInt16();
    o.loop2Start = r.readInt32();
    o.loop2End = r.readInt32();
    o.loop2Count = r.readInt16();
    o.endMarker = r.readInt32();
    o.reserved5 = r.readUInt32();
    o.fadeOutTime = r.readFloat();
    o.waitTime = r.readFloat();
    o.disabled = r.readInt16();
    o.inUse = r.readInt16();
    o.trimmed = r.readInt16();
    o.markerFlag = r.readInt16();
    // Cue events do not depend on the output count: the full array is read in both layouts, and
    // the file has no count for it.
    readArray(r, o.cueEvents);
    o.reserved6 = r.readInt16();
    o.reserved7 = r.readInt16();
}

// The two reserved byte blocks lie between used members and must be read to reach fontSize and
// what follows.
void readRecord(BinaryReader &r, DsListViewSettings &o)
{
    o.splitRatio = r.readFloat();
    o.splitWindow = r.readInt16();
    o.lockMode = r.readInt16();
    o.reserved1 = r.readInt16();
    o.group1 = r.readInt16();
    o.group2 = r.readInt16();
    o.group3 = r.readInt16();
    o.group4 = r.readInt16();
    readBytes(r, o.reserved2);
    o.showAll = r.readInt16();
    o.fontSize = r.readInt16();
    o.countdown = r.readInt16();
    readBytes(r, o.reserved3);
}

void readRecord(BinaryReader &r, ShowMediaSettings &o)
{
    o.mediaLocation = r.readString();
    for (int16_t *v :
         { &o.importConvertType, &o.convertCompressedFiles, &o.resampleFiles, &o.convertFilesOnCopy,
           &o.updateCuesOnCopy, &o.overwriteOnCopy, &o.valid, &o.reserved1, &o.reserved2 })
        *v = r.readInt16();
}

// The five flags lie between the folders and the reserved text, so texts and numbers cannot be
// gathered into two groups.
void readRecord(BinaryReader &r, MediaExportSettings &o)
{
    o.exportCustomFolder1 = r.readString();
    o.exportCustomFolder2 = r.readString();
    o.exportCustomFolder3 = r.readString();
    o.exportCustomFolder4 = r.readString();
    for (int16_t *v : { &o.updateCuesOnExport, &o.convertFilesOnExport, &o.overwriteOnExport,
                        &o.saveShowOnExport, &o.exportUseRules })
        *v = r.readInt16();
    o.reservedText = r.readString();
    o.reserved = r.readUInt32();
}

// The same seven members in the same order as in SerialEventSlot, but one value each instead of an
// array.
void readRecord(BinaryReader &r, SerialFavourite &o)
{
    o.port = r.readInt16();
    o.data = r.readString();
    o.asciiFormat = r.readInt16();
    o.includeCrLf = r.readInt16();
    o.comment = r.readString();
    o.hexData = r.readByteString();
    o.messageType = r.readInt16();
}

void readRecord(BinaryReader &r, KeywordRule &o)
{
    o.keyword = r.readString();
    o.reservedText = r.readString();
    o.routingType = r.readInt16();
    o.patch = r.readInt16();
    // The player range is taken as stored; neither its order nor its limits are checked at this
    // point.
    o.playerFrom = r.readInt16();
    o.playerTo = r.readInt16();
    readBytes(r, o.reserved);
}

// The version text has a fixed width of eight characters and no count, which is why the writer's
// constants are padded: "3.5.0" takes three spaces. The format number here repeats the one the
// writer puts directly before this header.
void readRecord(BinaryReader &r, ShowFileHeader &o)
{
    o.versionText = r.readFixedText(8);
    o.reserved = r.readInt16();
    o.formatNumber = r.readInt16();
    o.playerCount = r.readInt16();
    o.storedValue = r.readInt16();
}

} // namespace kvx::showfile

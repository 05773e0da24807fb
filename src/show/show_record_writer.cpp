/*
 * Turns each record into its file bytes by sending its fields to the BinaryWriter one after
 * another. The order of the calls is the format: no tags or field names are written, so moving,
 * adding or dropping one shifts everything after it for the matching readRecord. Larger records
 * are built from smaller ones through the same writeRecord name, as a player entry does with its
 * cue events. Helper templates handle raw byte blocks, arrays with a stored header, and fixed
 * arrays whose length the file does not state.
 */
#include "show/show_record_writer.h"

#include "platform/binary/binary_writer.h"

#include <algorithm>

namespace kvx::showfile {

namespace {

// N is not written, so the reader has to know the block's length from the record type. Resizing
// such an array in the record changes the file layout.
template<std::size_t N> void writeBytes(BinaryWriter &w, const std::array<uint8_t, N> &bytes)
{
    w.writeRaw(QByteArrayView(reinterpret_cast<const char *>(bytes.data()), qsizetype(N)));
}

template<typename T> void writeDynamic(BinaryWriter &w, const DynamicArray<T> &a)
{
    // The header goes out even for an unsized array, which is how the file tells unsized from
    // sized. It is then all that is written: the least sizes in show_section_reader.h allow 2
    // bytes for it, as in SerialEventSlot, where seven arrays make 14.
    w.writeArrayHeader(a.isSized(), a.count(), a.lowerBound());
    if (!a.isSized())
        return;
    for (const T &item : a.items()) {
        // QByteArray has no writeRecord overload. Where Qt's implicit conversion is enabled it
        // would become a QString, decoded as UTF-8, and raw byte values could change.
        if constexpr (std::is_same_v<T, QByteArray>)
            w.writeByteString(item);
        else
            writeRecord(w, item);
    }
}

// The first `count` elements (all by default): older formats hold fewer outputs.
template<typename T, std::size_t N>
void writeArray(BinaryWriter &w, const std::array<T, N> &items, std::size_t count = N)
{
    // The cap at N keeps a larger count from running past the array. The count itself is not
    // stored, so the reader must arrive at the same number from the record form.
    for (std::size_t i = 0; i < std::min(count, N); ++i) {
        const T &item = items[i];
        // Without this branch a float would convert silently to the int16_t overload, and a level
        // of 0.5 would be stored as 0. An element of another arithmetic type needs a branch or
        // overload of its own for the same reason.
        if constexpr (std::is_same_v<T, float>)
            w.writeFloat(item);
        else
            writeRecord(w, item);
    }
}

} // namespace

void writeRecord(BinaryWriter &w, int16_t r)
{
    w.writeInt16(r);
}

void writeRecord(BinaryWriter &w, const QString &r)
{
    w.writeString(r);
}

// With all strings empty, the 8 strings take 16 bytes, the 23 16-bit fields 46, and the float and
// the colour 4 each, 70 in total. minBytes<CueRecord> is 82, the other 12 being the two raw
// blocks. Any field added here has to be added to that figure as well.
void writeRecord(BinaryWriter &w, const CueRecord &r)
{
    w.writeString(r.cueNumber);
    w.writeString(r.description);
    w.writeInt16(r.linkCue);
    w.writeFloat(r.linkTime);
    w.writeInt16(r.nextCue);
    w.writeInt16(r.prevCue);
    w.writeInt16(r.listRow);
    w.writeString(r.notes);
    w.writeInt16(r.mediaPlayerEvent);
    w.writeInt16(r.midiEvent);
    w.writeInt16(r.playerColumn);
    w.writeInt16(r.triggerType);
    w.writeInt16(r.triggerHours);
    w.writeInt16(r.triggerMinutes);
    w.writeInt16(r.triggerSeconds);
    w.writeInt16(r.triggerFrames);
    w.writeString(r.page);
    w.writeString(r.actName);
    w.writeInt16(r.triggerProgram);
    w.writeInt16(r.triggerNote);
    w.writeInt16(r.jumpOverGo);
    w.writeInt16(r.mscEvent);
    w.writeInt16(r.sequenceRow);
    w.writeInt16(r.dataOnly);
    w.writeInt32(r.colour);
    writeBytes(w, r.reservedA);
    w.writeInt16(r.serialSlot);
    w.writeString(r.reservedTextA);
    w.writeString(r.reservedTextB);
    w.writeInt16(r.reservedB);
    w.writeInt16(r.commandSlot);
    writeBytes(w, r.reservedC);
    w.writeInt16(r.exportRule);
    w.writeString(r.reservedTextC);
    w.writeInt16(r.jumpOverBack);
}

// Five 16-bit fields, two empty strings and the single port byte make the 15 bytes of
// minBytes<MidiEvent>. The odd size shows that nothing is aligned.
void writeRecord(BinaryWriter &w, const MidiEvent &r)
{
    w.writeInt16(r.device);
    w.writeString(r.kind);
    w.writeInt16(r.value1);
    w.writeInt16(r.value2);
    w.writeInt16(r.next);
    w.writeUInt8(r.port);
    w.writeString(r.comment);
    w.writeInt16(r.spare);
}

// The length is an 8-byte double, half of the 16 bytes this record takes with both strings empty.
void writeRecord(BinaryWriter &w, const MediaFileEvent &r)
{
    w.writeString(r.fileName);
    w.writeString(r.filePath);
    w.writeDouble(r.length);
    w.writeInt16(r.autoplay);
    w.writeInt16(r.inControl1);
}

// The time parts are strings, not numbers, so they have no fixed width. The least size is 43:
// eleven 16-bit fields, the port byte, and 2 bytes for each of the nine strings and the byte
// string.
void writeRecord(BinaryWriter &w, const MscEvent &r)
{
    w.writeInt16(r.commandFormat);
    w.writeInt16(r.command);
    w.writeInt16(r.device);
    w.writeInt16(r.control1);
    w.writeInt16(r.control2);
    w.writeInt16(r.value1);
    w.writeInt16(r.value2);
    w.writeInt16(r.macro);
    w.writeUInt8(r.port);
    w.writeString(r.hexData);
    w.writeString(r.qNumber);
    w.writeString(r.qList);
    w.writeString(r.qPath);
    w.writeString(r.hours);
    w.writeString(r.mins);
    w.writeString(r.secs);
    w.writeString(r.frames);
    w.writeString(r.subframes);
    w.writeInt16(r.next);
    // Written as bytes rather than text, so the values do not pass through the Windows-1252
    // conversion that strings get.
    w.writeByteString(r.outputString);
    w.writeInt16(r.eventType);
    w.writeInt16(r.reserved);
}

void writeRecord(BinaryWriter &w, const HotButton &r)
{
    w.writeString(r.caption);
    w.writeInt32(r.backColour);
    w.writeInt32(r.fontSize);
    w.writeString(r.fontName);
    w.writeInt16(r.fontBold);
    w.writeInt16(r.fontItalic);
    w.writeString(r.cueRef);
    w.writeString(r.shortcutKey);
    w.writeString(r.spareText);
    w.writeInt16(r.dataOnly);
    w.writeInt16(r.reserved);
}

void writeRecord(BinaryWriter &w, const HotButtonLayout &r)
{
    // The order inside the braces is the file order, including the reserved value between the row
    // positions and the pitches. A braced list needs one common element type, so changing one
    // member to another width stops the build instead of altering the format.
    for (int16_t v : { r.buttonHeight, r.buttonWidth, r.windowHeight, r.windowWidth, r.column1Left,
                       r.column2Left, r.column3Left, r.row1Top, r.row2Top, r.row3Top, r.row4Top,
                       r.reserved, r.columnPitch, r.rowPitch })
        w.writeInt16(v);
}

void writeRecord(BinaryWriter &w, const ClockTriggerEntry &r)
{
    w.writeString(r.time);
    w.writeString(r.action);
    w.writeString(r.dayFraction);
}

void writeRecord(BinaryWriter &w, const MidiCueTrigger &r)
{
    w.writeInt16(r.programCue);
    w.writeInt16(r.noteCue);
}

void writeRecord(BinaryWriter &w, const MidiDeviceNameTable &r)
{
    // No count precedes the names. The reader has to loop over the same count(), and changing that
    // number changes the length of the table in the file.
    for (int i = 0; i < MidiDeviceNameTable::count(); ++i)
        w.writeString(r.name(i));
}

void writeRecord(BinaryWriter &w, const MidiChannelOption &r)
{
    w.writeInt16(r.pcBaseA);
    w.writeInt16(r.pcBaseB);
    w.writeInt16(r.notesA);
    w.writeInt16(r.notesB);
}

void writeRecord(BinaryWriter &w, const WindowLayout &r)
{
    w.writeInt32(r.left);
    w.writeInt32(r.top);
    // Height comes before width in the file, as it does in HotButtonLayout.
    w.writeInt32(r.height);
    w.writeInt32(r.width);
    w.writeInt16(r.visible);
    w.writeInt32(r.reserved1);
    w.writeInt16(r.loaded);
    w.writeInt16(r.reserved2);
}

void writeRecord(BinaryWriter &w, const WorkspaceLayout &r)
{
    // The entries follow one another without a count, 26 bytes each, so modalOpen is found only by
    // stepping over exactly entryCount() of them.
    for (int i = 0; i < WorkspaceLayout::entryCount(); ++i)
        writeRecord(w, r.entry(i));
    w.writeInt16(r.modalOpen);
}

void writeRecord(BinaryWriter &w, const SeqListEntry &r)
{
    w.writeInt32(r.slot);
    w.writeInt32(r.tempo);
    w.writeInt32(r.lengthMs);
    w.writeString(r.filePath);
    w.writeString(r.name);
    w.writeInt32(r.fileSize);
    w.writeString(r.fileDate);
    w.writeInt16(r.next);
}

// Seven 16-bit values make 14 bytes, the element size readSequenceSections passes to canHold
// before it sizes the assignment table. The two must change together.
void writeRecord(BinaryWriter &w, const SeqAssignment &r)
{
    for (int16_t v :
         { r.sequence, r.port, r.action, r.reserved1, r.reserved2, r.reserved3, r.reserved4 })
        w.writeInt16(v);
}

// The status and its two data bytes take one byte each, unlike the 16-bit channel, kind and data
// fields above them, so an event with empty strings is 31 bytes long.
void writeRecord(BinaryWriter &w, const SeqEvent &r)
{
    for (int16_t v :
         { r.hours, r.minutes, r.seconds, r.milliseconds, r.channel, r.kind, r.data1, r.data2 })
        w.writeInt16(v);
    w.writeString(r.comment);
    w.writeUInt32(r.reserved);
    w.writeInt32(r.timeFromZero);
    w.writeUInt8(r.status);
    w.writeUInt8(r.statusData1);
    w.writeUInt8(r.statusData2);
    w.writeString(r.spareText);
}

// An empty name and an unsized event array give the least size of 4 bytes.
void writeRecord(BinaryWriter &w, const SeqSlot &r)
{
    w.writeString(r.name);
    writeDynamic(w, r.events);
}

// Each member is a whole array with its own header, so the slot is stored column by column, not
// event by event. Nothing here requires the arrays to have equal lengths or bounds.
void writeRecord(BinaryWriter &w, const SerialEventSlot &r)
{
    writeDynamic(w, r.port);
    writeDynamic(w, r.data);
    writeDynamic(w, r.asciiFormat);
    writeDynamic(w, r.includeCrLf);
    writeDynamic(w, r.comment);
    writeDynamic(w, r.hexData);
    writeDynamic(w, r.messageType);
}

void writeRecord(BinaryWriter &w, const SerialPortSettings &r)
{
    w.writeInt16(r.enabled);
    w.writeInt16(r.portNumber);
    w.writeString(r.name);
    w.writeInt32(r.baud);
    for (int16_t v : { r.handshaking, r.dataBits, r.stopBits, r.parity, r.rtsEnable, r.dtrEnable,
                       r.nullDiscard, r.isOpen })
        w.writeInt16(v);
}

void writeRecord(BinaryWriter &w, const TriggerListEntry &r)
{
    w.writeString(r.title);
    for (int16_t v : { r.cueIndex, r.dataOnly, r.enabledCue, r.disabledCue, r.useRegions,
                       r.autoAdvance, r.reserved })
        w.writeInt16(v);
}

// Stored by column like SerialEventSlot: six unsized arrays of 2 bytes each give the least size of
// 12.
void writeRecord(BinaryWriter &w, const CommandEventSlot &r)
{
    writeDynamic(w, r.code);
    writeDynamic(w, r.int1);
    writeDynamic(w, r.int2);
    writeDynamic(w, r.int3);
    writeDynamic(w, r.int4);
    writeDynamic(w, r.dataString);
}

void writeRecord(BinaryWriter &w, const NetConnection &r)
{
    w.writeString(r.address);
    w.writeInt32(r.port);
    w.writeString(r.name);
    w.writeInt16(r.enabled);
    w.writeInt16(r.isOpen);
    w.writeInt16(r.reconnect);
}

void writeRecord(BinaryWriter &w, const OutputDevice &r)
{
    w.writeString(r.nameTag);
    w.writeString(r.deviceName);
    w.writeString(r.deviceGuid);
    w.writeInt16(r.deviceNumber);
}

// The numbers sit between the strings, so their offsets depend on the text before them. Five empty
// strings, three 16-bit fields and one 32-bit field make the least size of 20.
void writeRecord(BinaryWriter &w, const BusMapping &r)
{
    w.writeString(r.busName);
    w.writeString(r.outputName);
    w.writeString(r.reservedText);
    w.writeInt16(r.deviceNumber);
    w.writeString(r.leftName);
    w.writeString(r.rightName);
    w.writeInt16(r.deviceIndex);
    w.writeInt16(r.mapped);
    w.writeInt32(r.reserved);
}

void writeRecord(BinaryWriter &w, const RoutingGroup &r)
{
    writeRecord(w, r, RecordForm::Current);
}

void writeRecord(BinaryWriter &w, const RoutingGroup &r, RecordForm form)
{
    // Both arrays are cut to the same number of outputs, so a form with fewer outputs drops the
    // links and levels beyond it. The name and the three 16-bit fields take 8 of the 398 bytes in
    // minBytes<RoutingGroup>, and the arrays take the rest.
    const std::size_t outputs = outputCount(form);
    w.writeString(r.groupName);
    w.writeInt16(r.inUse);
    writeArray(w, r.outputLinks, outputs);
    writeArray(w, r.outputLevels, outputs);
    w.writeInt16(r.nextGroup);
    w.writeInt16(r.prevGroup);
}

void writeRecord(BinaryWriter &w, const DefaultRouting &r)
{
    writeRecord(w, r, RecordForm::Current);
}

void writeRecord(BinaryWriter &w, const DefaultRouting &r, RecordForm form)
{
    w.writeString(r.playerName);
    w.writeInt16(r.fixed);
    w.writeInt16(r.routingType);
    w.writeInt16(r.patch);
    w.writeInt32(r.reserved1);
    w.writeInt16(r.reserved2);
    // The legacy layout ends here, at 14 bytes with an empty name. The current one adds two 16-bit
    // fields for 18, so reading with the wrong form misplaces whatever follows by 4 bytes.
    if (form == RecordForm::Legacy)
        return;
    w.writeInt16(r.visibilityGroup);
    w.writeInt16(r.dynamic);
}

void writeRecord(BinaryWriter &w, const CueEvent &r)
{
    w.writeInt32(r.position);
    w.writeInt16(r.eventType);
    w.writeInt16(r.value);
    w.writeUInt32(r.reserved1);
    w.writeInt16(r.reserved2);
    w.writeInt16(r.enabled);
    w.writeString(r.label);
    w.writeInt16(r.everyPass);
}

void writeRecord(BinaryWriter &w, const PlayerEntry &r)
{
    writeRecord(w, r, RecordForm::Current);
}

void writeRecord(BinaryWriter &w, const PlayerEntry &r, RecordForm form)
{
    // The form affects only the five per-output arrays below. They are written one whole array
    // after another, not output by output.
    const std::size_t outputs = outputCount(form);
    w.writeString(r.fileName);
    w.writeString(r.filePath);
    w.writeInt16(r.lengthSeconds);
    w.writeInt16(r.lengthMinutes);
    w.writeUInt32(r.reserved1);
    w.writeString(r.fileDateTime);
    w.writeInt16(r.reserved2);
    w.writeInt32(r.sampleRate);
    w.writeInt16(r.loopAll);
    w.writeInt16(r.pan);
    w.writeInt16(r.action);
    w.writeInt16(r.syncPlayer);
    w.writeInt16(r.routingType);
    writeArray(w, r.levels, outputs);
    writeArray(w, r.outputFlags, outputs);
    writeArray(w, r.fadeTimes, outputs);
    writeArray(w, r.reserved3, outputs);
    writeArray(w, r.reserved4, outputs);
    w.writeInt16(r.controlGroup);
    w.writeInt16(r.patch);
    w.writeInt16(r.routingGroup);
    w.writeInt16(r.autoFollow);
    w.writeInt32(r.startMarker);
    w.writeInt16(r.loop1Enabled);
    w.writeInt32(r.loop1Start);
    w.writeInt32(r.loop1End);
    w.writeInt16(r.loop1Count);
    w.writeInt16(r.loop2Enabled);
    w.writeInt32(r.loop2Start);
    w.writeInt32(r.loop2End);
    w.writeInt16(r.loop2Count);
    w.writeInt32(r.endMarker);
    w.writeUInt32(r.reserved5);
    w.writeFloat(r.fadeOutTime);
    w.writeFloat(r.waitTime);
    w.writeInt16(r.disabled);
    w.writeInt16(r.inUse);
    w.writeInt16(r.trimmed);
    w.writeInt16(r.markerFlag);
    // Written at full length in every form, because cue events are not tied to the number of
    // outputs. Each one carries a string label, so the fields after them have no fixed offset.
    writeArray(w, r.cueEvents);
    w.writeInt16(r.reserved6);
    w.writeInt16(r.reserved7);
}

void writeRecord(BinaryWriter &w, const DsListViewSettings &r)
{
    w.writeFloat(r.splitRatio);
    w.writeInt16(r.splitWindow);
    w.writeInt16(r.lockMode);
    w.writeInt16(r.reserved1);
    w.writeInt16(r.group1);
    w.writeInt16(r.group2);
    w.writeInt16(r.group3);
    w.writeInt16(r.group4);
    writeBytes(w, r.reserved2);
    w.writeInt16(r.showAll);
    w.writeInt16(r.fontSize);
    w.writeInt16(r.countdown);
    writeBytes(w, r.reserved3);
}

void writeRecord(BinaryWriter &w, const ShowMediaSettings &r)
{
    w.writeString(r.mediaLocation);
    for (int16_t v :
         { r.importConvertType, r.convertCompressedFiles, r.resampleFiles, r.convertFilesOnCopy,
           r.updateCuesOnCopy, r.overwriteOnCopy, r.valid, r.reserved1, r.reserved2 })
        w.writeInt16(v);
}

void writeRecord(BinaryWriter &w, const MediaExportSettings &r)
{
    w.writeString(r.exportCustomFolder1);
    w.writeString(r.exportCustomFolder2);
    w.writeString(r.exportCustomFolder3);
    w.writeString(r.exportCustomFolder4);
    for (int16_t v : { r.updateCuesOnExport, r.convertFilesOnExport, r.overwriteOnExport,
                       r.saveShowOnExport, r.exportUseRules })
        w.writeInt16(v);
    w.writeString(r.reservedText);
    w.writeUInt32(r.reserved);
}

void writeRecord(BinaryWriter &w, const SerialFavourite &r)
{
    w.writeInt16(r.port);
    w.writeString(r.data);
    w.writeInt16(r.asciiFormat);
    w.writeInt16(r.includeCrLf);
    w.writeString(r.comment);
    // A byte string here, whereas the hexData of MscEvent is written as text.
    w.writeByteString(r.hexData);
    w.writeInt16(r.messageType);
}

// Two empty strings and four 16-bit fields take 12 bytes. The least size of 18 leaves 6 for the
// reserved block.
void writeRecord(BinaryWriter &w, const KeywordRule &r)
{
    w.writeString(r.keyword);
    w.writeString(r.reservedText);
    w.writeInt16(r.routingType);
    w.writeInt16(r.patch);
    w.writeInt16(r.playerFrom);
    w.writeInt16(r.playerTo);
    writeBytes(w, r.reserved);
}

void writeRecord(BinaryWriter &w, const ShowFileHeader &r)
{
    // The version text is given a set width of 8 instead of the counted string encoding used
    // elsewhere, so its length does not move the four numbers behind it.
    w.writeFixedText(r.versionText, 8);
    w.writeInt16(r.reserved);
    w.writeInt16(r.formatNumber);
    w.writeInt16(r.playerCount);
    w.writeInt16(r.storedValue);
}

} // namespace kvx::showfile

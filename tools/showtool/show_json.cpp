/*
 * Writes a whole show to a device as one indented JSON object. A family of toJson() overloads
 * turns values, containers and records into QJsonValue, with the overload chosen by the member's
 * type. smallMembers() builds most of the show as one QJsonObject, while the cues and the player
 * entries are converted and written one element at a time. writeShowJson() merges both kinds in
 * sorted key order, and indentedText() gives each piece the indentation it would have inside the
 * complete document. The helpers write no separator after their own text, so each caller must add
 * the comma and line break.
 */
#include "show_json.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvx::tool {

namespace {

// Narrower integers and bool reach this overload too, because promotion to int beats the
// conversions to the other number types. A bool passed to toJson() therefore comes out as 0 or 1,
// not as false or true.
QJsonValue toJson(int v)
{
    return v;
}
QJsonValue toJson(uint32_t v)
{
    // QJsonValue has no unsigned constructor, and a plain uint32_t would be ambiguous between its
    // int, qint64, double and bool ones. The wider signed type also keeps the upper half of the
    // range: 4294967295 stays that number and does not turn into -1.
    return qint64(v);
}
QJsonValue toJson(float v)
{
    // Widening to double is exact, so the output shows the value the float really holds: 0.1f is
    // printed as 0.10000000149011612. Two floats that differ in the last bit thus stay distinct in
    // the dump.
    return double(v);
}
QJsonValue toJson(double v)
{
    // JSON has no notation for NaN or infinity, and Qt's writer prints null for them. In a number
    // member, null therefore means a value that is not finite; this holds for float members as
    // well.
    return v;
}
QJsonValue toJson(const QString &v)
{
    // A null QString and an empty one both come out as "", so the dump does not tell them apart.
    return v;
}
// Byte members (message bytes, reserved blocks) as hex text.
QJsonValue toJson(const QByteArray &v)
{
    // toHex() gives two lowercase digits for each byte without separators, so the bytes 0A FF
    // become "0aff" and an empty array becomes "". Hex digits are ASCII, which makes the Latin-1
    // conversion exact.
    return QString::fromLatin1(v.toHex());
}
// This template is more specialised than the general std::array one further down, so the compiler
// prefers it for bytes and the block becomes one hex string, not a list of numbers. Only
// std::array has this form: the elements of a std::vector<uint8_t> would be written as separate
// integers.
template<std::size_t N> QJsonValue toJson(const std::array<uint8_t, N> &v)
{
    // The length is passed explicitly, so zero bytes inside the block do not end it: { 1, 0, 255 }
    // gives "0100ff".
    return toJson(QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(N)));
}

// The record overloads are declared ahead of the container templates because those call
// toJson(item) on a type known only at instantiation. At that point argument-dependent lookup
// searches the namespace of the record, not this unnamed one, so only overloads declared before
// the template are found. A new record type that is to be held in a container needs its
// declaration in this block.
QJsonValue toJson(const CueRecord &r);

QJsonValue toJson(const MidiEvent &r);

QJsonValue toJson(const MediaFileEvent &r);

QJsonValue toJson(const MscEvent &r);

QJsonValue toJson(const HotButton &r);

QJsonValue toJson(const HotButtonLayout &r);

QJsonValue toJson(const ClockTriggerEntry &r);

QJsonValue toJson(const MidiCueTrigger &r);

QJsonValue toJson(const MidiDeviceNameTable &r);

QJsonValue toJson(const MidiChannelOption &r);

QJsonValue toJson(const WindowLayout &r);

QJsonValue toJson(const WorkspaceLayout &r);

QJsonValue toJson(const SeqListEntry &r);

QJsonValue toJson(const SeqAssignment &r);

QJsonValue toJson(const SeqEvent &r);

QJsonValue toJson(const SeqSlot &r);

QJsonValue toJson(const SerialEventSlot &r);

QJsonValue toJson(const SerialPortSettings &r);

QJsonValue toJson(const TriggerListEntry &r);

QJsonValue toJson(const CommandEventSlot &r);

QJsonValue toJson(const NetConnection &r);

QJsonValue toJson(const OutputDevice &r);

QJsonValue toJson(const BusMapping &r);

QJsonValue toJson(const RoutingGroup &r);

QJsonValue toJson(const DefaultRouting &r);

QJsonValue toJson(const CueEvent &r);

QJsonValue toJson(const PlayerEntry &r);

QJsonValue toJson(const DsListViewSettings &r);

QJsonValue toJson(const ShowMediaSettings &r);

QJsonValue toJson(const MediaExportSettings &r);

QJsonValue toJson(const SerialFavourite &r);

QJsonValue toJson(const KeywordRule &r);

QJsonValue toJson(const ShowFileHeader &r);

// Elements can be of any type whose overload is declared above, or again a std::array, since the
// template's own name is already visible in its body. A std::array of std::vector would not find
// its element overload, because that template comes later; a std::vector of std::array does.
template<typename T, std::size_t N> QJsonValue toJson(const std::array<T, N> &v)
{
    QJsonArray a;
    for (const T &item : v)
        a.append(toJson(item));
    return a;
}

// Order and position are kept, so the index in the JSON array is the index in the vector. An empty
// vector gives an empty array, not null.
template<typename T> QJsonValue toJson(const std::vector<T> &v)
{
    QJsonArray a;
    for (const T &item : v)
        a.append(toJson(item));
    return a;
}

// A dynamic array inside a record: null when never sized.
template<typename T> QJsonValue toJson(const DynamicArray<T> &v)
{
    // Keeps two states apart that an item list alone would merge: an array never sized gives null,
    // while one that is sized but has no items gives an object with an empty "items" list.
    if (!v.isSized())
        return QJsonValue::Null;
    QJsonObject o;
    // A JSON array is counted from 0, so the array's own lower bound has to be written beside the
    // items or it would be lost.
    o[QStringLiteral("lowerBound")] = v.lowerBound();
    QJsonArray a;
    for (const T &item : v.items())
        a.append(toJson(item));
    o[QStringLiteral("items")] = a;
    return o;
}

// The items are written as one flat list in the order items() returns them, and the two bounds are
// there to interpret it. Bounds are inclusive, as the loops in keyZonesToJson() show: upper bounds
// of 1 and 2 describe 2 x 3 = 6 cells.
template<typename T> QJsonValue toJson(const Array2D<T> &v)
{
    QJsonObject o;
    o[QStringLiteral("upperBound1")] = v.upperBound1();
    o[QStringLiteral("upperBound2")] = v.upperBound2();
    o[QStringLiteral("items")] = toJson(v.items());
    return o;
}

// The members are listed by hand, here and in the record functions that follow, so a member added
// to a record is missing from the dump until a line is added for it. The order of the lines has no
// effect, because QJsonObject sorts by key. Two lines with the same key would leave only the later
// value.
QJsonValue toJson(const CueRecord &r)
{
    QJsonObject o;
    o[QStringLiteral("cueNumber")] = toJson(r.cueNumber);
    o[QStringLiteral("description")] = toJson(r.description);
    o[QStringLiteral("linkCue")] = toJson(r.linkCue);
    o[QStringLiteral("linkTime")] = toJson(r.linkTime);
    // Links to other cues are written as the stored values and not followed. The output stays
    // flat, and a chain of cues that leads back to itself cannot make the conversion recurse.
    o[QStringLiteral("nextCue")] = toJson(r.nextCue);
    o[QStringLiteral("prevCue")] = toJson(r.prevCue);
    o[QStringLiteral("listRow")] = toJson(r.listRow);
    o[QStringLiteral("notes")] = toJson(r.notes);
    o[QStringLiteral("mediaPlayerEvent")] = toJson(r.mediaPlayerEvent);
    o[QStringLiteral("midiEvent")] = toJson(r.midiEvent);
    o[QStringLiteral("playerColumn")] = toJson(r.playerColumn);
    o[QStringLiteral("triggerType")] = toJson(r.triggerType);
    o[QStringLiteral("triggerHours")] = toJson(r.triggerHours);
    o[QStringLiteral("triggerMinutes")] = toJson(r.triggerMinutes);
    o[QStringLiteral("triggerSeconds")] = toJson(r.triggerSeconds);
    o[QStringLiteral("triggerFrames")] = toJson(r.triggerFrames);
    o[QStringLiteral("page")] = toJson(r.page);
    o[QStringLiteral("actName")] = toJson(r.actName);
    o[QStringLiteral("triggerProgram")] = toJson(r.triggerProgram);
    o[QStringLiteral("triggerNote")] = toJson(r.triggerNote);
    o[QStringLiteral("jumpOverGo")] = toJson(r.jumpOverGo);
    o[QStringLiteral("mscEvent")] = toJson(r.mscEvent);
    o[QStringLiteral("sequenceRow")] = toJson(r.sequenceRow);
    o[QStringLiteral("dataOnly")] = toJson(r.dataOnly);
    o[QStringLiteral("colour")] = toJson(r.colour);
    // Reserved members are written like the others, so two shows that differ only in such a member
    // also differ in their dumps.
    o[QStringLiteral("reservedA")] = toJson(r.reservedA);
    o[QStringLiteral("serialSlot")] = toJson(r.serialSlot);
    o[QStringLiteral("reservedTextA")] = toJson(r.reservedTextA);
    o[QStringLiteral("reservedTextB")] = toJson(r.reservedTextB);
    o[QStringLiteral("reservedB")] = toJson(r.reservedB);
    o[QStringLiteral("commandSlot")] = toJson(r.commandSlot);
    o[QStringLiteral("reservedC")] = toJson(r.reservedC);
    o[QStringLiteral("exportRule")] = toJson(r.exportRule);
    o[QStringLiteral("reservedTextC")] = toJson(r.reservedTextC);
    o[QStringLiteral("jumpOverBack")] = toJson(r.jumpOverBack);
    return o;
}

QJsonValue toJson(const MidiEvent &r)
{
    QJsonObject o;
    o[QStringLiteral("device")] = toJson(r.device);
    o[QStringLiteral("kind")] = toJson(r.kind);
    o[QStringLiteral("value1")] = toJson(r.value1);
    o[QStringLiteral("value2")] = toJson(r.value2);
    o[QStringLiteral("next")] = toJson(r.next);
    o[QStringLiteral("port")] = toJson(r.port);
    o[QStringLiteral("comment")] = toJson(r.comment);
    o[QStringLiteral("spare")] = toJson(r.spare);
    return o;
}

QJsonValue toJson(const MediaFileEvent &r)
{
    QJsonObject o;
    o[QStringLiteral("fileName")] = toJson(r.fileName);
    o[QStringLiteral("filePath")] = toJson(r.filePath);
    o[QStringLiteral("length")] = toJson(r.length);
    o[QStringLiteral("autoplay")] = toJson(r.autoplay);
    o[QStringLiteral("inControl1")] = toJson(r.inControl1);
    return o;
}

QJsonValue toJson(const MscEvent &r)
{
    QJsonObject o;
    o[QStringLiteral("commandFormat")] = toJson(r.commandFormat);
    o[QStringLiteral("command")] = toJson(r.command);
    o[QStringLiteral("device")] = toJson(r.device);
    o[QStringLiteral("control1")] = toJson(r.control1);
    o[QStringLiteral("control2")] = toJson(r.control2);
    o[QStringLiteral("value1")] = toJson(r.value1);
    o[QStringLiteral("value2")] = toJson(r.value2);
    o[QStringLiteral("macro")] = toJson(r.macro);
    o[QStringLiteral("port")] = toJson(r.port);
    o[QStringLiteral("hexData")] = toJson(r.hexData);
    o[QStringLiteral("qNumber")] = toJson(r.qNumber);
    o[QStringLiteral("qList")] = toJson(r.qList);
    o[QStringLiteral("qPath")] = toJson(r.qPath);
    o[QStringLiteral("hours")] = toJson(r.hours);
    o[QStringLiteral("mins")] = toJson(r.mins);
    o[QStringLiteral("secs")] = toJson(r.secs);
    o[QStringLiteral("frames")] = toJson(r.frames);
    o[QStringLiteral("subframes")] = toJson(r.subframes);
    o[QStringLiteral("next")] = toJson(r.next);
    o[QStringLiteral("outputString")] = toJson(r.outputString);
    o[QStringLiteral("eventType")] = toJson(r.eventType);
    o[QStringLiteral("reserved")] = toJson(r.reserved);
    return o;
}

QJsonValue toJson(const HotButton &r)
{
    QJsonObject o;
    o[QStringLiteral("caption")] = toJson(r.caption);
    o[QStringLiteral("backColour")] = toJson(r.backColour);
    o[QStringLiteral("fontSize")] = toJson(r.fontSize);
    o[QStringLiteral("fontName")] = toJson(r.fontName);
    o[QStringLiteral("fontBold")] = toJson(r.fontBold);
    o[QStringLiteral("fontItalic")] = toJson(r.fontItalic);
    o[QStringLiteral("cueRef")] = toJson(r.cueRef);
    o[QStringLiteral("shortcutKey")] = toJson(r.shortcutKey);
    o[QStringLiteral("spareText")] = toJson(r.spareText);
    o[QStringLiteral("dataOnly")] = toJson(r.dataOnly);
    o[QStringLiteral("reserved")] = toJson(r.reserved);
    return o;
}

QJsonValue toJson(const HotButtonLayout &r)
{
    QJsonObject o;
    o[QStringLiteral("buttonHeight")] = toJson(r.buttonHeight);
    o[QStringLiteral("buttonWidth")] = toJson(r.buttonWidth);
    o[QStringLiteral("windowHeight")] = toJson(r.windowHeight);
    o[QStringLiteral("windowWidth")] = toJson(r.windowWidth);
    o[QStringLiteral("column1Left")] = toJson(r.column1Left);
    o[QStringLiteral("column2Left")] = toJson(r.column2Left);
    o[QStringLiteral("column3Left")] = toJson(r.column3Left);
    o[QStringLiteral("row1Top")] = toJson(r.row1Top);
    o[QStringLiteral("row2Top")] = toJson(r.row2Top);
    o[QStringLiteral("row3Top")] = toJson(r.row3Top);
    o[QStringLiteral("row4Top")] = toJson(r.row4Top);
    o[QStringLiteral("reserved")] = toJson(r.reserved);
    o[QStringLiteral("columnPitch")] = toJson(r.columnPitch);
    o[QStringLiteral("rowPitch")] = toJson(r.rowPitch);
    return o;
}

// "time" and "dayFraction" are both copied as stored; neither is worked out from the other here,
// so a mismatch between them stays visible.
QJsonValue toJson(const ClockTriggerEntry &r)
{
    QJsonObject o;
    o[QStringLiteral("time")] = toJson(r.time);
    o[QStringLiteral("action")] = toJson(r.action);
    o[QStringLiteral("dayFraction")] = toJson(r.dayFraction);
    return o;
}

QJsonValue toJson(const MidiCueTrigger &r)
{
    QJsonObject o;
    o[QStringLiteral("programCue")] = toJson(r.programCue);
    o[QStringLiteral("noteCue")] = toJson(r.noteCue);
    return o;
}

// The table is written as a plain array, with the position in the array being the index passed to
// name(). Empty names are kept, since leaving one out would shift all the names after it.
QJsonValue toJson(const MidiDeviceNameTable &r)
{
    QJsonArray a;
    // count() is called on the class and not on r, so the length of the array is the same for
    // every table.
    for (int i = 0; i < MidiDeviceNameTable::count(); ++i)
        a.append(r.name(i));
    return a;
}

QJsonValue toJson(const MidiChannelOption &r)
{
    QJsonObject o;
    o[QStringLiteral("pcBaseA")] = toJson(r.pcBaseA);
    o[QStringLiteral("pcBaseB")] = toJson(r.pcBaseB);
    o[QStringLiteral("notesA")] = toJson(r.notesA);
    o[QStringLiteral("notesB")] = toJson(r.notesB);
    return o;
}

QJsonValue toJson(const WindowLayout &r)
{
    QJsonObject o;
    o[QStringLiteral("left")] = toJson(r.left);
    o[QStringLiteral("top")] = toJson(r.top);
    o[QStringLiteral("height")] = toJson(r.height);
    o[QStringLiteral("width")] = toJson(r.width);
    o[QStringLiteral("visible")] = toJson(r.visible);
    o[QStringLiteral("reserved1")] = toJson(r.reserved1);
    o[QStringLiteral("loaded")] = toJson(r.loaded);
    o[QStringLiteral("reserved2")] = toJson(r.reserved2);
    return o;
}

QJsonValue toJson(const WorkspaceLayout &r)
{
    QJsonObject o;
    QJsonArray entries;
    // The entries are reached through entry(i) and written in index order without being filtered.
    // Windows that are not visible therefore keep their place, and the position in "entries"
    // identifies the entry.
    for (int i = 0; i < WorkspaceLayout::entryCount(); ++i)
        entries.append(toJson(r.entry(i)));
    o[QStringLiteral("entries")] = entries;
    o[QStringLiteral("modalOpen")] = toJson(r.modalOpen);
    return o;
}

QJsonValue toJson(const SeqListEntry &r)
{
    QJsonObject o;
    o[QStringLiteral("slot")] = toJson(r.slot);
    o[QStringLiteral("tempo")] = toJson(r.tempo);
    o[QStringLiteral("lengthMs")] = toJson(r.lengthMs);
    o[QStringLiteral("filePath")] = toJson(r.filePath);
    o[QStringLiteral("name")] = toJson(r.name);
    o[QStringLiteral("fileSize")] = toJson(r.fileSize);
    o[QStringLiteral("fileDate")] = toJson(r.fileDate);
    o[QStringLiteral("next")] = toJson(r.next);
    return o;
}

QJsonValue toJson(const SeqAssignment &r)
{
    QJsonObject o;
    o[QStringLiteral("sequence")] = toJson(r.sequence);
    o[QStringLiteral("port")] = toJson(r.port);
    o[QStringLiteral("action")] = toJson(r.action);
    o[QStringLiteral("reserved1")] = toJson(r.reserved1);
    o[QStringLiteral("reserved2")] = toJson(r.reserved2);
    o[QStringLiteral("reserved3")] = toJson(r.reserved3);
    o[QStringLiteral("reserved4")] = toJson(r.reserved4);
    return o;
}

// The split time (hours to milliseconds) and timeFromZero are independent values here, as are
// data1 and data2 next to statusData1 and statusData2. All are copied as stored, so the dump can
// reveal pairs that do not agree.
QJsonValue toJson(const SeqEvent &r)
{
    QJsonObject o;
    o[QStringLiteral("hours")] = toJson(r.hours);
    o[QStringLiteral("minutes")] = toJson(r.minutes);
    o[QStringLiteral("seconds")] = toJson(r.seconds);
    o[QStringLiteral("milliseconds")] = toJson(r.milliseconds);
    o[QStringLiteral("channel")] = toJson(r.channel);
    o[QStringLiteral("kind")] = toJson(r.kind);
    o[QStringLiteral("data1")] = toJson(r.data1);
    o[QStringLiteral("data2")] = toJson(r.data2);
    o[QStringLiteral("comment")] = toJson(r.comment);
    o[QStringLiteral("reserved")] = toJson(r.reserved);
    o[QStringLiteral("timeFromZero")] = toJson(r.timeFromZero);
    o[QStringLiteral("status")] = toJson(r.status);
    o[QStringLiteral("statusData1")] = toJson(r.statusData1);
    o[QStringLiteral("statusData2")] = toJson(r.statusData2);
    o[QStringLiteral("spareText")] = toJson(r.spareText);
    return o;
}

QJsonValue toJson(const SeqSlot &r)
{
    QJsonObject o;
    o[QStringLiteral("name")] = toJson(r.name);
    // The overload follows from the type of the member, and each event inside becomes a complete
    // object. A slot with a long event list is thus built in memory in full before any of it is
    // written.
    o[QStringLiteral("events")] = toJson(r.events);
    return o;
}

QJsonValue toJson(const SerialEventSlot &r)
{
    QJsonObject o;
    o[QStringLiteral("port")] = toJson(r.port);
    o[QStringLiteral("data")] = toJson(r.data);
    o[QStringLiteral("asciiFormat")] = toJson(r.asciiFormat);
    o[QStringLiteral("includeCrLf")] = toJson(r.includeCrLf);
    o[QStringLiteral("comment")] = toJson(r.comment);
    o[QStringLiteral("hexData")] = toJson(r.hexData);
    o[QStringLiteral("messageType")] = toJson(r.messageType);
    return o;
}

QJsonValue toJson(const SerialPortSettings &r)
{
    QJsonObject o;
    o[QStringLiteral("enabled")] = toJson(r.enabled);
    o[QStringLiteral("portNumber")] = toJson(r.portNumber);
    o[QStringLiteral("name")] = toJson(r.name);
    o[QStringLiteral("baud")] = toJson(r.baud);
    o[QStringLiteral("handshaking")] = toJson(r.handshaking);
    o[QStringLiteral("dataBits")] = toJson(r.dataBits);
    o[QStringLiteral("stopBits")] = toJson(r.stopBits);
    o[QStringLiteral("parity")] = toJson(r.parity);
    o[QStringLiteral("rtsEnable")] = toJson(r.rtsEnable);
    o[QStringLiteral("dtrEnable")] = toJson(r.dtrEnable);
    o[QStringLiteral("nullDiscard")] = toJson(r.nullDiscard);
    o[QStringLiteral("isOpen")] = toJson(r.isOpen);
    return o;
}

QJsonValue toJson(const TriggerListEntry &r)
{
    QJsonObject o;
    o[QStringLiteral("title")] = toJson(r.title);
    o[QStringLiteral("cueIndex")] = toJson(r.cueIndex);
    o[QStringLiteral("dataOnly")] = toJson(r.dataOnly);
    o[QStringLiteral("enabledCue")] = toJson(r.enabledCue);
    o[QStringLiteral("disabledCue")] = toJson(r.disabledCue);
    o[QStringLiteral("useRegions")] = toJson(r.useRegions);
    o[QStringLiteral("autoAdvance")] = toJson(r.autoAdvance);
    o[QStringLiteral("reserved")] = toJson(r.reserved);
    return o;
}

QJsonValue toJson(const CommandEventSlot &r)
{
    QJsonObject o;
    o[QStringLiteral("code")] = toJson(r.code);
    o[QStringLiteral("int1")] = toJson(r.int1);
    o[QStringLiteral("int2")] = toJson(r.int2);
    o[QStringLiteral("int3")] = toJson(r.int3);
    o[QStringLiteral("int4")] = toJson(r.int4);
    o[QStringLiteral("dataString")] = toJson(r.dataString);
    return o;
}

QJsonValue toJson(const NetConnection &r)
{
    QJsonObject o;
    o[QStringLiteral("address")] = toJson(r.address);
    o[QStringLiteral("port")] = toJson(r.port);
    o[QStringLiteral("name")] = toJson(r.name);
    o[QStringLiteral("enabled")] = toJson(r.enabled);
    o[QStringLiteral("isOpen")] = toJson(r.isOpen);
    o[QStringLiteral("reconnect")] = toJson(r.reconnect);
    return o;
}

QJsonValue toJson(const OutputDevice &r)
{
    QJsonObject o;
    o[QStringLiteral("nameTag")] = toJson(r.nameTag);
    o[QStringLiteral("deviceName")] = toJson(r.deviceName);
    o[QStringLiteral("deviceGuid")] = toJson(r.deviceGuid);
    o[QStringLiteral("deviceNumber")] = toJson(r.deviceNumber);
    return o;
}

QJsonValue toJson(const BusMapping &r)
{
    QJsonObject o;
    o[QStringLiteral("busName")] = toJson(r.busName);
    o[QStringLiteral("outputName")] = toJson(r.outputName);
    o[QStringLiteral("reservedText")] = toJson(r.reservedText);
    o[QStringLiteral("deviceNumber")] = toJson(r.deviceNumber);
    o[QStringLiteral("leftName")] = toJson(r.leftName);
    o[QStringLiteral("rightName")] = toJson(r.rightName);
    o[QStringLiteral("deviceIndex")] = toJson(r.deviceIndex);
    o[QStringLiteral("mapped")] = toJson(r.mapped);
    o[QStringLiteral("reserved")] = toJson(r.reserved);
    return o;
}

// nextGroup and prevGroup are written as stored values and not followed, as with the links between
// cues. The levels and links of the outputs keep their container order, so the same position in
// each belongs together only as far as the record itself pairs them.
QJsonValue toJson(const RoutingGroup &r)
{
    QJsonObject o;
    o[QStringLiteral("groupName")] = toJson(r.groupName);
    o[QStringLiteral("inUse")] = toJson(r.inUse);
    o[QStringLiteral("outputLinks")] = toJson(r.outputLinks);
    o[QStringLiteral("outputLevels")] = toJson(r.outputLevels);
    o[QStringLiteral("nextGroup")] = toJson(r.nextGroup);
    o[QStringLiteral("prevGroup")] = toJson(r.prevGroup);
    return o;
}

QJsonValue toJson(const DefaultRouting &r)
{
    QJsonObject o;
    o[QStringLiteral("playerName")] = toJson(r.playerName);
    o[QStringLiteral("fixed")] = toJson(r.fixed);
    o[QStringLiteral("routingType")] = toJson(r.routingType);
    o[QStringLiteral("patch")] = toJson(r.patch);
    o[QStringLiteral("reserved1")] = toJson(r.reserved1);
    o[QStringLiteral("reserved2")] = toJson(r.reserved2);
    o[QStringLiteral("visibilityGroup")] = toJson(r.visibilityGroup);
    o[QStringLiteral("dynamic")] = toJson(r.dynamic);
    return o;
}

QJsonValue toJson(const CueEvent &r)
{
    QJsonObject o;
    o[QStringLiteral("position")] = toJson(r.position);
    o[QStringLiteral("eventType")] = toJson(r.eventType);
    o[QStringLiteral("value")] = toJson(r.value);
    o[QStringLiteral("reserved1")] = toJson(r.reserved1);
    o[QStringLiteral("reserved2")] = toJson(r.reserved2);
    o[QStringLiteral("enabled")] = toJson(r.enabled);
    o[QStringLiteral("label")] = toJson(r.label);
    o[QStringLiteral("everyPass")] = toJson(r.everyPass);
    return o;
}

// writePlayerEntries() adds the keys "player" and "column" to the object returned here. A member
// written under one of these names would be overwritten by the position, so both must stay unused
// in this function.
QJsonValue toJson(const PlayerEntry &r)
{
    QJsonObject o;
    o[QStringLiteral("fileName")] = toJson(r.fileName);
    o[QStringLiteral("filePath")] = toJson(r.filePath);
    o[QStringLiteral("lengthSeconds")] = toJson(r.lengthSeconds);
    o[QStringLiteral("lengthMinutes")] = toJson(r.lengthMinutes);
    o[QStringLiteral("reserved1")] = toJson(r.reserved1);
    o[QStringLiteral("fileDateTime")] = toJson(r.fileDateTime);
    o[QStringLiteral("reserved2")] = toJson(r.reserved2);
    o[QStringLiteral("sampleRate")] = toJson(r.sampleRate);
    o[QStringLiteral("loopAll")] = toJson(r.loopAll);
    o[QStringLiteral("pan")] = toJson(r.pan);
    o[QStringLiteral("action")] = toJson(r.action);
    o[QStringLiteral("syncPlayer")] = toJson(r.syncPlayer);
    o[QStringLiteral("routingType")] = toJson(r.routingType);
    o[QStringLiteral("levels")] = toJson(r.levels);
    o[QStringLiteral("outputFlags")] = toJson(r.outputFlags);
    o[QStringLiteral("fadeTimes")] = toJson(r.fadeTimes);
    o[QStringLiteral("reserved3")] = toJson(r.reserved3);
    o[QStringLiteral("reserved4")] = toJson(r.reserved4);
    o[QStringLiteral("controlGroup")] = toJson(r.controlGroup);
    o[QStringLiteral("patch")] = toJson(r.patch);
    o[QStringLiteral("routingGroup")] = toJson(r.routingGroup);
    o[QStringLiteral("autoFollow")] = toJson(r.autoFollow);
    o[QStringLiteral("startMarker")] = toJson(r.startMarker);
    o[QStringLiteral("loop1Enabled")] = toJson(r.loop1Enabled);
    o[QStringLiteral("loop1Start")] = toJson(r.loop1Start);
    o[QStringLiteral("loop1End")] = toJson(r.loop1End);
    o[QStringLiteral("loop1Count")] = toJson(r.loop1Count);
    o[QStringLiteral("loop2Enabled")] = toJson(r.loop2Enabled);
    o[QStringLiteral("loop2Start")] = toJson(r.loop2Start);
    o[QStringLiteral("loop2End")] = toJson(r.loop2End);
    o[QStringLiteral("loop2Count")] = toJson(r.loop2Count);
    o[QStringLiteral("endMarker")] = toJson(r.endMarker);
    o[QStringLiteral("reserved5")] = toJson(r.reserved5);
    o[QStringLiteral("fadeOutTime")] = toJson(r.fadeOutTime);
    o[QStringLiteral("waitTime")] = toJson(r.waitTime);
    o[QStringLiteral("disabled")] = toJson(r.disabled);
    o[QStringLiteral("inUse")] = toJson(r.inUse);
    o[QStringLiteral("trimmed")] = toJson(r.trimmed);
    o[QStringLiteral("markerFlag")] = toJson(r.markerFlag);
    // The cue events are nested inside their player entry, so they appear only for entries that
    // writePlayerEntries() does not skip as empty.
    o[QStringLiteral("cueEvents")] = toJson(r.cueEvents);
    o[QStringLiteral("reserved6")] = toJson(r.reserved6);
    o[QStringLiteral("reserved7")] = toJson(r.reserved7);
    return o;
}

QJsonValue toJson(const DsListViewSettings &r)
{
    QJsonObject o;
    o[QStringLiteral("splitRatio")] = toJson(r.splitRatio);
    o[QStringLiteral("splitWindow")] = toJson(r.splitWindow);
    o[QStringLiteral("lockMode")] = toJson(r.lockMode);
    o[QStringLiteral("reserved1")] = toJson(r.reserved1);
    o[QStringLiteral("group1")] = toJson(r.group1);
    o[QStringLiteral("group2")] = toJson(r.group2);
    o[QStringLiteral("group3")] = toJson(r.group3);
    o[QStringLiteral("group4")] = toJson(r.group4);
    o[QStringLiteral("reserved2")] = toJson(r.reserved2);
    o[QStringLiteral("showAll")] = toJson(r.showAll);
    o[QStringLiteral("fontSize")] = toJson(r.fontSize);
    o[QStringLiteral("countdown")] = toJson(r.countdown);
    o[QStringLiteral("reserved3")] = toJson(r.reserved3);
    return o;
}

QJsonValue toJson(const ShowMediaSettings &r)
{
    QJsonObject o;
    o[QStringLiteral("mediaLocation")] = toJson(r.mediaLocation);
    o[QStringLiteral("importConvertType")] = toJson(r.importConvertType);
    o[QStringLiteral("convertCompressedFiles")] = toJson(r.convertCompressedFiles);
    o[QStringLiteral("resampleFiles")] = toJson(r.resampleFiles);
    o[QStringLiteral("convertFilesOnCopy")] = toJson(r.convertFilesOnCopy);
    o[QStringLiteral("updateCuesOnCopy")] = toJson(r.updateCuesOnCopy);
    o[QStringLiteral("overwriteOnCopy")] = toJson(r.overwriteOnCopy);
    o[QStringLiteral("valid")] = toJson(r.valid);
    o[QStringLiteral("reserved1")] = toJson(r.reserved1);
    o[QStringLiteral("reserved2")] = toJson(r.reserved2);
    return o;
}

QJsonValue toJson(const MediaExportSettings &r)
{
    QJsonObject o;
    o[QStringLiteral("exportCustomFolder1")] = toJson(r.exportCustomFolder1);
    o[QStringLiteral("exportCustomFolder2")] = toJson(r.exportCustomFolder2);
    o[QStringLiteral("exportCustomFolder3")] = toJson(r.exportCustomFolder3);
    o[QStringLiteral("exportCustomFolder4")] = toJson(r.exportCustomFolder4);
    o[QStringLiteral("updateCuesOnExport")] = toJson(r.updateCuesOnExport);
    o[QStringLiteral("convertFilesOnExport")] = toJson(r.convertFilesOnExport);
    o[QStringLiteral("overwriteOnExport")] = toJson(r.overwriteOnExport);
    o[QStringLiteral("saveShowOnExport")] = toJson(r.saveShowOnExport);
    o[QStringLiteral("exportUseRules")] = toJson(r.exportUseRules);
    o[QStringLiteral("reservedText")] = toJson(r.reservedText);
    o[QStringLiteral("reserved")] = toJson(r.reserved);
    return o;
}

// Gives the same seven keys as the SerialEventSlot overload, so entries of both kinds can be
// compared directly in a dump. They are separate types, and a key changed in one function has to
// be changed in the other to keep that.
QJsonValue toJson(const SerialFavourite &r)
{
    QJsonObject o;
    o[QStringLiteral("port")] = toJson(r.port);
    o[QStringLiteral("data")] = toJson(r.data);
    o[QStringLiteral("asciiFormat")] = toJson(r.asciiFormat);
    o[QStringLiteral("includeCrLf")] = toJson(r.includeCrLf);
    o[QStringLiteral("comment")] = toJson(r.comment);
    o[QStringLiteral("hexData")] = toJson(r.hexData);
    o[QStringLiteral("messageType")] = toJson(r.messageType);
    return o;
}

QJsonValue toJson(const KeywordRule &r)
{
    QJsonObject o;
    o[QStringLiteral("keyword")] = toJson(r.keyword);
    o[QStringLiteral("reservedText")] = toJson(r.reservedText);
    o[QStringLiteral("routingType")] = toJson(r.routingType);
    o[QStringLiteral("patch")] = toJson(r.patch);
    o[QStringLiteral("playerFrom")] = toJson(r.playerFrom);
    o[QStringLiteral("playerTo")] = toJson(r.playerTo);
    o[QStringLiteral("reserved")] = toJson(r.reserved);
    return o;
}

// The header carries its own formatNumber and storedValue, and smallMembers() writes the show's
// showFormatNumber and showStoredValue apart from them. All four reach the dump, so a difference
// between header and show can be seen.
QJsonValue toJson(const ShowFileHeader &r)
{
    QJsonObject o;
    o[QStringLiteral("versionText")] = toJson(r.versionText);
    o[QStringLiteral("reserved")] = toJson(r.reserved);
    o[QStringLiteral("formatNumber")] = toJson(r.formatNumber);
    o[QStringLiteral("playerCount")] = toJson(r.playerCount);
    o[QStringLiteral("storedValue")] = toJson(r.storedValue);
    return o;
}

// Key-zone names: only the named ones, keyed "channel,note".
QJsonValue keyZonesToJson(const Array2D<QString> &names)
{
    // No bounds are written, unlike in the Array2D overload, so the size of the table cannot be
    // read from the result. A table without any names gives an empty object.
    QJsonObject o;
    // Both upper bounds are inclusive, hence <= in the two loops. The nesting does not decide the
    // output order: the keys are sorted as text, which puts "10,0" before "2,0".
    for (int note = 0; note <= names.upperBound2(); ++note) {
        for (int ch = 0; ch <= names.upperBound1(); ++ch) {
            // Channel comes first in the index and in the key, although the note drives the outer
            // loop: a name at channel 9, note 36 is stored under "9,36".
            if (!names(ch, note).isEmpty())
                o[QStringLiteral("%1,%2").arg(ch).arg(note)] = names(ch, note);
        }
    }
    return o;
}

// The text QJsonDocument's indented form gives `value` nested `depth` levels deep: as
// member `key` of an object, or as an element of an array when `key` is null; without the
// separator after it. Qt's writer is compositional, so these pieces joined give the text
// of the whole document without it ever being held whole.
QByteArray indentedText(const QJsonValue &value, int depth, const QString *key)
{
    // QJsonDocument takes only an object or an array at the top, so the value is wrapped in one of
    // them. The wrapper also has Qt do the escaping, the number format and the first four spaces
    // of indentation.
    QByteArray text = (key ? QJsonDocument(QJsonObject { { *key, value } })
                           : QJsonDocument(QJsonArray { value }))
                          .toJson(QJsonDocument::Indented);
    // Cuts off the wrapper: two characters in front and three behind, the same for braces and
    // brackets. Key "a" with value 5 gives a text of 15 characters, and sliced(2, 10) leaves the
    // ten of the member line with its four leading spaces. The view points into text, which must
    // therefore stay alive and unchanged while inner is used.
    const QByteArrayView inner = QByteArrayView(text).sliced(2, text.size() - 5); // "{\n" "\n}\n"
    // The wrapper itself is one level, so its four spaces are already right for depth 1.
    if (depth == 1)
        return inner.toByteArray();
    // Only the levels beyond the first are added: at depth 3 each line gets 8 more spaces on top
    // of the 4 it has, 12 in all.
    const qsizetype pad = 4 * (depth - 1);
    QByteArray shifted;
    // An estimate that counts one line for every 32 characters, to avoid repeated reallocation.
    // With 3200 characters and a pad of 8 it adds 3200 / 8 * 8 / 4 = 800, which is 100 lines of 8
    // spaces, and then the pad of the first line. Text with shorter lines simply makes the array
    // grow further.
    shifted.reserve(inner.size() + inner.size() / 8 * pad / 4 + pad);
    shifted.append(pad, ' ');
    // A line feed byte can be only a layout break here, because the JSON writer escapes line feeds
    // inside strings as a backslash and an n. Padding after each one therefore never alters a
    // string value. The final line feed was cut off with the wrapper, so no stray padding is left
    // at the end.
    for (const char c : inner) {
        shifted.append(c);
        if (c == '\n')
            shifted.append(pad, ' ');
    }
    return shifted;
}

// Member `key` (plain ASCII) of an object `depth` levels deep: an array whose elements
// `each` writes one at a time through `element`.
template<typename Each>
void writeArrayMember(QIODevice &out, const QString &key, int depth, const Each &each)
{
    // The key is put between quotes without any escaping, so it must not contain a quote, a
    // backslash or a control character.
    const QByteArray pad(4 * depth, ' ');
    out.write(pad + '"' + key.toLatin1() + "\": [\n");
    bool any = false;
    // `each` gets a callback that uses out, depth and any by reference. It must call it before
    // returning and must not keep it, since the closing bracket is written straight afterwards.
    each([&](const QJsonValue &v) {
        // The comma goes in front of each element but the first, because the callback cannot know
        // whether another element will follow. That also lets `each` skip elements freely without
        // leaving a dangling separator.
        if (any)
            out.write(",\n");
        out.write(indentedText(v, depth + 1, nullptr));
        any = true;
    });
    // Ends the line of the last element. With no elements the bracket line is followed directly by
    // the padded closing bracket, which is how Qt's indented form prints an empty array.
    if (any)
        out.write("\n");
    out.write(pad + ']');
}

// Player entries: only cells that hold something, with their place.
void writePlayerEntries(QIODevice &out, const PlayerEntryTable &table, int depth)
{
    const QByteArray pad(4 * depth, ' ');
    // The three members of this object are written by hand and must appear in sorted order, as
    // QJsonObject would have them: columnUpperBound, entries, playerUpperBound. A further member
    // has to be placed accordingly.
    const QString bound1 = QStringLiteral("columnUpperBound");
    const QString bound2 = QStringLiteral("playerUpperBound");
    out.write(pad + "\"playerEntries\": {\n");
    out.write(indentedText(table.columnUpperBound(), depth + 1, &bound1) + ",\n");
    // The list sits one level deeper than "playerEntries", and its elements one deeper again. With
    // depth 1 the key "entries" is indented by 8 spaces and each entry by 12.
    writeArrayMember(out, QStringLiteral("entries"), depth + 1, [&table](const auto &element) {
        // Entries come out column by column, and by player within a column, with both bounds
        // inclusive. Note that at() takes the player first and the column second, the reverse of
        // the loop nesting.
        for (int column = 0; column <= table.columnUpperBound(); ++column) {
            for (int player = 0; player <= table.playerUpperBound(); ++player) {
                const PlayerEntry &e = table.at(player, column);
                // The comparison covers what the record's == covers, so a cell counts as empty
                // only if it equals the table's empty entry. Since such cells are dropped, the
                // position in the JSON list says nothing about the place in the table.
                if (e == PlayerEntryTable::emptyEntry())
                    continue;
                // toJson() returns a QJsonValue, which cannot be extended, so the object is taken
                // out of it to add the place. The two added keys are sorted in among the entry's
                // own members.
                QJsonObject item = toJson(e).toObject();
                item[QStringLiteral("player")] = player;
                item[QStringLiteral("column")] = column;
                element(item);
            }
        }
    });
    out.write(",\n" + indentedText(table.playerUpperBound(), depth + 1, &bound2) + '\n');
    out.write(pad + '}');
}

// Every member but the two that grow with the show.
QJsonObject smallMembers(const ShowData &s)
{
    // cueArray and playerEntries must stay out of this object, because writeShowJson() adds their
    // keys itself. With either of them here too, its key would be in the list twice and the member
    // would be written twice. Any other new member of ShowData appears in the dump only once it
    // has a line here.
    QJsonObject o;
    o[QStringLiteral("showSignature")] = s.showSignature;
    o[QStringLiteral("showFormatNumber")] = s.showFormatNumber;
    o[QStringLiteral("showFileHeader")] = toJson(s.showFileHeader);
    o[QStringLiteral("showStoredValue")] = toJson(s.showStoredValue);
    o[QStringLiteral("playerSlots")] = s.playerSlots;
    o[QStringLiteral("cueFreeList")] = toJson(s.cueFreeList);
    o[QStringLiteral("midiEvents")] = toJson(s.midiEvents);
    o[QStringLiteral("midiEventFreeList")] = toJson(s.midiEventFreeList);
    o[QStringLiteral("mediaEvents")] = toJson(s.mediaEvents);
    o[QStringLiteral("mediaEventFreeList")] = toJson(s.mediaEventFreeList);
    o[QStringLiteral("mscEventArray")] = toJson(s.mscEventArray);
    o[QStringLiteral("mscEventFreeList")] = toJson(s.mscEventFreeList);
    o[QStringLiteral("hotButtons")] = toJson(s.hotButtons);
    o[QStringLiteral("hotButtonPageNames")] = toJson(s.hotButtonPageNames);
    o[QStringLiteral("hotButtonLayout")] = toJson(s.hotButtonLayout);
    o[QStringLiteral("clockTriggerArray")] = toJson(s.clockTriggerArray);
    o[QStringLiteral("midiCueTriggers")] = toJson(s.midiCueTriggers);
    o[QStringLiteral("midiPortASetting")] = s.midiPortASetting;
    o[QStringLiteral("midiPortBSetting")] = s.midiPortBSetting;
    o[QStringLiteral("midiReservedA")] = s.midiReservedA;
    o[QStringLiteral("midiReservedB")] = s.midiReservedB;
    o[QStringLiteral("cueListenChannel")] = s.cueListenChannel;
    o[QStringLiteral("midiDeviceNames")] = toJson(s.midiDeviceNames);
    o[QStringLiteral("midiChannelOptions")] = toJson(s.midiChannelOptions);
    o[QStringLiteral("workspaceLayout")] = toJson(s.workspaceLayout);
    o[QStringLiteral("sequenceList")] = toJson(s.sequenceList);
    o[QStringLiteral("seqAssignments")] = toJson(s.seqAssignments);
    o[QStringLiteral("sequenceMemory")] = toJson(s.sequenceMemory);
    // Calls the key-zone function by name, since toJson() would choose the Array2D overload and
    // list the unnamed zones as well.
    o[QStringLiteral("keyZoneNamesA")] = keyZonesToJson(s.keyZoneNamesA);
    o[QStringLiteral("keyZoneNamesB")] = keyZonesToJson(s.keyZoneNamesB);
    o[QStringLiteral("serialEventArray")] = toJson(s.serialEventArray);
    o[QStringLiteral("serialPortTable")] = toJson(s.serialPortTable);
    o[QStringLiteral("triggerList1")] = toJson(s.triggerList1);
    o[QStringLiteral("triggerList2")] = toJson(s.triggerList2);
    o[QStringLiteral("triggerList3")] = toJson(s.triggerList3);
    o[QStringLiteral("triggerList4")] = toJson(s.triggerList4);
    o[QStringLiteral("commandEventArray")] = toJson(s.commandEventArray);
    o[QStringLiteral("netConnectionTable")] = toJson(s.netConnectionTable);
    o[QStringLiteral("outputDevices")] = toJson(s.outputDevices);
    o[QStringLiteral("busMap")] = toJson(s.busMap);
    o[QStringLiteral("routingGroups")] = toJson(s.routingGroups);
    o[QStringLiteral("defaultRouting")] = toJson(s.defaultRouting);
    o[QStringLiteral("playerNames")] = toJson(s.playerNames);
    o[QStringLiteral("dsListViewSettings")] = toJson(s.dsListViewSettings);
    o[QStringLiteral("showMediaSettings")] = toJson(s.showMediaSettings);
    o[QStringLiteral("mediaExportSettings")] = toJson(s.mediaExportSettings);
    o[QStringLiteral("serialRecentMessages")] = toJson(s.serialRecentMessages);
    o[QStringLiteral("serialFavourites")] = toJson(s.serialFavourites);
    o[QStringLiteral("midiFavourites")] = toJson(s.midiFavourites);
    o[QStringLiteral("keywordRules")] = toJson(s.keywordRules);
    return o;
}

} // namespace

void writeShowJson(const ShowData &s, QIODevice &out)
{
    const QJsonObject small = smallMembers(s);
    QStringList keys = small.keys();
    keys << QStringLiteral("cueArray") << QStringLiteral("playerEntries");
    // The added keys stand at the end of the list until this sort moves them to their places:
    // cueArray goes directly before cueFreeList, and playerEntries directly before playerNames.
    // Without it the members would be out of the order a single QJsonObject gives.
    keys.sort(Qt::CaseSensitive); // the order QJsonObject keeps
    out.write("{\n");
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        if (key == QLatin1String("cueArray")) {
            // Each cue is converted, written and released before the next one, so only one cue at
            // a time exists as JSON values. The position in the output is the index in cueArray,
            // as no cue is skipped.
            writeArrayMember(out, key, 1, [&s](const auto &element) {
                for (const CueRecord &cue : s.cueArray)
                    element(toJson(cue));
            });
        } else if (key == QLatin1String("playerEntries")) {
            writePlayerEntries(out, s.playerEntries, 1);
        } else {
            // Looks the value up by key, since the positions in the merged list no longer match
            // those in small. Each member is turned into text on its own, so the largest single
            // member sets the memory needed here.
            out.write(indentedText(small.value(key), 1, &key));
        }
        // All three branches leave their text without a line end, so the separator is added in one
        // place. The last member gets only the line break, because JSON allows no trailing comma.
        out.write(i + 1 < keys.size() ? ",\n" : "\n");
    }
    out.write("}\n");
}

} // namespace kvx::tool

/*
 * Declares one overload set that fills a record from a BinaryReader, the compiler picking the
 * decoder from the type of the out argument. The templates in show_section_reader.h rely on this
 * to walk arrays of different element types through the same call. Nothing is returned, so a
 * caller learns of a failure from the reader's ok(), which those templates test before each
 * element.
 */
#pragma once
// Reads each show record member by member from its show-file encoding into a record the
// caller has cleared. Errors stay in the reader (it goes quiet after the first). UI thread.
#include "show/show_data.h"
#include "show/show_record_form.h"

namespace kvx {

class BinaryReader;

namespace showfile {

void readRecord(BinaryReader &r, CueRecord &out);
// The RecordForm argument names the layout to decode. Generic code such as readCounted passes no
// form, so its elements go through the two-argument overload.
void readRecord(BinaryReader &r, CueRecord &out, RecordForm form);
void readRecord(BinaryReader &r, MidiEvent &out);
void readRecord(BinaryReader &r, MidiEvent &out, RecordForm form);
void readRecord(BinaryReader &r, MediaFileEvent &out);
void readRecord(BinaryReader &r, MscEvent &out);
void readRecord(BinaryReader &r, MscEvent &out, RecordForm form);
void readRecord(BinaryReader &r, HotButton &out);
void readRecord(BinaryReader &r, HotButton &out, RecordForm form);
void readRecord(BinaryReader &r, HotButtonLayout &out);
void readRecord(BinaryReader &r, ClockTriggerEntry &out);
void readRecord(BinaryReader &r, MidiCueTrigger &out);
void readRecord(BinaryReader &r, MidiDeviceNameTable &out);
void readRecord(BinaryReader &r, MidiChannelOption &out);
void readRecord(BinaryReader &r, WindowLayout &out);
void readRecord(BinaryReader &r, WorkspaceLayout &out);
void readRecord(BinaryReader &r, SeqListEntry &out);
void readRecord(BinaryReader &r, SeqAssignment &out);
void readRecord(BinaryReader &r, SeqEvent &out);
void readRecord(BinaryReader &r, SeqSlot &out);
void readRecord(BinaryReader &r, SerialEventSlot &out);
void readRecord(BinaryReader &r, SerialPortSettings &out);
void readRecord(BinaryReader &r, TriggerListEntry &out);
void readRecord(BinaryReader &r, CommandEventSlot &out);
void readRecord(BinaryReader &r, NetConnection &out);
void readRecord(BinaryReader &r, OutputDevice &out);
void readRecord(BinaryReader &r, BusMapping &out);
void readRecord(BinaryReader &r, RoutingGroup &out);
void readRecord(BinaryReader &r, RoutingGroup &out, RecordForm form);
void readRecord(BinaryReader &r, DefaultRouting &out);
void readRecord(BinaryReader &r, DefaultRouting &out, RecordForm form);
void readRecord(BinaryReader &r, CueEvent &out);
void readRecord(BinaryReader &r, PlayerEntry &out);
void readRecord(BinaryReader &r, PlayerEntry &out, RecordForm form);
void readRecord(BinaryReader &r, DsListViewSettings &out);
void readRecord(BinaryReader &r, ShowMediaSettings &out);
void readRecord(BinaryReader &r, MediaExportSettings &out);
void readRecord(BinaryReader &r, SerialFavourite &out);
void readRecord(BinaryReader &r, KeywordRule &out);
void readRecord(BinaryReader &r, ShowFileHeader &out);
// QString and int16_t have overloads so that arrays of plain values can pass through readCounted
// and readAll like arrays of records. Both templates reset an element to its default value before
// the call, which meets the cleared-record precondition.
void readRecord(BinaryReader &r, QString &out);
void readRecord(BinaryReader &r, int16_t &out);

} // namespace showfile
} // namespace kvx

/*
 * Declares the writing counterpart of the overload set in show_record_reader.h: the static type of
 * the record picks the encoder, and its fields go to the BinaryWriter passed in. The two headers
 * have to stay in step, since a record can be read back only by a decoder that takes the same
 * fields in the same order. The functions return nothing, so success cannot be judged from the
 * call itself.
 */
#pragma once
// Writes each show record member by member in its show-file encoding (no padding, Strings
// as 16-bit count + Windows-1252 bytes). UI thread.
#include "show/show_data.h"
#include "show/show_record_form.h"

namespace kvx {

class BinaryWriter;

namespace showfile {

void writeRecord(BinaryWriter &w, const CueRecord &r);
void writeRecord(BinaryWriter &w, const MidiEvent &r);
void writeRecord(BinaryWriter &w, const MediaFileEvent &r);
void writeRecord(BinaryWriter &w, const MscEvent &r);
void writeRecord(BinaryWriter &w, const HotButton &r);
void writeRecord(BinaryWriter &w, const HotButtonLayout &r);
void writeRecord(BinaryWriter &w, const ClockTriggerEntry &r);
void writeRecord(BinaryWriter &w, const MidiCueTrigger &r);
void writeRecord(BinaryWriter &w, const MidiDeviceNameTable &r);
void writeRecord(BinaryWriter &w, const MidiChannelOption &r);
void writeRecord(BinaryWriter &w, const WindowLayout &r);
void writeRecord(BinaryWriter &w, const WorkspaceLayout &r);
void writeRecord(BinaryWriter &w, const SeqListEntry &r);
void writeRecord(BinaryWriter &w, const SeqAssignment &r);
void writeRecord(BinaryWriter &w, const SeqEvent &r);
void writeRecord(BinaryWriter &w, const SeqSlot &r);
void writeRecord(BinaryWriter &w, const SerialEventSlot &r);
void writeRecord(BinaryWriter &w, const SerialPortSettings &r);
void writeRecord(BinaryWriter &w, const TriggerListEntry &r);
void writeRecord(BinaryWriter &w, const CommandEventSlot &r);
void writeRecord(BinaryWriter &w, const NetConnection &r);
void writeRecord(BinaryWriter &w, const OutputDevice &r);
void writeRecord(BinaryWriter &w, const BusMapping &r);
void writeRecord(BinaryWriter &w, const RoutingGroup &r);
// The overload without a form writes RecordForm::Current. The written bytes do not say which form
// was used, so the reader must be told the same one.
void writeRecord(BinaryWriter &w, const RoutingGroup &r, RecordForm form);
void writeRecord(BinaryWriter &w, const DefaultRouting &r);
void writeRecord(BinaryWriter &w, const DefaultRouting &r, RecordForm form);
void writeRecord(BinaryWriter &w, const CueEvent &r);
void writeRecord(BinaryWriter &w, const PlayerEntry &r);
void writeRecord(BinaryWriter &w, const PlayerEntry &r, RecordForm form);
void writeRecord(BinaryWriter &w, const DsListViewSettings &r);
void writeRecord(BinaryWriter &w, const ShowMediaSettings &r);
void writeRecord(BinaryWriter &w, const MediaExportSettings &r);
void writeRecord(BinaryWriter &w, const SerialFavourite &r);
void writeRecord(BinaryWriter &w, const KeywordRule &r);
void writeRecord(BinaryWriter &w, const ShowFileHeader &r);
void writeRecord(BinaryWriter &w, const QString &r);
// Being a plain number taken by value, this overload also accepts floats and wider integers
// through implicit conversion and narrows them to 16 bits without an error.
void writeRecord(BinaryWriter &w, int16_t r);

} // namespace showfile
} // namespace kvx

#pragma once
// The fields of the MIDI event editor as plain data: the lists and texts of the device,
// port, kind and value fields, the cue and comment boxes, and the two display flags that
// say how value 1 is shown. The editor's logic changes it; the window mirrors it.
// Plain data; UI thread.
#include <QString>
#include <QStringList>
#include <optional>

namespace kvx {

struct MidiEditorForm
{
    QStringList deviceItems; // the 16 channel names of the shown port
    int deviceIndex = -1; // channel position 0..15; -1 none
    QString portText; // "A", "B" or empty
    QString kindText; // one of the seven kinds, or empty
    QStringList val1Items;
    QString val1Text;
    int val1Index = -1; // selected list position; -1 when typed or none
    QStringList val2Items;
    QString val2Text;
    QString cuenum; // the selected cue's number
    QString comment;
    bool noteNamesMode = false; // value-1 list holds note names: the position is the note
    bool programsFromZero = false; // programs shown 0..127, else 1..128

    bool operator==(const MidiEditorForm &) const = default;
};

// The seven kinds in list order.
const QStringList &midiKindNames();
// "Note On" or "Note Off": value 1 is a note.
bool isMidiNoteKind(const QString &kind);

// The key filter of the value fields: Backspace always; otherwise digits only, and
// nothing while the text holds three or more characters with fewer than three selected.
bool midiValueKeyAccepted(const QString &text, int selectedLength, QChar key);

// The leading number of a field text (0 when there is none).
int fieldNumber(const QString &text);

// "0" to "127" (or from `first` for 128 entries).
QStringList numberItems(int first = 0);

// A value box read for storing or sending: the number the event takes, or the sentence
// that tells the operator why the box cannot be used as it stands.
struct MidiValueReading
{
    std::optional<int> value;
    QString problem;
};

// Value 1 as the event stores it: a note by number or by its name (while the list holds
// names), a controller or pressure 0..127, a program 0..762 (shown from 1: 1..763, stored
// one lower). Whatever else is typed, the empty box included, is refused.
MidiValueReading readMidiValue1(const MidiEditorForm &form);
// Value 2 of the kinds that send one (Note On, the controllers, pressures, pitch bend):
// 0..127. Note Off and Program Change send none: their box is read as its leading number,
// held within 0..127.
MidiValueReading readMidiValue2(const MidiEditorForm &form);

} // namespace kvx

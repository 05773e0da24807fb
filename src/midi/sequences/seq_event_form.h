#pragma once
// The event dialog's logic without its window ("Add/Edit MIDI Sequence Event"): the field
// texts, the lists, the rules applied when a field is left or a kind chosen, the record
// built on OK, the test send, and the fills from a MIDI favourite or a key-zone pick.
// UI thread only.
#include "midi/sequences/seq_event.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kvx {

struct MidiEvent;

class SeqEventForm
{
public:
    enum Field { Hours, Minutes, Seconds, Millis, Channel, Value1, Value2 };
    struct Message
    {
        int status = 0;
        int data1 = 0;
        int data2 = 0;
        bool operator==(const Message &) const = default;
    };

    static QStringList kindNames();
    static int statusBase(int kind);

    void addMode(const SeqEvent &buffer);
    void editMode(int row, const SeqEvent &buffer);
    bool editing() const { return m_editing; }
    int editRow() const { return m_editRow; }

    // Value 1 lists "1".."128" for a program change, else "0".."127".
    QStringList value1List() const;
    // The kind chosen from the list: the list and the value 1 text follow its range.
    void chooseKind(int kind);
    // The rule of a field when the operator leaves it.
    void leave(Field f);
    // The rule while a value field's text changes.
    void edited(Field f);

    // The record OK hands the editor, each value held in its kind's range; none (after
    // "Data Error!") when a value does not fit its field at all, so nothing half-made is added.
    std::optional<SeqEvent> fillDataHolder() const;
    // The test send's message; none when nothing is to be sent. A Note On without value 2
    // takes 100 first.
    std::optional<Message> testMessage();
    // A MIDI favourite; false (nothing changed) for a kind the dialog does not offer.
    bool fromFavourite(const MidiEvent &f);
    // A note picked in the key-zone explorer.
    void fromZone(int channelIndex, int note, const QString &description);

    std::array<QString, 4> time { QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"),
                                  QStringLiteral("000") };
    int kind = 1;
    QString channel = QStringLiteral("1");
    QString value1 = QStringLiteral("0");
    QString value2 = QStringLiteral("0");
    QString comment;

private:
    void show(const SeqEvent &b);
    bool program() const { return kind == 2; }

    bool m_editing = false;
    int m_editRow = 0;
};

} // namespace kvx

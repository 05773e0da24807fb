#pragma once
// The serial/network events of cues: the slots of serialEventArray, how they are found,
// filled, emptied and copied, firing a cue's events through the output ports, and the
// favourites and recent messages that feed the editor. The logic behind the `serial`
// window. UI thread only.
#include "comms/serial_event_fields.h"
#include "comms/serial_event_slot.h"
#include "comms/serial_favourite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kvx {

struct ShowData;
class CommsPorts;

class SerialEvents
{
public:
    static constexpr int kRecentMessages = 12;

    SerialEvents(ShowData *show, CommsPorts *ports);

    void setShow(ShowData *show) { m_show = show; }
    ShowData *show() const { return m_show; }
    CommsPorts *ports() const { return m_ports; }

    // The cue the editor works on (the cue list's selectedCueIndex).
    void setSelectedCue(std::function<int()> selected) { m_selectedCue = std::move(selected); }
    int selectedCue() const { return m_selectedCue ? m_selectedCue() : 0; }

    // Optional neighbours: the expanded cue view and the editor's own refreshes.
    struct Hooks
    {
        std::function<bool()> expandedView;
        std::function<void()> addExpanded;
        std::function<void()> editExpanded;
        std::function<void()> delExpanded;
        std::function<void()> eventsChanged; // the editor refills its list
        std::function<void()> recentChanged; // the editor refills its drop-down
    };
    Hooks &hooks() { return m_hooks; }

    // --- text helpers ---------------------------------------------------------------------
    // Hex text read in steps of three characters ("41 42 0D" -> 41 42 0D).
    static QByteArray createHexString(const QString &inpString);
    // Only 0-9 and A-F kept, written as blank-separated pairs; an odd last digit gets a 0.
    static QString formatHexPairs(const QString &text);
    // The bytes that go to the port for a message text in a format.
    static QByteArray wireBytes(const QString &text, int format);

    // --- slots ----------------------------------------------------------------------------
    SerialEventSlot *slotOfCue(int cueIndex) const;
    // Events in a slot: the upper bound every one of its seven arrays reaches.
    static int eventCount(const SerialEventSlot &slot);
    // The lowest free slot (1..N), or a new one at the end.
    int findFreeSlot();
    static void resetSlot(SerialEventSlot &slot);

    // --- editor operations on the selected cue ---------------------------------------------
    // False with nothing changed for the header cue ("0.00") or an empty text.
    bool addEvent(SerialEventFields &fields);
    bool applyEvent(SerialEventFields &fields, int k);
    bool removeEvent(int k);
    // Sends the editor's message once.
    void testEvent(SerialEventFields &fields);

    // --- cue list and cue editor ----------------------------------------------------------
    // Fires the selected cue's events in order; false when none was sent for a fault.
    bool cueSerial();
    // Expanded view delete: `descriptions` are the "Cue" and "Description" columns of the
    // cue list rows 1..n, used to count the serial rows above `inspectPos`.
    struct ListRow
    {
        QString cue;
        QString description;
    };
    static int eventNumberOfRow(const std::vector<ListRow> &rows, int inspectPos);
    // Deletes the event of row `inspectPos` from cue `selexpcue`, then refreshes.
    bool deleteQEvent(const std::vector<ListRow> &rows, int inspectPos, int selexpcue);
    bool deleteEventOfCue(int cueIndex, int k);
    void killcue(int posToKill);
    int pasteSerialCue(int originalCue, int newCue);

    // --- names ---------------------------------------------------------------------------
    // The 20 output port names in port order.
    QStringList portNames() const;
    QString portName(int port) const;
    // Rows of the editor's list for the selected cue: port name and message text.
    std::vector<std::pair<QString, QString>> eventRows() const;

    // --- favourites and recent messages ------------------------------------------------------
    void addFavourite(SerialEventFields &fields);
    // Adds favourite f to the selected cue; records `editorText` as recent.
    bool addFromSerialFavourites(int f, const QString &cueNumber, const QString &editorText);
    bool deleteFavourite(int f);
    // Flips CR LF of a HEX or ASCII favourite; false for OSC or a bad index.
    bool toggleFavouriteCrLf(int f);
    void addRecentMessage(const QString &text);
    // Newest first.
    QStringList recentMessages() const;

private:
    bool headerCueRefused(const QString &cueNumber) const;
    // One event's seven fields, as a favourite holds them.
    static SerialFavourite elementOf(const SerialEventFields &fields);
    static void fillElement(SerialEventSlot &slot, int k, const SerialFavourite &element);
    // The cue's slot, or a free one made ready (still free); 0 when none can be had.
    int slotForAdding(int cueIndex);
    bool appendEvent(int cueIndex, int slotIndex, const SerialFavourite &element,
                     const QString &recentText);
    static void growSlot(SerialEventSlot &slot, int upper);
    static void removeFromSlot(SerialEventSlot &slot, int k);
    void sendEvent(const SerialEventSlot &slot, int i);
    bool isExpanded() const;
    static void call(const std::function<void()> &f);

    ShowData *m_show = nullptr;
    CommsPorts *m_ports = nullptr;
    std::function<int()> m_selectedCue;
    Hooks m_hooks;
};

} // namespace kvx

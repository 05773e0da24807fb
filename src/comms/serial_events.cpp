/*
 * Keeps the message events of cues in the show, edits them and sends them to the output ports. A
 * cue's serialSlot is an index into serialEventArray, with 0 for no events; inside a slot the
 * events count from 1 and element 0 of `data` tells whether the slot is taken. The editing methods
 * find the slot through slotOfCue() or slotForAdding(), change all seven arrays together and then
 * call the hooks so that the views can follow. Sending walks a slot and hands each message to
 * CommsPorts. Favourites and recent messages are lists in the show that also start at 1.
 */
#include "comms/serial_events.h"

#include "comms/comms_ports.h"
#include "platform/numeric/numeric.h"
#include "platform/text/windows_1252.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/free_slot.h"
#include "show/show_data.h"

#include <limits>

namespace kvx {

namespace {

// Slot numbers are stored as int16_t in the cue, so no slot above this may be handed out;
// appendEvent() holds event numbers to the same limit.
constexpr int kMaxIndex = std::numeric_limits<int16_t>::max();

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool portInRange(int port)
{
    return port >= 0 && port < CommsPorts::kOutputPorts;
}

void reportAddFailure()
{
    declarations::showErrorBox(QStringLiteral("serial addEvent"),
                               QStringLiteral("Unable to save Data"),
                               QStringLiteral("Serial Events"));
}

} // namespace

// The ports may be null: testEvent() and cueSerial() then send nothing.
SerialEvents::SerialEvents(ShowData *show, CommsPorts *ports)
    : m_show(show)
    , m_ports(ports)
{
}

// Calling an empty std::function throws, so a hook that nobody set is skipped here.
void SerialEvents::call(const std::function<void()> &f)
{
    if (f)
        f();
}

// Without an expandedView hook the list counts as not expanded.
bool SerialEvents::isExpanded() const
{
    return m_hooks.expandedView && m_hooks.expandedView();
}

// --- text helpers --------------------------------------------------------------------------------

QByteArray SerialEvents::createHexString(const QString &inpString)
{
    QByteArray result;
    // Steps over two digits and one separator, so the text must have the layout formatHexPairs()
    // makes. "0A FF" gives 0A and FF, while "0AFF" would give 0A and 0F, its third character being
    // taken for the separator.
    for (qsizetype i = 0; i < inpString.size(); i += 3) {
        const QString pair = inpString.mid(i, 2);
        bool readable = !pair.isEmpty();
        for (QChar c : pair)
            readable = readable && isHexDigit(c);
        // A pair with any other character is left out whole. A single digit at the end counts as a
        // byte: "7" gives 07.
        if (readable)
            result.append(char(pair.toUInt(nullptr, 16)));
    }
    return result;
}

// Keeps 0 to 9 and capital A to F, drops everything else and regroups the rest, so "1B,2" becomes
// "1B 02". Running it on its own result changes nothing.
QString SerialEvents::formatHexPairs(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))
            digits.append(c);
    }
    QString result;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        if (!result.isEmpty())
            result.append(u' ');
        if (i + 1 < digits.size())
            result.append(digits.mid(i, 2));
        else
            result.append(u'0').append(digits.at(i));
    }
    return result;
}

QByteArray SerialEvents::wireBytes(const QString &text, int format)
{
    if (format == SerialEventFields::Hex)
        return createHexString(text);
    // OSC goes out as plain text too, since sendSerial() does the encoding.
    return text::toWindows1252(text);
}

// --- slotArray
// ---------------------------------------------------------------------------------------

SerialEventSlot *SerialEvents::slotOfCue(int cueIndex) const
{
    if (!m_show || cueIndex < 0 || size_t(cueIndex) >= m_show->cueArray.size())
        return nullptr;
    const int slot = m_show->cueArray[size_t(cueIndex)].serialSlot;
    // Slot 0 stands for "no events", so element 0 of the array is never returned. The pointer must
    // not be kept across findFreeSlot(), which may grow the array.
    if (slot <= 0 || size_t(slot) >= m_show->serialEventArray.size())
        return nullptr;
    return &m_show->serialEventArray[size_t(slot)];
}

int SerialEvents::eventCount(const SerialEventSlot &slot)
{
    // A slot from a damaged file may hold arrays of different lengths: only events that
    // every array holds count.
    int32_t upper = slot.data.upperBound();
    // The shortest array decides: if six arrays reach 3 and `comment` only 2, the slot has 2
    // events.
    for (int32_t u :
         { slot.port.upperBound(), slot.asciiFormat.upperBound(), slot.includeCrLf.upperBound(),
           slot.comment.upperBound(), slot.hexData.upperBound(), slot.messageType.upperBound() })
        upper = std::min(upper, u);
    for (int32_t l :
         { slot.data.lowerBound(), slot.port.lowerBound(), slot.asciiFormat.lowerBound(),
           slot.includeCrLf.lowerBound(), slot.comment.lowerBound(), slot.hexData.lowerBound(),
           slot.messageType.lowerBound() }) {
        // Events are addressed from element 1 with element 0 as the marker, so an array with
        // another lower bound makes the slot count as empty.
        if (l != 0)
            return 0;
    }
    return std::max(0, int(upper));
}

// Leaves only element 0 in each array and marks the slot free. Cues that refer to it are not
// touched.
void SerialEvents::resetSlot(SerialEventSlot &slot)
{
    slot.port.redim(0);
    slot.data.redim(0);
    slot.asciiFormat.redim(0);
    slot.includeCrLf.redim(0);
    slot.comment.redim(0);
    slot.hexData.redim(0);
    slot.messageType.redim(0);
    slot.data[0] = QString::fromLatin1(kEmptySlotMarker);
}

int SerialEvents::findFreeSlot()
{
    return takeFreeSlot(
        m_show->serialEventArray,
        [](const SerialEventSlot &slot) {
            // contains() comes first so that a slot whose `data` has no element 0 is never
            // indexed; such a slot does not count as free. Callers take a result of 0 as "no slot
            // left".
            return slot.data.contains(0) && slot.data[0] == QLatin1String(kEmptySlotMarker);
        },
        size_t(kMaxIndex));
}

// Also shrinks, for removeFromSlot(). All seven arrays must get the same bound, or eventCount()
// would hide the events beyond the shortest.
void SerialEvents::growSlot(SerialEventSlot &slot, int upper)
{
    slot.port.redimPreserve(upper);
    slot.data.redimPreserve(upper);
    slot.asciiFormat.redimPreserve(upper);
    slot.includeCrLf.redimPreserve(upper);
    slot.comment.redimPreserve(upper);
    slot.hexData.redimPreserve(upper);
    slot.messageType.redimPreserve(upper);
}

SerialFavourite SerialEvents::elementOf(const SerialEventFields &fields)
{
    SerialFavourite e;
    // Set for ASCII alone. An OSC event has this flag at 0 and no hex bytes, which is why
    // sendEvent() looks at the message type as well.
    e.asciiFormat = numeric::toSwitch(fields.format == SerialEventFields::Ascii);
    e.includeCrLf = numeric::toSwitch(fields.includeCr);
    e.port = int16_t(fields.port);
    e.data = fields.text;
    e.hexData
        = fields.format == SerialEventFields::Hex ? createHexString(fields.text) : QByteArray();
    e.messageType = int16_t(fields.format);
    return e;
}

// Element k must already exist: appendEvent() grows the slot first, and applyEvent() checks k
// against eventCount().
void SerialEvents::fillElement(SerialEventSlot &slot, int k, const SerialFavourite &e)
{
    slot.asciiFormat[k] = e.asciiFormat;
    slot.includeCrLf[k] = e.includeCrLf;
    slot.port[k] = e.port;
    slot.data[k] = e.data;
    slot.comment[k] = e.comment;
    slot.hexData[k] = e.hexData;
    slot.messageType[k] = e.messageType;
}

// Expects k from 1 to the event count. With 3 events and k = 2, event 3 is copied over event 2 and
// the arrays are then cut to 2.
void SerialEvents::removeFromSlot(SerialEventSlot &slot, int k)
{
    const int n = eventCount(slot);
    for (int i = k; i < n; ++i) {
        slot.port[i] = slot.port[i + 1];
        slot.data[i] = slot.data[i + 1];
        slot.asciiFormat[i] = slot.asciiFormat[i + 1];
        slot.includeCrLf[i] = slot.includeCrLf[i + 1];
        slot.comment[i] = slot.comment[i + 1];
        slot.hexData[i] = slot.hexData[i + 1];
        slot.messageType[i] = slot.messageType[i + 1];
    }
    growSlot(slot, n - 1);
    // The last event is gone, so the slot is marked free for findFreeSlot(). The caller must then
    // clear the cue's link to it.
    if (n - 1 == 0)
        slot.data[0] = QString::fromLatin1(kEmptySlotMarker);
}

// Goes by the cue number text in the editor, not by the cue index. True means the operator has
// been told and the caller must stop.
bool SerialEvents::headerCueRefused(const QString &cueNumber) const
{
    if (cueNumber != QLatin1String("0.00"))
        return false;
    showMessage(PromptIcon::Critical, QStringLiteral("Serial Control"),
                QStringLiteral("Cannot add data to default header cue!"));
    return true;
}

// --- editor operations ---------------------------------------------------------------------------

int SerialEvents::slotForAdding(int cueIndex)
{
    if (!m_show || cueIndex <= 0 || size_t(cueIndex) >= m_show->cueArray.size())
        return 0;
    if (slotOfCue(cueIndex))
        return m_show->cueArray[size_t(cueIndex)].serialSlot;
    // A slot found here stays free until an event is actually stored in it.
    const int slotIndex = findFreeSlot();
    // Clears what an earlier use may have left, so that appendEvent() starts counting at 0. The
    // marker stays, so an add that is refused later leaves the slot free.
    if (slotIndex != 0)
        resetSlot(m_show->serialEventArray[size_t(slotIndex)]);
    return slotIndex;
}

// Common end of addEvent() and addFromSerialFavourites(). The slot number must come from
// slotForAdding(); a refusal happens before anything in the slot or the cue changes.
bool SerialEvents::appendEvent(int cueIndex, int slotIndex, const SerialFavourite &element,
                               const QString &recentText)
{
    SerialEventSlot &slot = m_show->serialEventArray[size_t(slotIndex)];
    const int n = eventCount(slot) + 1;
    // A port outside the list (nothing chosen) would give an event no send can use:
    // refuse it rather than store a placeholder that GO would send.
    if (!portInRange(element.port) || n > kMaxIndex) {
        reportAddFailure();
        return false;
    }
    growSlot(slot, n);
    fillElement(slot, n, element);
    m_show->cueArray[size_t(cueIndex)].serialSlot = int16_t(slotIndex);
    // Marks the slot as in use. Without this findFreeSlot() could give the same slot to another
    // cue.
    slot.data[0].clear();

    // The hooks run after the event is stored and linked, so a view that reads the slot sees it
    // complete.
    call(m_hooks.eventsChanged);
    if (isExpanded())
        call(m_hooks.addExpanded);
    addRecentMessage(recentText);
    return true;
}

bool SerialEvents::addEvent(SerialEventFields &fields)
{
    if (headerCueRefused(fields.cueNumber))
        return false;
    const int cueIndex = selectedCue();
    const int slotIndex = slotForAdding(cueIndex);
    if (slotIndex == 0) {
        reportAddFailure();
        return false;
    }
    if (fields.format == SerialEventFields::Hex)
        fields.text = formatHexPairs(fields.text);
    // Tested after formatting, because a HEX text without a single usable digit ends up empty as
    // well. Nothing is stored and no message is shown.
    if (fields.text.isEmpty())
        return false;
    return appendEvent(cueIndex, slotIndex, elementOf(fields), fields.text);
}

// Overwrites event k in place, so the event keeps its position and the number of events stays the
// same.
bool SerialEvents::applyEvent(SerialEventFields &fields, int k)
{
    SerialEventSlot *slot = slotOfCue(selectedCue());
    if (fields.format == SerialEventFields::Hex)
        fields.text = formatHexPairs(fields.text);
    if (!slot || k < 1 || k > eventCount(*slot) || !portInRange(fields.port)) {
        declarations::showErrorBox(
            QStringLiteral("serial apply_click"),
            QStringLiteral("Failure in updating serial array, data may be inconsistent"),
            QStringLiteral("Serial Events"));
        return false;
    }
    fillElement(*slot, k, elementOf(fields));
    call(m_hooks.eventsChanged);
    if (isExpanded())
        call(m_hooks.editExpanded);
    return true;
}

bool SerialEvents::removeEvent(int k)
{
    if (!deleteEventOfCue(selectedCue(), k))
        return false;
    call(m_hooks.eventsChanged);
    if (isExpanded())
        call(m_hooks.delExpanded);
    return true;
}

// Sends what the editor holds without storing it. HEX text is first rewritten in the caller's
// fields, so the editor can show exactly what was sent.
void SerialEvents::testEvent(SerialEventFields &fields)
{
    if (fields.format == SerialEventFields::Hex)
        fields.text = formatHexPairs(fields.text);
    if (m_ports)
        m_ports->sendSerial(wireBytes(fields.text, fields.format), fields.port, fields.includeCr,
                            fields.format);
}

// --- cue list and cue editor ---------------------------------------------------------------------

void SerialEvents::sendEvent(const SerialEventSlot &slot, int i)
{
    const int port = slot.port[i];
    const int type = slot.messageType[i];
    // ASCII and OSC are sent from the text, everything else from the stored bytes.
    const QByteArray message = (slot.asciiFormat[i] != 0 || type == CommsPorts::Osc)
        ? text::toWindows1252(slot.data[i])
        : slot.hexData[i];
    // A serial port that is not open is skipped without a message. Ports from 4 up are passed on
    // without a look at their state.
    if (port >= 0 && port < CommsPorts::kSerialPorts) {
        const auto &table = m_show->serialPortTable;
        if (size_t(port) >= table.size() || table[size_t(port)].isOpen != 1)
            return;
    }
    m_ports->sendSerial(message, port, slot.includeCrLf[i] != 0, type);
}

// Sends the events of the selected cue in stored order. The result is true in every case, also
// when there was nothing to send.
bool SerialEvents::cueSerial()
{
    const SerialEventSlot *slot = slotOfCue(selectedCue());
    if (!slot || !m_ports)
        return true;
    const int n = eventCount(*slot);
    for (int i = 1; i <= n; ++i)
        sendEvent(*slot, i);
    return true;
}

int SerialEvents::eventNumberOfRow(const std::vector<ListRow> &rows, int inspectPos)
{
    if (inspectPos < 1 || size_t(inspectPos) > rows.size())
        return 0;
    int r = inspectPos - 1;
    // Climbs over the event rows above until it meets a row with a cue number or another
    // description. With the cue in row 1 and its events in rows 2 to 4, position 3 stops at r = 1
    // and gives event 2. The row at inspectPos itself is not tested, so the caller must pass an
    // event row.
    while (r >= 1) {
        const ListRow &row = rows[size_t(r - 1)];
        if (!row.cue.isEmpty() || !row.description.startsWith(QLatin1String("-COM")))
            break;
        --r;
    }
    return inspectPos - r;
}

bool SerialEvents::deleteQEvent(const std::vector<ListRow> &rows, int inspectPos, int selexpcue)
{
    // A position outside the rows gives event number 0, which deleteEventOfCue() refuses.
    if (!deleteEventOfCue(selexpcue, eventNumberOfRow(rows, inspectPos)))
        return false;
    call(m_hooks.eventsChanged);
    call(m_hooks.delExpanded);
    return true;
}

bool SerialEvents::deleteEventOfCue(int cueIndex, int k)
{
    SerialEventSlot *slot = slotOfCue(cueIndex);
    if (!slot || k < 1 || k > eventCount(*slot))
        return false;
    removeFromSlot(*slot, k);
    // The emptied slot is free again. A link left in place would make this cue share the events of
    // the next cue to take the slot.
    if (eventCount(*slot) == 0)
        m_show->cueArray[size_t(cueIndex)].serialSlot = 0;
    return true;
}

// Takes a slot number, not a cue index, and leaves the serialSlot of cues as it is.
void SerialEvents::killcue(int posToKill)
{
    if (!m_show || posToKill <= 0 || size_t(posToKill) >= m_show->serialEventArray.size())
        return;
    resetSlot(m_show->serialEventArray[size_t(posToKill)]);
}

// Gives the new cue its own copy, so later edits to one cue do not show in the other. The result
// is 0 whether or not anything was copied.
int SerialEvents::pasteSerialCue(int originalCue, int newCue)
{
    if (!m_show || !slotOfCue(originalCue) || newCue <= 0
        || size_t(newCue) >= m_show->cueArray.size())
        return 0;
    const int source = m_show->cueArray[size_t(originalCue)].serialSlot;
    const int target = findFreeSlot();
    if (target == 0)
        return 0;
    // By index: finding a slot may have grown the array.
    m_show->serialEventArray[size_t(target)] = m_show->serialEventArray[size_t(source)];
    m_show->cueArray[size_t(newCue)].serialSlot = int16_t(target);
    return 0;
}

// --- names ---------------------------------------------------------------------------------------

QString SerialEvents::portName(int port) const
{
    if (!m_show || !portInRange(port))
        return {};
    if (port < CommsPorts::kSerialPorts) {
        const auto &table = m_show->serialPortTable;
        return size_t(port) < table.size() ? table[size_t(port)].name : QString();
    }
    const auto &table = m_show->netConnectionTable;
    // Telnet and UDP names lie in one table: port 4 is entry 0, and port 12, the first UDP
    // destination, is entry 8.
    const size_t entry = size_t(port - CommsPorts::kFirstTelnetPort);
    return entry < table.size() ? table[entry].name : QString();
}

// Ports without a name stay in the list as empty texts, so a list position is also the port
// number.
QStringList SerialEvents::portNames() const
{
    QStringList names;
    for (int p = 0; p < CommsPorts::kOutputPorts; ++p)
        names.append(portName(p));
    return names;
}

// Row 0 of the result is event 1.
std::vector<std::pair<QString, QString>> SerialEvents::eventRows() const
{
    std::vector<std::pair<QString, QString>> rows;
    const SerialEventSlot *slot = slotOfCue(selectedCue());
    if (!slot)
        return rows;
    const int n = eventCount(*slot);
    for (int k = 1; k <= n; ++k)
        rows.emplace_back(portName(slot->port[k]), slot->data[k]);
    return rows;
}

// --- favourites and recent messages --------------------------------------------------------------

void SerialEvents::addFavourite(SerialEventFields &fields)
{
    std::vector<SerialFavourite> &favs = m_show->serialFavourites;
    // Element 0 is only a placeholder, so the first favourite gets number 1.
    if (favs.empty())
        favs.resize(1);
    if (fields.format == SerialEventFields::Hex)
        fields.text = formatHexPairs(fields.text);
    favs.push_back(elementOf(fields));
}

// The event is built from the favourite; editorText is only what goes into the recent messages.
bool SerialEvents::addFromSerialFavourites(int f, const QString &cueNumber,
                                           const QString &editorText)
{
    if (headerCueRefused(cueNumber))
        return false;
    const std::vector<SerialFavourite> &favs = m_show->serialFavourites;
    if (f < 1 || size_t(f) >= favs.size())
        return false;
    // A copy, so refreshing the bytes below leaves the stored favourite unchanged.
    SerialFavourite element = favs[size_t(f)];
    // The bytes come from the text as it stands now; the favourite's own may be stale.
    element.hexData
        = element.messageType == CommsPorts::Hex ? createHexString(element.data) : QByteArray();
    const int cueIndex = selectedCue();
    const int slotIndex = slotForAdding(cueIndex);
    if (slotIndex == 0) {
        reportAddFailure();
        return false;
    }
    return appendEvent(cueIndex, slotIndex, element, editorText);
}

bool SerialEvents::deleteFavourite(int f)
{
    std::vector<SerialFavourite> &favs = m_show->serialFavourites;
    if (f < 1 || size_t(f) >= favs.size())
        return false;
    // Later favourites move down by one: after favourite 2 is deleted, the old 3 is number 2.
    favs.erase(favs.begin() + f);
    return true;
}

bool SerialEvents::toggleFavouriteCrLf(int f)
{
    std::vector<SerialFavourite> &favs = m_show->serialFavourites;
    // OSC favourites are refused; the flag can be switched for HEX and ASCII only.
    if (f < 1 || size_t(f) >= favs.size() || favs[size_t(f)].messageType >= CommsPorts::Osc)
        return false;
    SerialFavourite &fav = favs[size_t(f)];
    fav.includeCrLf = numeric::toSwitch(fav.includeCrLf == 0);
    return true;
}

void SerialEvents::addRecentMessage(const QString &text)
{
    std::vector<QString> &recent = m_show->serialRecentMessages;
    if (recent.empty())
        recent.resize(1);
    // A text already in the list keeps its place and does not become the newest.
    for (const QString &known : recent) {
        if (known == text)
            return;
    }
    // The placeholder at element 0 is not counted. Once kRecentMessages texts are held, the
    // oldest, at element 1, makes room for the new one.
    if (recent.size() - 1 < size_t(kRecentMessages)) {
        recent.push_back(text);
    } else {
        recent.erase(recent.begin() + 1);
        recent.push_back(text);
    }
    call(m_hooks.recentChanged);
}

QStringList SerialEvents::recentMessages() const
{
    QStringList list;
    const std::vector<QString> &recent = m_show->serialRecentMessages;
    // Newest first, stopping before the placeholder: with A and then B stored, the result is B, A.
    for (size_t i = recent.size(); i > 1; --i)
        list.append(recent[i - 1]);
    return list;
}

} // namespace kvx

/*
 * Keeps a sequence's events as rows of text and converts them from and to records. Row order
 * compares the TimeFromZero texts, which works only while each is padded to the same width, so
 * whoever writes that cell must keep the padding. fillFromArray shows programs one up and
 * convertList takes the one off again, so the two must change together. Cells are parsed
 * leniently: text that is no number becomes 0 and raises no error.
 */
#include "midi/sequences/seq_event_grid.h"

#include "midi/sequences/seq_file.h"
#include "midi/sequences/seq_list_entry.h"
#include "midi/sequences/sequence_memory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvx {

namespace {

struct Kind
{
    const char *name;
    uint32_t colour;
};

// The position in this table is the kind number, so entries cannot be reordered without changing
// what stored records mean. Cells are matched against these names exactly, and the program entry
// must stay equal to programChangeName().
constexpr std::array<Kind, 5> kKinds { {
    { "Note Off", 0xFF0000 },
    { "Note On", 0x008000 },
    { "Program Change", 0xC0C000 },
    { "Control Change", 0x00C0C0 },
    { "Pitch Bend", 0xC000C0 },
} };

// A number rounded into the field's range; a value that does not fit gives 0.
template<typename T> T fieldValue(double value)
{
    // Nothing wraps or clamps: for an 8-bit field, 300 gives 0, not 44 or 255.
    const double v = std::nearbyint(value);
    if (v < double(std::numeric_limits<T>::min()) || v > double(std::numeric_limits<T>::max()))
        return 0;
    return T(v);
}

template<typename T> T fieldValue(const QString &text)
{
    return fieldValue<T>(SeqEventGrid::leadingNumber(text));
}

QString padded(long long v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

} // namespace

QString SeqEventGrid::eventname(int kind)
{
    if (kind < 0 || kind >= int(kKinds.size()))
        return {};
    return QString::fromLatin1(kKinds[std::size_t(kind)].name);
}

int SeqEventGrid::findEvent(const QString &name)
{
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (name == QLatin1String(kKinds[k].name))
            return int(k);
    }
    return 0;
}

std::optional<uint32_t> SeqEventGrid::eventColour(const QString &name)
{
    for (const Kind &k : kKinds) {
        if (name == QLatin1String(k.name))
            return k.colour;
    }
    return std::nullopt;
}

QString SeqEventGrid::timeText(int hours, int minutes, int seconds, int milliseconds)
{
    return padded(hours, 2) + QLatin1Char(':') + padded(minutes, 2) + QLatin1Char(':')
        + padded(seconds, 2) + QLatin1Char(':') + padded(milliseconds, 3);
}

// Text after the number is ignored: " -12.5ms" gives -12.5, and "abc" gives 0.
double SeqEventGrid::leadingNumber(const QString &text)
{
    // Optional blanks and sign, digits, an optional fraction: what a typed number starts with.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digits = i;
    // isDigit() also accepts digits of other scripts; the test below 128 keeps the scan to 0..9.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
    }
    // No digit was read: either the scan stopped at once, or it took only a lone point. ".5"
    // passes, since it runs two characters on.
    if (i == digits || (i == digits + 1 && text[digits] == QLatin1Char('.')))
        return 0.0;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok ? v : 0.0;
}

std::optional<uint32_t> SeqEventGrid::rowColour(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    return eventColour(m_rows[std::size_t(row)][Event]);
}

void SeqEventGrid::appendRow(const Row &row)
{
    m_rows.push_back(row);
}

void SeqEventGrid::removeRow(int row)
{
    if (row >= 0 && row < rowCount())
        m_rows.erase(m_rows.begin() + row);
}

void SeqEventGrid::removeRowsIf(const std::function<bool(const Row &)> &match)
{
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), match), m_rows.end());
}

int SeqEventGrid::insertSorted(Row row)
{
    const auto earlier = [](const Row &a, const Row &b) {
        return a[TimeFromZero] < b[TimeFromZero];
    };
    // The binary search below needs rows in time order. That is not a given, because fillFromArray
    // keeps record order and appendRow and setCell do not sort.
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), earlier)) {
        m_rows.push_back(std::move(row));
        return sortFollowing(rowCount() - 1);
    }
    // Finds the first row with a later time: among times 10, 20, 20, 30 a new 20 goes in at index
    // 3.
    const auto it = std::upper_bound(m_rows.begin(), m_rows.end(), row, earlier);
    // Taken before the insert, which may move the rows and invalidate the iterator.
    const auto at = it - m_rows.begin();
    m_rows.insert(it, std::move(row));
    return int(at);
}

int SeqEventGrid::sortFollowing(int row)
{
    // Sort an order of indexes, so the followed row can be found after it.
    std::vector<std::size_t> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Afterwards order[i] is the old index of the row that belongs at i. For times 30, 10, 20 it
    // holds 1, 2, 0, so following row 0 returns 2. The comparison must stay the same as in
    // sortEvents.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return m_rows[a][TimeFromZero] < m_rows[b][TimeFromZero];
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    int at = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (int(order[i]) == row)
            at = int(i);
        // Rows can be moved out only now, since the sort still read their times. Each index occurs
        // once, so no row is taken twice.
        sorted.push_back(std::move(m_rows[order[i]]));
    }
    m_rows = std::move(sorted);
    return at;
}

void SeqEventGrid::clear()
{
    m_rows.clear();
    m_commentWidth = kCommentWide;
}

void SeqEventGrid::setCell(int row, Column column, const QString &text)
{
    if (row >= 0 && row < rowCount() && column >= 0 && column < ColumnCount)
        m_rows[std::size_t(row)][std::size_t(column)] = text;
}

void SeqEventGrid::fitCommentColumn()
{
    m_commentWidth = rowCount() >= kNarrowFromRows ? kCommentNarrow : kCommentWide;
}

void SeqEventGrid::sortEvents()
{
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Row &a, const Row &b) { return a[TimeFromZero] < b[TimeFromZero]; });
}

void SeqEventGrid::fillFromArray(const SequenceMemory &memory, int arraynum)
{
    // Cleared before the lookup, so an entry that is not loaded leaves the grid empty and not
    // showing the previous sequence.
    m_rows.clear();
    const DynamicArray<SeqEvent> *events = memory.events(arraynum);
    if (!events)
        return;
    // An array that ends before the header does would give a negative count, which becomes a huge
    // size when cast; the max holds it at 0. An upper bound of 25 gives 5 rows, records 21..25.
    m_rows.reserve(std::size_t(std::max(0, events->upperBound() - seqfile::kHeaderLast)));
    for (int32_t r = seqfile::kFirstEvent; r <= events->upperBound(); ++r) {
        const SeqEvent &e = (*events)[r];
        Row row;
        row[TimeText] = timeText(e.hours, e.minutes, e.seconds, e.milliseconds);
        row[Chan] = QString::number(e.channel);
        row[Event] = eventname(e.kind);
        row[Data1] = QString::number(row[Event] == programChangeName() ? e.data1 + 1 : e.data1);
        row[Data2] = QString::number(e.data2);
        row[Comment] = e.comment;
        // Ten digits hold the largest 32-bit time, so for times from 0 up the order of the texts
        // is the order of the numbers: 1500 becomes "0000001500" and sorts before "0000010000".
        row[TimeFromZero] = padded(e.timeFromZero, 10);
        row[Hours] = QString::number(e.hours);
        row[Minutes] = QString::number(e.minutes);
        row[Seconds] = QString::number(e.seconds);
        row[Millis] = QString::number(e.milliseconds);
        row[Msg] = QString::number(e.status);
        m_rows.push_back(std::move(row));
        if (rowCount() == 32)
            m_commentWidth = kCommentNarrow;
    }
}

void SeqEventGrid::convertList()
{
    // This is the last index, not a count: 3 rows give 23, for records 21..23, and an empty grid
    // still gets its header records.
    const int n = rowCount() + seqfile::kHeaderLast;
    seqEditEvents.redim(n);
    for (int r = seqfile::kFirstEvent; r <= n; ++r) {
        const Row &row = m_rows[std::size_t(r - seqfile::kFirstEvent)];
        SeqEvent &e = seqEditEvents[r];
        e.channel = fieldValue<int16_t>(row[Chan]);
        e.comment = row[Comment];
        // The shown program 5 goes back to 4. The result is stored twice with different limits:
        // 300 stays 300 in data1 but becomes 0 in statusData1.
        const double d1 = leadingNumber(row[Data1]) - (row[Event] == programChangeName() ? 1 : 0);
        e.data1 = fieldValue<int16_t>(d1);
        e.statusData1 = fieldValue<uint8_t>(d1);
        e.data2 = fieldValue<int16_t>(row[Data2]);
        e.kind = int16_t(findEvent(row[Event]));
        // The time is rebuilt from the hidden cells and TimeText is never parsed, so an edit to
        // the shown time must also update Hours to Millis and TimeFromZero.
        e.hours = fieldValue<int16_t>(row[Hours]);
        e.minutes = fieldValue<int16_t>(row[Minutes]);
        e.seconds = fieldValue<int16_t>(row[Seconds]);
        e.milliseconds = fieldValue<int16_t>(row[Millis]);
        e.timeFromZero = fieldValue<int32_t>(row[TimeFromZero]);
        e.status = fieldValue<uint8_t>(row[Msg]);
        e.statusData2 = fieldValue<uint8_t>(row[Data2]);
    }
}

} // namespace kvx

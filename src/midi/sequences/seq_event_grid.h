#pragma once
// The sequence editor's event grid without its window: one row of twelve texts per event
// (six shown, six hidden that carry the numbers the records are rebuilt from), the five
// event kinds with their names and colours, the sort by the fixed-width time text, the
// Comment column's width rule, and the two conversions between the grid and records
// (`fillFromArray`, `convertList`, which builds `seqEditEvents`). UI thread only.
#include "midi/sequences/seq_event.h"
#include "platform/containers/dynamic_array.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kvx {

class SequenceMemory;

class SeqEventGrid
{
public:
    // The event text whose data 1 is shown one up from the byte (programs 1..128).
    static QString programChangeName() { return QStringLiteral("Program Change"); }

    enum Column {
        TimeText,
        Chan,
        Event,
        Data1,
        Data2,
        Comment,
        TimeFromZero,
        Hours,
        Minutes,
        Seconds,
        Millis,
        Msg,
        ColumnCount
    };
    using Row = std::array<QString, ColumnCount>;

    static constexpr int kCommentWide = 2700;
    static constexpr int kCommentNarrow = 2460;
    static constexpr int kNarrowFromRows = 33;

    // Kind names 0..4, empty for any other number.
    static QString eventname(int kind);
    // The kind whose name equals `name` exactly; 0 for any other text.
    static int findEvent(const QString &name);
    // The Event cell's colour (0xRRGGBB) for a kind name; none for other names.
    static std::optional<uint32_t> eventColour(const QString &name);
    // "hh:mm:ss:mmm" with at least 2, 2, 2 and 3 digits.
    static QString timeText(int hours, int minutes, int seconds, int milliseconds);
    // The leading decimal number of a cell, 0 when the text does not begin with one.
    static double leadingNumber(const QString &text);

    const std::vector<Row> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // The colour the Event cell of 0-based `row` is drawn in; none for the default.
    std::optional<uint32_t> rowColour(int row) const;
    void appendRow(const Row &row);
    void removeRow(int row);
    // Removes, in one pass, every row `match` holds true for; the others keep their order.
    void removeRowsIf(const std::function<bool(const Row &)> &match);
    // Adds a row where the sort would put it (after rows of the same time); a grid that is
    // not in time order is appended to and sorted. The row's new 0-based index.
    int insertSorted(Row row);
    // sortEvents, returning where 0-based `row` went (-1 when it was no row).
    int sortFollowing(int row);
    void clear();
    void setCell(int row, Column column, const QString &text);

    int commentWidth() const { return m_commentWidth; }
    void setCommentWidth(int width) { m_commentWidth = width; }
    // The width rule the editor runs after adding or deleting an event.
    void fitCommentColumn();

    // Rows ordered once by their time-from-zero text (stable for equal texts).
    void sortEvents();
    // Fills the grid from entry `arraynum` of the sequence list (nothing for an entry that
    // is not loaded). Rows appear in record order.
    void fillFromArray(const SequenceMemory &memory, int arraynum);
    // Rebuilds seqEditEvents: records 0..20 blank, one record per row from 21.
    void convertList();

    // The editor's working array, shaped like a sequence.
    DynamicArray<SeqEvent> seqEditEvents;

private:
    std::vector<Row> m_rows;
    int m_commentWidth = kCommentWide;
};

} // namespace kvx

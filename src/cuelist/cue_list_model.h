#pragma once
// The rows of the cue list: one row per cue in the running order (the compact view), or
// each cue followed by its trigger and event rows (the expanded view). Writes a cue's row,
// appends rows and rebuilds the list from the running order; a view shows it as a table.
// UI thread only.
#include "cuelist/cue_record.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace kvx {

class CueList;
struct ShowData;

class CueListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Marker, Cue, Description, Link, ArrayPos, Time, Page, Mem, ColumnCount };
    enum class RowKind { Cue, Trigger, Event };
    enum Role {
        KeyRole = Qt::UserRole + 1,
        CueIndexRole, // the cue the row belongs to (the "arraypos" cell as a number)
        TextColourRole, // 0xRRGGBB of the six coloured cells; absent: the list's own colour
        BoldRole, // true when the six cells are bold
        RowKindRole,
        EventKindRole, // an event row's EventKind as a number; -1 on other rows
        OrdinalRole, // an event row's place among the cue's events of its kind
    };
    // Rows are numbered from 1, like CueRecord::listRow; a row's model index is row - 1.
    static constexpr int kMaxRows = 32767;
    static constexpr uint32_t kJumpOverGrey = 0xC8C8C8;
    static constexpr uint32_t kTriggerRed = 0xFF0000;

    struct Row
    {
        std::array<QString, ColumnCount> cells;
        QString key;
        RowKind kind = RowKind::Cue;
        int cueIndex = 0;
        int64_t textColour = -1; // 0xRRGGBB, or -1 for the list's own colour
        bool bold = false;
        int eventKind = -1; // EventKind of an event row
        int ordinal = 0;
    };

    // Appends the expanded-view rows of one cue (its trigger row and one row per event) and
    // returns how many it appended. Installed by the cue detail views; without one the list
    // writes the trigger row alone.
    using EventRowWriter = std::function<int(CueListModel &, int cueIndex)>;

    explicit CueListModel(CueList &list, QObject *parent = nullptr);

    // The show whose player entries decide the "AUTO" link form; the open show's by default.
    void setShowData(const ShowData *show) { m_show = show; }
    const ShowData *playerShow() const { return m_show; }
    void setEventRowWriter(EventRowWriter writer) { m_eventRows = std::move(writer); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const Row *row(int row) const;
    QString cell(int row, Column column) const;
    // The row holding `key` ("Q1.00", "TRIG12"); 0 when none.
    int rowOfKey(const QString &key) const { return m_keys.value(key, 0); }
    // The cue of a row, read from its "arraypos" cell; -1 when the row does not exist.
    int cueIndexOfRow(int row) const;

    // Fill cursors: the cue and the row that fillListView() writes next.
    int fillCueIndex() const { return m_fillCueIndex; }
    int fillRow() const { return m_fillRow; }
    // Writes every cell, the key and the look of an existing row for a cue, and stores the
    // row in the cue's listRow. A step that cannot be done is skipped.
    void fillListView(int cueIndex, int row);
    // Appends the row of a cue just added at the end of the show (and its trigger row in
    // the expanded view). False when a row could not be added.
    bool addNewListItem(int cueIndex);
    // Appends a row; used by the expanded-view row writers. False past the row limit.
    bool appendRow(Row row);
    // Writes one cell in place (the marker, or a time or link cell after a change).
    void setCell(int row, Column column, const QString &text);

    enum class RebuildResult { Ok, BrokenOrder, TooManyRows };
    // Clears the list and writes it again from the running order. A running order that
    // loops back or leads outside the show stops the walk; the rows written so far stay.
    RebuildResult rebuild();
    // Writes every row from the row of `cueIndex` to the end of the list again, as the
    // full build writes them; rows above stay as they are. A cue without a row of its own
    // rebuilds the whole list.
    RebuildResult rewriteFrom(int cueIndex);
    // True while rewriteFrom() writes rows (the row writers' single-cue texts).
    bool rewriting() const { return m_rewriting; }

    // One line per row: key, then the cells Description, Link and arraypos, the colour as
    // RRGGBB (empty for the list's own) and 1 for bold, separated by tabs.
    QString dump() const;

    // The Time cell's text for a link time: "" for 0, else "2.5s".
    static QString timeCellText(float linkTime);
    // The trigger row's text ("Trig: MTC [01:02:03:04]"); empty when the cue has none.
    QString triggerText(const CueRecord &cue) const;

private:
    const CueRecord *cue(int index) const;
    QString linkText(const CueRecord &c, bool compact) const;
    bool autoFollows(const CueRecord &c) const;
    void setKey(int row, const QString &key);
    bool appendTriggerRow(int cueIndex);
    void markerChanged(int row, const QString &text);

    CueList &m_list;
    const ShowData *m_show;
    EventRowWriter m_eventRows;
    std::vector<Row> m_rows;
    QHash<QString, int> m_keys;
    int m_fillCueIndex = 0;
    int m_fillRow = 0;
    RebuildResult walkFrom(int cueIndex, size_t cueCount);

    bool m_resetting = false; // rows are written inside one model reset
    bool m_rewriting = false;
};

} // namespace kvx

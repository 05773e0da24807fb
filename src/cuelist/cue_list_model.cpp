/*
 * Keeps the cue list's rows in a vector, with a hash from key to row, and serves them as a Qt
 * table. A full rebuild follows nextCue from cue 0 and writes cue rows through fillListView(),
 * which also stores the row number in the cue record. rewriteFrom() runs the same walk from one
 * cue and then exchanges the tail of the list. During both, m_resetting holds back the signals for
 * single rows, and the caller announces the change as a whole. Marker, time and link changes
 * arrive as signals from the cue list and go through setCell().
 */
#include "cuelist/cue_list_model.h"

#include "cuelist/cue_event_lines.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_colours.h"
#include "shell/shell_state.h"
#include "show/conversions.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

namespace {

// One title per Column value, in the order of the enum, because headerData() picks it by section
// number.
const QString kHeaders[CueListModel::ColumnCount] = {
    QString(),
    QStringLiteral("Cue"),
    QStringLiteral("Description"),
    QStringLiteral("Link"),
    QStringLiteral("arraypos"),
    QStringLiteral("Time"),
    QStringLiteral("Page"),
    QStringLiteral("Mem"),
};

} // namespace

CueListModel::CueListModel(CueList &list, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_show(&showData())
{
    // Markers, time and link cells change in place: a GO refreshes cells, never the list.
    connect(&list, &CueList::markerCellChanged, this, &CueListModel::markerChanged);
    connect(&list, &CueList::timeCellChanged, this,
            [this](int row, const QString &text) { setCell(row, Time, text); });
    connect(&list, &CueList::linkCellChanged, this,
            [this](int row, const QString &text) { setCell(row, Link, text); });
}

int CueListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent has to answer 0 in a table model.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CueListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CueListModel::data(const QModelIndex &index, int role) const
{
    // Model indexes count from 0 and rows from 1. An invalid index has row -1, becomes row 0 here
    // and finds nothing.
    const Row *r = row(index.row() + 1);
    if (!r || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return r->cells[size_t(column)];
    case KeyRole:
        return r->key;
    case CueIndexRole:
        return r->cueIndex;
    case RowKindRole:
        return int(r->kind);
    case EventKindRole:
        return r->eventKind;
    case OrdinalRole:
        return r->ordinal;
    case TextColourRole:
        // The marker and "arraypos" cells keep the list's own colour.
        if (column == Marker || column == ArrayPos || r->textColour < 0)
            return {};
        return qint64(r->textColour);
    case BoldRole:
        return r->bold && column != Marker && column != ArrayPos;
    default:
        return {};
    }
}

QVariant CueListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= ColumnCount)
        return {};
    return kHeaders[section];
}

// The pointer leads into m_rows, so it holds only until rows are added, removed or rebuilt. Null
// for a row outside 1 to the row count.
const CueListModel::Row *CueListModel::row(int row) const
{
    if (row < 1 || row > int(m_rows.size()))
        return nullptr;
    return &m_rows[size_t(row - 1)];
}

QString CueListModel::cell(int r, Column column) const
{
    const Row *x = row(r);
    return x ? x->cells[size_t(column)] : QString();
}

int CueListModel::cueIndexOfRow(int r) const
{
    const Row *x = row(r);
    if (!x)
        return -1;
    bool ok = false;
    // An empty or non-numeric cell fails the conversion and gives -1, the same answer as a row
    // that does not exist.
    const int index = x->cells[ArrayPos].toInt(&ok);
    return ok ? index : -1;
}

const CueRecord *CueListModel::cue(int index) const
{
    const std::vector<CueRecord> *cues = m_list.cueArray();
    if (!cues || index < 0 || index >= int(cues->size()))
        return nullptr;
    return &(*cues)[size_t(index)];
}

QString CueListModel::timeCellText(float linkTime)
{
    return linkTime == 0 ? QString() : CueList::linkTimeText(linkTime) + QLatin1Char('s');
}

QString CueListModel::triggerText(const CueRecord &c) const
{
    return eventtext::trigger(c, m_list.options().midi.cuePC0);
}

// Column 0 answers no before the player table is read. An entry with auto-follow counts when its
// action is 1 or more, or when its action is 0 and it names a file.
bool CueListModel::autoFollows(const CueRecord &c) const
{
    if (!m_show || c.playerColumn == 0)
        return false;
    const int players = m_show->showFileHeader.playerCount;
    for (int p = 1; p <= players; ++p) {
        const PlayerEntry &e = m_show->playerEntries.at(p, c.playerColumn);
        if (e.autoFollow != 0 && (e.action >= 1 || (e.action == 0 && !e.fileName.isEmpty())))
            return true;
    }
    return false;
}

// For a link to cue 5.00 the compact form gives "5.00!" when an audio entry follows automatically
// and "5.00" otherwise. Without a link cue it gives "AUTO" when an entry follows, else "NEXT" when
// a link time is set, else nothing. The expanded form leaves out "AUTO" and the exclamation mark.
// A link that leads outside the show gives an empty text.
QString CueListModel::linkText(const CueRecord &c, bool compact) const
{
    const CueRecord *link = c.linkCue != 0 ? cue(c.linkCue) : nullptr;
    if (compact && autoFollows(c)) {
        if (c.linkCue == 0)
            return QStringLiteral("AUTO");
        if (link)
            return link->cueNumber + QLatin1Char('!');
    }
    if (c.linkCue != 0)
        return link ? link->cueNumber : QString();
    return c.linkTime != 0 ? QStringLiteral("NEXT") : QString();
}

// The row must exist. With two cues numbered 5.00 in rows 6 and 9, a rebuild gives "Q5.00" to row
// 6 and leaves row 9 without a key, so a lookup finds the first one.
void CueListModel::setKey(int r, const QString &key)
{
    Row &x = m_rows[size_t(r - 1)];
    const auto owner = m_keys.constFind(key);
    // A key held by another row (two cues with one number) is not taken over.
    if (owner != m_keys.constEnd() && *owner != r)
        return;
    // The old key leaves the hash only while it still points to this row; otherwise another row's
    // entry would be lost.
    if (!x.key.isEmpty() && x.key != key && m_keys.value(x.key) == r)
        m_keys.remove(x.key);
    x.key = key;
    m_keys.insert(key, r);
}

void CueListModel::fillListView(int cueIndex, int r)
{
    // The cursors move before the checks, so they show the requested cue and row even when the
    // write is skipped.
    m_fillCueIndex = cueIndex;
    m_fillRow = r;
    CueRecord *c = const_cast<CueRecord *>(cue(cueIndex));
    if (!c || r < 1 || r > int(m_rows.size()))
        return;
    // The operator finds a cue's row through listRow, so the record is written here although cue()
    // hands it out as const. kMaxRows is 32767, the largest value that fits the int16_t.
    c->listRow = int16_t(r);
    Row &x = m_rows[size_t(r - 1)];
    const bool hadMarker = !x.cells[Marker].trimmed().isEmpty();
    x.cells[Marker].clear();
    x.kind = RowKind::Cue;
    x.cueIndex = cueIndex;
    x.cells[Cue] = c->cueNumber;
    x.cells[Description] = c->description;
    const bool expanded = m_list.options().general.expandedView != 0;
    x.cells[Link] = linkText(*c, !expanded);
    x.cells[Time] = timeCellText(c->linkTime);
    x.cells[Page] = c->page == QLatin1String("0") ? QString() : c->page;
    x.cells[Mem].clear();
    // The mixer memory is asked for only while its column is shown. A hook that throws leaves the
    // cell empty and the rest of the row is still written.
    if (m_list.options().appearance.colMem != 0 && m_list.hooks().mixerMemoryText) {
        try {
            x.cells[Mem] = m_list.hooks().mixerMemoryText(cueIndex);
        } catch (...) {
        }
    }
    x.cells[ArrayPos] = QString::number(cueIndex);
    setKey(r, QStringLiteral("Q") + c->cueNumber);

    const bool dark = m_list.options().appearance.darkTheme != 0;
    const uint32_t fore = shellState().darkThemeForeColour;
    // Jump-over grey wins over the other colours. The expanded view ignores the cue's own colour;
    // the compact view uses it, but shows a stored 0 in the theme's text colour when the theme is
    // dark, where black would be hard to read.
    if (c->jumpOverGo != 0)
        x.textColour = kJumpOverGrey;
    else if (expanded)
        x.textColour = dark ? fore : 0;
    else
        x.textColour = c->colour == 0 && dark ? fore : rgbOfStored(c->colour);
    x.bold = expanded && m_list.options().general.showBoldExpanded != 0;

    // Whoever keeps the markers hears that this row lost its marker.
    if (hadMarker)
        m_list.setMarker(r, QString());
    if (!m_resetting)
        emit dataChanged(index(r - 1, 0), index(r - 1, ColumnCount - 1));
}

bool CueListModel::appendRow(Row r)
{
    if (int(m_rows.size()) >= kMaxRows)
        return false;
    // n is the new row's number counted from 1, so its model index is n - 1.
    const int n = int(m_rows.size()) + 1;
    if (!m_resetting)
        beginInsertRows({}, n - 1, n - 1);
    // The key is taken out first and given back through setKey(), which also enters it in the
    // hash. Left in the row, a key that another row owns would stand there without a hash entry.
    QString key = std::move(r.key);
    r.key.clear();
    m_rows.push_back(std::move(r));
    if (!key.isEmpty())
        setKey(n, key);
    if (!m_resetting)
        endInsertRows();
    return true;
}

bool CueListModel::appendTriggerRow(int cueIndex)
{
    const CueRecord *c = cue(cueIndex);
    if (!c)
        return false;
    Row t;
    t.kind = RowKind::Trigger;
    t.cueIndex = cueIndex;
    t.cells[Description] = triggerText(*c);
    // The trigger row carries its cue's index, so cueIndexOfRow() leads from it to the same cue as
    // the cue's own row.
    t.cells[ArrayPos] = QString::number(cueIndex);
    t.textColour = kTriggerRed;
    t.key = QStringLiteral("TRIG") + QString::number(cueIndex);
    if (!appendRow(std::move(t)))
        return false;
    m_fillRow = int(m_rows.size());
    return true;
}

// Adds a blank row and lets fillListView() write it. When the trigger row no longer fits, the
// result is false but the cue's row stays.
bool CueListModel::addNewListItem(int cueIndex)
{
    const CueRecord *c = cue(cueIndex);
    if (!c || !appendRow({}))
        return false;
    fillListView(cueIndex, int(m_rows.size()));
    if (c->triggerType != 0 && m_list.options().general.expandedView != 0)
        return appendTriggerRow(cueIndex);
    return true;
}

void CueListModel::setCell(int r, Column column, const QString &text)
{
    if (r < 1 || r > int(m_rows.size()))
        return;
    QString &target = m_rows[size_t(r - 1)].cells[size_t(column)];
    // An unchanged text sends no signal, which spares the view a repaint.
    if (target == text)
        return;
    target = text;
    const QModelIndex i = index(r - 1, column);
    emit dataChanged(i, i, { Qt::DisplayRole });
}

void CueListModel::markerChanged(int r, const QString &text)
{
    setCell(r, Marker, text);
}

CueListModel::RebuildResult CueListModel::rebuild()
{
    const std::vector<CueRecord> *cues = m_list.cueArray();
    const size_t count = cues ? cues->size() : 0;

    beginResetModel();
    m_resetting = true;
    m_rows.clear();
    m_keys.clear();
    m_rows.reserve(count);
    // Room for two keys per cue: its own "Q" key and a possible "TRIG" key.
    m_keys.reserve(qsizetype(count) * 2);
    const RebuildResult result = walkFrom(0, count);
    m_resetting = false;
    endResetModel();
    return result;
}

// Appends rows behind those already in m_rows, starting with cueIndex and following nextCue until
// NO_NEXT_CUE. The caller has to set m_resetting first and to announce the change afterwards,
// since nothing is signalled for the rows added here.
CueListModel::RebuildResult CueListModel::walkFrom(int cueIndex, size_t count)
{
    const bool expanded = m_list.options().general.expandedView != 0;
    // A damaged show can link its running order back on itself; each cue is listed once.
    std::vector<bool> listed(count, false);
    m_fillRow = std::max(int(m_rows.size()), 1);
    while (true) {
        const CueRecord *c = cue(cueIndex);
        // cue() has checked the range before the index is used on listed. A deleted cue, an index
        // outside the show or a second visit ends the walk.
        if (!c || c->nextCue == DELETED_CUE || listed[size_t(cueIndex)])
            return RebuildResult::BrokenOrder;
        if (int(m_rows.size()) >= kMaxRows)
            return RebuildResult::TooManyRows;
        listed[size_t(cueIndex)] = true;
        m_rows.emplace_back();
        m_fillRow = int(m_rows.size());
        fillListView(cueIndex, m_fillRow);
        // Cue 0 heads the list and gets no trigger or event rows.
        if (expanded && cueIndex != 0) {
            if (m_eventRows) {
                // The writer may append several rows or none, so the cursor is read again from the
                // row count.
                m_eventRows(*this, cueIndex);
                m_fillRow = int(m_rows.size());
            } else if (c->triggerType != 0 && !appendTriggerRow(cueIndex)) {
                return RebuildResult::TooManyRows;
            }
        }
        if (c->nextCue == NO_NEXT_CUE)
            return RebuildResult::Ok;
        cueIndex = c->nextCue;
    }
}

CueListModel::RebuildResult CueListModel::rewriteFrom(int cueIndex)
{
    const std::vector<CueRecord> *cues = m_list.cueArray();
    const CueRecord *c = cue(cueIndex);
    const int first = c ? c->listRow : 0;
    const Row *own = row(first);
    // listRow may be out of date, so the row has to confirm that it belongs to this cue before the
    // list is cut there.
    if (!own || own->kind != RowKind::Cue || own->cueIndex != cueIndex)
        return rebuild();

    // The new rows are written past the old ones, then take their place: rows that stay
    // are changed in place and only the difference is added or removed at the end, so
    // the view keeps its selection and scroll position.
    const int oldCount = int(m_rows.size());
    // The tail's keys must go before the walk. If a new cue pushes "Q5.00" from row 6 to row 7,
    // the old entry would still name row 6 and setKey() would refuse the key to row 7.
    for (int r = first; r <= oldCount; ++r) {
        const QString &key = m_rows[size_t(r - 1)].key;
        if (!key.isEmpty() && m_keys.value(key) == r)
            m_keys.remove(key);
    }
    std::vector<Row> oldTail(std::make_move_iterator(m_rows.begin() + (first - 1)),
                             std::make_move_iterator(m_rows.end()));
    m_rows.resize(size_t(first - 1));
    m_resetting = true;
    m_rewriting = true;
    const RebuildResult result = walkFrom(cueIndex, cues ? cues->size() : 0);
    m_rewriting = false;
    m_resetting = false;
    const int newCount = int(m_rows.size());

    std::vector<Row> newTail(std::make_move_iterator(m_rows.begin() + (first - 1)),
                             std::make_move_iterator(m_rows.end()));
    m_rows.resize(size_t(first - 1));
    // The old rows go back in because Qt expects the old row count to stand until an insertion or
    // removal has been announced.
    for (Row &r : oldTail)
        m_rows.push_back(std::move(r));
    auto takeNew = [&] {
        m_rows.resize(size_t(first - 1));
        for (Row &r : newTail)
            m_rows.push_back(std::move(r));
    };
    // Going from 10 rows to 12 announces model rows 10 to 11 as new; going from 10 to 8 announces
    // 8 to 9 as removed. takeNew() then swaps the whole tail between the begin and end calls.
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        takeNew();
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        takeNew();
        endRemoveRows();
    } else {
        takeNew();
    }
    // Rows that exist both before and after are reported as changed, from the first rewritten row
    // on.
    const int last = std::min(oldCount, newCount);
    if (last >= first)
        emit dataChanged(index(first - 1, 0), index(last - 1, ColumnCount - 1));
    return result;
}

QString CueListModel::dump() const
{
    QString out;
    for (const Row &r : m_rows) {
        // The colour is padded to six hex digits, so 0xFF is written as 0000FF.
        out += r.key + QLatin1Char('\t') + r.cells[Description] + QLatin1Char('\t') + r.cells[Link]
            + QLatin1Char('\t') + r.cells[ArrayPos] + QLatin1Char('\t')
            + (r.textColour < 0
                   ? QString()
                   : QStringLiteral("%1").arg(r.textColour, 6, 16, QLatin1Char('0')).toUpper())
            + QLatin1Char('\t') + (r.bold ? QStringLiteral("1") : QStringLiteral("0"))
            + QLatin1Char('\n');
    }
    return out;
}

} // namespace kvx

/*
 * Holds an editable copy of the players' default routings and the keyword rules between load() and
 * save(). load() corrects some values in the show and builds the rows, the setters change rows
 * only, and save() writes them back, so leaving out save() drops the edits but not the
 * corrections. Rows are numbered from 1 for callers and kept from 0 here, with rowAt() converting
 * and giving null outside the list. Show tables leave element 0 unused.
 */
#include "audio/setup/default_routing_editor.h"

#include "audio/setup/routing_names.h"
#include "audio/setup/setup_failure.h"
#include "show/routing_group_list.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

const QString kEnterKeyword = QStringLiteral("<Enter Keyword>");
const QString kNotAvailable = QStringLiteral("<Not Available>");

template<typename Record> DefaultRoutingEditor::Row rowOf(const Record &r, const ShowData &show)
{
    DefaultRoutingEditor::Row row;
    // A type outside 0..2 is shown as a bus, and save() then stores it as one.
    row.type = r.routingType >= 0 && r.routingType <= 2 ? r.routingType : 0;
    row.patch = r.patch;
    // A group that is not on the list shows, and is kept, as no group.
    if (row.type == DefaultRoutingEditor::Multi && row.patch != 0
        && routingGroupPosition(show.routingGroups, row.patch) == 0)
        row.patch = 0;
    return row;
}

} // namespace

DefaultRoutingEditor::DefaultRoutingEditor(ShowData &show, int busCount, int playerCount,
                                           bool usePlayerNames)
    : m_show(show)
    , m_busCount(std::clamp(busCount, 0, int(show.busMap.size()) - 1))
    , m_busesMissing(busCount > int(show.busMap.size()) - 1)
    , m_usePlayerNames(usePlayerNames)
{
    m_players.resize(std::size_t(std::clamp(playerCount, 0, 64)));
}

QStringList DefaultRoutingEditor::typeNames()
{
    return { QStringLiteral("Bus"), QStringLiteral("Mono"), QStringLiteral("Multi") };
}

bool DefaultRoutingEditor::load()
{
    // The bus names come first: without them nothing is shown and nothing corrected.
    if (m_busesMissing) {
        reportSetupFailure(setupfailure::kFillBusNames);
        return false;
    }
    // Only ever grows the list: entries for players beyond the window's count stay, and save()
    // relies on every row having its element here.
    if (m_show.defaultRouting.size() < m_players.size() + 1)
        m_show.defaultRouting.resize(m_players.size() + 1);
    for (std::size_t p = 1; p <= m_players.size(); ++p) {
        DefaultRouting &d = m_show.defaultRouting[p];
        // Multi is left out because a patch of 0 is valid there and means no group.
        if (d.routingType != Multi && d.patch < 1)
            d.patch = 1;
        Row row = rowOf(d, m_show);
        row.fixed = d.fixed != 0;
        const bool named = m_usePlayerNames && p < m_show.playerNames.size();
        row.name = named ? m_show.playerNames[p] : QStringLiteral("Player %1").arg(p);
        m_players[p - 1] = row;
    }
    m_rules.clear();
    for (std::size_t k = 1; k < m_show.keywordRules.size(); ++k) {
        KeywordRule &r = m_show.keywordRules[k];
        if (r.keyword.isEmpty())
            r.keyword = kEnterKeyword;
        if (r.routingType != Multi && r.patch < 1)
            r.patch = 1;
        Row row = rowOf(r, m_show);
        row.name = r.keyword;
        row.from = r.playerFrom;
        row.to = r.playerTo;
        // Remembers the place in the show's list, which stays true while rows are added or removed
        // because that list is not touched before save().
        row.source = int(k);
        m_rules.push_back(row);
    }
    return true;
}

QStringList DefaultRoutingEditor::busNames() const
{
    return busNameList(m_show, m_busCount);
}

QStringList DefaultRoutingEditor::outputNames() const
{
    return outputNameList(m_show, m_busCount);
}

QStringList DefaultRoutingEditor::groupNames() const
{
    return groupNameList(m_show);
}

QStringList DefaultRoutingEditor::patchChoices(int type) const
{
    if (type == Multi)
        return groupNames();
    const QStringList names = type == Bus ? busNames() : outputNames();
    return names.isEmpty() ? QStringList { kNotAvailable } : names;
}

int DefaultRoutingEditor::patchIndex(const Row &row) const
{
    if (row.type == Multi)
        return routingGroupPosition(m_show.routingGroups, row.patch);
    // Each bus has two outputs, so with 8 buses a mono patch may run to 16. Patch 17 then gives
    // index 16, one past the last name, and patchText() shows it as empty.
    const int count = row.type == Bus ? m_busCount : 2 * m_busCount;
    // Beyond the list: the empty entry after its names.
    return row.patch >= 1 && row.patch <= count ? row.patch - 1 : std::max(count, 1);
}

QString DefaultRoutingEditor::patchText(const Row &row) const
{
    const QStringList choices = patchChoices(row.type);
    const int i = patchIndex(row);
    return i >= 0 && i < choices.size() ? choices[i] : QString();
}

DefaultRoutingEditor::Row *DefaultRoutingEditor::rowAt(bool rules, int row)
{
    std::vector<Row> &rows = rules ? m_rules : m_players;
    return row >= 1 && row <= int(rows.size()) ? &rows[std::size_t(row - 1)] : nullptr;
}

void DefaultRoutingEditor::setType(bool rules, int row, int type)
{
    Row *r = rowAt(rules, row);
    if (!r || type < Bus || type > Multi)
        return;
    r->type = type;
    r->patch = type == Multi ? 0 : 1;
}

void DefaultRoutingEditor::setPatchIndex(bool rules, int row, int index)
{
    Row *r = rowAt(rules, row);
    if (!r || index < 0)
        return;
    // For a group the index is a place in the list and has to be turned into the group's number.
    // For the others the number is index + 1, the reverse of patchIndex(): with 8 buses the empty
    // entry, index 8, is stored as 9.
    r->patch = r->type == Multi ? routingGroupAt(m_show.routingGroups, index) : int16_t(index + 1);
}

void DefaultRoutingEditor::toggleFixed(int row)
{
    if (Row *r = rowAt(false, row))
        r->fixed = !r->fixed;
}

void DefaultRoutingEditor::setKeyword(int row, const QString &keyword)
{
    if (Row *r = rowAt(true, row))
        r->name = keyword;
}

void DefaultRoutingEditor::setRange(int row, int16_t from, int16_t to)
{
    if (Row *r = rowAt(true, row)) {
        r->from = from;
        r->to = to;
    }
}

void DefaultRoutingEditor::addRule()
{
    Row row;
    row.name = kEnterKeyword;
    // The row's source stays 0, which tells save() that there are no reserved bytes to carry over.
    m_rules.push_back(row);
}

void DefaultRoutingEditor::removeRule(int row)
{
    if (row >= 1 && row <= ruleCount())
        m_rules.erase(m_rules.begin() + (row - 1));
}

// Works in place, and the order of the tests matters: the open ends are filled before the two are
// compared. 0 to 5 becomes 5 to 5, 7 to 0 becomes 7 to 7, 8 to 3 becomes 8 to 8, and 0 to 0 stays
// without a range.
void DefaultRoutingEditor::completeRange(int16_t &from, int16_t &to)
{
    if (from == 0 && to != 0)
        from = to;
    if (to == 0 && from != 0)
        to = from;
    if (from > to)
        to = from;
}

// Needs a load() that returned true, which sizes defaultRouting and fills the rules. Row sources
// count in the list as it was loaded, so load again before saving a second time.
void DefaultRoutingEditor::save() const
{
    for (std::size_t p = 1; p <= m_players.size(); ++p) {
        DefaultRouting &d = m_show.defaultRouting[p];
        const Row &row = m_players[p - 1];
        d.routingType = int16_t(row.type);
        d.patch = row.patch;
        d.fixed = row.fixed ? -1 : 0;
    }
    // Element 0 is kept: it is never used, and its reserved bytes go back as read.
    const std::vector<KeywordRule> old = m_show.keywordRules;
    // This drops the rules whose reserved fields are still wanted, hence the copy taken first.
    m_show.keywordRules.resize(1);
    for (const Row &row : m_rules) {
        KeywordRule r;
        if (row.source > 0 && std::size_t(row.source) < old.size()) {
            r.reservedText = old[std::size_t(row.source)].reservedText;
            r.reserved = old[std::size_t(row.source)].reserved;
        }
        r.keyword = row.name;
        r.routingType = int16_t(row.type);
        r.patch = row.patch;
        r.playerFrom = row.from;
        r.playerTo = row.to;
        // Completes the stored rule only; the row keeps the range as it was entered.
        completeRange(r.playerFrom, r.playerTo);
        m_show.keywordRules.push_back(r);
    }
}

} // namespace kvx

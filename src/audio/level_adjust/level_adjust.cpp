/*
 * Changes stored playback levels in the show by an amount in dB, for one cue or along a range of
 * cues. prepare must run first, since it fixes the cue, the lists and the ranges that the other
 * steps index into. collect picks the levels a tab covers and hands them one at a time to a
 * callback. Listing, limits and writing all go through it and so share its selection rules.
 * analyse turns the hits into rows and limits, preview works out the targets, and process writes
 * the change after asking.
 */
#include "audio/level_adjust/level_adjust.h"

#include "audio/control/player_entry.h"
#include "cuelist/cue_record.h"
#include "cuelist/running_order.h"
#include "platform/numeric/numeric.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

const QString kLevelAdjustTitle = QStringLiteral("WavPlayer Level Adjust");
constexpr float kSilence = -100.f;
constexpr float kFadeOutFloor = -90.f;
// An amount far beyond the whole scale moves every level to a bound just the same.
constexpr double kLargestAmount = 1000.0;

// Results past the scale stop at its ends: -98 lowered by 5 is stored as -100, and -2 raised by 5
// as 0.
float clampLevel(float db)
{
    return std::clamp(db, kSilence, 0.f);
}

float readAmount(const QString &text)
{
    return float(std::clamp(numeric::val(text), -kLargestAmount, kLargestAmount));
}

bool isMultiFade(int action)
{
    return action >= 6 && action <= 9; // group and all-player fades and cross-fades
}

// An entry with action 0 but no file name is passed over on every tab.
bool isLoadedPlay(const PlayerEntry &e)
{
    return !e.fileName.isEmpty() && e.action == 0;
}

} // namespace

// Capping the count at the table's player bound lets later loops run to m_playerCount without
// checking each player against the table.
LevelAdjust::LevelAdjust(ShowData &show, int playerCount, bool usePlayerNames)
    : m_show(show)
    , m_playerCount(std::min(playerCount, show.playerEntries.playerUpperBound()))
    , m_usePlayerNames(usePlayerNames)
{
}

// Slot 0 of the map is not counted as a bus, so 9 slots give 8 buses. An empty map would give -1
// and is held at 0.
int LevelAdjust::busCount() const
{
    return std::max(0, int(m_show.busMap.size()) - 1);
}

// Outputs count from 1 and pair up by bus: bus 3 owns outputs 5 and 6. A bus outside 1 to
// kPlayerOutputs / 2 reads as silence and is not looked up.
float LevelAdjust::busOutputLevel(const float *outputs, int bus)
{
    if (bus < 1 || bus > kPlayerOutputs / 2)
        return kSilence;
    return std::max({ kSilence, outputs[2 * bus - 1], outputs[2 * bus] });
}

void LevelAdjust::load(int selectedCue)
{
    prepare(selectedCue);
    for (LevelTab t : { LevelTab::Cue, LevelTab::Player, LevelTab::Bus, LevelTab::Multi })
        analyse(t);
}

void LevelAdjust::prepare(int selectedCue)
{
    const std::vector<CueRecord> &cues = m_show.cueArray;
    // Index 0 stands for no cue here. A selection out of range falls back to it, and collect then
    // finds nothing for the Cue tab.
    m_cueIndex = selectedCue > 0 && size_t(selectedCue) < cues.size() ? selectedCue : 0;
    m_cueColumn = m_cueIndex > 0 ? cues[size_t(m_cueIndex)].playerColumn : 0;
    auto numberOf = [&cues](int cue) {
        const QString n = size_t(cue) < cues.size() ? cues[size_t(cue)].cueNumber : QString();
        return n.isEmpty() && cue == 0 ? QStringLiteral("0.00") : n;
    };
    m_cueNumberText = numberOf(m_cueIndex);

    // Position 0 is the header cue and the running order follows. m_cueItems is built from m_order
    // entry by entry, so a position in the cue list is also an index into m_order, and the two
    // must be rebuilt together.
    m_order.assign(1, 0);
    walkRunningOrder(cues, [this](int i, const CueRecord &) {
        m_order.push_back(i);
        return false;
    });
    m_cueItems.clear();
    for (int cue : m_order)
        m_cueItems << numberOf(cue);

    m_playerItems.clear();
    for (int p = 1; p <= m_playerCount; ++p) {
        const bool named = m_usePlayerNames && size_t(p) < m_show.playerNames.size();
        m_playerItems << (named ? m_show.playerNames[size_t(p)] : QString::number(p));
    }
    m_busItems.clear();
    for (int b = 1; b <= busCount(); ++b)
        m_busItems << m_show.busMap[size_t(b)].busName;
    // 0 means none and makes collect return early, so a show without players or buses gives no
    // rows from them.
    player = m_playerCount > 0 ? 1 : 0;
    bus = multiBus = m_busItems.isEmpty() ? 0 : 1;

    for (LevelTabView &v : m_tabs) {
        v.fromPos = 0;
        v.toPos = int(m_order.size()) - 1;
    }
}

// Until prepare has filled the cue list, every position on a range tab fails the bound check.
// Order is judged by the cue numbers as values, so 2.50 to 10.00 passes although the texts sort
// the other way. From equal to To is a range of one cue.
bool LevelAdjust::rangeValid(LevelTab t) const
{
    if (t == LevelTab::Cue)
        return true;
    const LevelTabView &v = tab(t);
    if (v.fromPos < 0 || v.toPos < 0 || v.fromPos >= m_cueItems.size()
        || v.toPos >= m_cueItems.size())
        return false;
    return numeric::val(m_cueItems[v.toPos]) >= numeric::val(m_cueItems[v.fromPos]);
}

// Follows the nextCue links from the From cue up to and including the To cue, and skips cues whose
// playerColumn is 0. The positions index m_order unchecked, so rangeValid must have passed first.
void LevelAdjust::walkRange(LevelTab t, const std::function<void(int cue, int column)> &visit) const
{
    const LevelTabView &v = tab(t);
    const std::vector<CueRecord> &cues = m_show.cueArray;
    int cue = m_order[size_t(v.fromPos)];
    const int to = m_order[size_t(v.toPos)];
    // A chain that loops ends the walk instead of hanging.
    for (size_t guard = 0; guard <= cues.size(); ++guard) {
        if (cue < 0 || size_t(cue) >= cues.size())
            return;
        if (cues[size_t(cue)].playerColumn != 0)
            visit(cue, cues[size_t(cue)].playerColumn);
        if (cue == to)
            return;
        cue = cues[size_t(cue)].nextCue;
        if (cue == NO_NEXT_CUE)
            return;
    }
}

// For routing type 0 the patch is the bus number. For type 1 it is an output, halved upwards:
// outputs 5 and 6 both give bus 3. Entries of other types match no bus here.
bool LevelAdjust::belongsToBus(const PlayerEntry &e, int b) const
{
    if (e.routingType == 0)
        return e.patch == b;
    // A mono entry belongs to the bus that owns its output.
    return e.routingType == 1 && e.patch >= 1 && (e.patch + 1) / 2 == b;
}

// forWrite matters only on the Multi tab; the others give the same hits either way. An entry is
// tested before its sink call, so write can change it from inside the callback.
void LevelAdjust::collect(LevelTab t, bool forWrite, const HitSink &sink) const
{
    const PlayerEntryTable &table = m_show.playerEntries;
    switch (t) {
    case LevelTab::Cue:
        if (m_cueIndex <= 0 || m_cueColumn <= 0 || m_cueColumn > table.columnUpperBound())
            return;
        for (int p = 1; p <= m_playerCount; ++p) {
            const PlayerEntry &e = table.at(p, m_cueColumn);
            if (isLoadedPlay(e))
                sink({ "PLAY", m_cueIndex, p, m_cueColumn, 0, e.level() });
        }
        return;
    case LevelTab::Player:
        if (player < 1 || player > m_playerCount)
            return;
        // Fades need includeFades, and with ignoreFadeOuts only those above -90 stay: -89.9 is
        // kept, -90 is not. A fade left out of the list is left out of the write too.
        walkRange(t, [&](int cue, int column) {
            const PlayerEntry &e = table.at(player, column);
            if (isLoadedPlay(e))
                sink({ "PLAY", cue, player, column, 0, e.level() });
            else if (e.action == 2 && includeFades
                     && (e.level() > kFadeOutFloor || !ignoreFadeOuts))
                sink({ "FADE", cue, player, column, 0, e.level() });
        });
        return;
    case LevelTab::Bus:
        if (bus < 1)
            return;
        walkRange(t, [&](int cue, int column) {
            for (int p = 1; p <= m_playerCount; ++p) {
                const PlayerEntry &e = table.at(p, column);
                if (isLoadedPlay(e) && belongsToBus(e, bus))
                    sink({ "PLAY", cue, p, column, 0, e.level() });
            }
        });
        return;
    case LevelTab::Multi:
        break;
    }
    if (multiBus < 1)
        return;
    walkRange(t, [&](int cue, int column) {
        for (int p = 1; p <= m_playerCount; ++p) {
            const PlayerEntry &e = table.at(p, column);
            const float v = busOutputLevel(e.levels.data(), multiBus);
            // A process changes the bus's outputs whether or not they send now.
            if (!forWrite && v <= kSilence)
                continue;
            // A play entry counts only with routing type 2 and group 0. One tied to a routing
            // group is passed over here, as the groups' own outputs are handled below. Fades with
            // actions 6 to 9 count whatever their routing type.
            if (isLoadedPlay(e) && e.routingType == 2 && e.routingGroup == 0)
                sink({ "PLAY", cue, p, column, 0, v });
            else if (multiIncludeFades && isMultiFade(e.action))
                sink({ "FADE", cue, p, column, 0, v });
        }
    });
    if (!multiIncludeGroups)
        return;
    const std::vector<RoutingGroup> &groups = m_show.routingGroups;
    if (groups.empty())
        return;
    // Slot 0 only starts the chain of groups. The groups belong to the show and not to a cue, so
    // the cue range does not narrow them. The guard ends the walk if the links loop.
    int g = groups[0].nextGroup;
    for (size_t guard = 0; guard < groups.size() && g > 0 && size_t(g) < groups.size();
         ++guard, g = groups[size_t(g)].nextGroup) {
        const float v = busOutputLevel(groups[size_t(g)].outputLevels.data(), multiBus);
        if (forWrite || v > kSilence)
            sink({ "GROUP", 0, 0, 0, g, v });
    }
}

QString LevelAdjust::rowText(LevelTab t, const Hit &h) const
{
    // A group hit carries cue 0 and player 0, so it has to be caught before the lookups below.
    if (h.group > 0)
        return QStringLiteral(" GRP: ") + m_show.routingGroups[size_t(h.group)].groupName;
    if (t == LevelTab::Cue) {
        // The Cue tab names its players whatever the player-name switch says.
        const bool named = size_t(h.player) < m_show.playerNames.size();
        return QLatin1Char(' ') + (named ? m_show.playerNames[size_t(h.player)] : QString());
    }
    const CueRecord &c = m_show.cueArray[size_t(h.cue)];
    return QLatin1Char(' ') + c.cueNumber + QLatin1Char(' ') + c.description;
}

bool LevelAdjust::analyse(LevelTab t)
{
    if (!rangeValid(t)) {
        showMessage(PromptIcon::Critical, kLevelAdjustTitle, QStringLiteral("Invalid Cue Range!"));
        return false;
    }
    LevelTabView &v = tab(t);
    v.rows.clear();
    // Rows and levels stay parallel. The row text is rounded to one decimal, while levels keeps
    // the stored value from which the limits are worked out.
    v.levels.clear();
    collect(t, false, [&](const Hit &h) {
        v.rows.push_back({ QString::fromLatin1(h.icon), rowText(t, h),
                           numeric::formatFixed(double(h.value), 1), QString(), false });
        v.levels.push_back(h.value);
    });
    v.upRed = v.downRed = false;
    // The view's old limits stay in place on an empty list but are not read: preview returns
    // early, and a restricted process sets them anew.
    if (v.rows.empty()) {
        v.maxUpText.clear();
        v.maxDownText.clear();
        v.countText = QStringLiteral("0");
        return true;
    }
    setLimits(v, v.levels);
    v.maxUpText = numeric::formatShortest(v.limitUp);
    v.maxDownText = numeric::formatShortest(v.limitDown);
    v.countText = QString::number(v.rows.size());
    preview(t);
    return true;
}

// Finds how far the whole list can move before one level meets a bound: -20 and -6 give 6 up and
// -80 down. A list holding both 0 and -100 has no room either way. An empty list gives 100 and
// -100, the full scale.
void LevelAdjust::setLimits(LevelTabView &v, const std::vector<float> &levels)
{
    float lowest = 0.f, highest = kSilence;
    for (float l : levels) {
        lowest = std::min(lowest, l);
        highest = std::max(highest, l);
    }
    v.limitUp = -highest;
    v.limitDown = -lowest - 100.f;
}

// With limits 6 and -80, a change of 10 comes back as 6 and marks the up box. Without restrict the
// change passes whole and each level is bounded by itself, which can alter the balance between
// them.
float LevelAdjust::cutToLimits(LevelTabView &v, float change)
{
    v.upRed = v.downRed = false;
    if (!v.restrict)
        return change;
    if (change > v.limitUp) {
        change = v.limitUp;
        v.upRed = true;
    }
    if (change < v.limitDown) {
        change = v.limitDown;
        v.downRed = true;
    }
    return change;
}

void LevelAdjust::preview(LevelTab t)
{
    LevelTabView &v = tab(t);
    if (v.rows.empty())
        return;
    m_requestedChange = cutToLimits(v, readAmount(v.amountText));
    previewListView(v, m_requestedChange);
}

// The rounding keeps float residue from tripping a bound: 6.3 as a float is slightly larger, so
// -6.3 raised by 6.3 would land just above 0 and turn the row red.
void LevelAdjust::previewListView(LevelTabView &view, float change)
{
    for (LevelRow &row : view.rows) {
        // From the level as shown, in fixed point with four decimals.
        const double target
            = std::round((numeric::val(row.levelText) + double(change)) * 10000.0) / 10000.0;
        row.red = target > 0.0 || target < double(kSilence);
        if (target > 0.0)
            row.targetText = QStringLiteral("0.0");
        else if (target < double(kSilence))
            row.targetText = QStringLiteral("-100");
        else
            row.targetText = numeric::formatFixed(target, 1);
    }
}

bool LevelAdjust::process(LevelTab t)
{
    const PromptAnswer answer = showMessage(
        PromptIcon::None, QStringLiteral("Change Levels"),
        QStringLiteral("This will cause changes to player levels which cannot be reverted. It "
                       "is recommended to save before using this process. Do you wish to "
                       "continue?"),
        PromptButtons::YesNo);
    if (answer != PromptAnswer::Yes)
        return false;
    if (!rangeValid(t)) {
        showMessage(PromptIcon::Critical, kLevelAdjustTitle, QStringLiteral("Invalid Cue Range!"));
        return false;
    }
    LevelTabView &v = tab(t);
    float change = readAmount(v.amountText);
    if (v.restrict) {
        // The limits come from the entries this process selects now, so that a range
        // chosen after the last analysis is held by its own levels.
        std::vector<float> levels;
        // Gathers the listed levels, not all that write reaches. A silent Multi bus counted at
        // -100 would make limitDown 0 and block every cut.
        collect(t, false, [&levels](const Hit &h) { levels.push_back(h.value); });
        setLimits(v, levels);
        change = cutToLimits(v, change);
    }
    m_requestedChange = change;
    write(t, change);
    // The hooks run after the write, so what they redraw can read the new levels. Each one may be
    // unset.
    if (hooks.refreshPlayerDisplays)
        hooks.refreshPlayerDisplays();
    if (hooks.expandedView && hooks.expandedView()) {
        if (t == LevelTab::Cue && hooks.editExpanded)
            hooks.editExpanded(m_cueIndex);
        else if (t != LevelTab::Cue && hooks.refreshCuelist)
            hooks.refreshCuelist();
    }
    return true;
}

// On the Multi tab both outputs of the bus move and each is clamped by itself: -10 and -3 raised
// by 5 become -5 and 0. collect gives no hits while multiBus is below 1, so the output indexes
// start at 1.
void LevelAdjust::write(LevelTab t, float change)
{
    PlayerEntryTable &table = m_show.playerEntries;
    const int b = multiBus;
    collect(t, true, [&](const Hit &h) {
        if (t != LevelTab::Multi) {
            float &level = table.entry(h.player, h.column).level();
            level = clampLevel(level + change);
            return;
        }
        float *outputs = h.group > 0 ? m_show.routingGroups[size_t(h.group)].outputLevels.data()
                                     : table.entry(h.player, h.column).levels.data();
        for (int o : { 2 * b - 1, 2 * b })
            outputs[o] = clampLevel(outputs[o] + change);
    });
}

} // namespace kvx

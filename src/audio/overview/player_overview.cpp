/*
 * Keeps a row per player and two ordered lists of players, and reports through callbacks which
 * grids or cells changed. A rebuild lists the grids first, then updateDsList fills the rows from
 * the entries and player states; between rebuilds updatePosition moves only the time and progress
 * of playing players. Both paths go through refreshPlayerRow, which takes dynamic players in and
 * out of the lower list and leaves the comparison of cells to showCells. The callbacks name a row
 * by its gridRow, so that number has to follow the lists.
 */
#include "audio/overview/player_overview.h"

#include "audio/engine/player_state.h"
#include "audio/mixing/default_routing.h"
#include "audio/overview/ds_list_view_settings.h"
#include "platform/ui/prompter.h"
#include "show/player_entry_table.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

const QString kDropTitle = QStringLiteral("KVX Explorer Operation");
// Used for a player the state table has no element for, so that updateDsList can still fill its
// row.
const PlayerState kIdle {};

template<typename F, typename... A> void call(const F &f, A &&...args)
{
    if (f)
        f(std::forward<A>(args)...);
}

bool ask(const QString &text)
{
    return showMessage(PromptIcon::Warning, kDropTitle, text, PromptButtons::YesNo)
        == PromptAnswer::Yes;
}

} // namespace

// Players count from 1, so the vectors get one slot more than playerCount and a player number
// indexes them directly. The three tables are held by reference and must outlive this object.
PlayerOverview::PlayerOverview(PlayerTable &players, PlayerEntryTable &entries,
                               std::vector<DefaultRouting> &routing, int playerCount)
    : m_players(players)
    , m_entries(entries)
    , m_routing(routing)
    , m_playerCount(playerCount)
    , m_rows(size_t(playerCount + 1))
    , m_shown(size_t(playerCount + 1))
{
    for (int p = 0; p <= m_playerCount; ++p)
        m_rows[size_t(p)].gridRow = p;
}

const OverviewRow &PlayerOverview::row(int player) const
{
    return m_rows[size_t(std::clamp(player, 0, m_playerCount))];
}

const std::vector<int> &PlayerOverview::players(Grid grid) const
{
    return grid == Grid::Upper ? m_upper : m_lower;
}

int PlayerOverview::playerAt(Grid grid, int row) const
{
    const std::vector<int> &list = players(grid);
    return row >= 1 && size_t(row) <= list.size() ? list[size_t(row - 1)] : 0;
}

QString PlayerOverview::rowName(int player) const
{
    if (services.namesShown && services.namesShown() && services.playerName)
        return services.playerName(player);
    return QString::number(player);
}

void PlayerOverview::load(const DsListViewSettings &record)
{
    view.load(record, services.namesShown && services.namesShown());
    for (int p = 0; p <= m_playerCount; ++p) {
        m_rows[size_t(p)] = OverviewRow {};
        m_rows[size_t(p)].gridRow = p;
        m_shown[size_t(p)] = Shown {};
    }
    loadPlayerRowInfo();
    rebuildOverview();
}

void PlayerOverview::restoreViewSettings(DsListViewSettings &record)
{
    view.restore(record, services.namesShown && services.namesShown());
    redrawDsList();
}

void PlayerOverview::loadPlayerRowInfo()
{
    for (int p = 1; p <= m_playerCount; ++p) {
        OverviewRow &r = m_rows[size_t(p)];
        // A player beyond the end of the routing table keeps the group and static flag it already
        // has.
        if (size_t(p) >= m_routing.size())
            continue;
        r.visibilityGroup = m_routing[size_t(p)].visibilityGroup;
        r.staticRow = m_routing[size_t(p)].dynamic == 0;
    }
}

void PlayerOverview::redrawDsList()
{
    loadPlayerRowInfo();
    rebuildOverview();
}

void PlayerOverview::rebuildOverview()
{
    view.applyFontMetrics(services.namesShown && services.namesShown());
    fillStaticGrid();
    fillDynamicGrid();
    // The window has to learn of the new lists before updateDsList runs, because the cell reports
    // that follow name rows by their new numbers.
    call(gridsChanged);
    updateDsList();
}

bool PlayerOverview::inUpperGrid(const OverviewRow &r) const
{
    return view.singleGrid || view.showAll || r.staticRow;
}

void PlayerOverview::fillStaticGrid()
{
    m_upper.clear();
    for (int p = 1; p <= m_playerCount; ++p) {
        OverviewRow &r = m_rows[size_t(p)];
        // A player that is not listed stays at 0: with player 2 in a hidden group, players 1 and 3
        // get rows 1 and 2.
        r.gridRow = 0;
        if (inUpperGrid(r) && (view.showAll || view.groupShown(r.visibilityGroup))) {
            m_upper.push_back(p);
            r.gridRow = int(m_upper.size());
            // Forgetting what the row showed makes the coming update report it again. The blank
            // record's icon of -1 differs even from 0, so a row without an icon is reported too.
            m_shown[size_t(p)] = Shown {};
        }
    }
    if (!lowerGridShown())
        m_lower.clear();
    renumberLower();
}

void PlayerOverview::fillDynamicGrid()
{
    if (!lowerGridShown())
        return;
    m_lower.clear();
    for (int p = 1; p <= m_playerCount; ++p) {
        OverviewRow &r = m_rows[size_t(p)];
        if (r.active && !r.staticRow) {
            // Zero makes refreshPlayerRow take the player as not yet listed and append it. Players
            // already active therefore come in player order, while those found active later go to
            // the end.
            r.gridRow = 0;
            refreshPlayerRow(p);
        }
    }
}

void PlayerOverview::renumberLower()
{
    for (size_t i = 0; i < m_lower.size(); ++i)
        m_rows[size_t(m_lower[i])].gridRow = int(i + 1);
}

int PlayerOverview::selectedColumn() const
{
    if (!services.selectedCue || !services.cueColumn)
        return 0;
    return services.cueColumn(services.selectedCue());
}

void PlayerOverview::updateDsList()
{
    const int column = selectedColumn();
    const bool dark = services.darkTheme && services.darkTheme();
    const uint32_t themeText = dark && services.darkThemeText ? services.darkThemeText() : 0;
    for (int p = 1; p <= m_playerCount; ++p) {
        const PlayerState &s
            = size_t(p) < m_players.states.size() ? m_players.states[size_t(p)] : kIdle;
        overview::fillRow(m_rows[size_t(p)], m_entries.at(p, column), s, view.countdown, dark,
                          themeText);
        refreshPlayerRow(p);
    }
    const int cue = services.selectedCue ? services.selectedCue() : 0;
    const QString caption = QStringLiteral("WavPlayer File Overview - Cue ")
        + (services.cueNumber ? services.cueNumber(cue) : QString());
    if (caption != m_caption) {
        m_caption = caption;
        call(captionChanged);
    }
}

void PlayerOverview::showCells(Grid grid, int player, bool icons)
{
    const OverviewRow &r = m_rows[size_t(player)];
    Shown &shown = m_shown[size_t(player)];
    const int icon = icons ? r.iconCode : 0;
    // The changed cells add up as bits: a new icon and a new time give 1 + 4 = 5. When nothing
    // differs the window is not called at all, which keeps the frequent position tick cheap.
    const int cells = (shown.icon != icon ? IconCell : 0)
        | (shown.cell != r.cellText ? FileCell : 0) | (shown.time != r.timeText ? TimeCell : 0);
    shown = Shown { r.cellText, r.timeText, icon };
    if (cells != 0)
        call(cellsChanged, grid, r.gridRow, cells);
}

// An upper row only has its changed cells reported. For the lower grid, active and gridRow
// together decide: active at row 0 is appended, active and listed is compared cell by cell,
// inactive but listed is removed, and inactive at row 0 needs nothing. The row must be filled
// before the call, since active is read from it.
void PlayerOverview::refreshPlayerRow(int player)
{
    OverviewRow &r = m_rows[size_t(player)];
    if (inUpperGrid(r)) {
        if ((view.showAll || view.groupShown(r.visibilityGroup)) && r.gridRow >= 1)
            showCells(Grid::Upper, player, true);
        return;
    }
    if (r.active && r.gridRow == 0) {
        m_lower.push_back(player);
        r.gridRow = int(m_lower.size());
        // The window redraws the whole list after gridsChanged, so the present contents are noted
        // as shown. Icon 0 matches what showCells compares with in this grid, which therefore
        // reports no icon cell.
        m_shown[size_t(player)] = Shown { r.cellText, r.timeText, 0 };
        call(gridsChanged);
    } else if (r.active) {
        showCells(Grid::Lower, player, false);
    } else if (r.gridRow > 0) {
        if (size_t(r.gridRow) <= m_lower.size())
            m_lower.erase(m_lower.begin() + (r.gridRow - 1));
        r.gridRow = 0;
        // The rows below the gap move up: when player 9 leaves 4, 9, 12, player 12 goes from row 3
        // to row 2.
        renumberLower();
        call(gridsChanged);
    }
}

void PlayerOverview::updatePosition()
{
    const size_t n = std::min(m_players.states.size(), m_players.runtime.size());
    for (int p = 1; p <= m_playerCount && size_t(p) < n; ++p) {
        const PlayerState &s = m_players.states[size_t(p)];
        OverviewRow &r = m_rows[size_t(p)];
        if (!s.playing || r.seeking)
            continue;
        overview::tickRow(r, s, m_players.runtime[size_t(p)].position, view.countdown);
        refreshPlayerRow(p);
    }
}

void PlayerOverview::setSplit(bool split)
{
    view.singleGrid = !split;
    rebuildOverview();
}

void PlayerOverview::setShowAll(bool on)
{
    view.showAll = on;
    rebuildOverview();
}

void PlayerOverview::setGroupShown(int group, bool shown)
{
    view.setGroupShown(group, shown);
    rebuildOverview();
}

void PlayerOverview::setCountdown(bool on)
{
    view.countdown = on;
    // Which players are listed does not depend on countdown, so refilling the rows is enough and
    // the grids stay as they are.
    updateDsList();
}

void PlayerOverview::stepFontSize(bool up, DsListViewSettings &record)
{
    if (view.stepFontSize(up, services.namesShown && services.namesShown(), record))
        redrawDsList();
}

void PlayerOverview::selectPlayer(int player)
{
    m_selectedPlayer = player;
    call(services.showInEditor, player);
}

void PlayerOverview::menuStop()
{
    if (m_selectedPlayer >= 1)
        call(services.stopPlayer, m_selectedPlayer);
}

void PlayerOverview::menuPause()
{
    if (m_selectedPlayer >= 1)
        call(services.togglePausePlayer, m_selectedPlayer);
    // Runs even when no player is selected.
    call(services.refreshPlayerDisplays);
}

void PlayerOverview::menuFade()
{
    if (m_selectedPlayer >= 1)
        call(services.fadePlayer, m_selectedPlayer, 7);
}

void PlayerOverview::cancelFade()
{
    if (m_selectedPlayer >= 1)
        call(services.cancelPlayerFade, m_selectedPlayer);
}

bool PlayerOverview::canSeek(int player) const
{
    return player >= 1 && player <= m_playerCount && m_rows[size_t(player)].active;
}

void PlayerOverview::beginSeek(int player, double fraction)
{
    if (!canSeek(player))
        return;
    m_rows[size_t(player)].seeking = true;
    showSeekPosition(player, fraction);
}

void PlayerOverview::showSeekPosition(int player, double fraction)
{
    if (player < 1 || player > m_playerCount || size_t(player) >= m_players.states.size())
        return;
    const PlayerState &s = m_players.states[size_t(player)];
    OverviewRow &r = m_rows[size_t(player)];
    // Clamping would let a NaN through into the conversion to an integer, so it is caught first.
    // An infinite fraction also becomes 0, not the nearer end.
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    // Counted from the start position: a fraction of 0.25 over a length of 48000 frames gives
    // 12000.
    r.positionFrames = int32_t(std::nearbyint(fraction * double(r.lengthFrames)));
    r.progress = float(fraction);
    const QString time = overview::playingTimeText(s, double(r.positionFrames), view.countdown);
    if (!time.isEmpty())
        r.timeText = time;
    r.cellText = QString::number(double(r.progress));
    refreshPlayerRow(player);
}

void PlayerOverview::applySeekPosition(int player)
{
    if (player < 1 || player > m_playerCount || size_t(player) >= m_players.states.size())
        return;
    OverviewRow &r = m_rows[size_t(player)];
    // Released before the test for playing, so that a player which stopped during the drag is not
    // left out of later ticks.
    r.seeking = false;
    const PlayerState &s = m_players.states[size_t(player)];
    if (!s.playing)
        return;
    // The start position is added back because positionFrames leaves it out: 12000 with a start at
    // 4000 asks for 16000. Widening before the addition keeps the sum from overflowing 32 bits.
    call(services.startPlayerEntry, player, int64_t(r.positionFrames) + s.startFrames,
         view.lockMode);
    updatePosition();
}

bool PlayerOverview::canMoveFrom(int player) const
{
    return player >= 1 && player <= m_playerCount && !m_rows[size_t(player)].active;
}

// The copy comes first and the source is cleared only after it succeeded, so a refused move does
// not lose the entry. The editor and displays are refreshed last, when both players have their
// final contents.
bool PlayerOverview::movedsdata(int source, int target, bool copy)
{
    const int cue = services.selectedCue ? services.selectedCue() : 0;
    // The header cue holds no audio.
    if (cue <= 0 || source == target || !services.copyEntryToPlayer)
        return false;
    const int column = selectedColumn();
    const int result = services.copyEntryToPlayer(source, target, column);
    if (result < 0)
        return false;
    if (!copy) {
        call(services.clearPlayerEntry, source, column, cue);
        call(services.timelineChanged, source);
    }
    call(services.editorSelect, target);
    call(services.refreshPlayerDisplays);
    call(services.timelineChanged, target);
    call(services.expandedChanged, copy, result == 1);
    return true;
}

bool PlayerOverview::acceptsFiles(const QStringList &paths) const
{
    if (paths.isEmpty() || (services.otherDragActive && services.otherDragActive()))
        return false;
    const int cue = services.selectedCue ? services.selectedCue() : 0;
    if (cue <= 0)
        return false;
    // Only the last extension counts, in upper case: "take.1.wav" is asked about as "WAV".
    const QString ext = QFileInfo(paths.first()).suffix().toUpper();
    return services.isSupportedAudioType && services.isSupportedAudioType(ext);
}

// Both questions are asked before the first file is added, so answering No to either adds nothing
// and returns 0.
int PlayerOverview::addFiles(int startPlayer, const QStringList &paths)
{
    const int cue = services.selectedCue ? services.selectedCue() : 0;
    if (startPlayer < 1 || startPlayer > m_playerCount || paths.isEmpty() || cue <= 0
        || !services.occupiedPlayersInRange)
        return 0;
    int count = int(paths.size());
    QString occupied = services.occupiedPlayersInRange(cue, startPlayer, count);
    if (occupied == QLatin1String("#TOOMANY#")) {
        if (!ask(QStringLiteral("Add Files(s) to Cuelist: Unable to add all files(s) to current "
                                "cue as there are not enough available players when inserting "
                                "from player %1 onwards.")
                     .arg(startPlayer)
                 + kMessageLineBreak + kMessageLineBreak
                 + QStringLiteral("Do you wish to continue anyway?")))
            return 0;
        // With 64 players, five files from player 62 are cut to 64 - 62 + 1 = 3. The query is
        // repeated because its first answer was the marker, not a list of occupied players.
        count = m_playerCount - startPlayer + 1;
        occupied = services.occupiedPlayersInRange(cue, startPlayer, count);
    }
    if (!occupied.isEmpty()
        && !ask(QStringLiteral("Target player(s) contain data. Overwrite?") + kMessageLineBreak
                + kMessageLineBreak + QStringLiteral("Affected Players: ") + occupied))
        return 0;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        const QString &path = paths[i];
        if (path.isEmpty()) {
            showMessage(PromptIcon::Critical, QStringLiteral("Add Audio File"),
                        QStringLiteral("Unable to retrieve filepath for file "));
            // The skipped file still uses up its player: file i belongs to startPlayer + i, so the
            // later files do not move up. It is left out of the number returned.
            continue;
        }
        call(services.addFileToCue, startPlayer + i, cue, path);
        ++placed;
    }
    call(services.editorSelect, startPlayer);
    return placed;
}

} // namespace kvx

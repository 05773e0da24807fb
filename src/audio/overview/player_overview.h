#pragma once
// The player overview's state, kept without its window: one row per player for the cue
// selected in the cue list, the two grids' lists of players, the view, the refresh from
// the players and the time tick, and what the operator does on the rows (stop, pause,
// fade, seek, move or copy an entry to another player, drop files on players). The window
// is a thin view that repaints the cells this model reports as changed; saving a show
// needs only this model. UI thread.
#include "audio/overview/overview_row.h"
#include "audio/overview/overview_view.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kvx {

class PlayerEntryTable;
struct DefaultRouting;
struct DsListViewSettings;
struct PlayerTable;

// What the overview reads and asks of the rest of the program. Unset queries answer
// "nothing", unset actions do nothing.
struct OverviewServices
{
    std::function<int()> selectedCue; // index; 0 the header cue
    std::function<int(int cue)> cueColumn; // the cue's player column; 0 none
    std::function<QString(int cue)> cueNumber;
    std::function<bool()> namesShown;
    std::function<bool()> darkTheme;
    std::function<uint32_t()> darkThemeText; // 0xRRGGBB
    std::function<QString(int player)> playerName;

    std::function<void(int player)> stopPlayer;
    std::function<void(int player)> togglePausePlayer;
    std::function<void(int player, int seconds)> fadePlayer;
    std::function<void(int player)> cancelPlayerFade;
    std::function<void(int player, int64_t frames, int lockMode)> startPlayerEntry;
    std::function<void()> refreshPlayerDisplays;
    // Shows the player in the player editor (opening it when closed).
    std::function<void(int player)> showInEditor;
    // Switches an open player editor to the player.
    std::function<void(int player)> editorSelect;

    // -1 nothing copied, 0 copied onto an entry without content, 1 over one with content.
    std::function<int(int from, int to, int column)> copyEntryToPlayer;
    std::function<void(int player, int column, int cue)> clearPlayerEntry;
    std::function<QString(int cue, int startPlayer, int count)> occupiedPlayersInRange;
    std::function<void(int player, int cue, const QString &path)> addFileToCue;
    std::function<void(int player)> timelineChanged; // the timeline redraws that track
    // The expanded cue view: `replaced` an entry with content was written over.
    std::function<void(bool copy, bool replaced)> expandedChanged;
    std::function<bool(const QString &upperExtension)> isSupportedAudioType;
    std::function<bool()> otherDragActive; // a cue or trigger entry is being dragged
};

class PlayerOverview
{
public:
    enum class Grid { Upper, Lower };

    PlayerOverview(PlayerTable &players, PlayerEntryTable &entries,
                   std::vector<DefaultRouting> &routing, int playerCount = 64);

    OverviewServices services;
    OverviewView view;

    // Told to the window. Unset: nothing told.
    std::function<void()> gridsChanged; // the players the grids list changed
    // Cells of a row (1-based) whose contents changed: Cell bits.
    enum Cell { IconCell = 1, FileCell = 2, TimeCell = 4 };
    std::function<void(Grid grid, int row, int cells)> cellsChanged;
    std::function<void()> captionChanged;

    int playerCount() const { return m_playerCount; }
    const OverviewRow &row(int player) const;
    // The players each grid lists, in row order.
    const std::vector<int> &players(Grid grid) const;
    int playerAt(Grid grid, int row) const; // 0 none
    QString caption() const { return m_caption; }
    QString rowName(int player) const;
    bool lowerGridShown() const { return !view.singleGrid && !view.showAll; }

    // The view of a fresh window over the record; rows reset, groups re-read.
    void load(const DsListViewSettings &record);
    void saveViewData(DsListViewSettings &record) const { view.save(record); }
    void restoreViewSettings(DsListViewSettings &record);

    // Rebuilds every row from the selected cue and the players (dslist.updateDsList).
    void updateDsList();
    // Re-reads visibility groups and dynamic flags, then lists the grids again.
    void redrawDsList();
    void rebuildOverview();
    // The time and progress of playing players; no events run inside.
    void updatePosition();

    // Toolbar.
    void setSplit(bool split);
    void setShowAll(bool on);
    void setGroupShown(int group, bool shown);
    void setCountdown(bool on);
    void stepFontSize(bool up, DsListViewSettings &record);

    // Rows.
    int selectedPlayer() const { return m_selectedPlayer; }
    void selectPlayer(int player);
    void clearSelection() { m_selectedPlayer = 0; }
    void menuStop();
    void menuPause();
    void menuFade();
    void cancelFade();

    // A position drag on a playing player's row.
    bool canSeek(int player) const;
    void beginSeek(int player, double fraction);
    void showSeekPosition(int player, double fraction);
    void applySeekPosition(int player);

    // Moves (copy: copies) the selected cue's entry of one player onto another; refused
    // for the header cue. True when anything was copied.
    bool canMoveFrom(int player) const;
    bool movedsdata(int source, int target, bool copy);
    // Whether files (paths in drop order) may be dropped: the first one is an audio file
    // and the selected cue is not the header cue.
    bool acceptsFiles(const QStringList &paths) const;
    // Puts the files on consecutive players from `startPlayer`, asking first when they do
    // not all fit or would replace data. The number placed.
    int addFiles(int startPlayer, const QStringList &paths);

private:
    void loadPlayerRowInfo();
    void fillStaticGrid();
    void fillDynamicGrid();
    void renumberLower();
    void refreshPlayerRow(int player);
    bool inUpperGrid(const OverviewRow &row) const;
    int selectedColumn() const;
    // Notes what the row now shows and tells the window which cells changed.
    void showCells(Grid grid, int player, bool icons);

    PlayerTable &m_players;
    PlayerEntryTable &m_entries;
    std::vector<DefaultRouting> &m_routing;
    int m_playerCount;
    std::vector<OverviewRow> m_rows; // players 0..count
    // What each shown row's cells last held, so only changed cells are repainted.
    struct Shown
    {
        QString cell;
        QString time;
        int icon = -1;
    };
    std::vector<Shown> m_shown;
    std::vector<int> m_upper;
    std::vector<int> m_lower;
    QString m_caption = QStringLiteral("WavPlayer File Overview");
    int m_selectedPlayer = 0;
};

} // namespace kvx

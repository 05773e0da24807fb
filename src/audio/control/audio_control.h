#pragma once
// Players at run time: a fired cue's column carried out player by player (open, prepare,
// pre-waits, start together; stop, fade, pause, resume, cancel-loop, duck actions), the
// pre-wait countdowns, the cue events inside files, follow-on after a file ends, and the
// transport of one or all players. UI thread only; the engine hands over what its render
// threads report through its event pump, in order.
#include "audio/control/audio_view_hooks.h"
#include "audio/control/player_entry.h"
#include "audio/control/start_position.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kvx {

class AudioEngine;
class CountdownTimer;
class EnginePlayers;
class OneShotTimer;
class PlayerEntryTable;
class PlayingFileWatch;
class TimerService;
struct PlayerState;

// What the audio control asks of the cue list. Unset hooks do nothing.
struct AudioCueListHooks
{
    std::function<void()> cueAdvance; // GO (the pending target, else the next cue)
    std::function<void(int cue)> goToCue; // GO of `cue` as the go-selected target
    std::function<void(int cue)> sendOnly;
    std::function<bool(int cue)> cueExists; // present and not deleted
    std::function<int(int cue)> playerColumn; // the cue's column; 0 = none
    // The player views were refreshed (-1: every player): the cue a GO fires next is read
    // ahead again, as a stop or a new entry may have changed what it needs.
    std::function<void(int player)> playerViewsRefreshed;
    // A play entry's file is missing or unreadable, or was deleted, cut short or written
    // over while it played (said once per file and reason, naming both; never a box, so
    // the show goes on).
    std::function<void(const QString &text)> reportFileProblem;
};

class AudioControl
{
public:
    // Countdowns and the view refresh bind to `timers` (null: the program's service).
    AudioControl(AudioEngine &engine, PlayerEntryTable &entries, TimerService *timers = nullptr);
    ~AudioControl();
    AudioControl(const AudioControl &) = delete;
    AudioControl &operator=(const AudioControl &) = delete;

    AudioCueListHooks cueList;

    // --- cue execution ------------------------------------------------------------------
    void runAudioCue(int column, int cueIndex);
    void preloadPlayerEntry(int column, int cueIndex);
    // The cue a GO is expected to fire next: its files are read ahead off the UI thread,
    // so that the GO opens nothing. Nothing the operator sees changes (unlike a preload).
    void readAheadCue(int column, int cueIndex);
    // A GO is under way (from its key on, before the cue list has picked the cue): a cycle
    // of the device that begins meanwhile waits for the start it may post, so a GO whose
    // key came just before the cycle is heard in it. goFinished(): the GO is over, and a
    // cycle no longer waits for a start it did not post.
    void goStarting();
    void goFinished();
    // A new, opened or closed show: its files are reported afresh.
    void forgetReportedFiles() { m_reportedFiles.clear(); }

    // --- pre-wait countdowns and view refresh -------------------------------------------
    void setPlayerWaitTimer(int player, int64_t ms);
    void stopSinglePlayerTimer(int player);
    void stopAllPlayerTimers();
    void checkExpiredTimer();
    void requestGuiUpdate(int player);
    // Program end: every countdown and the pending refresh are disarmed while the
    // application still runs (this object itself lives until the program exits).
    void destroyWaveTimer();

    // --- transport ----------------------------------------------------------------------
    // Restarts `player` from `frames` of its entry in `column` for `cue`: 0 started, 1 the
    // file could not be opened or prepared (the player is left stopped).
    int playPlayerFrom(int player, int column, int64_t frames, int cue);
    // Repositions a player (progress bar, mode 0): a paused one keeps the position for its
    // next resume, a playing one restarts from it. Mode 1 (the overview locked to the cue)
    // moves the whole cue: a paused cue is located and held until resume-all, a playing
    // one restarts there.
    void startPlayerEntry(int player, int64_t frames, int mode);
    void startWaitingPlayer(int player);
    void stopPlayer(int player, bool refresh);
    void stopAllPlayers();
    void stopAllPlayersAndRefresh();
    void pausePlayer(int player, bool refresh);
    void resumePlayer(int player, bool refresh);
    void pauseAllPlayers();
    void resumeAllPlayers();
    void togglePausePlayer(int player);
    void cancelLoopsByMode(int player);
    // OSC's loop cancel: asks the driver whenever the player plays, armed loops or not.
    void cancelPlayerLoop(int player);
    void clearWaitFlags();
    bool anyPlayerFading() const;
    void cancelAllFades();
    void endAllFades();

    // --- reports of the engine ----------------------------------------------------------
    void playerEnded(int player);
    void autoFollowCue(int player);
    // A cue event inside a file was passed: GO or send its target (bounds-checked).
    void handleCueEvent(int column, int player, int event);
    // The packed form (column << 16 | player << 8 | event).
    void handleCueEvent(uint32_t data)
    {
        handleCueEvent(int(data >> 16), int((data >> 8) & 0xFF), int(data & 0xFF));
    }

    int playerCount() const;

    // --- levels, mute/solo, views, start from a position ---
    AudioViewHooks views;
    AudioEngine &engine() { return m_engine; }

    // Levels (dB, -100 silence .. 0), pan (-100 left .. 100 right), fades and the system level.
    void setPlayerLevel(int player, float db);
    void setPlayerOutputLevel(int player, int output, float db);
    // Several (output, dB) of one player at once, as setPlayerOutputLevel for each, with the
    // gains worked out once: a Shift move of the routing mixer sets every output.
    void setPlayerOutputLevels(int player, std::span<const std::pair<int, float>> levels);
    void setPlayerPan(int player, float pan);
    // Every playing player takes the routing, level, pan and output levels of the entry it
    // holds again, replacing what was changed live.
    void reapplyRouting();
    void storeLiveLevels();
    void fadePlayer(int player, int seconds);
    void fadeAllPlayers(int seconds);
    void cancelPlayerFade(int player);
    void fadeTimerTick();
    void applySystemLevel();
    void setSystemLevel(float db);
    float systemLevelDb() const;
    bool systemMuted() const;
    void muteSystem();
    void unmuteSystem();

    // Mute and solo: while a solo is in force only soloed players are heard, else every
    // player that is not muted. Each returns 0.
    int mutePlayer(int player);
    int unmutePlayer(int player);
    int resetAllMutes();
    int soloPlayer(int player);
    int unsoloPlayer(int player);
    int resetAllSolos();
    int soloAddOn();
    int soloAddOff();
    bool soloActive() const { return m_soloActive != 0; }
    bool soloAddMode() const { return m_soloAddMode != 0; }

    // The views of the players, the GUI tick's meters and small queries.
    void refreshPlayerDisplays(bool onePlayer, int player);
    void refreshPlayerLists(int player);
    void refreshPlayerNames();
    // Every GUI tick: meters; every activeGuiStatsRefresh-th tick (3..8) also play status
    // and positions.
    void updateMetersAndPositions();
    int16_t activeGuiStatsRefresh = 4;
    // The engine's GUI tick runs this control's refresh in place of its own, so the views'
    // meters and play status follow the players.
    void takeOverGuiTick();
    void readPlayerLevels(int player);
    void clearPlayerRuntime(int player);
    void enablePlayerEntry(int player, int cue);
    void disablePlayerEntry(int player, int cue);
    float engineCpuUsage();
    QString driverName() const;
    // Sets entryFileRate and entryPlayLengthMs for the entry; false when either is not above 0.
    bool checkEntryRate(int player, int column);
    int32_t entryFileRate = 0;
    int32_t entryPlayLengthMs = 0;

    // Starting a cue's play entries as at `positionMs` after it fired, and holding them there.
    void startPlayerEntryFrom(int column, int32_t positionMs, int cueIndex);
    // False (nothing started) when the position leaves the 32-bit range.
    bool startPlayerEntryAt(int64_t minutes, int64_t seconds, int64_t hundredths, int column,
                            int cueIndex);
    void locatePausedCue(int column, int32_t positionMs, int cueIndex, int leaderPlayer);
    // The cue timeline's start from its cursor: every player stops, the column's play
    // entries start as at `cursorMs` with the lengths, rates and clip widths the timeline
    // reports (views.timelineTrack*), and the timeline is told just before they start.
    void playTimelineTrack(int column, int32_t cursorMs, int cueIndex);
    // The lists and plan of the last start from a position (players 0..64).
    const std::vector<int> &playersToStart() const { return m_playersToStart; }
    const std::vector<int> &playersToWait() const { return m_playersToWait; }
    const std::vector<PlayerStartPlan> &startPlan() const { return m_startPlan; }

private:
    PlayerState *state(int player);
    int cueColumn(int cue) const; // 0: no audio, or no such cue
    int startColumn(const PlayerState &s) const;
    // Opens and prepares a play entry; false (reported once per file) when its file is
    // missing or cannot be opened or prepared.
    // Why a file that is there did not open or prepare, in the operator's words.
    QString whyNotPlayable(const PlayerEntry &entry, int player);
    bool open(PlayerEntry &entry, int player, int column);
    // The files a GO (`go`) or a preload of the cue opens.
    std::vector<QString> filesToOpen(int column, int cueIndex, bool go);
    // Has the library open `files` at once ahead of open(); an empty list lets go of
    // those open() did not take.
    void openTogether(std::vector<QString> files);
    // Says `text` through reportFileProblem unless `key` was said already.
    void reportOnce(const QString &key, const QString &text);
    void expired(int player);

    AudioEngine &m_engine;
    PlayerEntryTable &m_entries;
    std::vector<std::unique_ptr<CountdownTimer>> m_waits; // players 0..64
    std::vector<int16_t> m_deferredExpiry;
    std::vector<QString> m_reportedFiles; // said once each, until the show changes
    std::unique_ptr<PlayingFileWatch> m_fileWatch;
    bool m_waitStartBusy = false;
    std::unique_ptr<OneShotTimer> m_guiTimer;
    bool m_guiRequestPending = false;
    int m_guiRequestPlayer = 0;

    // --- levels, mute/solo, views, start from a position ---
    // The column of the cue a player plays (0: none).
    int playingColumn(const PlayerState &s) const;
    void applyIfPlaying(int player);
    void muteDisplays();
    void soloDisplays();
    void setEntryDisabled(int player, int cue, int16_t disabled);
    // Plans, opens and prepares the column's play entries at the position (hold: a paused
    // cue is being located; timeline: the timeline's track figures stand in for the
    // entries' files) and fills the lists; pending events run once at the end.
    void prepareColumnFrom(int column, int32_t positionMs, int cueIndex, bool hold,
                           bool timeline = false);
    void startPrepared();
    int16_t m_soloActive = 0;
    int16_t m_soloAddMode = 0;
    int16_t m_guiStatsTick = 0;
    std::vector<int> m_playersToStart;
    std::vector<int> m_playersToWait;
    std::vector<PlayerStartPlan> m_startPlan;
};

// The program's audio control over audioEngine() and the show's player entries.
AudioControl &audioControl();

} // namespace kvx

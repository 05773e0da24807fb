#pragma once
// Players at run time: a fired cue's column carried out player by player (open, prepare,
// pre-waits, start together; stop, fade, pause, resume, cancel-loop, duck actions), the
// pre-wait countdowns, the cue events inside files, follow-on after a file ends, and the
// transport of one or all players. UI thread only; the engine hands over what its render
// threads report through its event pump, in order.
#include "audio/control/player_entry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class AudioEngine;
class CountdownTimer;
class EnginePlayers;
class OneShotTimer;
class PlayerEntryTable;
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
    std::function<void(int player)> refreshPlayerDisplays; // -1: every player
    // A play entry's file is missing or unreadable (said once per file; never a box, so the
    // show goes on).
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
    // next resume, a playing one restarts from it. Position mode 1 (whole cue) is the
    // start-from-position's.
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

private:
    PlayerState *state(int player);
    int startColumn(const PlayerState &s) const;
    // Opens and prepares a play entry; false (reported once per file) when its file is
    // missing or cannot be opened or prepared.
    bool open(PlayerEntry &entry, int player, int column);
    void expired(int player);

    AudioEngine &m_engine;
    PlayerEntryTable &m_entries;
    std::vector<std::unique_ptr<CountdownTimer>> m_waits; // players 0..64
    std::vector<int16_t> m_deferredExpiry;
    std::vector<QString> m_reportedFiles; // said once each, until the show changes
    bool m_waitStartBusy = false;
    std::unique_ptr<OneShotTimer> m_guiTimer;
    bool m_guiRequestPending = false;
    int m_guiRequestPlayer = 0;
};

// The program's audio control over audioEngine() and the show's player entries.
AudioControl &audioControl();

} // namespace kvx

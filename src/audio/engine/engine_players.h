#pragma once
// The players of both drivers. A player's file is one decode stream: driver 1 adds it
// (paused) to the mixer of its bus's pair, or splits it once per mapped bus for multi
// routing; driver 0 splits it onto the output device of each bus it plays on. Opening,
// preparing, playing, pausing, stopping, loops, end and cue-event syncs, levels, pan,
// routing and the fades of the fade timer. UI thread only. The syncs run on the render
// thread and never touch PlayerState: they post records that drainEvent() applies here,
// in order.
#include "audio/engine/player_state.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/decode/file_stamp.h"
#include "platform/containers/array_2d.h"

#include <QHash>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kvx {

class AudioEngine;
class WaveEngineAsio;
struct PlayerEntry;

// What the player operations need of the audio control: its timers, the end of a player,
// the follow-on cue and the cue events. Unset hooks do nothing.
struct PlayerHooks
{
    std::function<void()> startGuiTimer;
    std::function<void()> stopGuiTimer;
    std::function<void()> startFadeTimer;
    std::function<void()> stopFadeTimer;
    std::function<void(int player)> playerEnded; // after the engine's own clean-up
    std::function<void(int player)> autoFollowCue; // fires the next cue
    std::function<void(int column, int player, int event)> cueEvent;
    std::function<void(int player)> refresh; // -1: every player view
    std::function<void()> stopAll; // every player, its timers and views (a device was lost)
};

// The audio control's globals the players read (copied when the audio system starts).
struct PlayerGlobals
{
    float systemLevelDb = 0;
    int16_t systemMuted = 0;
    int16_t enableLoop2 = 0;
    int16_t cancelLoopMode = 0; // 0 active and upcoming loops, 1 active loops only
    int16_t freeLater = 0; // multi-routing splits freed together once nothing plays
    float activeXFadeCurve = 6.f;
    int32_t fadeTimerPeriod = 50; // ms
    float levelSlideTime = 0.05f; // s
    int16_t guiTimerRunning = 0;
    int16_t fadeTimerRunning = 0;
};

// Record kinds the syncs post (UiEvent::kind); the handle is the decode stream.
namespace PlayerEvent {
inline constexpr uint32_t Finished = audio::kFirstUserEvent + 1;
inline constexpr uint32_t LoopPass = audio::kFirstUserEvent + 2; // value: loop << 32 | pass
inline constexpr uint32_t LoopDone = audio::kFirstUserEvent + 3; // value: loop << 32 | pass
inline constexpr uint32_t LoopEnter = audio::kFirstUserEvent + 4; // value: loop << 32
inline constexpr uint32_t AutoFade = audio::kFirstUserEvent + 5;
inline constexpr uint32_t CueEvent = audio::kFirstUserEvent + 6; // value: column/player/event
} // namespace PlayerEvent

class EnginePlayers
{
public:
    EnginePlayers(AudioEngine &engine, WaveEngineAsio &asio, PlayerTable &table);
    ~EnginePlayers();

    PlayerHooks hooks;
    PlayerGlobals globals;

    // --- opening and preparing ------------------------------------------------------------
    // 0 when the decode stream is open, 1 when not (wavOpenFile and asioOpenFile). `known`:
    // the file's stamp when the caller has just taken it.
    int16_t asioOpenFile(PlayerEntry &entry, PlayerState &state, int player,
                         const FileStamp *known = nullptr);
    // Works out the date texts of files a GO is expected to open, so that the GO does not:
    // the text needs the local time zone, which costs more than a player's whole start.
    void learnFileDates(const std::vector<QString> &paths);
    // 0 when ready to play, 1 when not (wavPrepareBuffer and asioPrepareBuffer). `startOffset` in
    // frames: absolute, or from the start marker when `relative`; 0 starts at the start marker.
    int16_t asioPrepareBuffer(int32_t startOffset, PlayerState &state, const PlayerEntry &entry,
                              int player, int column, bool fadeIn, bool relative);

    // Why the player's routing in `entry` cannot sound here (prepare refuses it): the bus
    // it is routed to, when the bus map has no such bus or it has no output now; 0 when it
    // reaches no bus at all (multi routing with no bus that has an output); nothing when it
    // can sound.
    std::optional<int> unroutableBus(const PlayerEntry &entry, int player) const;

    // --- playing ------------------------------------------------------------------------
    void playPlayer(PlayerState &state, int player);
    // Starts every listed player on the same output frame, the first one their files
    // allow (driver 1); never waits.
    void playPlayers(const std::vector<int> &players);
    void pausePlayer(PlayerState &state, int player);
    void resumePlayer(PlayerState &state, int player);
    void stopPlayer(PlayerState &state, int player, bool report);
    void resetPlayerState(PlayerState &state, int player, bool report);
    void finishPlayer(int player);
    void readLevels(PlayerState &state, PlayerRuntime &runtime, int player);
    void cancelLoops(PlayerState &state, int player);
    void stopIdleTimers();
    void stopGuiTimerIfIdle();
    void stopFadeTimerIfIdle();
    // The GUI tick: meters and positions of every playing player, finishing ended ones.
    void guiTick();
    // A record the syncs posted (AudioEngine's event pump hands them here).
    void drainEvent(const audio::UiEvent &event);

    // --- levels and routing -------------------------------------------------------------
    void applyLevels(PlayerState &state, int player, bool force, bool immediate);
    void setupRouting(const PlayerEntry &entry, PlayerState &state, int player, bool fadeIn);
    void applyRouting(const PlayerEntry &entry, PlayerState &state, int player);

    // --- fades --------------------------------------------------------------------------
    void startFadeOut(int32_t seconds, PlayerState &state, int player);
    void startFadeIn(PlayerState &state, int player, float startDb, float targetDb,
                     int32_t milliseconds);
    void fadeToEntryLevels(const PlayerEntry &entry, PlayerState &state, int player,
                           bool keepOutputs, bool keepLevel);
    void crossFadeToEntryLevels(const PlayerEntry &entry, PlayerState &state, int player,
                                bool keepOutputs, bool keepLevel);
    void duckPlayer(const PlayerEntry &entry, PlayerState &state, float depthDb);
    void unduckPlayer(const PlayerEntry &entry, PlayerState &state);
    void fadeStep();
    void cancelFade(int player);
    void endAllFades();

    // What the render thread knows of one player; its syncs read it (owned here).
    struct SyncSide;

private:
    // The handle arrays of the active driver (0 the ALSA devices, 1 JACK or offline pairs).
    struct Arrays
    {
        std::vector<audio::Handle> &decode;
        Array2D<audio::Handle> &splits;
        std::vector<audio::Handle> &monoFx;
        std::vector<audio::SyncHandle> &loop1Wrap;
        std::vector<audio::SyncHandle> &loop2Wrap;
        std::vector<audio::SyncHandle> &end; // driver 0: the decode stream's end sync
        Array2D<audio::SyncHandle> &cueEvents;
    };
    bool windows() const;
    Arrays arrays() const;
    audio::Handle primarySplit(const PlayerState &state, int player) const;
    audio::DeviceId firstDevice() const;
    void setSounding(const PlayerState &state, int player, bool sound);
    // What playing a player means besides sounding: its state and the timers.
    void markPlaying(PlayerState &state);
    PlayerState &state(int player) { return m_table.states[size_t(player)]; }
    bool validPlayer(int player) const
    {
        return player >= 0 && size_t(player) < m_table.states.size();
    }
    audio::Handle decode(int player) const;
    std::vector<audio::Handle> playbackChannels(const PlayerState &state, int player) const;
    int64_t toFrames(const PlayerState &state, int64_t bytes) const;
    void setLoop(const PlayerEntry &entry, PlayerState &state, int loop, bool considered);
    int16_t routePlayer(const PlayerEntry &entry, PlayerState &state, int player);
    // The routing type and patch the player plays `entry` with: a fixed default routing
    // overrides the entry's.
    std::pair<int16_t, int16_t> routingOf(const PlayerEntry &entry, int player) const;
    void freePlayerStreams(int player);
    void startFade(PlayerState &state);
    void duckTo(const PlayerEntry &entry, PlayerState &state, float targetDb);
    int32_t fadeSteps(float seconds, int minimum) const;
    void setEntryFade(const PlayerEntry &entry, PlayerState &state, bool keepOutputs,
                      bool keepLevel, bool cross);
    float entryOutputLevel(const PlayerEntry &entry, int16_t group, int output) const;

    const QString &fileDateText(const QString &path, const FileStamp &stamp);

    AudioEngine &m_engine;
    WaveEngineAsio &m_asio;
    PlayerTable &m_table;
    std::vector<std::unique_ptr<SyncSide>> m_sync; // per player, stable addresses
    float m_duckReturnDefault = 0;
    struct KnownDate
    {
        int64_t modifiedNs = 0;
        QString text;
    };
    QHash<QString, KnownDate> m_fileDates; // per path, as of its last change seen
};

} // namespace kvx

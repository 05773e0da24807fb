/*
 * Carries out a fired cue player by player and keeps the per-player state that the engine, the
 * countdowns and the views share. A GO or a preload lists its files, has the library open them
 * together, and then opens and prepares each entry in turn; after a GO the ready players start as
 * one group and the rest wait on countdowns. The engine reports back through hooks installed by
 * the constructor and cleared by the destructor. State flags use -1 for set and 0 for clear. View
 * updates are mostly queued through one short timer, so a burst of changes causes one refresh.
 */
#include "audio/control/audio_control.h"
#include "platform/call_hook.h"

#include "audio/control/playing_file_watch.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/engine_players.h"
#include "platform/audio/audio_library.h"
#include "platform/numeric/numeric.h"
#include "platform/timer/countdown_timer.h"
#include "platform/timer/one_shot_timer.h"
#include "show/player_entry_table.h"
#include "show/show_data.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kvx {

namespace {

constexpr int kTimedPlayers = 65; // countdowns of players 0..64
constexpr int kGuiRefreshMs = 100;
constexpr float kDuckDepthDb = 18.f;

// The numbers are implicit and are compared with PlayerEntry::action, so Play is 0, CancelLoop 5
// and Unduck 11. Inserting a name in the middle would change what existing entries do; a value
// outside the list falls to the default branch of runAudioCue and does nothing.
enum Action : int16_t {
    Play = 0,
    Stop,
    Fade,
    Pause,
    Resume,
    CancelLoop,
    GroupFade,
    GroupCrossFade,
    AllFade,
    AllCrossFade,
    Duck,
    Unduck
};

// Why a file that is there cannot be played, in the operator's words.
QString unplayableReason(const QString &path)
{
    // Tested before the format check, so that an empty file gets its own wording rather than
    // whatever result the check would give for it.
    if (QFileInfo(path).size() == 0)
        return QStringLiteral("the file is empty");
    const AudioFileInfo info = AudioFileCheck::verifyAudioFile(path);
    switch (info.result) {
    case AudioFileResult::UnknownFormat:
        return QStringLiteral("not an audio format the program reads, or damaged");
    case AudioFileResult::Codec:
        return QStringLiteral("no decoder for its codec");
    case AudioFileResult::SampleFormat:
        return QStringLiteral("its sample format is not supported");
    case AudioFileResult::TooManyChannels:
        return QStringLiteral("%1 channels, more than a player plays").arg(info.channels);
    case AudioFileResult::TooLong:
        return QStringLiteral("too long to be played");
    case AudioFileResult::CannotOpen:
        return QStringLiteral("the file cannot be read");
    default:
        return QStringLiteral("its header or data could not be used");
    }
}

} // namespace

AudioControl &audioControl()
{
    // Built on the first call and kept until the program exits. It holds references to the engine
    // and the entry table, so both must outlive it.
    static AudioControl control(audioEngine(), showData().playerEntries);
    return control;
}

AudioControl::AudioControl(AudioEngine &engine, PlayerEntryTable &entries, TimerService *timers)
    : m_engine(engine)
    , m_entries(entries)
    , m_deferredExpiry(kTimedPlayers, 0)
    , m_guiTimer(std::make_unique<OneShotTimer>(timers))
{
    m_fileWatch = std::make_unique<PlayingFileWatch>(
        timers,
        [this](int player, const QString &path, const QString &reason) {
            // The key is the first word of the reason, a newline and the path, so one file can be
            // reported once for each kind of trouble: a reason starting "cut short" gives "cut",
            // newline, path. The newline also keeps these keys apart from the bare path that
            // open() uses, so a failed open does not silence a later problem during play.
            reportOnce(
                reason.section(QLatin1Char(' '), 0, 0) + QLatin1Char('\n') + path,
                QStringLiteral("Audio file %1 (player %2): %3").arg(reason).arg(player).arg(path));
        },
        [this](int player) {
            // Tells the watch whether the player still has a use for its file: a waiting or
            // preloaded player has it open and prepared although nothing sounds yet.
            const PlayerState *s = state(player);
            return s && (s->playing || s->waiting || s->preloadedCue);
        });
    for (int p = 0; p < kTimedPlayers; ++p) {
        auto t = std::make_unique<CountdownTimer>(timers);
        t->setTag(p);
        t->setTickIntervalMs(0);
        t->setExpiryHandler([this, p] { expired(p); });
        m_waits.push_back(std::move(t));
    }
    m_guiTimer->setIntervalMs(kGuiRefreshMs);
    // The pending flag and player are reset before the refresh runs, so a request made during the
    // refresh arms the timer again instead of being lost. A player of -1 means all of them, hence
    // the first argument is false then.
    m_guiTimer->setTimeoutHandler([this] {
        m_guiRequestPending = false;
        const int player = m_guiRequestPlayer;
        m_guiRequestPlayer = 0;
        refreshPlayerDisplays(player != -1, player);
    });
    // There is one set of hooks per engine, so a second control built over the same engine would
    // take the reports away from the first.
    PlayerHooks &hooks = m_engine.players().hooks;
    hooks.playerEnded = [this](int p) {
        playerEnded(p);
    };
    hooks.autoFollowCue = [this](int p) {
        autoFollowCue(p);
    };
    hooks.cueEvent = [this](int column, int player, int event) {
        handleCueEvent(column, player, event);
    };
    hooks.refresh = [this](int p) {
        requestGuiUpdate(p);
    };
    hooks.stopAll = [this] {
        stopAllPlayersAndRefresh();
    };
}

// The hooks capture this object, so they must be gone before its members are. The engine still has
// to exist at this point.
AudioControl::~AudioControl()
{
    PlayerHooks &hooks = m_engine.players().hooks;
    hooks.playerEnded = nullptr;
    hooks.autoFollowCue = nullptr;
    hooks.cueEvent = nullptr;
    hooks.refresh = nullptr;
    hooks.stopAll = nullptr;
}

// The smaller of the engine's setting and the table's size, so that a loop from 1 to this count
// gets a non-null state() for each player.
int AudioControl::playerCount() const
{
    return std::min<int>(m_engine.playerCount, m_engine.playerTable().count());
}

// The upper bound is inclusive because slot 0 is a player too, used for auditions: a count of 64
// gives valid indexes 0 to 64. Outside that range the result is null, which callers taking a
// player number from elsewhere must check.
PlayerState *AudioControl::state(int player)
{
    PlayerTable &t = m_engine.playerTable();
    return player >= 0 && player <= t.count() ? &t.states[size_t(player)] : nullptr;
}

// The player must be a valid index, as its state is used unchecked. On success the file is open,
// its buffer is prepared from frame 0 and the watch knows it, but nothing sounds until the player
// is started.
bool AudioControl::open(PlayerEntry &entry, int player, int column)
{
    EnginePlayers &players = m_engine.players();
    PlayerState &s = *state(player);
    // One look at the file serves the checks of the open and the watch while it plays: the
    // one taken when it was opened for this GO, when it was.
    const FileStamp stamp = m_engine.library().stampOfFileToOpen(entry.filePath);
    const bool present = stamp.exists;
    // The order matters: a missing file is never handed to the engine, and the buffer is prepared
    // only after the open returned 0, which means success.
    if (present && players.asioOpenFile(entry, s, player, &stamp) == 0
        && players.asioPrepareBuffer(0, s, entry, player, column, true, false) == 0) {
        m_fileWatch->opened(player, entry.filePath, stamp);
        return true;
    }
    // reportOnce() makes the same test, but its text is built before the call. Leaving here spares
    // a known bad file another full check by whyNotPlayable() on every GO.
    if (std::find(m_reportedFiles.begin(), m_reportedFiles.end(), entry.filePath)
        != m_reportedFiles.end())
        return false;
    reportOnce(entry.filePath,
               present ? QStringLiteral("Audio file could not be played (player %1): %2 - %3")
                             .arg(player)
                             .arg(entry.filePath, whyNotPlayable(entry, player))
                       : QStringLiteral("Audio file not found (player %1): %2")
                             .arg(player)
                             .arg(entry.filePath));
    return false;
}

QString AudioControl::whyNotPlayable(const PlayerEntry &entry, int player)
{
    // A good file on a bus that cannot sound is not the file's fault.
    const std::optional<int> bus = m_engine.players().unroutableBus(entry, player);
    // No value means the routing is not to blame, so the file itself is examined. Otherwise 0
    // stands for no usable bus at all and a higher number names the bus at fault; the test against
    // the map's size also guards the indexing for its name.
    if (!bus)
        return unplayableReason(entry.filePath);
    if (*bus == 0)
        return QStringLiteral("none of the buses it is routed to has an output here");
    if (*bus > m_engine.busCount || size_t(*bus) >= m_engine.show().busMap.size())
        return QStringLiteral("it is routed to bus %1, which the bus map does not have").arg(*bus);
    return QStringLiteral("it is routed to bus %1 (%2), which has no output here")
        .arg(*bus)
        .arg(m_engine.show().busMap[size_t(*bus)].busName);
}

void AudioControl::reportOnce(const QString &key, const QString &text)
{
    if (std::find(m_reportedFiles.begin(), m_reportedFiles.end(), key) != m_reportedFiles.end())
        return;
    m_reportedFiles.push_back(key);
    callHook(cueList.reportFileProblem, text);
}

// --- cue execution -----------------------------------------------------------------------------

void AudioControl::runAudioCue(int column, int cueIndex)
{
    // Its start is coming: the device's next cycle waits for it rather than go by.
    if (m_engine.audioEngineRunning)
        m_engine.library().announceStart();
    EnginePlayers &players = m_engine.players();
    std::vector<int> toWait;
    std::vector<int> toStart;
    // Every file this GO opens, opened at once off this thread (and filled there): the
    // loop below takes them over.
    openTogether(filesToOpen(column, cueIndex, true));
    // Players count from 1 here, so slot 0, the audition player, is never touched by a cue.
    const int count = playerCount();
    for (int p = 1; p <= count; ++p) {
        if (!m_entries.contains(p, column))
            continue;
        PlayerEntry &e = m_entries.entry(p, column);
        PlayerState &s = *state(p);
        if (e.disabled)
            continue;
        const int16_t follow = e.autoFollow ? -1 : 0;
        // Records which cue last addressed the player and the kind of fade: 0 for a single fade or
        // a duck, 1 for a group or all fade, 2 for a cross-fade. It is set even when the player is
        // idle and no fade follows.
        auto fadeTarget = [&](int16_t mode) {
            s.cueIndex = int16_t(cueIndex);
            s.fadeKind = mode;
        };
        switch (e.action) {
        case Play:
            if (e.filePath.isEmpty())
                break;
            if (s.playing)
                stopPlayer(p, false);
            // A missing or unreadable file silences this player only.
            if (s.preloadedCue != cueIndex && !open(e, p, column))
                continue;
            s.preloadedCue = 0;
            // A pre-wait takes precedence over a free start: an entry with both is started by its
            // countdown. The rest are collected, so that they start together after the loop rather
            // than one by one as their files get ready.
            if (e.waitTime > 0)
                toWait.push_back(p);
            else if (e.syncPlayer)
                players.playPlayer(s, p); // "Freesync": as soon as it is ready
            else
                toStart.push_back(p);
            s.startCue = int16_t(cueIndex);
            s.cueIndex = int16_t(cueIndex);
            s.autoFollow = follow;
            break;
        case Stop:
            if (s.playing || s.waiting)
                stopPlayer(p, false);
            break;
        case Fade:
            fadeTarget(0);
            if (s.playing)
                players.fadeToEntryLevels(e, s, p, true, false);
            // A player still in its pre-wait has nothing to fade, so a fade to silence (-100 dB)
            // cancels its start instead. A fade to any other level leaves the countdown running.
            if (e.level() == -100.f && s.waiting)
                stopPlayer(p, false);
            s.autoFollow = follow;
            break;
        case Pause:
            pausePlayer(p, false);
            break;
        case Resume:
            resumePlayer(p, false);
            break;
        case CancelLoop:
            cancelLoopsByMode(p);
            break;
        case GroupFade:
        case GroupCrossFade:
        case AllFade:
        case AllCrossFade: {
            const bool cross = e.action == GroupCrossFade || e.action == AllCrossFade;
            const bool group = e.action == GroupFade || e.action == GroupCrossFade;
            // For example, GroupCrossFade gives kind 2 with the group flag true, while AllFade
            // gives kind 1 with it false.
            fadeTarget(cross ? 2 : 1);
            if (s.playing) {
                if (cross)
                    players.crossFadeToEntryLevels(e, s, p, false, group);
                else
                    players.fadeToEntryLevels(e, s, p, false, group);
            }
            s.autoFollow = follow;
            break;
        }
        case Duck:
        case Unduck:
            fadeTarget(0);
            if (s.playing) {
                if (e.action == Duck)
                    players.duckPlayer(e, s, kDuckDepthDb);
                else
                    players.unduckPlayer(e, s);
            }
            s.autoFollow = follow;
            break;
        default:
            break;
        }
    }
    // Countdowns are armed only now, when each file of the cue has been opened, so the time spent
    // on later players does not eat into the waits of earlier ones. The wait is already in
    // milliseconds and is only rounded: 1500.4 becomes 1500.
    for (int p : toWait) {
        setPlayerWaitTimer(p, std::llround(double(m_entries.at(p, column).waitTime)));
        state(p)->waiting = -1;
    }
    openTogether({}); // any the loop did not take
    players.playPlayers(toStart);
    players.stopFadeTimerIfIdle();
    requestGuiUpdate(-1);
}

void AudioControl::preloadPlayerEntry(int column, int cueIndex)
{
    openTogether(filesToOpen(column, cueIndex, false));
    const int count = playerCount();
    for (int p = 1; p <= count; ++p) {
        if (!m_entries.contains(p, column))
            continue;
        PlayerEntry &e = m_entries.entry(p, column);
        PlayerState &s = *state(p);
        // A player in its pre-wait holds the prepared file it is about to start: opening
        // another over it would start the wrong file when the wait runs out.
        if (e.disabled || e.filePath.isEmpty() || e.action != Play || s.playing || s.waiting)
            continue;
        // Cleared before the open, so that a failed open does not leave the player marked as ready
        // for an earlier cue, which would make a GO skip its own open.
        s.preloadedCue = 0;
        if (!open(e, p, column))
            continue;
        s.startCue = s.cueIndex = s.preloadedCue = int16_t(cueIndex);
    }
    openTogether({});
}

// The conditions here mirror those under which runAudioCue and preloadPlayerEntry call open().
// They must change together, or files are opened that nobody takes, or are missed and opened one
// at a time. A column or cue below 1 gives an empty list, and a file used by two players is listed
// twice.
std::vector<QString> AudioControl::filesToOpen(int column, int cueIndex, bool go)
{
    std::vector<QString> files;
    const int count = playerCount();
    files.reserve(size_t(std::max(count, 0)));
    for (int p = 1; column > 0 && cueIndex > 0 && p <= count; ++p) {
        if (!m_entries.contains(p, column))
            continue;
        const PlayerEntry &e = m_entries.at(p, column);
        const PlayerState &s = *state(p);
        // A GO stops busy players and opens all but those preloaded for it; a preload
        // opens every idle one.
        const bool opens = go ? s.preloadedCue != cueIndex : !s.playing && !s.waiting;
        if (!e.disabled && e.action == Play && !e.filePath.isEmpty() && opens)
            files.push_back(e.filePath);
    }
    return files;
}

void AudioControl::openTogether(std::vector<QString> files)
{
    if (m_engine.audioEngineRunning)
        m_engine.library().openFilesTogether(
            std::move(files), numeric::roundToInt(m_engine.active().activeSampleRate));
}

// runAudioCue announces the start again itself, so a cue run without this call is still waited
// for.
void AudioControl::goStarting()
{
    if (m_engine.audioEngineRunning)
        m_engine.library().announceStart();
}

void AudioControl::goFinished()
{
    if (m_engine.audioEngineRunning)
        m_engine.library().withdrawStart();
}

// Asks for the list as a GO would, so files of players that are busy now are included. The dates
// must be learned first, because the list is moved into the library call after it.
void AudioControl::readAheadCue(int column, int cueIndex)
{
    if (!m_engine.audioEngineRunning)
        return;
    std::vector<QString> files = filesToOpen(column, cueIndex, true);
    m_engine.players().learnFileDates(files);
    m_engine.library().readAheadFiles(std::move(files),
                                      numeric::roundToInt(m_engine.active().activeSampleRate));
}

// --- countdowns and refresh --------------------------------------------------------------------

void AudioControl::setPlayerWaitTimer(int player, int64_t ms)
{
    if (player < 0 || player >= kTimedPlayers)
        return;
    CountdownTimer &t = *m_waits[size_t(player)];
    // Switching the countdown off first makes it run its full new length even if it was already
    // counting. A deferred expiry left from the previous wait is dropped below, or it would start
    // the player at once.
    t.setEnabled(false);
    t.setDurationMs(ms);
    t.setEnabled(true);
    m_deferredExpiry[size_t(player)] = 0;
}

void AudioControl::stopSinglePlayerTimer(int player)
{
    if (player < 0 || player >= kTimedPlayers)
        return;
    m_waits[size_t(player)]->setEnabled(false);
    m_deferredExpiry[size_t(player)] = 0;
}

void AudioControl::stopAllPlayerTimers()
{
    for (int p = 1; p <= playerCount() && p < kTimedPlayers; ++p)
        stopSinglePlayerTimer(p);
    m_waitStartBusy = false;
    clearWaitFlags();
}

// The busy flag is held from here until checkExpiredTimer() finds nothing more to start, so
// waiting players are started strictly one after another.
void AudioControl::expired(int player)
{
    // A start that lets events run may see another countdown run out: that one waits its turn.
    if (m_waitStartBusy) {
        m_deferredExpiry[size_t(player)] = -1;
        return;
    }
    m_waitStartBusy = true;
    startWaitingPlayer(player);
}

// Starts one deferred player per call; startWaitingPlayer() calls back here, so the queue drains
// by itself. If 7 and then 5 run out while 3 is starting, 5 goes next and then 7, by number and
// not by time, and only then is the busy flag released.
void AudioControl::checkExpiredTimer()
{
    for (int p = 0; p <= playerCount() && p < kTimedPlayers; ++p) {
        if (m_deferredExpiry[size_t(p)]) {
            m_deferredExpiry[size_t(p)] = 0;
            startWaitingPlayer(p);
            return;
        }
    }
    m_waitStartBusy = false;
}

void AudioControl::destroyWaveTimer()
{
    for (int p = 0; p < kTimedPlayers; ++p)
        stopSinglePlayerTimer(p);
    m_waitStartBusy = false;
    m_guiTimer->stop();
    m_guiRequestPending = false;
    m_guiRequestPlayer = 0;
    m_fileWatch->clear();
}

// The timer is not restarted by later requests, so a steady stream of them cannot postpone the
// refresh. Two requests widen it even for the same player: 3 gives 3, then 3 again gives -1.
void AudioControl::requestGuiUpdate(int player)
{
    if (!m_guiRequestPending) {
        m_guiRequestPending = true;
        m_guiTimer->start();
    }
    // Two requests before the refresh runs widen it to every player.
    m_guiRequestPlayer = m_guiRequestPlayer == 0 ? player : -1;
}

// --- transport ---------------------------------------------------------------------------------

int AudioControl::cueColumn(int cue) const
{
    return cueList.playerColumn ? cueList.playerColumn(cue) : 0;
}

int AudioControl::startColumn(const PlayerState &s) const
{
    return cueColumn(s.startCue);
}

int AudioControl::playPlayerFrom(int player, int column, int64_t frames, int cue)
{
    PlayerState *s = state(player);
    if (!s || !m_entries.contains(player, column))
        return 1;
    EnginePlayers &players = m_engine.players();
    if (s->playing)
        players.stopPlayer(*s, player, true);
    PlayerEntry &e = m_entries.entry(player, column);
    // The position is held within 0 to INT32_MAX because the engine takes 32-bit frames. A failure
    // of either step stops the player again, so no half-opened file stays behind.
    if (players.asioOpenFile(e, *s, player) != 0
        || players.asioPrepareBuffer(int32_t(std::clamp<int64_t>(frames, 0, INT32_MAX)), *s, e,
                                     player, column, false, false)
            != 0) {
        players.stopPlayer(*s, player, true);
        return 1;
    }
    m_fileWatch->opened(player, e.filePath);
    players.playPlayer(*s, player);
    s->startCue = s->cueIndex = int16_t(cue);
    s->seekPending = 0;
    requestGuiUpdate(player);
    return 0;
}

void AudioControl::startPlayerEntry(int player, int64_t frames, int mode)
{
    PlayerState *s = state(player);
    if (!s || (mode != 0 && mode != 1))
        return;
    frames = std::max<int64_t>(frames, 0);
    // Set around the whole move, so that the stop inside a restart is not taken for the end of the
    // file.
    s->restarting = -1;
    if (mode == 1) {
        // The whole cue follows the player's position, as a time from the cue's start.
        const int32_t ms = s->sampleRate > 0
            ? int32_t(std::nearbyint(double(frames) / s->sampleRate * 1000.0))
            : 0;
        if (s->paused) {
            s->pausedSeekMs = ms;
            locatePausedCue(startColumn(*s), ms, s->startCue, player);
        } else {
            startPlayerEntryFrom(startColumn(*s), ms, s->startCue);
        }
    } else if (s->paused) {
        // Moving the bar of a paused player does not start it.
        s->pausedSeekPosition = frames;
        // Makes the next resumePlayer() restart from the stored position instead of continuing
        // where the player was paused.
        s->seekPending = -1;
    } else if (playPlayerFrom(player, startColumn(*s), frames, s->startCue) > 0) {
        // The failed restart has stopped the player while its end was being held back, so the
        // state and the views are cleared here.
        playerEnded(player);
    }
    s->restarting = 0;
}

void AudioControl::startWaitingPlayer(int player)
{
    if (PlayerState *s = state(player)) {
        m_engine.players().playPlayer(*s, player);
        s->waiting = 0;
    }
    // Called even when the player has no state, since this is what starts the next deferred player
    // or releases the busy flag.
    checkExpiredTimer();
    requestGuiUpdate(player);
}

void AudioControl::stopPlayer(int player, bool refresh)
{
    PlayerState *s = state(player);
    if (!s || (!s->playing && !s->waiting))
        return;
    // A player that is only waiting has not started in the engine, so stopping its countdown is
    // enough. One that is playing goes through the engine's stop.
    if (s->waiting && !s->playing)
        stopSinglePlayerTimer(player);
    else
        m_engine.players().stopPlayer(*s, player, false);
    s->fileName = QStringLiteral("<No File Playing>");
    s->filePath.clear();
    s->autoFollow = 0;
    s->waiting = 0;
    PlayerRuntime &r = m_engine.playerTable().runtime[size_t(player)];
    r = PlayerRuntime {};
    if (refresh)
        refreshPlayerDisplays(true, player);
}

void AudioControl::stopAllPlayers()
{
    // Begins at 0, so that an audition is stopped as well.
    for (int p = 0; p <= playerCount(); ++p)
        stopPlayer(p, false);
    EnginePlayers &players = m_engine.players();
    players.stopIdleTimers();
    stopAllPlayerTimers();
    players.globals.fadeTimerRunning = 0;
    callHook(players.hooks.stopFadeTimer);
    if (AudioViewHooks::ask(views.timelineVisible))
        AudioViewHooks::tell(views.timelineStopPlayback);
    refreshPlayerDisplays(false, 0);
}

void AudioControl::stopAllPlayersAndRefresh()
{
    stopAllPlayers();
    requestGuiUpdate(-1);
}

void AudioControl::pausePlayer(int player, bool refresh)
{
    PlayerState *s = state(player);
    if (!s || !s->playing)
        return;
    m_engine.players().pausePlayer(*s, player);
    if (refresh)
        requestGuiUpdate(player);
}

void AudioControl::resumePlayer(int player, bool refresh)
{
    PlayerState *s = state(player);
    if (!s || !s->playing)
        return;
    if (s->paused && s->seekPending) {
        // Restarted where it was moved to, keeping its follow-on as a move while playing
        // does: the stop inside the restart reports no end.
        s->restarting = -1;
        playPlayerFrom(player, startColumn(*s), s->pausedSeekPosition, s->startCue);
        s->restarting = 0;
    } else {
        m_engine.players().resumePlayer(*s, player);
    }
    s->seekPending = 0;
    s->pauseSeekLeader = 0;
    if (refresh)
        requestGuiUpdate(player);
}

void AudioControl::pauseAllPlayers()
{
    for (int p = 1; p <= playerCount(); ++p)
        pausePlayer(p, false);
    requestGuiUpdate(-1);
}

void AudioControl::resumeAllPlayers()
{
    // A cue located while paused restarts whole from its leader's position, once.
    std::vector<std::pair<int, int32_t>> restarts; // cue, position in ms
    for (int p = 1; p <= playerCount(); ++p) {
        PlayerState *s = state(p);
        // Players without a leader resume on their own. Those with one belong to a cue moved while
        // paused: if cue 7 holds players 2, 3 and 4 with leader 3 at 12000 ms, the list gets the
        // single pair 7 and 12000. The restarts wait until after the loop, so that they do not
        // change players it has yet to look at.
        if (s->pauseSeekLeader < 1) {
            resumePlayer(p, false);
        } else {
            const int cue = s->startCue;
            const bool listed = std::any_of(restarts.begin(), restarts.end(),
                                            [cue](const auto &r) { return r.first == cue; });
            const PlayerState *leader = state(s->pauseSeekLeader);
            if (!listed)
                restarts.emplace_back(cue, leader ? leader->pausedSeekMs : 0);
        }
        s->pauseSeekLeader = 0;
    }
    for (const auto &[cue, ms] : restarts) {
        startPlayerEntryFrom(cueColumn(cue), ms, cue);
    }
    requestGuiUpdate(-1);
}

void AudioControl::togglePausePlayer(int player)
{
    PlayerState *s = state(player);
    if (!s || !s->playing)
        return;
    if (s->paused)
        resumePlayer(player, true);
    else
        pausePlayer(player, true);
}

void AudioControl::cancelLoopsByMode(int player)
{
    PlayerState *s = state(player);
    if (s && s->playing && (s->loop1Active || s->loop2Active))
        m_engine.players().cancelLoops(*s, player);
}

void AudioControl::cancelPlayerLoop(int player)
{
    PlayerState *s = state(player);
    if (s && s->playing)
        m_engine.players().cancelLoops(*s, player);
}

void AudioControl::clearWaitFlags()
{
    for (int p = 1; p <= playerCount(); ++p)
        state(p)->waiting = 0;
}

bool AudioControl::anyPlayerFading() const
{
    // The cast is there only because playerTable() is not callable on a const engine; the table is
    // just read.
    const PlayerTable &t = const_cast<AudioEngine &>(m_engine).playerTable();
    for (int p = 1; p <= playerCount(); ++p)
        if (t.states[size_t(p)].fading)
            return true;
    return false;
}

void AudioControl::cancelAllFades()
{
    for (int p = 1; p <= playerCount(); ++p)
        if (state(p)->fading)
            m_engine.players().cancelFade(p);
    requestGuiUpdate(-1);
}

void AudioControl::endAllFades()
{
    m_engine.players().endAllFades();
    requestGuiUpdate(-1);
}

// --- reports of the engine ---------------------------------------------------------------------

void AudioControl::playerEnded(int player)
{
    // The engine reports that playing is over, so unlike stopPlayer() this asks it for nothing and
    // only brings the state into line.
    if (PlayerState *s = state(player)) {
        s->fileName = QStringLiteral("<No File Playing>");
        s->filePath.clear();
        s->autoFollow = 0;
        s->waiting = 0;
        s->playing = 0;
        s->paused = 0;
        s->seekPending = 0;
    }
    requestGuiUpdate(player);
}

void AudioControl::autoFollowCue(int player)
{
    // Cleared before the advance, because the cue fired by it may set a new follow-on for this
    // same player, which clearing afterwards would wipe out.
    if (PlayerState *s = state(player))
        s->autoFollow = 0;
    callHook(cueList.cueAdvance);
}

void AudioControl::handleCueEvent(int column, int player, int event)
{
    // The record may name a column released or a cue deleted since the file was prepared.
    // Entry (0, 0) is the waveform editor's working copy, which its audition plays as
    // player 0; no cue owns it, but its events fire like any other.
    const bool audition = player == 0 && column == 0;
    // The packed form can carry any player from 0 to 255, so the range is checked here: 0x00020301
    // is column 2, player 3, event 1. The audition pair skips these bounds but still has to pass
    // the entry test below.
    if (!audition
        && (column < 1 || column > m_entries.columnUpperBound() || player < 1 || player > 64
            || player > m_entries.playerUpperBound()))
        return;
    if (event < 0 || event >= kCueEventsPerEntry || !m_entries.contains(player, column))
        return;
    const CueEvent &v = m_entries.at(player, column).cueEvents[size_t(event)];
    // A target below 1 means there is none. Without a cueExists hook the target is taken as it is.
    if (v.value < 1 || (cueList.cueExists && !cueList.cueExists(v.value)))
        return;
    // Types 1 and 2 both fire the target cue, 3 and 4 both only send it, and other values are
    // ignored.
    switch (v.eventType) {
    case 1:
    case 2:
        callHook(cueList.goToCue, int(v.value));
        break;
    case 3:
    case 4:
        callHook(cueList.sendOnly, int(v.value));
        break;
    default:
        break;
    }
}

} // namespace kvx

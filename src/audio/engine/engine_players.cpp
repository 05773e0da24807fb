/*
 * Opens, prepares, routes, plays and ends the players on whichever of the two drivers is active. A
 * player passes through asioOpenFile, which makes its decode stream, then asioPrepareBuffer, which
 * sets markers, loops, syncs, routing and levels, and then playPlayer or playPlayers. Syncs on the
 * render thread read the player's SyncSide and post records; drainEvent turns these into player
 * state, and guiTick ends a player whose finish was recorded. arrays() selects the active driver's
 * handle tables, which lets both drivers share the code. Streams and table entries must be cleared
 * together, because a record is matched to its player by handle.
 */
#include "audio/engine/engine_players.h"

#include "audio/control/player_entry.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "platform/audio/sync_context.h"
#include "platform/numeric/numeric.h"
#include "show/conversions.h"
#include "show/declarations.h"
#include "show/show_data.h"

#include <algorithm>
#include <cmath>

namespace kvx {

using audio::AudioError;
using audio::Handle;

namespace {

// Loop count for no limit: syncLoopWrap keeps jumping back and counts no passes.
constexpr int16_t kEndless = 9999;

// Record values: player in bits 48.., loop in 32..47, pass in 0..31.
uint64_t packRecord(int player, int loop, int pass)
{
    // Player 3, loop 1, pass 2 gives 0x0003000100000002. The player must fit in 16 bits, as higher
    // ones are shifted out.
    return (uint64_t(uint32_t(player)) << 48) | (uint64_t(uint32_t(loop)) << 32) | uint32_t(pass);
}

} // namespace

// Written by the UI thread at prepare and cancel, read (and the passes counted) by the
// syncs on the render thread: atomics only, so neither side sees a torn value.
struct EnginePlayers::SyncSide
{
    struct Loop
    {
        std::atomic<int64_t> start { 0 };
        std::atomic<int> count { 0 };
        // Number of the pass now playing, counted from 1.
        std::atomic<int> pass { 1 };
        std::atomic<bool> active { false };
    };

    // Need not be atomic: it is written once, when the side is made and before any sync has its
    // address.
    int player = 0;
    std::atomic<int64_t> startFrame { 0 };
    std::atomic<bool> repeat { false };
    Loop loops[2];
};

namespace {

using SyncSide = EnginePlayers::SyncSide;

// The user value is the address of a SyncSide with the loop number in its low three bits. These
// are free because the 8-byte atomics align the struct to 8; a loop number above 7 would corrupt
// the address.
SyncSide &sideOf(uint64_t user)
{
    return *reinterpret_cast<SyncSide *>(user & ~uint64_t(7));
}

// End of playback: repeat from the start marker, or stop the decoder at the end frame.
void syncEnd(audio::SyncContext &ctx, uint64_t user)
{
    SyncSide &s = sideOf(user);
    // Read when the end is reached, so a stream that repeats keeps this sync for its next pass.
    if (s.repeat.load(std::memory_order_relaxed)) {
        ctx.setPosition(s.startFrame.load(std::memory_order_relaxed));
        return;
    }
    ctx.removeSelf();
    ctx.stop();
    ctx.post(PlayerEvent::Finished, packRecord(s.player, 0, 0));
}

// Driver 0, the decoder at the end: repeat, or deliver nothing past the end frame.
void syncEndRepeat(audio::SyncContext &ctx, uint64_t user)
{
    SyncSide &s = sideOf(user);
    if (s.repeat.load(std::memory_order_relaxed)) {
        ctx.setPosition(s.startFrame.load(std::memory_order_relaxed));
        return;
    }
    // Posts no Finished record: the decoder gets here ahead of what is heard, and syncEndStop
    // reports the end from the split.
    ctx.removeSelf();
    ctx.stop();
}

// Driver 0, the end heard on the primary split: stop it (its linked splits with it).
void syncEndStop(audio::SyncContext &ctx, uint64_t user)
{
    SyncSide &s = sideOf(user);
    // The decoder has jumped back to the start marker, so the split must play on.
    if (s.repeat.load(std::memory_order_relaxed))
        return;
    ctx.stop();
    ctx.post(PlayerEvent::Finished, packRecord(s.player, 0, 0));
}

// Loop end reached: jump back and count the pass; the last pass removes the jump.
void syncLoopWrap(audio::SyncContext &ctx, uint64_t user)
{
    SyncSide &s = sideOf(user);
    const int loop = int(user & 7);
    SyncSide::Loop &l = s.loops[loop];
    // The jump comes before the count, so the last counted pass gets its jump too. With a count of
    // 3 the section plays, jumps (pass 2, LoopPass), plays, jumps (pass 3, LoopDone), then plays
    // through: heard three times with two jumps.
    ctx.setPosition(l.start.load(std::memory_order_relaxed));
    const int count = l.count.load(std::memory_order_relaxed);
    if (count == kEndless)
        return;
    const int pass = l.pass.load(std::memory_order_relaxed) + 1;
    l.pass.store(pass, std::memory_order_relaxed);
    if (pass < count) {
        ctx.post(PlayerEvent::LoopPass, packRecord(s.player, loop, pass));
        return;
    }
    ctx.removeSelf();
    // From here on syncLoopEnter posts nothing for this loop, and loop 1 no longer holds back the
    // automatic fade.
    l.active.store(false, std::memory_order_relaxed);
    ctx.post(PlayerEvent::LoopDone, packRecord(s.player, loop, pass));
}

// Reads only the loop's active flag, so a loop cancelled or completed before its start is reached
// again posts no record.
void syncLoopEnter(audio::SyncContext &ctx, uint64_t user)
{
    SyncSide &s = sideOf(user);
    const int loop = int(user & 7);
    if (s.loops[loop].active.load(std::memory_order_relaxed))
        ctx.post(PlayerEvent::LoopEnter, packRecord(s.player, loop, 0));
}

// No automatic fade-out while loop 1 is armed.
void syncAutoFade(audio::SyncContext &ctx, uint64_t user)
{
    SyncSide &s = sideOf(user);
    if (!s.loops[0].active.load(std::memory_order_relaxed))
        ctx.post(PlayerEvent::AutoFade, packRecord(s.player, 0, 0));
}

// Here the user value is packed cue data, not the address of a SyncSide, so sideOf must not be
// applied to it.
void syncCueEvent(audio::SyncContext &ctx, uint64_t user)
{
    ctx.post(PlayerEvent::CueEvent, user);
}

} // namespace

EnginePlayers::EnginePlayers(AudioEngine &engine, WaveEngineAsio &asio, PlayerTable &table)
    : m_engine(engine)
    , m_asio(asio)
    , m_table(table)
{
}

// Defined here because m_sync owns SyncSide objects, whose type is complete only in this file.
EnginePlayers::~EnginePlayers() = default;

bool EnginePlayers::windows() const
{
    return m_engine.active().activeDriverType == 0;
}

// Refers to the active driver's tables, so writes through the result land in them. The members are
// filled by position and several share a type: a swapped pair would still compile. Fetch it again
// after a change of driver.
EnginePlayers::Arrays EnginePlayers::arrays() const
{
    if (windows()) {
        WaveHandles &w = m_engine.wave().handles();
        return { w.decodeStreams,  w.splitStreams,   w.monoFx,       w.loop1WrapSyncs,
                 w.loop2WrapSyncs, w.endRepeatSyncs, w.cueEventSyncs };
    }
    AsioHandles &a = m_asio.handles();
    return { a.asioDecodeStreams,  a.asioSplitStreams, a.asioMonoFx,       a.asioLoop1WrapSyncs,
             a.asioLoop2WrapSyncs, a.asioEndSyncs,     a.asioCueEventSyncs };
}

// Gives 0 while no split has been made or the bus lies outside the table. Bus numbers start at 1,
// so a primaryBus of 0 means none.
Handle EnginePlayers::primarySplit(const PlayerState &state, int player) const
{
    const Array2D<Handle> &splits = arrays().splits;
    return splits.contains(player, state.primaryBus) && state.primaryBus > 0
        ? splits(player, state.primaryBus)
        : 0;
}

audio::DeviceId EnginePlayers::firstDevice() const
{
    return windows() ? m_engine.wave().libraryDevice(1) : m_asio.libraryDevice();
}

// Accepts any player number; 0 means no open stream, or a number outside the table.
Handle EnginePlayers::decode(int player) const
{
    const auto &d = arrays().decode;
    return player >= 0 && size_t(player) < d.size() ? d[size_t(player)] : 0;
}

// With 8 bytes a frame, as for stereo, 800 bytes are 100 frames. Before the first prepare
// bytesPerFrame may still be 0, which gives 0 instead of a division by zero.
int64_t EnginePlayers::toFrames(const PlayerState &state, int64_t bytes) const
{
    return state.bytesPerFrame > 0 ? bytes / state.bytesPerFrame : 0;
}

// The handles that playing and pausing act on for driver 1: the splits for routing type 2,
// otherwise the decode stream itself. Buses without a split are left out.
std::vector<Handle> EnginePlayers::playbackChannels(const PlayerState &state, int player) const
{
    std::vector<Handle> out;
    if (state.routingUsed == 2) {
        const auto &splits = arrays().splits;
        for (int b = 1; b <= m_engine.busCount && size_t(b) < size_t(splits.upperBound2() + 1); ++b)
            if (Handle s = splits(player, b))
                out.push_back(s);
    } else if (Handle h = decode(player)) {
        out.push_back(h);
    }
    return out;
}

// Stops what is heard before the decoder that feeds it, then zeroes the handles. The zeroing
// matters: drainEvent compares handles, so late records of the freed stream no longer match this
// player.
void EnginePlayers::freePlayerStreams(int player)
{
    audio::AudioLibrary &lib = m_engine.library();
    Arrays h = arrays();
    if (validPlayer(player))
        if (Handle split = primarySplit(state(player), player))
            lib.stop(split);
    if (Handle d = decode(player)) {
        lib.stop(d);
        // Freeing the decode stream frees its splits with it.
        lib.freeStream(d);
    }
    // A negative player turns into a huge index here and fails the test.
    if (size_t(player) < h.decode.size())
        h.decode[size_t(player)] = 0;
    for (int b = 0; h.splits.contains(player, b); ++b)
        h.splits(player, b) = 0;
}

// --- opening and preparing -------------------------------------------------------------------

const QString &EnginePlayers::fileDateText(const QString &path, const FileStamp &stamp)
{
    // The text is cached by path and made again only when the modification time differs. The
    // returned reference points into the cache, so use it before the next call for the same path.
    KnownDate &known = m_fileDates[path];
    if (known.text.isEmpty() || known.modifiedNs != stamp.modifiedNs)
        known = { stamp.modifiedNs, AudioFileCheck::fileDateText(stamp) };
    return known.text;
}

// Fills the cache ahead of time, so that asioOpenFile can compare dates without making the text.
// Paths that are not regular files are skipped.
void EnginePlayers::learnFileDates(const std::vector<QString> &paths)
{
    for (const QString &path : paths) {
        const FileStamp stamp = FileStamp::of(path);
        if (stamp.regular)
            fileDateText(path, stamp);
    }
}

// Serves both drivers, whatever its name says. Returns 0 once the new decode stream is in the
// table and 1 on failure. A file that is not there leaves the player's former stream as it was,
// because the old streams are freed only after that check; if creating the new stream fails, the
// player has none.
int16_t EnginePlayers::asioOpenFile(PlayerEntry &entry, PlayerState &state, int player,
                                    const FileStamp *known)
{
    (void)state;
    if (!validPlayer(player) || size_t(player) >= arrays().decode.size())
        return 1;
    // One look at the file serves both checks.
    const FileStamp stamp = known ? *known : FileStamp::of(entry.filePath);
    if (!AudioFileCheck::isPresentByStamp(entry.filePath, stamp)) {
        declarations::showErrorBox(windows() ? QStringLiteral("waveEngine wavOpenFile")
                                             : QStringLiteral("waveEngineASIO asioOpenFile"),
                                   QStringLiteral("Unable to Open specified File Name"),
                                   windows() ? QStringLiteral("wavEngine File Open")
                                             : QStringLiteral("wavEngineASIO File Open"));
        return 1;
    }
    if (fileDateText(entry.filePath, stamp) != entry.fileDateTime)
        AudioFileCheck::verifyEntryFile(entry);
    freePlayerStreams(player);
    audio::AudioLibrary &lib = m_engine.library();
    const int rate = numeric::roundToInt(m_engine.active().activeSampleRate);
    Handle h = 0;
    // GO never waits for the disk: the read-ahead fills while the cue goes on.
    if (lib.createFileStream(entry.filePath, audio::kNoSoundDevice, h, rate, false)
        != AudioError::Ok)
        return 1;
    arrays().decode[size_t(player)] = h;
    return 0;
}

// Converts one loop's markers from frames to bytes and decides whether it is armed. When not
// considered, the loop is disarmed but its stored count stays. asioPrepareBuffer must have set the
// frame size, start position and end before this.
void EnginePlayers::setLoop(const PlayerEntry &entry, PlayerState &state, int loop, bool considered)
{
    const int64_t bpf = state.bytesPerFrame;
    const bool one = loop == 0;
    int64_t start = int64_t(one ? entry.loop1Start : entry.loop2Start) * bpf;
    int64_t end = int64_t(one ? entry.loop1End : entry.loop2End) * bpf;
    // A loop that ends exactly at the end of playback would share its frame with the end sync, so
    // it ends one frame earlier: 48000 becomes 47999.
    if (end == state.endBytes)
        end -= bpf;
    const int16_t enabled = one ? entry.loop1Enabled : entry.loop2Enabled;
    int16_t count = 0;
    bool armed = false;
    // Enabled 2 is a counted loop, 1 an endless one. A count of 1 needs no jump, and a start at or
    // past the loop's end would never reach it, so neither is armed.
    if (considered && enabled == 2) {
        count = one ? entry.loop1Count : entry.loop2Count;
        armed = count >= 2 && state.startPosBytes < end;
    } else if (considered && enabled == 1) {
        count = kEndless;
        armed = state.startPosBytes < end;
    }
    // Playback stops before such a loop could wrap.
    if (end > state.endBytes)
        armed = false;
    if (one) {
        state.loop1StartBytes = start;
        state.loop1EndBytes = end;
        state.inLoop1 = 0;
        if (considered)
            state.loop1Count = count;
        state.loop1Active = armed ? -1 : 0;
        state.loop1Pass = 1;
    } else {
        state.loop2StartBytes = start;
        state.loop2EndBytes = end;
        state.inLoop2 = 0;
        if (considered) {
            state.loop2Count = count;
            state.loop2Pass = 1;
        }
        state.loop2Active = armed ? -1 : 0;
    }
}

// Needs the decode stream from asioOpenFile. It sets format and markers, then the loops, the
// SyncSide, the syncs and last the levels; routing comes early on driver 0 and late on driver 1.
// Returns 1 when there is no usable stream, when the start is at or past the end, or when no bus
// can carry the player. startOffset, column and the entry's markers are plain numbers, the offset
// and markers counted in frames.
int16_t EnginePlayers::asioPrepareBuffer(int32_t startOffset, PlayerState &state,
                                         const PlayerEntry &entry, int player, int column,
                                         bool fadeIn, bool relative)
{
    audio::AudioLibrary &lib = m_engine.library();
    const Handle h = decode(player);
    audio::StreamInfo info;
    if (!validPlayer(player) || lib.info(h, info) != AudioError::Ok || info.channels <= 0) {
        if (windows())
            declarations::showErrorBox(QStringLiteral("waveEngine wavPrepareBuffer"),
                                       QStringLiteral("Unable to Prepare Playback Buffer"),
                                       QStringLiteral("Prepare Playback Buffer"));
        else
            declarations::showErrorBox(QStringLiteral("waveEngineASIO asioPrepareBuffer"),
                                       QStringLiteral("Unable to prepare ASIO Stream"),
                                       QStringLiteral("Prepare ASIO Stream"));
        return 1;
    }
    // Format: the decode stream always delivers 32-bit floats.
    state.bitsPerSample = 32;
    state.originalBits = int16_t(info.bits & 0xFF);
    state.sampleRate = info.fileRate;
    state.channels = info.channels;
    state.bytesPerFrame = state.bitsPerSample / 8 * state.channels;
    state.fileName = entry.fileName;
    state.filePath = entry.filePath;
    const int64_t bpf = state.bytesPerFrame;

    state.startBytes = int64_t(entry.startMarker) * bpf;
    state.startFrames = entry.startMarker;
    // With a start marker of 1000, an offset of 500 starts at frame 1500 when relative and at 500
    // when not. An offset of 0 means the marker in both cases.
    if (startOffset == 0)
        state.startPosBytes = state.startBytes;
    else if (relative)
        state.startPosBytes = (int64_t(entry.startMarker) + startOffset) * bpf;
    else
        state.startPosBytes = int64_t(startOffset) * bpf;
    // An end marker of 0 means the end of the file. A negative file length counts as 0, so the
    // test below then refuses the player.
    if (entry.endMarker != 0) {
        state.endBytes = int64_t(entry.endMarker) * bpf;
        state.endFrames = entry.endMarker;
    } else {
        state.endBytes = std::max<int64_t>(info.lengthFrames, 0) * bpf;
        state.endFrames = int32_t(std::max<int64_t>(info.lengthFrames, 0));
    }
    state.remainingBytes = state.endBytes - state.startPosBytes;
    state.lengthBytes = state.endBytes - state.startBytes;
    state.lengthFrames = int32_t(state.lengthBytes / bpf);
    if (state.startPosBytes >= state.endBytes)
        return 1;

    state.repeatWhole = entry.loopAll;
    setLoop(entry, state, 0, true);
    setLoop(entry, state, 1, globals.enableLoop2 != 0);
    state.preparedStartBytes = state.startPosBytes;
    state.lengthMinutes = entry.lengthMinutes;
    state.lengthSeconds = entry.lengthSeconds;
    state.finished = 0;
    state.fading = 0;
    state.levelChanged = 0;
    state.autoFadeTime = entry.fadeOutTime;

    // The vector holds pointers, so growing it moves those and not the SyncSides, whose addresses
    // the syncs carry.
    if (m_sync.size() < m_table.states.size())
        m_sync.resize(m_table.states.size());
    if (!m_sync[size_t(player)]) {
        // Made once per player: a sync of the stream this one replaces may still read it.
        m_sync[size_t(player)] = std::make_unique<SyncSide>();
        m_sync[size_t(player)]->player = player;
    }
    // Filled before any sync below is set, so the first one to fire reads this play's values and
    // not the last one's.
    SyncSide &side = *m_sync[size_t(player)];
    side.startFrame.store(toFrames(state, state.startBytes), std::memory_order_relaxed);
    side.repeat.store(state.repeatWhole != 0, std::memory_order_relaxed);
    const int64_t loopStarts[2] = { state.loop1StartBytes, state.loop2StartBytes };
    const int16_t counts[2] = { state.loop1Count, state.loop2Count };
    const bool armed[2] = { state.loop1Active != 0, state.loop2Active != 0 };
    for (int l = 0; l < 2; ++l) {
        side.loops[l].start.store(toFrames(state, loopStarts[l]), std::memory_order_relaxed);
        side.loops[l].count.store(counts[l], std::memory_order_relaxed);
        side.loops[l].pass.store(1, std::memory_order_relaxed);
        side.loops[l].active.store(armed[l], std::memory_order_relaxed);
    }
    const uint64_t user = reinterpret_cast<uint64_t>(&side);
    Arrays handles = arrays();
    const size_t p = size_t(player);
    const bool win = windows();
    // Driver 0 routes first: its heard syncs sit on the primary split.
    if (win && routePlayer(entry, state, player) != 0)
        return 1;
    const Handle heard = win ? primarySplit(state, player) : h;
    // On driver 1 the decode stream itself carries these syncs, at mix time. On driver 0 they sit
    // on the split without that flag and follow what is heard.
    const uint32_t heardFlags = win ? 0u : audio::SyncFlag::MixTime;

    // Automatic fade-out: starts the fade time before the end.
    if (state.autoFadeTime > 0) {
        // 3 s at 48000 Hz in stereo is 3 * 48000 * 8 = 1152000 bytes, so the sync sits 144000
        // frames before the end. A fade as long as the rest of the play, or longer, gets no sync.
        const double fadeBytes = double(state.autoFadeTime) * state.sampleRate * bpf;
        if (fadeBytes < double(state.remainingBytes)) {
            audio::SyncHandle s = 0;
            lib.setSync(heard, audio::SyncType::Position,
                        toFrames(state, state.endBytes - int64_t(fadeBytes)), heardFlags,
                        syncAutoFade, user, s);
        }
    }
    lib.setPosition(h, toFrames(state, state.startPosBytes));
    int64_t frame = 0;
    PlayerRuntime &runtime = m_table.runtime[p];
    runtime.position = lib.position(heard, frame) == AudioError::Ok ? double(frame) : 0.0;
    // A start exactly on loop 1 counts as inside it at once, without waiting for the LoopEnter
    // record; cancelLoops in mode 1 depends on this flag.
    if (state.startPosBytes == state.loop1StartBytes && state.loop1Active) {
        state.inLoop1 = -1;
        runtime.inLoop1 = -1;
    }
    // Loops: a mix-time jump at the end, kept seamless by the section held in the
    // read-ahead, and a one-time note of entering the section.
    const int64_t loopEnds[2] = { state.loop1EndBytes, state.loop2EndBytes };
    std::vector<audio::SyncHandle> *wraps[2] = { &handles.loop1Wrap, &handles.loop2Wrap };
    for (int l = 0; l < 2; ++l) {
        (*wraps[l])[p] = 0;
        // Called for both loops, with -1 as the start of one that is not armed.
        lib.setLoopSection(h, l, armed[l] ? toFrames(state, loopStarts[l]) : -1,
                           toFrames(state, loopEnds[l]));
        if (!armed[l])
            continue;
        audio::SyncHandle s = 0;
        lib.setSync(h, audio::SyncType::Position, toFrames(state, loopEnds[l]),
                    audio::SyncFlag::MixTime, syncLoopWrap, user | uint64_t(l), s);
        (*wraps[l])[p] = s;
        lib.setSync(h, audio::SyncType::Position, toFrames(state, loopStarts[l]),
                    audio::SyncFlag::OneTime, syncLoopEnter, user | uint64_t(l), s);
    }
    // Section 2, after the two loops, spans the whole play from start marker to end, for a player
    // that repeats.
    lib.setLoopSection(h, 2, state.repeatWhole ? side.startFrame.load() : -1, state.endFrames);
    // End: at the file's own end the stream's end sync, else the end marker's frame. On
    // driver 0 the decoder only stops there; the primary split's end, when heard, finishes.
    {
        const audio::SyncProc proc = win ? syncEndRepeat : syncEnd;
        audio::SyncHandle s = 0;
        if (info.lengthFrames >= 0 && state.endFrames >= info.lengthFrames)
            lib.setSync(h, audio::SyncType::End, 0, audio::SyncFlag::MixTime, proc, user, s);
        else
            lib.setSync(h, audio::SyncType::Position, state.endFrames, audio::SyncFlag::MixTime,
                        proc, user, s);
        handles.end[p] = s;
        if (win) {
            // Fires once the last frame before the end has been played.
            lib.setSync(heard, audio::SyncType::Position, std::max(0, state.endFrames - 1), 0,
                        syncEndStop, user, s);
            m_engine.wave().handles().endStopSyncs[p] = s;
        }
    }
    audio::SyncHandle length = 0;
    for (int e = 0; e < kCueEventSyncSlots; ++e) {
        // Cleared first, so a slot whose event is disabled or out of range keeps no handle from an
        // earlier play.
        handles.cueEvents(player, e) = 0;
        const CueEvent &ev = entry.cueEvents[size_t(e)];
        // Valid positions run from 0 to the length less one. A negative length therefore rules out
        // every event.
        if (!ev.enabled || ev.position < 0 || ev.position >= info.lengthFrames)
            continue;
        // Without everyPass the sync is one-time, so a loop running over the event again does not
        // repeat it.
        const uint32_t flags = heardFlags | (ev.everyPass ? 0u : audio::SyncFlag::OneTime);
        lib.setSync(heard, audio::SyncType::Position, ev.position, flags, syncCueEvent,
                    WaveEngine::packCueEventData(column, player, e), length);
        handles.cueEvents(player, e) = length;
    }
    // On driver 1 the source joins its mixer only now, paused, with position and syncs already
    // set.
    if (!win && routePlayer(entry, state, player) != 0)
        return 1;
    // Comes after routePlayer on both drivers: it reads the routingUsed set there, and applyLevels
    // then needs the splits.
    setupRouting(entry, state, player, fadeIn);
    // Sent to every bus and without a slide, so that play starts at the right level and not on the
    // way to it.
    applyLevels(state, player, true, true);
    // An offline device renders as fast as it is asked: it waits for the disk instead.
    if (m_engine.library().offlineDevice(firstDevice()))
        lib.prepare(h, 5000);
    return 0;
}

// Type and patch come from the same source, since the type gives the patch its meaning: an output
// for type 1, a routing group for type 2, otherwise a bus.
std::pair<int16_t, int16_t> EnginePlayers::routingOf(const PlayerEntry &entry, int player) const
{
    const ShowData &show = m_engine.show();
    if (player >= 0 && size_t(player) < show.defaultRouting.size()
        && show.defaultRouting[size_t(player)].fixed)
        return { show.defaultRouting[size_t(player)].routingType,
                 show.defaultRouting[size_t(player)].patch };
    return { entry.routingType, entry.patch };
}

// Looks for a mapped bus as routePlayer does, but makes no stream. No value means one was found;
// otherwise it is the bus that is missing, or 0 when type 2 has none at all. Type 1 with patch 6
// asks for bus 3.
std::optional<int> EnginePlayers::unroutableBus(const PlayerEntry &entry, int player) const
{
    const auto [type, patch] = routingOf(entry, player);
    if (type == 2) {
        for (int b = 1; b <= m_engine.busCount; ++b)
            if (m_engine.busMapped(b))
                return std::nullopt;
        return 0;
    }
    const int bus = type == 1 ? (patch + 1) / 2 : patch;
    if (m_engine.busMapped(bus))
        return std::nullopt;
    return std::max(bus, 0);
}

// Connects the decode stream to the outputs: one split for each mapped bus with type 2, a single
// bus otherwise. It also sets routingUsed, primaryBus and asioBus, which levels, play, pause and
// metering rely on. Returns 1 when nothing could sound.
int16_t EnginePlayers::routePlayer(const PlayerEntry &entry, PlayerState &state, int player)
{
    audio::AudioLibrary &lib = m_engine.library();
    Arrays handles = arrays();
    const bool win = windows();
    const Handle h = decode(player);
    const auto [type, patch] = routingOf(entry, player);
    state.routingUsed = type;
    // Driver 0: the library device of the bus's output device; driver 1: its pair's mixer.
    auto deviceOf = [&](int bus) {
        return m_engine.wave().libraryDevice(m_engine.busDeviceIndex(bus));
    };
    auto mixerOf = [&](int bus) -> Handle {
        const auto &mixers = m_asio.handles().asioBusMixers;
        const int index = m_engine.busDeviceIndex(bus);
        return index >= 0 && size_t(index) < mixers.size() ? mixers[size_t(index)] : 0;
    };
    auto mapped = [&](int bus) {
        return m_engine.busMapped(bus);
    };
    if (type == 2) {
        int last = 0;
        state.primaryBus = 0;
        for (int b = 1; b <= m_engine.busCount; ++b) {
            if (!mapped(b))
                continue;
            Handle split = 0;
            // A bus whose split fails is left out and the others still play; the player is refused
            // only when none succeeds.
            if (lib.createSplit(h, win ? deviceOf(b) : audio::kNoSoundDevice, split)
                != AudioError::Ok)
                continue;
            handles.splits(player, b) = split;
            last = b;
            if (!win)
                continue;
            // Play, pause and stop act on the lowest bus's split; links carry them.
            if (!state.primaryBus)
                state.primaryBus = int16_t(b);
            else
                lib.setLink(handles.splits(player, state.primaryBus), split);
        }
        if (!win) {
            const bool later = globals.freeLater != 0;
            for (int b = 1; b <= m_engine.busCount; ++b) {
                const Handle split = handles.splits(player, b);
                if (!split)
                    continue;
                // Paused lets the source join a mixer that may be running without being heard;
                // playTogether or setSounding releases it.
                uint32_t flags
                    = audio::MixFlag::Matrix | audio::MixFlag::Paused | audio::MixFlag::Buffer;
                // One owner frees the split: the deferred list, emptied when no player is playing,
                // or the mixer through AutoFree. Setting both up would free it twice.
                if (later)
                    m_engine.deferredStreams().deferStreamFree(split);
                else
                    flags |= audio::MixFlag::AutoFree;
                lib.mixerAdd(mixerOf(b), split, flags);
            }
        }
        // The highest bus that got a split; readLevels takes its meter from there.
        state.asioBus = int16_t(last);
        // Nothing would sound without a mapped bus: not prepared.
        return last ? 0 : 1;
    }
    int bus = patch;
    if (type == 1) {
        // Every source channel on both sides; the pan then picks the output's side.
        lib.setChannelMix(h, { -1, -1 });
        handles.monoFx[size_t(player)] = h;
        bus = (patch + 1) / 2;
    }
    if (!mapped(bus))
        return 1;
    if (win) {
        // The only split is kept in column 1 whatever bus it plays on, so primaryBus is 1 here
        // while asioBus below holds the real bus.
        state.primaryBus = 1;
        Handle split = 0;
        if (lib.createSplit(h, deviceOf(bus), split) != AudioError::Ok)
            return 1;
        handles.splits(player, 1) = split;
    } else {
        // No split is made: the decode stream is itself the mixer source, which is why
        // playbackChannels returns it for these types.
        lib.mixerAdd(mixerOf(bus), h,
                     audio::MixFlag::AutoFree | audio::MixFlag::Paused | audio::MixFlag::Buffer);
    }
    state.asioBus = int16_t(bus);
    return 0;
}

// --- playing ---------------------------------------------------------------------------------

void EnginePlayers::playPlayers(const std::vector<int> &players)
{
    // Driver 1: the players' sources are posted to start on one frame, in the first cycle
    // their first fills allow; nothing here waits for a file. Driver 0 plays splits on
    // devices of their own: each starts as soon as its data is there.
    if (!windows()) {
        std::vector<Handle> sources;
        for (int p : players)
            if (validPlayer(p))
                for (Handle c : playbackChannels(state(p), p))
                    sources.push_back(c);
        // If there are no sources or the joint start is refused, control falls through to the loop
        // below, which starts the players one by one.
        if (!sources.empty() && m_engine.library().playTogether(sources) == AudioError::Ok) {
            for (int p : players)
                if (validPlayer(p))
                    markPlaying(state(p));
            return;
        }
    }
    for (int p : players)
        if (validPlayer(p))
            playPlayer(state(p), p);
}

// Plays or pauses without touching the state flags, which the callers set. On driver 0 the primary
// split is enough, as the others are linked to it. On driver 1 every source is switched; the last
// argument is the mask, so only its Paused bit changes.
void EnginePlayers::setSounding(const PlayerState &state, int player, bool sound)
{
    audio::AudioLibrary &lib = m_engine.library();
    if (windows()) {
        const Handle split = primarySplit(state, player);
        if (sound)
            lib.play(split);
        else
            lib.pause(split);
        return;
    }
    for (Handle c : playbackChannels(state, player))
        lib.mixerSetFlags(c, sound ? 0u : audio::MixFlag::Paused, audio::MixFlag::Paused);
}

void EnginePlayers::playPlayer(PlayerState &state, int player)
{
    setSounding(state, player, true);
    markPlaying(state);
}

// The state half of starting, kept apart so that playPlayers can use it after one joint start.
// Clearing restarting lets the next end be reported again.
void EnginePlayers::markPlaying(PlayerState &state)
{
    state.restarting = 0;
    state.playing = -1;
    state.paused = 0;
    state.preloadedCue = 0;
    if (!globals.guiTimerRunning) {
        globals.guiTimerRunning = -1;
        if (hooks.startGuiTimer)
            hooks.startGuiTimer();
    }
    // A waiting player's fade does not hold the fade timer, so it may have stopped since the fade
    // was planned.
    if (state.fading && !globals.fadeTimerRunning) {
        globals.fadeTimerRunning = -1;
        if (hooks.startFadeTimer)
            hooks.startFadeTimer();
    }
}

// A paused player still counts as playing, which keeps the GUI timer running; fadeStep goes by the
// paused flag.
void EnginePlayers::pausePlayer(PlayerState &state, int player)
{
    setSounding(state, player, false);
    if (validPlayer(player)) {
        m_table.runtime[size_t(player)].levelLeft = 0;
        m_table.runtime[size_t(player)].levelRight = 0;
    }
    state.playing = -1;
    state.paused = -1;
}

// Starts no timer: playing stayed set during the pause, so the GUI timer was not stopped as idle.
void EnginePlayers::resumePlayer(PlayerState &state, int player)
{
    setSounding(state, player, true);
    state.playing = -1;
    state.paused = 0;
}

// Streams go first, so records still queued for them are already stale when the state is reset.
void EnginePlayers::stopPlayer(PlayerState &state, int player, bool report)
{
    freePlayerStreams(player);
    resetPlayerState(state, player, report);
}

// Resets the state and leaves the streams alone, which is how finishPlayer uses it. The finished
// flag stays set until the next prepare.
void EnginePlayers::resetPlayerState(PlayerState &state, int player, bool report)
{
    if (validPlayer(player)) {
        PlayerRuntime &r = m_table.runtime[size_t(player)];
        r.levelLeft = 0;
        r.levelRight = 0;
        r.inLoop1 = 0;
    }
    state.playing = 0;
    state.paused = 0;
    state.fading = 0;
    state.waiting = 0;
    // A player the audio control restarts from a position does not report its previous end
    // (that would clear its follow-on).
    if (state.restarting)
        report = false;
    if (report) {
        // What the audio control does at the end of a play, then its own views.
        state.fileName = QStringLiteral("<No File Playing>");
        state.filePath.clear();
        state.autoFollow = 0;
        if (hooks.playerEnded)
            hooks.playerEnded(player);
    }
    // Only after playing and fading are cleared, or this player would itself keep the timers
    // alive.
    stopFadeTimerIfIdle();
    stopGuiTimerIfIdle();
}

void EnginePlayers::finishPlayer(int player)
{
    if (!validPlayer(player))
        return;
    PlayerState &s = state(player);
    // Taken before the reset, which clears autoFollow when it reports the end.
    const bool follow = s.autoFollow != 0;
    resetPlayerState(s, player, true);
    s.playing = 0;
    if (follow) {
        s.autoFollow = 0;
        if (hooks.autoFollowCue)
            hooks.autoFollowCue(player);
    }
}

// Reads position and meter, and also acts on a recorded end: drainEvent only sets finished, and
// the player is ended here at the next GUI tick.
void EnginePlayers::readLevels(PlayerState &state, PlayerRuntime &runtime, int player)
{
    audio::AudioLibrary &lib = m_engine.library();
    // The decode stream is metered only on driver 1 with a single bus. Driver 0 uses the primary
    // split, and type 2 on driver 1 the split of asioBus.
    Handle meter = decode(player);
    if (windows()) {
        meter = primarySplit(state, player);
    } else if (state.routingUsed == 2) {
        const auto &splits = arrays().splits;
        meter = size_t(state.asioBus) < size_t(splits.upperBound2() + 1)
            ? splits(player, state.asioBus)
            : 0;
    }
    int64_t frame = 0;
    runtime.position = lib.position(meter, frame) == AudioError::Ok ? double(frame) : 0.0;
    float left = 0, right = 0;
    if (lib.level(meter, 0.05f, left, right) == AudioError::Ok) {
        // Levels go to a 16-bit scale: 0.5 becomes 16384. When the read fails, the previous values
        // stay.
        runtime.levelLeft = numeric::roundToInt(double(left) * 32768.0);
        runtime.levelRight = numeric::roundToInt(double(right) * 32768.0);
    }
    if (state.finished)
        finishPlayer(player);
}

void EnginePlayers::guiTick()
{
    for (int p = 1; p <= m_table.count(); ++p)
        if (state(p).playing)
            readLevels(state(p), m_table.runtime[size_t(p)], p);
}

// Cancelling takes away the jump, so playback runs on past the loop's end from wherever it is.
// Mode 1 cancels only a loop being played; any other mode cancels each armed loop.
void EnginePlayers::cancelLoops(PlayerState &state, int player)
{
    audio::AudioLibrary &lib = m_engine.library();
    Arrays handles = arrays();
    const size_t p = size_t(player);
    if (!validPlayer(player) || p >= handles.loop1Wrap.size())
        return;
    const bool modeActive = globals.cancelLoopMode == 1;
    const bool cancel[2] = { modeActive ? state.inLoop1 != 0 : state.loop1Active != 0,
                             modeActive ? state.inLoop2 != 0 : state.loop2Active != 0 };
    std::vector<audio::SyncHandle> *wraps[2] = { &handles.loop1Wrap, &handles.loop2Wrap };
    for (int l = 0; l < 2; ++l) {
        if (!cancel[l])
            continue;
        // Disarmed first, so an enter sync that fires meanwhile finds the loop gone.
        if (p < m_sync.size() && m_sync[p])
            m_sync[p]->loops[l].active.store(false, std::memory_order_relaxed);
        lib.removeSync(decode(player), (*wraps[l])[p]);
        (*wraps[l])[p] = 0;
        if (l == 0) {
            state.inLoop1 = 0;
            state.loop1Active = 0;
            m_table.runtime[p].inLoop1 = 0;
        } else {
            state.inLoop2 = 0;
            state.loop2Active = 0;
            m_table.runtime[p].inLoop2 = 0;
        }
    }
}

// Call it after a player's playing flag changes. The hook is called whenever no player is playing,
// even if the timer had stopped already.
void EnginePlayers::stopGuiTimerIfIdle()
{
    for (const PlayerState &s : m_table.states)
        if (s.playing)
            return;
    globals.guiTimerRunning = 0;
    if (hooks.stopGuiTimer)
        hooks.stopGuiTimer();
    // Deferred streams may belong to any player, so they are freed only once none is playing.
    if (globals.freeLater != 0)
        m_engine.deferredStreams().freeDeferredStreams();
}

// A fade of a waiting player does not count; markPlaying starts the timer again for it.
void EnginePlayers::stopFadeTimerIfIdle()
{
    for (const PlayerState &s : m_table.states)
        if (s.fading && !s.waiting)
            return;
    globals.fadeTimerRunning = 0;
    if (hooks.stopFadeTimer)
        hooks.stopFadeTimer();
}

void EnginePlayers::stopIdleTimers()
{
    stopFadeTimerIfIdle();
    stopGuiTimerIfIdle();
}

// Turns a record from a sync into player state. Cue events have their own layout: 0x050302 is
// column 5, player 3, event 2; other records follow packRecord. The handle must be the player's
// present decode stream or primary split, since driver 0 sets syncs on both.
void EnginePlayers::drainEvent(const audio::UiEvent &event)
{
    int player = 0;
    if (event.kind == PlayerEvent::CueEvent)
        player = int((event.value >> 8) & 0xFF);
    else
        player = int(event.value >> 48);
    // Records of a stream the player no longer plays are stale.
    if (!validPlayer(player)
        || (event.handle != decode(player) && event.handle != primarySplit(state(player), player)))
        return;
    PlayerState &s = state(player);
    PlayerRuntime &r = m_table.runtime[size_t(player)];
    const int loop = int((event.value >> 32) & 0xFFFF);
    const int16_t pass = int16_t(event.value & 0xFFFF);
    switch (event.kind) {
    case PlayerEvent::Finished:
        // Only noted here; readLevels ends the player on the next GUI tick.
        s.finished = -1;
        break;
    case PlayerEvent::LoopPass:
    case PlayerEvent::LoopDone:
        (loop == 0 ? s.loop1Pass : s.loop2Pass) = pass;
        if (event.kind == PlayerEvent::LoopDone) {
            if (loop == 0) {
                s.loop1Active = 0;
                r.inLoop1 = 0;
            } else {
                s.loop2Active = 0;
                r.inLoop2 = 0;
            }
        }
        break;
    case PlayerEvent::LoopEnter:
        // Tested again because the loop can have been cancelled after the record was posted.
        if (loop == 0 && s.loop1Active) {
            s.inLoop1 = -1;
            r.inLoop1 = -1;
        } else if (loop == 1 && s.loop2Active) {
            s.inLoop2 = -1;
            r.inLoop2 = -1;
        }
        break;
    case PlayerEvent::AutoFade:
        // Checked again as well: the player may have stopped since the sync fired. The fade takes
        // whole seconds with ties to even, so 2.5 becomes 2.
        if (!s.loop1Active && s.playing)
            startFadeOut(int32_t(numeric::roundHalfEven(double(s.autoFadeTime))), s, player);
        break;
    case PlayerEvent::CueEvent:
        if (hooks.cueEvent)
            hooks.cueEvent(int(event.value >> 16), player, int(event.value & 0xFF));
        break;
    default:
        break;
    }
}

} // namespace kvx

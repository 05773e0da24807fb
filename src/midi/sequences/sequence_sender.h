#pragma once
// The sequence players' timed sends, on a thread of their own. The user-interface thread
// hands each started player a copy of its events (time from the start and the three bytes)
// and its start time on the monotonic clock; the sending thread sleeps to each event's
// absolute due time and sends it with that time, so a busy user-interface thread delays
// nothing. An output that holds messages to their time (a JACK port sends each at the frame
// of its due time) says how far ahead it takes them: its events are handed over that much
// before they are due, so the sending thread's own lateness up to that moves nothing. A loop
// starts again at the due time of its latest event. Stops take effect before the next send:
// every send first checks that the player was not stopped or started anew since (what was
// handed ahead is the output's).
//
// The hand-over is a bounded single-producer queue; the sending path allocates nothing,
// takes no lock of its own and calls no Qt. The thread asks to run ahead of ordinary work (a
// loaded machine would otherwise wake it late) and runs without it when refused. Start, stop and
// the queries are for one thread (the user-interface thread); the output function is called on the
// sending thread.
#include "platform/rt/spsc_queue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace kvx {

class SequenceSender
{
public:
    static constexpr int kMaxPlayers = 16;

    struct Event
    {
        int32_t ms = 0; // from the start of the sequence
        uint8_t status = 0;
        uint8_t data1 = 0;
        uint8_t data2 = 0;
    };

    // Called on the sending thread; port 0 is A, 1 is B; `dueNs` is when the message was due
    // on the monotonic clock (a JACK port places it there: MidiOutputPort::sendAt).
    using Output = std::function<void(uint8_t status, uint8_t data1, uint8_t data2, int port,
                                      int64_t dueNs)>;
    // Called on the sending thread (no lock, no allocation): how long before its due time
    // the output takes a message for `port` (0 when it sends at once).
    using Ahead = std::function<int64_t(int port)>;

    explicit SequenceSender(Output output, Ahead ahead = {});
    ~SequenceSender(); // ends the thread; nothing is sent after it returns

    // Whether the system let the sending thread run ahead of ordinary work.
    bool priorityRaised() const { return m_priorityRaised; }

    SequenceSender(const SequenceSender &) = delete;
    SequenceSender &operator=(const SequenceSender &) = delete;

    // The monotonic clock every time here is read on, in nanoseconds.
    static int64_t nowNs();

    // Player p (1-based, up to kMaxPlayers) plays `events` (in time order) from `startNs`
    // on; whatever it played before is dropped. An empty list ends at once.
    void start(int p, std::vector<Event> events, int64_t startNs, int port, bool loop);
    void stop(int p);
    // Player p, if it loops, ends after its current pass instead (its cell has changed).
    void endLoop(int p);
    // True once player p ran past its last event (not for a loop) since its last start.
    bool finished(int p) const;
    // When player p's current pass began (a loop's start moves on with each pass).
    int64_t passStartNs(int p) const;

private:
    struct Play;
    struct Command
    {
        int player;
        uint32_t generation;
        Play *play;
    };
    static constexpr std::size_t kQueueSize = 64;

    void run();
    void takeCommands();
    void sendDue(int64_t now);
    // Drops player p's play when stopped or run out, starts a loop's next pass; the due
    // time of its next event, or -1 when it has none.
    int64_t settle(int p);
    // When the next event is to be handed over (its due time less its output's lead), or -1.
    int64_t nextHandOverNs() const;
    int64_t aheadNs(int port) const { return m_ahead ? m_ahead(port) : 0; }
    void wake();
    void collect();

    Output m_output;
    Ahead m_ahead;
    // Set by the user-interface thread at each start and stop; a play of an older
    // generation is dropped before its next send.
    std::array<std::atomic<uint32_t>, kMaxPlayers + 1> m_generation {};
    std::array<std::atomic<uint32_t>, kMaxPlayers + 1> m_finished {};
    std::array<std::atomic<uint32_t>, kMaxPlayers + 1> m_loopEnd {};
    std::array<std::atomic<int64_t>, kMaxPlayers + 1> m_passStart {};
    // The hand-over: written by the user-interface thread, read by the sending thread.
    rt::SpscQueue<Command> m_queue { kQueueSize };
    // Bumped on every hand-over and at the end; the sleeping thread waits on it.
    std::atomic<uint32_t> m_wakeWord { 0 };
    std::atomic<bool> m_quit { false };
    // Sending thread only: what each player plays now.
    std::array<Play *, kMaxPlayers + 1> m_playing {};
    // User-interface thread only: every play handed over, freed once the thread let go.
    std::vector<std::unique_ptr<Play>> m_owned;
    std::thread m_thread;
    bool m_priorityRaised = false;
};

} // namespace kvx

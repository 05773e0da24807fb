/*
 * Moves timed MIDI events from the user-interface thread to a sending thread and sends them when
 * due. A start wraps its events in a play, keeps ownership on the calling side and pushes only a
 * pointer through the queue. The sending thread loops: it takes new plays, sends what is due, then
 * sleeps until the next hand-over time or a wake-up. Per-player generation numbers tell it whether
 * a play is still wanted, and the play's released flag tells the other side when it may be freed.
 */
#include "midi/sequences/sequence_sender.h"

#include "platform/rt/thread_nice.h"

#include <algorithm>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kvx {

namespace {

constexpr int64_t kNsPerMs = 1000000;

// Splits nanoseconds into the two fields the kernel takes: 2,500,000,000 gives 2 s and 500,000,000
// ns.
timespec toTimespec(int64_t ns)
{
    timespec ts;
    ts.tv_sec = time_t(ns / 1000000000);
    ts.tv_nsec = long(ns % 1000000000);
    return ts;
}

} // namespace

// One start of one player. After the hand-over only the sending thread touches startNs and next;
// the other plain fields no longer change.
struct SequenceSender::Play
{
    std::vector<Event> events;
    int32_t lengthMs = 0; // the latest time of any event: a loop's period
    int64_t startNs = 0;
    int port = 0;
    bool loop = false;
    // The player's generation at its start; once the player's counter differs, this play was
    // stopped or replaced.
    uint32_t generation = 0;
    std::size_t next = 0;
    // Set by the sending thread when it no longer reads this play.
    std::atomic<bool> released { false };
};

SequenceSender::SequenceSender(Output output, Ahead ahead)
    : m_output(std::move(output))
    , m_ahead(std::move(ahead))
{
    // -1 means no answer yet. The constructor blocks until the thread has stored 0 or 1, so
    // m_priorityRaised is settled before a caller can read it.
    std::atomic<int> raised { -1 };
    m_thread = std::thread([this, &raised] {
        raised.store(rt::raiseThisThread() ? 1 : 0);
        raised.notify_one();
        run();
    });
    raised.wait(-1);
    m_priorityRaised = raised.load() == 1;
}

SequenceSender::~SequenceSender()
{
    // Set before the wake-up, so the woken thread finds it. The join must come before the members
    // go, since run() still uses the plays and the queue.
    m_quit.store(true, std::memory_order_release);
    wake();
    m_thread.join();
}

int64_t SequenceSender::nowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// --- User-interface thread ----------------------------------------------------------------

void SequenceSender::collect()
{
    // The acquire pairs with the release store in the sending thread, so its last access to a play
    // is over before the play is freed here.
    std::erase_if(m_owned, [](const std::unique_ptr<Play> &play) {
        return play->released.load(std::memory_order_acquire);
    });
}

void SequenceSender::start(int p, std::vector<Event> events, int64_t startNs, int port, bool loop)
{
    if (p < 1 || p > kMaxPlayers)
        return;
    collect();
    auto play = std::make_unique<Play>();
    play->events = std::move(events);
    for (const Event &e : play->events)
        play->lengthMs = std::max(play->lengthMs, e.ms);
    play->startNs = startNs;
    play->port = port;
    play->loop = loop;
    // Only this thread writes the counter, so a relaxed read is enough.
    play->generation = m_generation[p].load(std::memory_order_relaxed) + 1;
    m_passStart[p].store(startNs, std::memory_order_relaxed);
    // Published before the push: the player's older play is already out of date while the command
    // still waits in the queue.
    m_generation[p].store(play->generation, std::memory_order_release);
    const Command command { p, play->generation, play.get() };
    // Moving the unique_ptr leaves the play where it is, so the raw pointer in the command stays
    // valid.
    m_owned.push_back(std::move(play));
    // The thread empties the queue at every wake-up; a full queue is only a moment's wait.
    while (!m_queue.tryPush(command)) {
        wake();
        std::this_thread::yield();
    }
    wake();
}

void SequenceSender::stop(int p)
{
    if (p < 1 || p > kMaxPlayers)
        return;
    // No play carries the new number, so the current one is dropped at its next check and
    // finished() stays false.
    m_generation[p].fetch_add(1, std::memory_order_acq_rel);
    wake(); // lets go of the stopped play at once
    collect();
}

// Stores the generation rather than a flag, so a later start is unaffected: ending generation 5
// does not end the loop of generation 6.
void SequenceSender::endLoop(int p)
{
    if (p >= 1 && p <= kMaxPlayers)
        m_loopEnd[p].store(m_generation[p].load(std::memory_order_relaxed),
                           std::memory_order_release);
}

bool SequenceSender::finished(int p) const
{
    if (p < 1 || p > kMaxPlayers)
        return false;
    return m_finished[p].load(std::memory_order_acquire)
        == m_generation[p].load(std::memory_order_relaxed);
}

int64_t SequenceSender::passStartNs(int p) const
{
    return p < 1 || p > kMaxPlayers ? 0 : m_passStart[p].load(std::memory_order_relaxed);
}

void SequenceSender::wake()
{
    // The word changes before the system call. A thread that has read the old value but is not yet
    // asleep then fails the kernel's comparison and does not sleep.
    m_wakeWord.fetch_add(1, std::memory_order_release);
    syscall(SYS_futex, reinterpret_cast<uint32_t *>(&m_wakeWord), FUTEX_WAKE_PRIVATE, 1, nullptr,
            nullptr, 0);
}

// --- Sending thread ----------------------------------------------------------------------------

void SequenceSender::run()
{
    while (!m_quit.load(std::memory_order_acquire)) {
        // Read before the queue: a hand-over after this read changes it, and the sleep
        // below then returns at once.
        const uint32_t word = m_wakeWord.load(std::memory_order_acquire);
        takeCommands();
        sendDue(nowNs());
        if (m_quit.load(std::memory_order_acquire))
            break;
        const int64_t next = nextHandOverNs();
        timespec until = toTimespec(next);
        // An absolute deadline on the monotonic clock, cut short by a hand-over.
        syscall(SYS_futex, reinterpret_cast<uint32_t *>(&m_wakeWord), FUTEX_WAIT_BITSET_PRIVATE,
                word, next < 0 ? nullptr : &until, nullptr, FUTEX_BITSET_MATCH_ANY);
    }
    for (Play *&play : m_playing) {
        if (play)
            play->released.store(true, std::memory_order_release);
        play = nullptr;
    }
}

void SequenceSender::takeCommands()
{
    Command c;
    // Two starts queued for one player are taken in order, so the first is released without
    // sending anything.
    while (m_queue.tryPop(c)) {
        if (Play *old = m_playing[std::size_t(c.player)])
            old->released.store(true, std::memory_order_release);
        m_playing[std::size_t(c.player)] = c.play;
    }
}

void SequenceSender::sendDue(int64_t now)
{
    // Earliest first across the players: after a late wake-up one player's later event must
    // not leave before another's earlier one (a program change before its notes).
    for (;;) {
        int first = 0;
        int64_t firstAt = 0;
        for (int p = 1; p <= kMaxPlayers; ++p) {
            // Asked anew for every player after each send, so a stop that arrives during the
            // output call already counts.
            const int64_t at = settle(p);
            // The lead decides only whether an event may go, the due time decides the order. With
            // a lead of 10 ms, an event due at 1000 ms may go from 990 ms on. Equal times go to
            // the lower player number.
            if (at >= 0 && at - aheadNs(m_playing[std::size_t(p)]->port) <= now
                && (first == 0 || at < firstAt)) {
                first = p;
                firstAt = at;
            }
        }
        if (first == 0)
            return;
        Play *play = m_playing[std::size_t(first)];
        const Event &e = play->events[play->next];
        m_output(e.status, e.data1, e.data2, play->port, firstAt);
        ++play->next;
    }
}

int64_t SequenceSender::settle(int p)
{
    Play *&play = m_playing[std::size_t(p)];
    while (play) {
        const bool current = m_generation[p].load(std::memory_order_acquire) == play->generation;
        if (current && play->next >= play->events.size()) {
            // Ran past its end: a loop starts its next pass where this one ended.
            if (play->loop && !play->events.empty()
                && m_loopEnd[p].load(std::memory_order_acquire) != play->generation) {
                // Counted from the pass's planned start, not from the present, so lateness does
                // not add up: a start at 10,000 ms with length 500 continues at 10,500. The
                // minimum of 1 ms keeps a loop with all events at 0 moving forward.
                play->startNs += std::max<int64_t>(play->lengthMs, 1) * kNsPerMs;
                play->next = 0;
                m_passStart[p].store(play->startNs, std::memory_order_relaxed);
                continue;
            }
            m_finished[p].store(play->generation, std::memory_order_release);
        }
        if (!current || play->next >= play->events.size()) {
            // The owner may free the play from here on, so only the pointer to it is touched
            // afterwards.
            play->released.store(true, std::memory_order_release);
            play = nullptr;
            break;
        }
        return play->startNs + int64_t(play->events[play->next].ms) * kNsPerMs;
    }
    return -1;
}

// Runs after sendDue, which has settled every player. With nothing left to play it gives -1, and
// run() then sleeps without a deadline.
int64_t SequenceSender::nextHandOverNs() const
{
    int64_t next = -1;
    for (const Play *play : m_playing) {
        if (!play || play->next >= play->events.size())
            continue;
        const int64_t at
            = play->startNs + int64_t(play->events[play->next].ms) * kNsPerMs - aheadNs(play->port);
        next = next < 0 ? at : std::min(next, at);
    }
    return next;
}

} // namespace kvx

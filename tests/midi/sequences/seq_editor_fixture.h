/*
 * Sets up a sequence editor whose surroundings can be observed. Its links note calls in `log` and
 * pass sequence hand-overs on to the manager of the base fixture, so both the order of calls and
 * their effect can be checked. Messages sent through the sending thread or through the direct link
 * end up in the same list, which `m_lock` guards because the two run on different threads. Tests
 * read that list through a copy and wait by polling.
 */
#pragma once
// The sequence editor's logic over the sequences fixture: its own sender whose sends are
// noted (status, data 1, data 2, port), and links that note every hand-over and lock.
#include "midi/sequences/seq_editor.h"
#include "sequences_fixture.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace kvx::test {

struct Sent3
{
    int status;
    int data1;
    int data2;
    int port;
    bool operator==(const Sent3 &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Sent3 &m)
{
    return os << m.status << ',' << m.data1 << ',' << m.data2 << " port " << m.port;
}

class SeqEditorFixture : public SequencesFixture
{
public:
    void SetUp() override
    {
        SequencesFixture::SetUp();
        SeqEditor::Links l;
        l.lockMain = [this] {
            log << "lock";
        };
        l.unlockMain = [this] {
            log << "unlock";
        };
        l.managerVisible = [] {
            return false;
        };
        l.openSequence = [this](const QString &path, const QString &name) {
            log << "open " + name;
            return manager->openSequence(path, name);
        };
        l.reloadSeq = [this](int entry, const QString &path) {
            log << QStringLiteral("reload %1").arg(entry);
            return manager->reloadSeq(entry, path);
        };
        // Turns the port's letter into the number the sending thread reports, so both routes can
        // be compared in one list.
        l.send = [this](int s, int d1, int d2, const QString &port) {
            std::lock_guard lock(m_lock);
            m_sent.push_back({ s, d1, d2, port == QLatin1String("B") ? 1 : 0 });
        };
        l.allNotesOff = [this] {
            log << "all notes off";
        };
        // Read at the time of the call: a test sets `inputNow` before it arms a recording.
        l.inputTime = [this] {
            return inputNow;
        };
        editor.setLinks(std::move(l));
    }
    std::vector<Sent3> sent()
    {
        std::lock_guard lock(m_lock);
        return m_sent;
    }
    // Adds an event at `ms` (kind 0 note off .. 4 pitch bend).
    void add(int ms, int chan, int kind, int d1, int d2)
    {
        SeqEvent b;
        b.hours = int16_t(ms / 3600000);
        b.minutes = int16_t(ms / 60000 % 60);
        b.seconds = int16_t(ms / 1000 % 60);
        b.milliseconds = int16_t(ms % 1000);
        b.channel = int16_t(chan);
        b.kind = int16_t(kind);
        b.data1 = int16_t(d1);
        b.data2 = int16_t(d2);
        // Indexed by kind, which must be 0 to 4. A program change (2) on channel 3 gives 192 + 3 -
        // 1 = 194.
        static constexpr int bases[] = { 128, 144, 192, 176, 224 };
        b.status = uint8_t(bases[kind] + chan - 1);
        editor.addEvent(b);
    }
    QString cell(int row, SeqEventGrid::Column c) const
    {
        return editor.grid().rows()[std::size_t(row)][c];
    }
    int timeOf(int row) const { return cell(row, SeqEventGrid::TimeFromZero).toInt(); }
    bool waitUntil(const std::function<bool()> &done)
    {
        // The limit turns a hang into a failed check; it is no timing demand.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    int inputNow = 0;
    QStringList log;
    std::mutex m_lock;
    std::vector<Sent3> m_sent;
    // Declared after the lock and the list its callback uses, so it is destroyed before them, and
    // before the editor that is built on it.
    SequenceSender sender { [this](uint8_t s, uint8_t d1, uint8_t d2, int port, int64_t) {
        std::lock_guard lock(m_lock);
        m_sent.push_back({ s, d1, d2, port });
    } };
    SeqEditor editor { sender };
};

} // namespace kvx::test

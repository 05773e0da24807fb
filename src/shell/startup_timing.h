#pragma once
// The start-up's milestones for KVX_STARTUP_TIMING: each stage with the milliseconds since
// the process started, and the waits on the timers that the start-up runs on (the splash
// timers, the media check's), so the report can say what the program itself spent beside
// them. Off unless switched on; marks cost nothing then. UI thread.
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace kvx {

class StartupTiming
{
public:
    static StartupTiming &instance();

    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }

    // Milliseconds since the process started: from the launcher's stamp in KVX_STARTUP_T0
    // when it holds a good one, else from the kernel's start time; then a steady clock.
    double now() const;
    // A stage reached.
    void mark(const QString &stage);
    // A timer of the start-up that waits `ms` milliseconds by design starts now.
    void timerWait(const QString &timer, int ms);
    // Such a wait has just ended (for timers that are not started in view of the start-up).
    void timerWaited(const QString &timer, int ms);
    // The sum of those waits so far.
    int timersMs() const { return m_timersMs; }

    // One line per stage, in order: "  <ms>  <stage>".
    QStringList stageLines() const;

private:
    struct Stage
    {
        double ms;
        QString text;
    };
    bool m_enabled = false;
    double m_baseMs = 0; // process age when the steady clock was read below
    std::chrono::steady_clock::time_point m_base;
    std::vector<Stage> m_stages;
    int m_timersMs = 0;
};

inline StartupTiming &startupTiming()
{
    return StartupTiming::instance();
}

// Milliseconds since this process started, from the kernel's process start time (10 ms
// resolution); -1 when unknown.
double millisecondsSinceProcessStart();

// The age in milliseconds of a launcher's stamp: CLOCK_MONOTONIC nanoseconds as decimal
// digits, taken just before it executed this program. `nowNs` is that clock now,
// `processAgeMs` the kernel's figure (-1 when unknown). None when the stamp is no number,
// lies ahead, or is older than the process itself beyond the kernel's resolution (a stamp
// inherited from an earlier launch).
std::optional<double> launchStampAgeMs(const QByteArray &stamp, std::int64_t nowNs,
                                       double processAgeMs);

} // namespace kvx

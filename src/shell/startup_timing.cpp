/*
 * Collects start-up stages with their time in milliseconds since launch and formats them as text
 * lines. setEnabled() fixes the zero point from the launch stamp in the environment or, failing
 * that, from the process age the kernel reports; now() adds the steady clock's progress to it.
 * Nothing is recorded while disabled, so it must be enabled before the first mark.
 */
#include "shell/startup_timing.h"

#include <QFile>

#include <ctime>
#include <unistd.h>

namespace kvx {

StartupTiming &StartupTiming::instance()
{
    static StartupTiming timing;
    return timing;
}

void StartupTiming::setEnabled(bool on)
{
    m_enabled = on;
    if (on) {
        m_base = std::chrono::steady_clock::now();
        const double processAge = millisecondsSinceProcessStart();
        timespec t {};
        // The stamp is compared with this clock, so it has to be CLOCK_MONOTONIC nanoseconds.
        clock_gettime(CLOCK_MONOTONIC, &t);
        const std::int64_t nowNs = std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
        // An unreadable process age is -1, which the maximum turns into 0: times then count from
        // this call.
        m_baseMs = launchStampAgeMs(qgetenv("KVX_STARTUP_T0"), nowNs, processAge)
                       .value_or(std::max(0.0, processAge));
    }
}

double StartupTiming::now() const
{
    const std::chrono::duration<double, std::milli> since
        = std::chrono::steady_clock::now() - m_base;
    return m_baseMs + since.count();
}

void StartupTiming::mark(const QString &stage)
{
    if (m_enabled)
        m_stages.push_back({ now(), stage });
}

void StartupTiming::timerWait(const QString &timer, int ms)
{
    if (!m_enabled)
        return;
    // Sums the nominal waits: 600 and 800 give 1400.
    m_timersMs += ms;
    m_stages.push_back({ now(), QStringLiteral("%1 (%2 ms) starts").arg(timer).arg(ms) });
}

// Adds to the same sum as timerWait(), so calling both for one wait counts it twice.
void StartupTiming::timerWaited(const QString &timer, int ms)
{
    if (!m_enabled)
        return;
    m_timersMs += ms;
    m_stages.push_back({ now(), QStringLiteral("%1 (%2 ms) has waited").arg(timer).arg(ms) });
}

QStringList StartupTiming::stageLines() const
{
    QStringList lines;
    // The number is filled in first, so a percent sign in the stage text is not taken for a place
    // marker.
    for (const Stage &s : m_stages)
        lines << QStringLiteral("%1  %2").arg(s.ms, 6, 'f', 0).arg(s.text);
    return lines;
}

double millisecondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray statText = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const qsizetype close = statText.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = statText.mid(close + 2).split(' ');
    // starttime is field 22 of the whole line, so index 19 after pid and comm.
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble();
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    if (ticksPerSecond <= 0)
        return -1;
    // With 100 ticks a second, an uptime of 5000 s and a start at tick 499950 give 500 ms.
    return (upSeconds - startTicks / ticksPerSecond) * 1000.0;
}

std::optional<double> launchStampAgeMs(const QByteArray &stamp, std::int64_t nowNs,
                                       double processAgeMs)
{
    bool ok = false;
    const qint64 stampNs = stamp.trimmed().toLongLong(&ok);
    // An unset variable fails the conversion; a stamp in the future would give a negative age.
    if (!ok || stampNs <= 0 || stampNs > nowNs)
        return std::nullopt;
    const double ageMs = double(nowNs - stampNs) / 1e6;
    // Both kernel figures are whole ticks, so its age may be off by about two of them.
    const double slackMs = 2 * 1000.0 / double(sysconf(_SC_CLK_TCK));
    // At 100 ticks a second the slack is 20 ms: for a process aged 300 ms, a stamp aged 315 ms is
    // taken and one aged 340 ms refused. A negative process age skips the test.
    if (processAgeMs >= 0 && ageMs > processAgeMs + slackMs)
        return std::nullopt;
    return ageMs;
}

} // namespace kvx

#include "shell/startup_timing.h"

#include <QFile>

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
        m_baseMs = std::max(0.0, millisecondsSinceProcessStart());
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
    m_timersMs += ms;
    m_stages.push_back({ now(), QStringLiteral("%1 (%2 ms) starts").arg(timer).arg(ms) });
}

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
    return (upSeconds - startTicks / ticksPerSecond) * 1000.0;
}

} // namespace kvx

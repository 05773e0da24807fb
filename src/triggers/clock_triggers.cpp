/*
 * Keeps the trigger rows in day order with one of them armed, and fires that row from a one-second
 * tick. Adding a row runs the sort, the copy to the show and then the search for the standby row,
 * because sorting drops the old standby index; removing skips the sort, since erasing leaves the
 * order intact. The tick looks at the standby row alone, so the other rows stay silent even when
 * their minute comes.
 */
#include "triggers/clock_triggers.h"

#include "show/show_data.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QString minuteText(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

} // namespace

ClockTriggers::ClockTriggers(ShowData *show, QObject *parent)
    : QObject(parent)
    , m_show(show)
{
    // checkStandby and tick read the time only through this function, so setTimeOfDay replaces the
    // clock for both.
    m_timeOfDay = [] {
        return QTime::currentTime();
    };
    m_timer.setIntervalMs(1000);
    m_timer.setTimeoutHandler([this] { tick(); });
}

// Standby goes to 0 without a signal, so the check that follows announces the row it arms even if
// it is the same as before. Clearing the last minute lets the first tick test the current minute.
void ClockTriggers::load()
{
    m_standby = 0;
    updateFromArray();
    checkStandby();
    m_lastMinuteChecked.clear();
    m_loaded = true;
    m_timer.start();
}

void ClockTriggers::unload()
{
    m_timer.stop();
    m_loaded = false;
}

// Rounds to the nearest whole number and clamps before the cast to int, so a very long digit
// string cannot overflow it. With max 59, "7.6" gives "08", "75" gives "59", and "-5" or text
// without a leading number gives "00".
QString ClockTriggers::normalizeField(const QString &text, int max)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const auto m = leading.match(text);
    double v = m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
    v = std::round(v);
    if (v <= 0)
        v = 0;
    if (v > max)
        v = max;
    return QStringLiteral("%1").arg(int(v), 2, 10, QLatin1Char('0'));
}

QString ClockTriggers::timeText(int hours, int minutes)
{
    return QTime(hours, minutes, 0).toString(kTimeFormat);
}

// Four decimals keep neighbouring minutes apart, as one minute is about 0.0007 of a day. 06:00 is
// 360 / 1440, so "0.2500" becomes ".25". The sort compares these as text, which matches the
// numeric order because each value starts at the point.
QString ClockTriggers::dayFraction(int hours, int minutes)
{
    const double f = (hours * 60 + minutes) / 1440.0;
    QString s = QString::number(f, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    return s; // "." for midnight, as the sort expects
}

std::optional<QTime> ClockTriggers::readTime(const QString &text)
{
    const QString t = text.trimmed();
    static const char *const formats[]
        = { "H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ssAP", "h:mmAP", "H.mm.ss", "H.mm" };
    const QLocale c = QLocale::c();
    // A format must fit the whole text, so "1:30 pm" falls through the 24-hour forms and is read
    // by "h:mm AP" as 13:30.
    for (const char *f : formats) {
        const QTime r = c.toTime(t.toUpper(), QLatin1String(f));
        if (r.isValid())
            return r;
    }
    return std::nullopt;
}

bool ClockTriggers::add(const QString &hourText, const QString &minuteText, const QString &action)
{
    const int h = normalizeField(hourText, 23).toInt();
    const int m = normalizeField(minuteText, 59).toInt();
    const QString t = timeText(h, m);
    // Only the time is compared, so a GO and a STOP cannot share a minute; "7" and "07" are the
    // same hour here.
    const bool listed = std::any_of(m_rows.begin(), m_rows.end(),
                                    [&](const ClockTriggerEntry &e) { return e.time == t; });
    if (listed)
        return false;
    m_rows.push_back({ t, action, dayFraction(h, m) });
    sortRows();
    updateClockArray();
    checkStandby();
    emit rowsChanged();
    return true;
}

bool ClockTriggers::remove(int row)
{
    if (row < 1 || row > int(m_rows.size()))
        return false;
    m_rows.erase(m_rows.begin() + (row - 1));
    updateClockArray();
    checkStandby();
    emit rowsChanged();
    return true;
}

void ClockTriggers::sortRows()
{
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const ClockTriggerEntry &a, const ClockTriggerEntry &b) {
                         return a.dayFraction < b.dayFraction;
                     });
    // The old index may now name another row, so the caller has to arm one again.
    setStandby(0);
}

void ClockTriggers::setStandby(int row)
{
    if (m_standby == row)
        return;
    m_standby = row;
    emit standbyChanged(row);
}

// Arms the first row strictly later than now, which relies on the rows being in day order. With
// 08:00 and 12:00 listed, 09:30 arms row 2, while 12:00:00 already arms row 1 for the next day.
void ClockTriggers::checkStandby()
{
    if (m_rows.empty())
        return;
    if (int(m_rows.size()) < m_standby)
        m_standby = 0;
    const QTime now = m_timeOfDay();
    const int nowSecs = now.msecsSinceStartOfDay() / 1000;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const auto r = readTime(m_rows[i].time);
        if (!r)
            return; // an unreadable row stops the search there
        if (r->msecsSinceStartOfDay() / 1000 > nowSecs) {
            setStandby(int(i) + 1);
            return;
        }
    }
    setStandby(1); // the earliest trigger, for the next day
}

void ClockTriggers::tick()
{
    const QTime now = m_timeOfDay();
    m_clockText = now.toString(kTimeFormat);
    emit clockTextChanged(m_clockText);

    // Once a minute at most: the standby trigger fires on its minute, seconds aside.
    const QString m = minuteText(now);
    if (m == m_lastMinuteChecked || m_rows.empty() || m_standby == 0)
        return;
    // Recorded before the row is tested, so the rest of the minute is skipped: a list of one
    // trigger, which re-arms itself after firing, fires once and not on every tick.
    m_lastMinuteChecked = m;
    const auto r = readTime(m_rows[size_t(m_standby - 1)].time);
    if (!r || minuteText(*r) != m)
        return;
    // The action may move the standby or empty the list; the next row is armed only if it did
    // neither.
    const int row = m_standby;
    fireEvent(row);
    if (row == m_standby && !m_rows.empty())
        setStandby(row >= int(m_rows.size()) ? 1 : row + 1);
}

void ClockTriggers::fireEvent(int row)
{
    if (row < 1 || row > int(m_rows.size()))
        return;
    // A copy, because the hooks below may change m_rows.
    const QString action = m_rows[size_t(row - 1)].action;
    if (m_actions.log)
        m_actions.log(QStringLiteral("<CLOCK TRIGGER FIRE>"));
    if (action == QLatin1String("GO")) {
        if (m_actions.go)
            m_actions.go();
    } else if (action == QLatin1String("STOP")) {
        if (m_actions.stopStage)
            m_actions.stopStage();
    }
}

// The closing signal reports the result even when the list is empty and nothing was armed.
void ClockTriggers::findNext()
{
    m_standby = 0;
    checkStandby();
    emit standbyChanged(m_standby);
}

// The tick goes on updating the clock text but fires nothing at 0. Stepping the standby does
// nothing either; it takes a new search to arm a row.
void ClockTriggers::stopAll()
{
    setStandby(0);
}

void ClockTriggers::standbyNext()
{
    if (m_rows.empty() || m_standby == 0)
        return;
    setStandby(m_standby >= int(m_rows.size()) ? 1 : m_standby + 1);
}

void ClockTriggers::standbyPrev()
{
    if (m_rows.empty() || m_standby == 0)
        return;
    setStandby(m_standby <= 1 ? int(m_rows.size()) : m_standby - 1);
}

void ClockTriggers::updateClockArray()
{
    if (!m_show)
        return;
    auto &a = m_show->clockTriggerArray;
    a.assign(m_rows.begin(), m_rows.end());
    a.push_back(ClockTriggerEntry {}); // the array's upper bound is the number of triggers
}

void ClockTriggers::updateFromArray()
{
    m_rows.clear();
    // One entry or none means an empty list. Otherwise the last entry is the blank one
    // updateClockArray appends, so three entries give two rows.
    if (m_show && m_show->clockTriggerArray.size() > 1)
        m_rows.assign(m_show->clockTriggerArray.begin(), m_show->clockTriggerArray.end() - 1);
    emit rowsChanged();
    if (!m_rows.empty())
        checkStandby();
}

void ClockTriggers::clearClockTrig()
{
    if (m_show)
        m_show->clockTriggerArray.assign(1, ClockTriggerEntry {});
    m_rows.clear();
    emit rowsChanged();
}

} // namespace kvx

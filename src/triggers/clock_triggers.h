#pragma once
// Time-of-day triggers: a list of hour:minute times, each with the action "GO" or "STOP".
// One trigger at a time is armed (the standby trigger); a one-second tick fires it when
// its minute comes, then arms the next row, wrapping to the first, so the list repeats
// every day. The list mirrors the show's clockTriggerArray. Triggers run only while the
// list is live (its window exists); they ignore the incoming-trigger switch.
// UI thread only; the tick comes from the timer service.
#include "platform/timer/periodic_timer.h"
#include "triggers/clock_trigger_entry.h"

#include <QObject>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

namespace kvx {

struct ShowData;

struct ClockTriggerActions
{
    std::function<void()> go; // the cue list's GO
    std::function<void()> stopStage; // one stage of the three-stage stop (Esc)
    std::function<void(const QString &)> log; // operations log, when it logs operations
};

class ClockTriggers : public QObject
{
    Q_OBJECT

public:
    explicit ClockTriggers(ShowData *show, QObject *parent = nullptr);

    ClockTriggerActions &actions() { return m_actions; }
    void setTimeOfDay(std::function<QTime()> now) { m_timeOfDay = std::move(now); }

    // The window's creation and unload: the tick runs in between.
    void load();
    void unload();
    bool isLoaded() const { return m_loaded; }

    // The hour and minute fields as the operator leaves them: the leading number, limited
    // to 0..max, two digits.
    static QString normalizeField(const QString &text, int max);
    // The stored texts of a trigger time. Times are written 24-hour, seconds included.
    static QString timeText(int hours, int minutes);
    static QString dayFraction(int hours, int minutes);
    // Reads a stored time leniently: 24-hour, or 12-hour with AM/PM, with or without
    // seconds, so a show written under another locale keeps its triggers.
    static std::optional<QTime> readTime(const QString &text);

    // Adds a trigger from the field texts; false when the time is already listed.
    bool add(const QString &hourText, const QString &minuteText, const QString &action);
    // Removes row `row` (1-based); false when no such row.
    bool remove(int row);
    void findNext(); // "FIND"
    void stopAll(); // "STOP "
    void standbyNext(); // "STANDBY +"
    void standbyPrev(); // "STANDBY -"

    void checkStandby();
    void tick(); // one second of the timer
    void fireEvent(int row);

    void updateClockArray();
    void updateFromArray();
    void clearClockTrig();

    const std::vector<ClockTriggerEntry> &rows() const { return m_rows; }
    int standbyIndex() const { return m_standby; } // 1-based; 0 none armed
    QString clockText() const { return m_clockText; }

signals:
    void rowsChanged();
    void standbyChanged(int row);
    void clockTextChanged(const QString &text);

private:
    void sortRows();
    void setStandby(int row);

    ShowData *m_show;
    ClockTriggerActions m_actions;
    std::function<QTime()> m_timeOfDay;
    std::vector<ClockTriggerEntry> m_rows;
    int m_standby = 0;
    QString m_lastMinuteChecked;
    QString m_clockText;
    bool m_loaded = false;
    PeriodicTimer m_timer;
};

} // namespace kvx

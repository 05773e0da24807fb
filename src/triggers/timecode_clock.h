#pragma once
// The show's timecode clock and its timecode triggers. The time comes from MIDI Time Code
// (quarter frames and full frames), from an internal millisecond timer, or from the
// computer's time of day. Each new time is offered to the trigger table: MTC and the
// computer clock fire a cue when the time lands exactly on its key; the internal timer
// walks an ascending list of keys and fires each one it reaches or passes.
// UI thread only; the timers come from the timer service, so tests step a virtual clock.
#include "platform/timer/periodic_timer.h"

#include <QObject>
#include <QString>
#include <QTime>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kvx {

class ControlOperations;
struct ShowData;

struct TimecodeTime
{
    int frames = 0; // hundredths with the internal timer, 0 with the computer clock
    int seconds = 0;
    int minutes = 0;
    int hours = 0;

    bool operator==(const TimecodeTime &) const = default;
};

class TimecodeClock : public QObject
{
    Q_OBJECT

public:
    enum Source { Mtc = 0, Internal = 1, ComputerClock = 2 };

    // Cues fire through `control`; nullptr: the program's control operations.
    explicit TimecodeClock(ShowData *show, ControlOperations *control = nullptr,
                           QObject *parent = nullptr);

    // The load state: MTC source, zero time, 25 fps, no list of keys, timers stopped.
    void reset();

    // --- MIDI Time Code --------------------------------------------------------------------
    // The data byte (0-127) of a quarter-frame message.
    void qframe(int data);
    // The four data bytes of a full-frame message as two-digit hex texts.
    void fframe(const QString &h, const QString &m, const QString &s, const QString &f);
    void fullFrame(int hoursByte, int minutes, int seconds, int frames);

    // --- Source and internal timer ---------------------------------------------------------
    void setSource(int source);
    int source() const { return m_source; }
    void startInternal();
    // The menu's "Start Internal Timer": under another source the operator is asked
    // whether to switch to the internal timer and start it, instead of nothing happening
    // without a word (the system command keeps startInternal's silence).
    void startInternalFromMenu();
    void stopInternal();
    bool internalRunning() const { return m_internalTimer.isEnabled(); }
    void setInternal(int64_t hours, int64_t minutes, int64_t seconds, int64_t hundredths);
    int64_t internalMilliseconds() const { return m_internalMs; }

    // --- Triggers --------------------------------------------------------------------------
    // Rebuilds the table from the cues in running order, then orders it.
    void buildTable();
    // Rebuilds the ascending list of keys after a change of the table.
    void orderKeys();
    int nextKeyIndex() const { return m_nextIndex; }
    const QStringList &sortedKeys() const { return m_sortedKeys; }

    // --- What is shown -----------------------------------------------------------------------
    TimecodeTime shownTime() const { return m_shown; }
    TimecodeTime runningTime() const { return m_running; }
    int frameRate() const { return m_frameRate; }
    int rateCode() const { return m_rateCode; } // the indicator: 0 24fps, 1 25fps, 2 30drp, 3 30fps
    QString lastKey() const { return m_lastKey; }
    // "hh:mm:ss:ff" of the shown time.
    QString timecodeText() const;

    static QString keyOf(const TimecodeTime &t);
    // "hh:mm:ss:ff".
    static QString textOf(const TimecodeTime &t);
    static QString keyOf(int hours, int minutes, int seconds, int frames);

    // Switch that stops the exact-key triggers (the internal timer does not consult it).
    void setTriggersDisabled(std::function<bool()> query) { m_triggersDisabled = std::move(query); }
    // The capture window, told of every advance while it is open.
    void setCaptureSink(std::function<void(const TimecodeTime &)> sink)
    {
        m_capture = std::move(sink);
    }
    // The computer's time of day (replaced in tests).
    void setTimeOfDay(std::function<QTime()> now) { m_timeOfDay = std::move(now); }

signals:
    // The shown key changed: the display rewrites the fields that differ.
    void displayChanged();
    void rateCodeChanged(int code);
    void sourceChanged(int source);

private:
    void advanceFrame();
    void updateMtcTime();
    void showNewKey(bool lookUp);
    void tellCapture();
    void updateInternalTime();
    void internalTick();
    void clockTick();
    void fireExactKey();
    void checkNextKey();
    void seekKey(const QString &key);
    void fireCue(int cueIndex);
    void selectRate(int code, bool setCountingRate);

    ShowData *m_show;
    ControlOperations *m_control;

    std::array<int, 8> m_pieces {};
    TimecodeTime m_running;
    TimecodeTime m_shown;
    QString m_lastKey = QStringLiteral("0");
    QString m_currentKey;
    int m_frameRate = 25;
    int m_rateCode = 1;
    int m_quarterFrameCount = 10;
    QStringList m_sortedKeys;
    std::vector<int64_t> m_keyValues;
    int m_nextIndex = 0;
    int m_source = Mtc;
    // 64-bit so a long-running timer never wraps.
    int64_t m_internalMs = 0;
    int64_t m_lastTickMs = 0;

    PeriodicTimer m_internalTimer;
    PeriodicTimer m_clockTimer;
    std::function<bool()> m_triggersDisabled;
    std::function<void(const TimecodeTime &)> m_capture;
    std::function<QTime()> m_timeOfDay;
};

} // namespace kvx

#pragma once
// The CD player's logic: a disc watch on the display tick (a missing disc costs one cheap
// open attempt per tick), track navigation, play, pause, stop, search while a button is
// held, elapsed or remaining time, and the options "Continuous", "Loop Track" and
// "Loop  CD". It drives a CdDevice; the window mirrors display(). UI thread only.
#include "audio/cdplayer/cd_device.h"
#include "audio/cdplayer/cd_player_display.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace kvx {

class CdPlayer : public QObject
{
    Q_OBJECT

public:
    explicit CdPlayer(std::unique_ptr<CdDevice> device, QObject *parent = nullptr);
    ~CdPlayer() override;

    // mm:ss of `ms`, whole seconds rounded half to even.
    static QString timeText(double ms);

    // Opening and closing the window. Opening reports a failure and stays open.
    void formLoad();
    void formUnload();
    // The timers run only while the window is loaded (tests call the ticks directly).
    void setTimersRunning(bool on);

    void play1Click();
    void stop1Click();
    void pause1Click();
    void next1Click();
    void prev1Click();
    void fwdMouseDown() { searchDown(true); }
    void rwndMouseDown() { searchDown(false); }
    void searchMouseUp();
    void timeClick();

    void displtimerTimer();
    void cdsearchTimer();
    void prevtimerTimer();

    bool continuous = true;
    bool loopTrack = false;
    bool loopCd = false;

    const CdPlayerDisplay &display() const { return m_d; }
    int currentTrack() const { return m_currenttrack; }
    bool playing() const { return m_cdplay1; }
    bool paused() const { return m_cdpause; }
    bool prevTimerRunning() const { return m_prevRunning; }
    CdDevice &device() { return *m_dev; }

signals:
    void displayChanged();

private:
    void readDisc();
    void showTrackStatus();
    void updatePosition();
    void previousTrack();
    void restartTrack();
    void searchDown(bool forward);
    QString timeOf(double position) const;
    void replayTrack();
    void startPrevTimer();
    void changed() { emit displayChanged(); }

    std::unique_ptr<CdDevice> m_dev;
    CdPlayerDisplay m_d;
    QTimer m_displtimer;
    QTimer m_cdsearch;
    QTimer m_prevtimer;
    bool m_prevRunning = false;

    int m_currenttrack = 0;
    bool m_timeremain = false;
    double m_tracktimestart = 0.0;
    double m_tracktimelength = 0.0;
    bool m_nodisc = false;
    bool m_prevnodisc = false;
    double m_cdsearchpos = 0.0;
    bool m_cdsearch1 = false;
    bool m_searchforward = false;
    bool m_cdplay1 = false;
    int m_prevtimercount = 0;
    bool m_cdpause = false;
    QString m_oldcdposition;
    double m_resumeFrom = -1.0; // where Pause resumes after a search made while paused
    int m_cdstopcount = 0;
};

} // namespace kvx

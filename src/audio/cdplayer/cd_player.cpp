/*
 * Drives a CD device from button clicks and three timers, and keeps the display state that
 * changed() announces. The 200 ms tick polls the drive, moves on to the next track and finds the
 * end of the disc; the 100 ms timer moves the position while a search button is held; the 500 ms
 * timer limits how long a second Previous counts as a step back. The start and length of the
 * current track must change together with its number, since the shown time and the end-of-track
 * test are both worked out from them. The playing flag stays set during a pause.
 */
#include "audio/cdplayer/cd_player.h"

#include <cmath>

namespace kvx {

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

constexpr int kEndOfDiscTicks = 15; // 3 s of display ticks without a change of the time
constexpr int kPrevTicks = 4; // a step back within five 500 ms ticks

} // namespace

CdPlayer::CdPlayer(std::unique_ptr<CdDevice> device, QObject *parent)
    : QObject(parent)
    , m_dev(std::move(device))
{
    m_displtimer.setInterval(200);
    m_cdsearch.setInterval(100);
    m_prevtimer.setInterval(500);
    connect(&m_displtimer, &QTimer::timeout, this, &CdPlayer::displtimerTimer);
    connect(&m_cdsearch, &QTimer::timeout, this, &CdPlayer::cdsearchTimer);
    connect(&m_prevtimer, &QTimer::timeout, this, &CdPlayer::prevtimerTimer);
}

CdPlayer::~CdPlayer() = default;

// Rounds to the nearest second before splitting, so 59,600 ms gives 60 s and reads "01:00", not
// "00:60".
QString CdPlayer::timeText(double ms)
{
    const auto s = int64_t(std::nearbyint(ms / 1000.0));
    return twoDigits(int(s / 60)) + QLatin1Char(':') + twoDigits(int(s % 60));
}

// Starts or stops the display tick alone; formLoad does not start it.
void CdPlayer::setTimersRunning(bool on)
{
    if (on)
        m_displtimer.start();
    else
        m_displtimer.stop();
}

void CdPlayer::formLoad()
{
    m_dev->open(); // no disc is no failure: the display tick watches for one
    m_d.remainingShown = false;
    m_timeremain = false;
    m_nodisc = m_dev->tracks() == 0;
    m_prevnodisc = m_nodisc;
    readDisc();
    m_cdstopcount = 0;
}

void CdPlayer::formUnload()
{
    // The timers stop before the drive is closed, because a display tick that finds no tracks
    // would open it again.
    setTimersRunning(false);
    m_cdsearch.stop();
    m_prevtimer.stop();
    m_prevRunning = false;
    m_dev->stop();
    m_dev->close();
}

void CdPlayer::readDisc()
{
    m_d.total = twoDigits(m_dev->tracks());
    if (m_d.total != QLatin1String("00"))
        m_currenttrack = 1;
    // prev() leaves the drive at the start of a track, so the position read next serves as the
    // track's start.
    m_dev->prev();
    m_tracktimestart = m_dev->position();
    m_tracktimelength = m_dev->trackLength(m_currenttrack);
    showTrackStatus();
}

void CdPlayer::showTrackStatus()
{
    m_d.total = twoDigits(m_dev->tracks());
    if (m_d.total == QLatin1String("00")) {
        m_d.tracknum = QStringLiteral(" --");
        m_d.time = QStringLiteral("--:--");
        m_nodisc = true;
        m_cdplay1 = m_cdpause = false;
        m_d.playLit = m_d.pauseLit = false;
    } else {
        m_d.tracknum = twoDigits(m_currenttrack);
        updatePosition();
    }
    changed();
}

// For a track starting at 60,000 ms and 180,000 ms long, position 90,000 reads "00:30" elapsed or
// "02:30" remaining.
QString CdPlayer::timeOf(double position) const
{
    const double t = m_timeremain ? m_tracktimestart + m_tracktimelength - position
                                  : position - m_tracktimestart;
    return timeText(t);
}

// The track's start and length stay as they are, since the track does not change.
void CdPlayer::replayTrack()
{
    m_dev->stop();
    m_dev->play(m_dev->trackStart(m_currenttrack));
    m_cdplay1 = true;
}

// Handles two kinds of ending. Before the last track, passing start + length is enough: with start
// 0 and length 200,000, position 200,150 moves to the next track or replays this one. On the last
// track the ending shows as a time that no longer changes.
void CdPlayer::updatePosition()
{
    const int tracks = m_dev->tracks();
    double pos = m_dev->position();
    // The last track has no next one: its end is the end of the disc, below.
    if (m_cdplay1 && pos > m_tracktimestart + m_tracktimelength && m_currenttrack < tracks) {
        if (!continuous) {
            m_dev->stop();
            m_cdplay1 = false;
        }
        if (loopTrack) {
            replayTrack();
        } else {
            ++m_currenttrack;
            m_tracktimestart = m_dev->trackStart(m_currenttrack);
            m_tracktimelength = m_dev->trackLength(m_currenttrack);
            m_d.tracknum = twoDigits(m_currenttrack);
        }
        // The drive may have been stopped or restarted above, so the time is worked out from a
        // fresh position.
        pos = m_dev->position();
    }
    m_d.time = timeOf(pos);
    // Keeps the search position at the playing point, so a search starts from what is heard.
    m_cdsearchpos = pos;
    // A paused last track is not an ended one.
    if (m_cdplay1 && !m_cdpause && m_currenttrack == tracks) {
        if (m_d.time != m_oldcdposition) {
            // The text changes about once a second, so in normal play the count reaches about 5
            // before it is reset. The test for equality makes the ending act once, not on each
            // later tick.
            m_cdstopcount = 0;
        } else if (++m_cdstopcount == kEndOfDiscTicks) {
            if (loopTrack) {
                replayTrack();
            } else if (loopCd) {
                m_dev->stop();
                m_currenttrack = 1;
                m_tracktimestart = m_dev->trackStart(1);
                m_tracktimelength = m_dev->trackLength(1);
                m_d.tracknum = QStringLiteral("01");
                play1Click();
            } else {
                // This comes back here through showTrackStatus, but with the playing flag already
                // cleared, so the nested call skips both endings.
                stop1Click();
            }
        }
    }
    m_oldcdposition = m_d.time;
    changed();
}

void CdPlayer::displtimerTimer()
{
    // During a search the shown time is the search position, which the drive's own position must
    // not overwrite.
    if (m_cdsearch1)
        return;
    m_nodisc = m_dev->tracks() == 0;
    // The disc is read again only when it appears or disappears, not on each tick.
    if (m_nodisc != m_prevnodisc) {
        readDisc();
        m_prevnodisc = m_nodisc;
    }
    if (!m_nodisc) {
        updatePosition();
    } else {
        // Reopening on each tick is how a disc put in later is noticed.
        m_dev->close();
        m_dev->open();
    }
}

// Starts the current track from its beginning, even if it is already playing. While paused it does
// nothing, as resuming belongs to pause1Click.
void CdPlayer::play1Click()
{
    if (m_cdpause)
        return;
    m_dev->play(m_dev->trackStart(m_currenttrack));
    m_tracktimestart = m_dev->position();
    m_tracktimelength = m_dev->trackLength(m_currenttrack);
    m_cdplay1 = true;
    m_d.playLit = true;
    changed();
}

void CdPlayer::stop1Click()
{
    if (!m_cdplay1)
        return;
    m_dev->stop();
    m_dev->prev();
    m_cdplay1 = m_cdpause = false;
    m_d.playLit = m_d.pauseLit = false;
    showTrackStatus();
}

void CdPlayer::pause1Click()
{
    if (!m_cdplay1)
        return;
    if (m_cdpause) {
        m_dev->play(m_resumeFrom);
        // A negative value makes the next resume go on from where the drive stands, unless a
        // search during the pause sets a new place.
        m_resumeFrom = -1.0;
        m_cdpause = false;
        m_d.pauseLit = false;
        m_cdsearch1 = false;
    } else {
        m_cdpause = true;
        m_dev->stop();
        m_d.pauseLit = true;
    }
    changed();
}

void CdPlayer::next1Click()
{
    m_dev->stop();
    // Stays on the last track when there is no next one.
    m_currenttrack = std::min(m_currenttrack + 1, m_dev->tracks());
    const double from = m_dev->trackStart(m_currenttrack);
    m_tracktimelength = m_dev->trackLength(m_currenttrack);
    if (m_cdplay1)
        m_dev->play(from);
    // Stopped, only the counters move: elapsed reads zero, Play starts the new track.
    m_tracktimestart = m_dev->position();
    showTrackStatus();
}

void CdPlayer::startPrevTimer()
{
    m_prevtimercount = 0;
    m_prevRunning = true;
    m_prevtimer.start();
}

// While playing, the first press restarts the track and opens a window of five 500 ms ticks;
// another press inside it goes to the track before. When stopped, a press steps back at once.
void CdPlayer::prev1Click()
{
    if (m_cdplay1 && !m_prevRunning) {
        m_dev->stop();
        m_dev->play(m_dev->trackStart(m_currenttrack));
        startPrevTimer();
        changed();
        return;
    }
    previousTrack();
}

void CdPlayer::previousTrack()
{
    m_dev->stop();
    m_currenttrack = std::max(m_currenttrack - 1, 1);
    const double from = m_dev->trackStart(m_currenttrack);
    if (m_cdplay1)
        m_dev->play(from);
    m_tracktimestart = m_dev->position();
    m_tracktimelength = m_dev->trackLength(m_currenttrack);
    // Each step back restarts the count, so a running window is extended for further presses.
    m_prevtimercount = 0;
    showTrackStatus();
}

void CdPlayer::prevtimerTimer()
{
    if (++m_prevtimercount > kPrevTicks) {
        m_prevtimer.stop();
        m_prevRunning = false;
    }
}

// The press itself moves by one second; cdsearchTimer then continues while the button is down.
// Going back stops at the start of the track.
void CdPlayer::searchDown(bool forward)
{
    if (!m_cdplay1)
        return;
    m_cdsearch1 = true;
    m_searchforward = forward;
    m_cdsearchpos
        = forward ? m_cdsearchpos + 1000.0 : std::max(m_cdsearchpos - 1000.0, m_tracktimestart);
    m_d.time = timeOf(m_cdsearchpos);
    m_cdsearch.start();
    changed();
}

void CdPlayer::cdsearchTimer()
{
    // A fiftieth of the track per 100 ms crosses any track in about five seconds: 180,000 ms gives
    // steps of 3,600 ms. The limits keep the search inside the track.
    const double step = std::floor(m_tracktimelength / 50.0);
    m_cdsearchpos = m_searchforward
        ? std::min(m_cdsearchpos + step, m_tracktimestart + m_tracktimelength)
        : std::max(m_cdsearchpos - step, m_tracktimestart);
    m_d.time = timeOf(m_cdsearchpos);
    changed();
}

// Ends the search. When playing, the drive goes on from the new place at once. When paused, the
// place is kept for pause1Click, and the search flag stays set so that the display tick does not
// replace the chosen time.
void CdPlayer::searchMouseUp()
{
    if (!m_cdplay1)
        return;
    if (!m_cdpause)
        m_cdsearch1 = false;
    m_cdsearch.stop();
    m_dev->stop();
    const double from = std::floor(m_cdsearchpos + 0.5);
    if (!m_cdpause)
        m_dev->play(from);
    else
        m_resumeFrom = from;
    changed();
}

void CdPlayer::timeClick()
{
    m_timeremain = !m_timeremain;
    m_d.remainingShown = m_timeremain;
    // Redraws the time in the new mode at once instead of at the next tick; without a disc the
    // dashes stay.
    if (!m_nodisc)
        updatePosition();
    changed();
}

} // namespace kvx

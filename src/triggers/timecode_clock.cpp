/*
 * Turns one of three time sources into a shown time and an eight-digit key, and fires the cue
 * whose timecode trigger is reached. MIDI Time Code and the computer clock look the new key up
 * directly in the show's timecodeTable. The internal timer can step over a key, so it walks a
 * sorted copy of the keys and fires the next one once the time has reached or passed it. That copy
 * is made by orderKeys and must be renewed after the table changes. Timers, sources and the last
 * key seen are shared state that reset puts back to a stopped MTC clock.
 */
#include "triggers/timecode_clock.h"

#include "cuelist/control_operations.h"
#include "platform/timer/timer_service.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

int64_t keyValue(const QString &key)
{
    // The digits hhmmssff read as one number keep the order of time: "01020304" gives 1020304,
    // less than 1020400 for four frames earlier in the next second.
    return key.toLongLong();
}

// Rate codes of the quarter-frame and full-frame messages.
int countingRate(int code)
{
    static constexpr int rates[4] = { 24, 25, 30, 30 };
    // The mask keeps the index inside the table; codes 2 and 3 both count 30 frames to a second.
    return rates[code & 3];
}

} // namespace

TimecodeClock::TimecodeClock(ShowData *show, ControlOperations *control, QObject *parent)
    : QObject(parent)
    , m_show(show)
    , m_control(control)
{
    m_internalTimer.setIntervalMs(10);
    m_internalTimer.setTimeoutHandler([this] { internalTick(); });
    m_clockTimer.setIntervalMs(200);
    m_clockTimer.setTimeoutHandler([this] { clockTick(); });
    m_timeOfDay = [] {
        return QTime::currentTime();
    };
    reset();
}

void TimecodeClock::reset()
{
    m_internalTimer.stop();
    m_clockTimer.stop();
    m_pieces.fill(0);
    m_running = {};
    m_shown = {};
    // A one-digit key equals no key made by keyOf, so the first time to arrive counts as new, even
    // 00:00:00:00.
    m_lastKey = QStringLiteral("0");
    m_currentKey.clear();
    m_frameRate = 25;
    // Starting above 7 keeps a stream joined midway from being assembled: the count only rises
    // until piece 0 sets it to 0.
    m_quarterFrameCount = 10;
    m_sortedKeys = QStringList { QString() };
    m_keyValues.assign(1, 0);
    m_nextIndex = 0;
    m_source = Mtc;
    m_internalMs = 0;
    selectRate(1, false);
    emit displayChanged();
}

QString TimecodeClock::keyOf(int hours, int minutes, int seconds, int frames)
{
    return twoDigits(hours) + twoDigits(minutes) + twoDigits(seconds) + twoDigits(frames);
}

QString TimecodeClock::keyOf(const TimecodeTime &t)
{
    return keyOf(t.hours, t.minutes, t.seconds, t.frames);
}

QString TimecodeClock::textOf(const TimecodeTime &t)
{
    return twoDigits(t.hours) + QLatin1Char(':') + twoDigits(t.minutes) + QLatin1Char(':')
        + twoDigits(t.seconds) + QLatin1Char(':') + twoDigits(t.frames);
}

QString TimecodeClock::timecodeText() const
{
    return textOf(m_shown);
}

void TimecodeClock::selectRate(int code, bool setCountingRate)
{
    // Full-frame messages report their rate code without changing the rate frames are counted at;
    // piece 7 of the quarter frames changes both.
    if (setCountingRate)
        m_frameRate = countingRate(code);
    if (m_rateCode != code) {
        m_rateCode = code;
        emit rateCodeChanged(code);
    }
}

// --- MIDI Time Code ------------------------------------------------------------------------

void TimecodeClock::qframe(int data)
{
    if (m_source != Mtc || data < 0 || data > 127)
        return;
    // The upper bits number the piece and the lower four carry its value. Byte 0x32 is piece 3
    // with nibble 2, stored as 32; with 5 from piece 2 the seconds are 37. The limit of 127 above
    // keeps the piece within 0 to 7.
    const int piece = data >> 4;
    const int nibble = data & 15;
    switch (piece) {
    case 0:
        m_pieces[0] = nibble;
        // Eight quarter frames span two frames, so the time moves on at piece 0 and again at piece
        // 4.
        advanceFrame();
        m_quarterFrameCount = 0;
        break;
    case 4:
        m_pieces[4] = nibble;
        advanceFrame();
        ++m_quarterFrameCount;
        break;
    case 7:
        // This nibble holds the top bit of the hours and, above it, the rate code. A nibble of 3
        // adds 16 hours and selects code 1, 25 frames.
        m_pieces[7] = (nibble & 1) * 16;
        ++m_quarterFrameCount;
        selectRate((nibble >> 1) & 3, true);
        break;
    default:
        m_pieces[size_t(piece)] = (piece & 1) ? nibble * 16 : nibble;
        ++m_quarterFrameCount;
        break;
    }
    // The count is 7 only when seven pieces have followed piece 0. If one is lost the time is not
    // taken over, and advanceFrame keeps counting from the previous one.
    if (m_quarterFrameCount == 7) {
        // The assembled time stands as received; the next frame advance shows it.
        m_running.frames = m_pieces[0] + m_pieces[1];
        m_running.seconds = m_pieces[2] + m_pieces[3];
        m_running.minutes = m_pieces[4] + m_pieces[5];
        m_running.hours = m_pieces[6] + m_pieces[7];
    }
}

// Carries an overflow of frames into seconds, minutes and hours; past 23:59:59 the whole
// time wraps to zero.
static void carry(TimecodeTime &t, int frameRate)
{
    // One subtraction is enough because both callers pass fewer than twice the rate. At 25 frames,
    // 24 plus the lead of 2 makes 26, which becomes frame 1 of the next second.
    if (t.frames >= frameRate) {
        t.frames -= frameRate;
        ++t.seconds;
    }
    if (t.seconds > 59) {
        t.seconds = 0;
        ++t.minutes;
    }
    if (t.minutes > 59) {
        t.minutes = 0;
        ++t.hours;
    }
    if (t.hours > 23)
        t = {};
}

void TimecodeClock::advanceFrame()
{
    ++m_running.frames;
    if (m_running.frames >= m_frameRate)
        m_running.frames = m_frameRate; // a value past the rate still carries one second
    carry(m_running, m_frameRate);
    updateMtcTime();
}

void TimecodeClock::updateMtcTime()
{
    // The shown time runs two frames ahead: the quarter frames of a time finish arriving
    // two frames after the time they describe.
    m_shown = m_running;
    m_shown.frames += 2;
    carry(m_shown, m_frameRate);
    m_currentKey = keyOf(m_shown);
    // The listener gets the time before showNewKey can fire a cue, so whatever that cue sets off
    // finds the current time there.
    tellCapture();
    showNewKey(true);
}

void TimecodeClock::showNewKey(bool lookUp)
{
    if (m_currentKey == m_lastKey)
        return;
    // Stored before the lookup, because fireExactKey searches for m_lastKey. The comparison above
    // lets a time that is reported repeatedly fire once.
    m_lastKey = m_currentKey;
    if (lookUp)
        fireExactKey();
    emit displayChanged();
}

void TimecodeClock::tellCapture()
{
    if (m_capture)
        m_capture(m_shown);
}

void TimecodeClock::fframe(const QString &h, const QString &m, const QString &s, const QString &f)
{
    fullFrame(h.toInt(nullptr, 16), m.toInt(nullptr, 16), s.toInt(nullptr, 16),
              f.toInt(nullptr, 16));
}

void TimecodeClock::fullFrame(int hoursByte, int minutes, int seconds, int frames)
{
    if (m_source != Mtc)
        return;
    selectRate((hoursByte >> 5) & 3, false);
    // The hours byte also carries the rate: 0x61 gives code 3 and hour 1. The whole time arrives
    // in one message, so it is shown without the two-frame lead.
    m_running = { frames, seconds, minutes, hoursByte & 31 };
    m_shown = m_running;
    m_currentKey = keyOf(m_shown);
    showNewKey(true);
}

// --- Source and internal timer ---------------------------------------------------------

void TimecodeClock::setSource(int source)
{
    m_source = source;
    switch (source) {
    case Mtc:
        m_internalTimer.stop();
        m_clockTimer.stop();
        break;
    case Internal:
        m_internalTimer.stop();
        m_clockTimer.stop();
        // The time comes first because orderKeys seeks the next trigger from m_lastKey, which this
        // call updates. The timer stays stopped until startInternal.
        updateInternalTime();
        orderKeys();
        break;
    case ComputerClock:
        m_internalTimer.stop();
        m_clockTimer.setEnabled(true);
        break;
    default:
        break;
    }
    emit sourceChanged(source);
}

void TimecodeClock::startInternal()
{
    if (m_source != Internal || m_internalTimer.isEnabled())
        return;
    // Time spent stopped is not counted, as the first tick measures from here. The check above
    // keeps a second start from dropping time already elapsed.
    m_lastTickMs = timerService().nowMs();
    m_internalTimer.start();
}

void TimecodeClock::startInternalFromMenu()
{
    if (m_source != Internal) {
        const QString now = m_source == Mtc ? QStringLiteral("MIDI Time Code (MTC)")
                                            : QStringLiteral("the computer clock");
        if (showMessage(PromptIcon::Question, QStringLiteral("Start Internal Timer"),
                        QStringLiteral("The timecode source is %1: the internal timer runs only "
                                       "while it is the source. Switch the timecode source to "
                                       "the internal timer and start it?")
                            .arg(now),
                        PromptButtons::YesNo)
            != PromptAnswer::Yes)
            return;
        setSource(Internal);
    }
    startInternal();
}

void TimecodeClock::stopInternal()
{
    if (m_source == Internal)
        m_internalTimer.stop();
}

void TimecodeClock::setInternal(int64_t hours, int64_t minutes, int64_t seconds, int64_t hundredths)
{
    // Out-of-range values are lowered to the largest time of a day; negative ones count
    // as zero.
    hours = std::clamp<int64_t>(hours, 0, 23);
    minutes = std::clamp<int64_t>(minutes, 0, 59);
    seconds = std::clamp<int64_t>(seconds, 0, 59);
    hundredths = std::clamp<int64_t>(hundredths, 0, 99);
    // 1 h, 2 min, 3 s and 50 hundredths give 3723500 ms.
    m_internalMs = hours * 3600000 + minutes * 60000 + seconds * 1000 + hundredths * 10;
    if (m_source == Internal)
        updateInternalTime();
    // After a jump the next trigger is sought afresh, so keys that were jumped over do not fire.
    seekKey(m_lastKey);
}

void TimecodeClock::internalTick()
{
    const int64_t now = timerService().nowMs();
    // Adds the time measured rather than the timer's interval, so a late tick loses nothing: after
    // 37 ms it adds 37, not 10.
    m_internalMs += now - m_lastTickMs;
    m_lastTickMs = now;
    updateInternalTime();
    checkNextKey();
}

void TimecodeClock::updateInternalTime()
{
    const int64_t ms = m_internalMs;
    // For this source the frames field holds hundredths of a second, so 3723500 ms becomes key
    // 01020350.
    m_shown.frames = int((ms / 10) % 100);
    m_shown.seconds = int((ms / 1000) % 60);
    m_shown.minutes = int((ms / 60000) % 60);
    m_shown.hours = int(ms / 3600000);
    m_currentKey = keyOf(m_shown);
    tellCapture();
    showNewKey(false);
}

void TimecodeClock::clockTick()
{
    const QTime now = m_timeOfDay();
    // Frames are zero here, so only triggers that end in frame 00 can match the computer clock.
    m_shown = { 0, now.second(), now.minute(), now.hour() };
    m_currentKey = keyOf(m_shown);
    tellCapture();
    showNewKey(true);
}

// --- Triggers --------------------------------------------------------------------------

void TimecodeClock::buildTable()
{
    if (!m_show)
        return;
    auto &table = m_show->timecodeTable;
    table.clear();
    const auto &cues = m_show->cueArray;
    if (!cues.empty()) {
        // The cue earlier in running order keeps a key that two cues share.
        int index = cues[0].nextCue;
        // Bounds the walk, so nextCue links that form a loop cannot keep it running forever.
        size_t guard = 0;
        while (index != NO_NEXT_CUE && index > 0 && size_t(index) < cues.size()
               && guard++ <= cues.size()) {
            const CueRecord &c = cues[size_t(index)];
            if (c.triggerType == 3) {
                const QString key
                    = keyOf(c.triggerHours, c.triggerMinutes, c.triggerSeconds, c.triggerFrames);
                if (!table.contains(key))
                    table.insert(key, int16_t(index));
            }
            index = c.nextCue;
        }
    }
    orderKeys();
}

void TimecodeClock::orderKeys()
{
    m_sortedKeys = QStringList { QString() };
    m_nextIndex = 0;
    if (!m_show || m_show->timecodeTable.isEmpty())
        return;
    m_sortedKeys = m_show->timecodeTable.keys(); // the map keeps its keys in text order
    m_keyValues.clear();
    for (const QString &k : std::as_const(m_sortedKeys))
        m_keyValues.push_back(keyValue(k));
    // Makes the list one longer than the keys; seekKey leaves this last entry out of its search.
    m_keyValues.push_back(0);
    if (m_source == Internal)
        seekKey(m_lastKey);
}

void TimecodeClock::seekKey(const QString &key)
{
    if (m_keyValues.size() <= 1) {
        m_nextIndex = -1;
        return;
    }
    const int64_t v = keyValue(key);
    const int n = int(m_keyValues.size()) - 1;
    m_nextIndex = -1;
    for (int i = 0; i < n; ++i) {
        // Takes the first key strictly later than the given time. With keys 01000000 and 02000000,
        // seeking from 01000000 picks the second, and seeking from 02000000 leaves -1, meaning
        // nothing is left to fire.
        if (m_keyValues[size_t(i)] > v) {
            m_nextIndex = i;
            break;
        }
    }
}

void TimecodeClock::fireExactKey()
{
    if (!m_show || (m_triggersDisabled && m_triggersDisabled()))
        return;
    const auto it = m_show->timecodeTable.constFind(m_lastKey);
    if (it != m_show->timecodeTable.cend())
        fireCue(it.value());
}

void TimecodeClock::checkNextKey()
{
    if (!m_show || m_nextIndex < 0 || m_show->timecodeTable.isEmpty())
        return;
    if (m_nextIndex >= int(m_sortedKeys.size()) || size_t(m_nextIndex) >= m_keyValues.size())
        return;
    // Reaching or passing the key is enough. One key is handled per tick: if a tick passes two,
    // the second follows on the next tick.
    if (keyValue(m_lastKey) < m_keyValues[size_t(m_nextIndex)])
        return;
    const QString key = m_sortedKeys[m_nextIndex];
    // Moved on before the cue fires, so a seek set off by that cue is not overwritten afterwards.
    ++m_nextIndex;
    if (m_nextIndex >= int(m_sortedKeys.size()))
        m_nextIndex = -1;
    const auto it = m_show->timecodeTable.constFind(key);
    if (it != m_show->timecodeTable.cend())
        fireCue(it.value());
}

void TimecodeClock::fireCue(int cueIndex)
{
    // The index comes from the table, so it is checked against the cue array as it stands now; 0
    // is not fired.
    if (!m_show || cueIndex <= 0 || size_t(cueIndex) >= m_show->cueArray.size())
        return;
    (m_control ? *m_control : controlOperations()).goTriggered(cueIndex);
}

} // namespace kvx

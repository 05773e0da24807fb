/*
 * Keeps the six markers of the working entry, each in three forms: the text of its box, its mark
 * in the view, and the frame number in the entry. The text leads: an edit sets it, store() clamps
 * it into the entry's field, and the mark is set beside it. load() has to run first and ties the
 * set to one entry by pointer, so that entry must stay where it is while the set is used. Edits of
 * a single marker check some order rules at once, but whether a loop's end lies after its start is
 * finally judged by loopOrderInvalid() when the editor closes.
 */
#include "audio/wave_editor/wave_marker_set.h"

#include "audio/control/player_entry.h"
#include "audio/wave_editor/wave_time_text.h"
#include "audio/wave_editor/wave_view_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvx {

namespace {

constexpr std::array<WaveMarker, 6> kAll { WaveMarker::Start,   WaveMarker::End,
                                           WaveMarker::Loop1In, WaveMarker::Loop1Out,
                                           WaveMarker::Loop2In, WaveMarker::Loop2Out };

bool isLoopMarker(WaveMarker m)
{
    return m != WaveMarker::Start && m != WaveMarker::End;
}

// Gives 1 for the start and end markers too, so callers ask isLoopMarker() first.
int loopOf(WaveMarker m)
{
    return m == WaveMarker::Loop2In || m == WaveMarker::Loop2Out ? 2 : 1;
}

} // namespace

void WaveMarkerSet::load(PlayerEntry &entry, int32_t sampleRate, int32_t frames,
                         int32_t framesPerHundredth)
{
    m_entry = &entry;
    m_rate = sampleRate;
    m_frames = frames;
    m_fph = framesPerHundredth;
    for (WaveMarker m : kAll) {
        m_text[idx(m)] = QString::number(field(m));
        m_mark[idx(m)] = WaveViewMath::markOfFrames(field(m), m_rate);
    }
}

// Needs a loaded entry, since the pointer is used without a check. As a reference it serves both
// for reading and for writing.
int32_t &WaveMarkerSet::field(WaveMarker m)
{
    PlayerEntry &e = *m_entry;
    switch (m) {
    case WaveMarker::Start:
        return e.startMarker;
    case WaveMarker::End:
        return e.endMarker;
    case WaveMarker::Loop1In:
        return e.loop1Start;
    case WaveMarker::Loop1Out:
        return e.loop1End;
    case WaveMarker::Loop2In:
        return e.loop2Start;
    case WaveMarker::Loop2Out:
        // The last marker leaves the switch and is answered by the return below, so every path
        // returns a field.
        break;
    }
    return e.loop2End;
}

QString WaveMarkerSet::timeText(WaveMarker m) const
{
    return WaveTimeText::formatFrameTime(value(m), m_fph);
}

double WaveMarkerSet::value(WaveMarker m) const
{
    return WaveTimeText::numericValue(m_text[idx(m)]);
}

// The one way from a box's text into the entry. With 1000 frames, a text of 1200 stores 1000 and
// the box is corrected to match.
void WaveMarkerSet::store(WaveMarker m)
{
    const int32_t frames = WaveTimeText::wholeFrames(m_text[idx(m)]);
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    const int32_t kept = std::clamp(frames, 0, std::max(m_frames, 0));
    field(m) = kept;
    if (kept != frames)
        m_text[idx(m)] = QString::number(kept);
}

// Returns false and changes nothing when the position breaks a rule or the marker's loop is
// switched off. A loop point is held against the start and end markers only, not against its
// partner.
bool WaveMarkerSet::setFromCursor(WaveMarker m, const QString &cursorSamples, int32_t cursorPos)
{
    if (!m_entry)
        return false;
    if (isLoopMarker(m) && loopType(loopOf(m)) == 0)
        return false;
    const double c = WaveTimeText::numericValue(cursorSamples);
    const double b = value(WaveMarker::Start);
    const double e = value(WaveMarker::End);
    bool ok = false;
    switch (m) {
    case WaveMarker::Start:
        // The start has to stay at least kMargin frames before the end. The cases below keep the
        // same distance for the end marker, for a loop start from the end, and for a loop end from
        // the start.
        ok = c + kMargin <= e;
        break;
    case WaveMarker::End:
        ok = b + kMargin <= c;
        break;
    case WaveMarker::Loop1In:
    case WaveMarker::Loop2In:
        ok = b <= c && c + kMargin <= e;
        break;
    case WaveMarker::Loop1Out:
    case WaveMarker::Loop2Out:
        ok = b + kMargin <= c && c <= e;
        break;
    }
    if (!ok)
        return false;
    m_text[idx(m)] = cursorSamples;
    // The cursor's own point is taken instead of one worked out from the samples, so the marker
    // lands exactly where the cursor stands.
    m_mark[idx(m)] = cursorPos;
    store(m);
    // The loops have no part in the play length or the trimmed flag, so only start and end call
    // for this.
    if (!isLoopMarker(m))
        recomputeLength();
    return true;
}

void WaveMarkerSet::resetStart()
{
    m_text[idx(WaveMarker::Start)] = QStringLiteral("0");
    m_mark[idx(WaveMarker::Start)] = 0;
    store(WaveMarker::Start);
    recomputeLength();
}

void WaveMarkerSet::resetEnd()
{
    m_text[idx(WaveMarker::End)] = QString::number(m_frames);
    m_mark[idx(WaveMarker::End)] = WaveViewMath::markOfFrames(m_frames, m_rate);
    store(WaveMarker::End);
    recomputeLength();
}

// Copies the start marker's text and checks neither the loop's type nor its order. The mark is
// computed after store(), because the clamping may have changed the position.
void WaveMarkerSet::setLoopInFromStart(int loop)
{
    const WaveMarker m = loopIn(loop);
    m_text[idx(m)] = m_text[idx(WaveMarker::Start)];
    store(m);
    m_mark[idx(m)] = WaveViewMath::markOfFrames(field(m), m_rate);
}

void WaveMarkerSet::setLoopOutFromEnd(int loop)
{
    const WaveMarker m = loopOut(loop);
    m_text[idx(m)] = m_text[idx(WaveMarker::End)];
    store(m);
    m_mark[idx(m)] = WaveViewMath::markOfFrames(field(m), m_rate);
}

// One click of a spin button, by one frame or by one hundredth. A refused step still returns the
// old mark and leaves moved false. The length is not recomputed here; WaveEditor::close() does
// that.
WaveMarkerStep WaveMarkerSet::spin(WaveMarker m, bool timeSpinner, int direction)
{
    WaveMarkerStep out;
    if (!m_entry || direction == 0)
        return out;
    const double h = timeSpinner ? m_fph : 1;
    const double v = value(m);
    const double lim = m_frames;
    double low = 0, high = 0; // the marker's partners in the order rules
    // A loop point is limited by the other point of its own loop, and the start and end markers by
    // each other.
    if (isLoopMarker(m)) {
        low = value(loopIn(loopOf(m)));
        high = value(loopOut(loopOf(m)));
    } else {
        low = value(WaveMarker::Start);
        high = value(WaveMarker::End);
    }
    const bool isIn
        = m == WaveMarker::Start || m == WaveMarker::Loop1In || m == WaveMarker::Loop2In;
    bool allowed = false;
    if (timeSpinner) {
        // A step of a hundredth may bring a start point exactly onto its partner but not past it:
        // with 480 frames to the hundredth and the partner at 1000, 520 may go up and 521 may not.
        if (isIn)
            allowed = direction < 0 ? v - h >= 0 : v + h <= high;
        else if (m == WaveMarker::End)
            allowed = direction < 0 ? v - h >= 0 && v - h > low : v + h <= lim;
        else
            allowed = direction < 0 ? v - h >= 0 && v - h >= low : v + h <= lim;
    } else if (isIn) {
        allowed = direction < 0 ? v != 0 : v != lim && high > v;
    } else {
        allowed = direction < 0 ? v != 0 && low < v : v != lim;
    }
    // Has to be taken before the text changes, as it is compared with the new time below.
    const QString before = timeText(m);
    if (allowed) {
        m_text[idx(m)] = QString::number(v + direction * h, 'g', 15);
        out.moved = true;
    }
    // Read before the mark is recomputed, so the caller knows which place to redraw.
    out.oldMark = m_mark[idx(m)];
    store(m);
    m_mark[idx(m)] = WaveViewMath::markOfFrames(field(m), m_rate);
    // A frame step inside the same hundredth leaves the views as they are.
    out.repaint = timeSpinner || timeText(m) != before;
    return out;
}

int WaveMarkerSet::loopType(int loop) const
{
    if (!m_entry)
        return 0;
    return loop == 2 ? m_entry->loop2Enabled : m_entry->loop1Enabled;
}

// True only when the type changed. A play count below 2 is raised to 2 even if the same type is
// chosen again and false is returned.
bool WaveMarkerSet::chooseLoopType(int loop, int type)
{
    if (!m_entry || type < 0 || type > 2)
        return false;
    int16_t &count = loop == 2 ? m_entry->loop2Count : m_entry->loop1Count;
    int16_t &kind = loop == 2 ? m_entry->loop2Enabled : m_entry->loop1Enabled;
    if (count < 2)
        count = 2;
    if (kind == type)
        return false;
    kind = int16_t(type);
    return true;
}

void WaveMarkerSet::setPlayCountText(int loop, const QString &text)
{
    if (!m_entry)
        return;
    // Rounded and checked against the 16-bit range before the cast. A number such as 40000 is
    // ignored and the old count stays.
    const double v = std::nearbyint(WaveTimeText::numericValue(text));
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        return;
    (loop == 2 ? m_entry->loop2Count : m_entry->loop1Count) = int16_t(v);
}

// Called with the box's text when it is left. Less than 2 is replaced by 2 in both the entry and
// the returned text; a larger number is returned as typed and not stored here.
QString WaveMarkerSet::playCountOnLeave(int loop, const QString &text)
{
    if (WaveTimeText::numericValue(text) >= 2)
        return text;
    setPlayCountText(loop, QStringLiteral("2"));
    return QStringLiteral("2");
}

bool WaveMarkerSet::loopOrderInvalid(int loop) const
{
    if (!m_entry || loopType(loop) == 0)
        return false;
    // Equal points are refused too: a loop from 500 to 500 has no length.
    return loop == 2 ? m_entry->loop2End <= m_entry->loop2Start
                     : m_entry->loop1End <= m_entry->loop1Start;
}

// Needs a loaded entry. A result of 125 seconds is stored as 2 minutes and 5 seconds.
void WaveMarkerSet::recomputeLength()
{
    const int32_t s = WaveTimeText::playSeconds(m_entry->startMarker, m_entry->endMarker, m_rate);
    m_entry->lengthSeconds = int16_t(s % 60);
    m_entry->lengthMinutes = int16_t(s / 60);
    // From the entry, which every box agrees with: what is saved is what is judged.
    m_entry->trimmed
        = m_entry->startMarker == 0 && m_entry->endMarker == m_frames ? int16_t(0) : int16_t(-1);
}

} // namespace kvx

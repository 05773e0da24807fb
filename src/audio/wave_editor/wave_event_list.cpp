/*
 * Holds the editor's events as rows of text and numbers, and converts them to and from the slots
 * of a player entry. fill() makes the rows, the edit methods change only the rows, and store() or
 * storeRow() then writes them to the slots and recomputes the marks, so an edit reaches the entry
 * only when one of these follows it. Rows are addressed by index, and a bad index is ignored by
 * the edits. The static functions walk the cue list along its nextCue links to offer and name
 * targets.
 */
#include "audio/wave_editor/wave_event_list.h"

#include "audio/control/player_entry.h"
#include "audio/wave_editor/wave_time_text.h"
#include "audio/wave_editor/wave_view_math.h"
#include "cuelist/cue_record.h"

namespace kvx {

// A text's index is the type number kept in the row and the slot, and setType() takes the list's
// size as its limit. Reordering the texts would change the meaning of stored events.
const QStringList &WaveEventList::actionTexts()
{
    static const QStringList texts { QStringLiteral("<No Action>"), QStringLiteral("GO! Cue"),
                                     QStringLiteral("GO! Cue (Once)"), QStringLiteral("Send Cue"),
                                     QStringLiteral("Send Cue (Once)") };
    return texts;
}

void WaveEventList::fill(const PlayerEntry &entry, int32_t framesPerHundredth)
{
    m_rows.clear();
    for (int i = 0; i < kMaxEvents; ++i) {
        const CueEvent &ev = entry.cueEvents[size_t(i)];
        if (ev.enabled == 0)
            continue;
        // The position is kept as text, and storeRow() reads the number back from that text.
        m_rows.push_back({ QString::number(ev.position),
                           WaveTimeText::formatFrameTime(ev.position, framesPerHundredth),
                           ev.eventType, ev.value });
    }
}

void WaveEventList::storeRow(int r, PlayerEntry &entry, int32_t sampleRate,
                             std::array<int32_t, 17> &marks) const
{
    if (!valid(r))
        return;
    const WaveEventRow &row = m_rows[size_t(r)];
    CueEvent &ev = entry.cueEvents[size_t(r)];
    ev.label.clear();
    // The entry's flags use -1 for on and 0 for off.
    ev.enabled = -1;
    ev.eventType = row.type;
    // Types 1 and 3 act on every pass; their "(Once)" forms, 2 and 4, and type 0 store 0.
    ev.everyPass = row.type == 1 || row.type == 3 ? int16_t(-1) : int16_t(0);
    ev.position = WaveTimeText::wholeFrames(row.samples);
    ev.value = row.target;
    // Taken from the stored position and not from the text, so the mark agrees with what the slot
    // holds.
    marks[size_t(r)] = WaveViewMath::markOfFrames(ev.position, sampleRate);
}

void WaveEventList::store(PlayerEntry &entry, int32_t sampleRate,
                          std::array<int32_t, 17> &marks) const
{
    // All sixteen slots are cleared first, because a removed row would otherwise leave its old
    // event behind the last one. The seventeenth mark is not touched.
    for (int i = 0; i < kMaxEvents; ++i) {
        entry.cueEvents[size_t(i)] = CueEvent {};
        marks[size_t(i)] = 0;
    }
    for (int r = 0; r < count(); ++r)
        storeRow(r, entry, sampleRate, marks);
}

bool WaveEventList::add(const QString &cursorSamples, const QString &cursorTime)
{
    if (count() >= kMaxEvents)
        return false;
    m_rows.push_back({ cursorSamples, cursorTime, 0, 0 });
    return true;
}

void WaveEventList::remove(int r)
{
    if (valid(r))
        m_rows.erase(m_rows.begin() + r);
}

void WaveEventList::moveTo(int r, const QString &cursorSamples, int32_t framesPerHundredth)
{
    if (!valid(r))
        return;
    m_rows[size_t(r)].samples = cursorSamples;
    // The time is worked out from the same whole frame number that storeRow() will store, so both
    // columns describe one position.
    m_rows[size_t(r)].time = WaveTimeText::formatFrameTime(WaveTimeText::wholeFrames(cursorSamples),
                                                           framesPerHundredth);
}

void WaveEventList::setType(int r, int type)
{
    if (valid(r) && type >= 0 && type < actionTexts().size())
        m_rows[size_t(r)].type = int16_t(type);
}

void WaveEventList::setTarget(int r, int cueIndex)
{
    // A negative index, such as -1 for no selection, becomes 0, which stands for no target.
    if (valid(r))
        m_rows[size_t(r)].target = int16_t(std::max(cueIndex, 0));
}

double WaveEventList::stepPosition(double samples, bool timeSpin, int direction,
                                   int32_t framesPerHundredth, int32_t fileFrames)
{
    if (direction == 0)
        return samples;
    if (!timeSpin)
        return direction < 0 ? std::max(samples - 1, 0.0)
                             : std::min(samples + 1, double(fileFrames));
    // With 441 frames to the hundredth, a step down from 300 would give -141, so 300 is kept. In a
    // file of 1000 frames a step up from 800 would give 1241, so 800 is kept.
    const double next = samples + (direction < 0 ? -framesPerHundredth : framesPerHundredth);
    return next < 0 || next > fileFrames ? samples : next;
}

int16_t WaveEventList::findCueEntry(const std::vector<CueRecord> &cues, const QString &text)
{
    if (cues.empty())
        return 0;
    // Element 0 only heads the chain and is never compared. A link of 0, or one outside the list,
    // ends the walk.
    int16_t c = cues[0].nextCue;
    // A broken chain (a loop of nextCue links) must not hang the window.
    for (size_t steps = 0; steps < cues.size() && c > 0 && size_t(c) < cues.size(); ++steps) {
        if (cues[size_t(c)].cueNumber == text)
            return c;
        c = cues[size_t(c)].nextCue;
    }
    return 0;
}

// The texts and the indexes run in parallel, so a line picked in the list leads to its cue. If
// element 0 links to 2, 2 to 1 and 1 to 0, the indexes are 0, 2, 1, and the third line means cue
// 1.
QStringList WaveEventList::targetTexts(const std::vector<CueRecord> &cues,
                                       std::vector<int16_t> *indexes)
{
    QStringList out { QStringLiteral("<No Target>") };
    if (indexes)
        *indexes = { 0 };
    if (cues.empty())
        return out;
    int16_t c = cues[0].nextCue;
    for (size_t steps = 0; steps < cues.size() && c > 0 && size_t(c) < cues.size(); ++steps) {
        out << cues[size_t(c)].cueNumber;
        if (indexes)
            indexes->push_back(c);
        c = cues[size_t(c)].nextCue;
    }
    return out;
}

QString WaveEventList::targetText(const std::vector<CueRecord> &cues, int16_t target)
{
    // A target that no longer lies in the list, for instance after cues were deleted, reads as no
    // target.
    if (target < 1 || size_t(target) >= cues.size())
        return QStringLiteral("<No Target>");
    return cues[size_t(target)].cueNumber;
}

} // namespace kvx

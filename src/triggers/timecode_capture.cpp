/*
 * Keeps the latest timecode it is given and, while capturing, lists a row with that time for the
 * cue reported to it. copyToCues later turns ticked rows into timecode triggers. A successful copy
 * writes both the cue's own trigger fields and the show's timecodeTable, which leads from a time
 * key to a cue index, so the two must change together. After the copy loop the callbacks let the
 * sorted keys and the cue list catch up.
 */
#include "triggers/timecode_capture.h"

#include "platform/ui/prompter.h"
#include "show/show_data.h"

namespace kvx {

TimecodeCapture::TimecodeCapture(ShowData *show, QObject *parent)
    : QObject(parent)
    , m_show(show)
{
}

void TimecodeCapture::receiveTimeCode(const TimecodeTime &t)
{
    m_lastTime = t;
    m_text = TimecodeClock::textOf(t);
    emit timeChanged(m_text);
}

void TimecodeCapture::captureNow(int cueIndex)
{
    if (!m_capturing || !m_show || cueIndex < 0 || size_t(cueIndex) >= m_show->cueArray.size())
        return;
    const CueRecord &c = m_show->cueArray[size_t(cueIndex)];
    m_rows.push_back({ m_text, c.cueNumber, c.description, m_lastTime, cueIndex, true });
    emit rowsChanged();
}

void TimecodeCapture::clear()
{
    m_rows.clear();
    emit rowsChanged();
}

void TimecodeCapture::copyToCues()
{
    if (m_rows.empty())
        return;
    // The index moves on only when a row stays. After an erase the next row slides into the same
    // place: with rows A, B, C and A copied, B is at 0 and is tried next.
    for (size_t i = 0; i < m_rows.size();) {
        if (m_rows[i].checked && copyRow(m_rows[i]))
            m_rows.erase(m_rows.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    if (m_orderKeys)
        m_orderKeys();
    if (m_refresh)
        m_refresh();
    emit rowsChanged();
}

bool TimecodeCapture::copyRow(const CaptureRow &row)
{
    auto &cues = m_show->cueArray;
    // A cue deleted or renumbered since the capture is passed over: its slot may now
    // hold another cue.
    if (row.cueIndex <= 0 || size_t(row.cueIndex) >= cues.size())
        return false;
    CueRecord &cue = cues[size_t(row.cueIndex)];
    if (cue.cueNumber != row.cueNumber)
        return false;

    const TimecodeTime &t = row.time;
    const QString key = TimecodeClock::keyOf(t);
    auto &table = m_show->timecodeTable;
    // A key leads to one cue, so a taken time is refused before the operator is asked about
    // overwriting anything.
    if (table.contains(key)) {
        const int holder = table.value(key);
        const QString holderNumber = holder >= 0 && size_t(holder) < cues.size()
            ? cues[size_t(holder)].cueNumber
            : QString();
        showMessage(PromptIcon::None, QString(),
                    QStringLiteral("Time code value already exists: ") + row.timecode
                        + QStringLiteral(" in cue ") + holderNumber);
        return false;
    }
    if (cue.triggerType == 3) {
        const PromptAnswer a = showMessage(
            PromptIcon::Question, QString(),
            QStringLiteral("Cue ") + cue.cueNumber
                + QStringLiteral(" already has a timecode value trigger. Do you wish to "
                                 "overwrite it?"),
            PromptButtons::YesNo);
        if (a != PromptAnswer::Yes)
            return false;
        // The old key is computed from the trigger fields, so it has to be removed before they are
        // overwritten below.
        table.remove(TimecodeClock::keyOf(cue.triggerHours, cue.triggerMinutes, cue.triggerSeconds,
                                          cue.triggerFrames));
    } else if (cue.triggerType != 0) {
        showMessage(
            PromptIcon::Information, QString(),
            QStringLiteral("Cue ") + cue.cueNumber
                + QStringLiteral(" already has a MIDI PC or Note trigger associated with it!"));
        return false;
    }
    cue.triggerHours = int16_t(t.hours);
    cue.triggerMinutes = int16_t(t.minutes);
    cue.triggerSeconds = int16_t(t.seconds);
    cue.triggerFrames = int16_t(t.frames);
    cue.triggerType = 3;
    table.insert(key, int16_t(row.cueIndex));
    return true;
}

} // namespace kvx

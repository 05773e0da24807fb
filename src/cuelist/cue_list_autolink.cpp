// The auto-link countdown of the cue list: start, ticks, expiry, stop, "+" and "-".
#include "cuelist/cue_list.h"

#include "platform/timer/countdown_timer.h"
#include "show/settings/settings.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kvx {

namespace {

// Remaining milliseconds as seconds with two decimals, rounded halves to even.
QString remainingText(int64_t ms)
{
    // The value is split into hundredths and a remainder so that rounding is done on integers:
    // 1235 ms gives 123 rest 5, and since 123 is odd it goes up to 1.24; 1245 ms gives 124 rest 5,
    // and the even 124 stays 1.24.
    int64_t hundredths = ms / 10;
    const int64_t rest = ms % 10;
    if (rest > 5 || (rest == 5 && (hundredths % 2) != 0))
        ++hundredths;
    // No group separators: "1234.50", like the link-time text.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(hundredths) / 100.0, 'f', 2);
}

} // namespace

QString CueList::linkTimeText(float seconds)
{
    // The float's own shortest text, so 2.5 reads "2.5" and 0.1 reads "0.1".
    char buf[64];
    // Fixed notation keeps exponents out of the text. std::to_chars writes a '.' whatever the
    // locale, which is why the user's decimal point is put in afterwards.
    const auto result = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, int(result.ptr - buf));
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

void CueList::setLinkTimeText(const QString &text)
{
    m_view.linkTime = text;
    changed();
}

void CueList::setProgress(int value)
{
    m_view.linkProgValue = value;
    changed();
}

void CueList::setLinkButtons(bool enabled)
{
    m_view.linkButtonsEnabled = enabled;
    changed();
}

// Finds the cue a countdown from this cue leads to: its link cue if it has one, otherwise the next
// cue in the running order. NO_NEXT_CUE means there is nothing live to go to.
int CueList::autoLinkTarget(int from) const
{
    const CueRecord *c = cue(from);
    if (!c)
        return NO_NEXT_CUE;
    // A link cue is taken as it is, even when it is marked to be jumped over.
    if (c->linkCue != 0)
        return isLiveCue(c->linkCue) ? c->linkCue : NO_NEXT_CUE;
    int target = c->nextCue;
    if (!isLiveCue(target))
        return NO_NEXT_CUE;
    if (m_settings->general.linkJumped == 0) {
        // The guard bounds the walk by the number of cues, so a ring of cues that are jumped over
        // cannot hang it. The last cue is accepted even when marked, as there is nothing behind
        // it.
        for (size_t guard = 0; guard <= m_cues->size(); ++guard) {
            if (!isJumpOverGo(target) || isLast(target))
                break;
            target = cue(target)->nextCue;
            if (!isLiveCue(target))
                return NO_NEXT_CUE;
        }
    }
    return target;
}

// A link time of 0 returns before anything is touched, so a countdown that is already running goes
// on. Without a target just the old target is cleared.
void CueList::startAutoLink(int cueIndex)
{
    const CueRecord *c = cue(cueIndex);
    if (!c || c->linkTime == 0)
        return;
    const int target = autoLinkTarget(cueIndex);
    if (target == NO_NEXT_CUE) {
        m_state.linkTarget = 0;
        return;
    }
    m_state.linkTarget = target;
    m_view.linkTime = linkTimeText(c->linkTime) + QLatin1Char('s');
    // The progress bar counts tenths of a second while the countdown counts milliseconds: 2.5 s
    // gives a maximum of 25 and a duration of 2500.
    m_view.linkProgMax = int(std::nearbyint(double(c->linkTime) * 10.0));
    m_view.linkProgValue = 0;
    m_countdown->setEnabled(false);
    m_countdown->setDurationMs(int64_t(std::nearbyint(double(c->linkTime) * 1000.0)));
    m_countdown->setEnabled(true);
    m_state.linkTickCount = 0;
    m_state.linkSourceCue = cueIndex;
    m_view.linkButtonsEnabled = true;
    changed();
}

// Works the elapsed tenths out from the remaining time instead of counting ticks, so late or lost
// ticks do not shift the bar: with a maximum of 25 and 1800 ms left it shows 25 - 18 = 7. The
// clamp covers a maximum and a duration that no longer match, as can happen after "-" near the
// end.
void CueList::countdownTick(int64_t remaining)
{
    const int elapsed = int(std::nearbyint(m_view.linkProgMax - double(remaining) / 100.0));
    m_view.linkProgValue = std::clamp(elapsed, 0, std::max(m_view.linkProgMax, 0));
    // The bar moves on each tick, but the text and the clock change on every fourth one.
    if (++m_state.linkTickCount >= 4) {
        m_view.linkTime = remainingText(remaining);
        if (m_settings->general.showLinkTime != 0)
            call(m_hooks.clockUpdateLink, m_view.linkTime);
        m_state.linkTickCount = 0;
    }
    changed();
}

void CueList::countdownExpired()
{
    m_countdown->setEnabled(false);
    // The target must be handed over before it is cleared, and both before cueadvance(), which
    // acts on this state. After a stop the target is 0, so no cue is named here.
    m_state.triggeredCue = m_state.linkTarget;
    m_state.linkTarget = 0;
    m_view.linkProgValue = 0;
    m_view.linkButtonsEnabled = false;
    changed();
    cueadvance();
    if (m_settings->general.showLinkTime != 0)
        call(m_hooks.clockUpdateLink, QStringLiteral("0"));
}

// Does nothing while no countdown runs, so a repeated stop neither logs nor resets the clock. The
// time text returns to the link time of the selected cue, which need not be the cue that started
// the countdown.
void CueList::stopAutoLink()
{
    if (!m_countdown->isEnabled())
        return;
    m_countdown->setEnabled(false);
    m_view.linkProgValue = 0;
    if (const CueRecord *selected = cue(m_state.selectedCueIndex))
        m_view.linkTime = linkTimeText(selected->linkTime) + QLatin1Char('s');
    m_state.linkTarget = 0;
    changed();
    if (m_settings->general.showLinkTime != 0)
        call(m_hooks.clockUpdateLink, QStringLiteral("0"));
    logText(QStringLiteral("<STOP AUTOLINK>"));
}

// "+" and "-" stay enabled after a stop or a restart; pressing one then runs the countdown
// again (an ordinary GO at its end, the target being gone).
void CueList::linkUpClick()
{
    if (!m_view.linkButtonsEnabled)
        return;
    CueRecord *c = cue(m_state.linkSourceCue);
    // The limit is tested before the second is added, so 7200 is still accepted and becomes 7201.
    if (!c || c->linkTime > 7200)
        return;
    // This changes the cue's stored link time, so the new value also holds for later runs of the
    // cue.
    c->linkTime += 1;
    // The remaining time is read before the countdown is switched off and given its new duration.
    // Maximum and duration grow together to keep the bar in place: 1800 ms left of 25 tenths
    // becomes 2800 of 35, and 35 - 28 is still 7.
    const int64_t remaining = m_countdown->remainingMs();
    m_countdown->setEnabled(false);
    m_countdown->setDurationMs(remaining + 1000);
    m_view.linkProgMax += 10;
    m_countdown->setEnabled(true);
    changed();
    if (m_settings->appearance.colTime != 0)
        emit timeCellChanged(c->listRow, linkTimeText(c->linkTime) + QLatin1Char('s'));
}

void CueList::linkDownClick()
{
    if (!m_view.linkButtonsEnabled)
        return;
    CueRecord *c = cue(m_state.linkSourceCue);
    // Times below one second are refused, so the subtraction cannot go negative: 1 becomes 0, 0.5
    // stays.
    if (!c || c->linkTime < 1)
        return;
    c->linkTime -= 1;
    const int64_t remaining = m_countdown->remainingMs();
    m_countdown->setEnabled(false);
    // With a second or less left the countdown goes on over what is left, rather than
    // starting its old duration again.
    m_countdown->setDurationMs(remaining > 1000 ? remaining - 1000 : remaining);
    // The maximum stays above zero: 11 goes to 1, while 10 or less is left alone.
    if (m_view.linkProgMax > 10)
        m_view.linkProgMax -= 10;
    m_countdown->setEnabled(true);
    changed();
    if (m_settings->appearance.colTime != 0)
        emit timeCellChanged(c->listRow, linkTimeText(c->linkTime) + QLatin1Char('s'));
}

void CueList::setCueBoxes(const QString &current, const QString &selected)
{
    m_view.currentCue = current;
    m_view.selectedCue = selected;
    changed();
}

// A quieter stop than stopAutoLink(): no log entry, no clock update and no change to the time
// text. setProgress() also announces the change.
void CueList::haltCountdown()
{
    m_countdown->setEnabled(false);
    m_state.linkTarget = 0;
    setProgress(0);
}

int64_t CueList::getLinkTime() const
{
    return m_countdown->isEnabled() ? m_countdown->remainingMs() : 0;
}

// Fills the link cell of the selected cue: "5.00!" for auto-follow with a link to cue 5.00, "AUTO"
// for auto-follow without one, the bare number for a plain link, and an empty text that clears the
// cell otherwise.
void CueList::showAutoLink()
{
    const CueRecord *s = cue(m_state.selectedCueIndex);
    if (!s)
        return;
    bool autoFollow = false;
    if (m_hooks.cueHasAutoFollow) {
        // An exception from the hook counts as no auto-follow, so the cell is still written.
        try {
            autoFollow = m_hooks.cueHasAutoFollow(m_state.selectedCueIndex);
        } catch (...) {
            autoFollow = false;
        }
    }
    const CueRecord *link = s->linkCue != 0 ? cue(s->linkCue) : nullptr;
    QString text;
    if (autoFollow)
        text = link ? link->cueNumber + QLatin1Char('!') : QStringLiteral("AUTO");
    else if (link)
        text = link->cueNumber;
    emit linkCellChanged(s->listRow, text);
}

} // namespace kvx

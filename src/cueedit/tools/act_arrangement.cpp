/*
 * Collects act names from the running order, lets callers reorder that list, and rewrites the cue
 * chain to match. build() fills the list, the moves swap names in it alone, and apply() is the
 * step that writes cue numbers and links. The cue vector is held by reference, so it must outlive
 * this object.
 */
#include "cueedit/tools/act_arrangement.h"

#include "cuelist/running_order.h"

namespace kvx {

ActArrangement::ActArrangement(std::vector<CueRecord> &cues)
    : m_cues(cues)
{
}

std::vector<int> ActArrangement::runningOrder() const
{
    std::vector<int> order;
    walkRunningOrder(m_cues, [&order](int i, const CueRecord &) {
        order.push_back(i);
        return false;
    });
    return order;
}

void ActArrangement::build()
{
    m_acts.clear();
    walkRunningOrder(m_cues, [this](int, CueRecord &c) {
        if (c.actName.isEmpty())
            c.actName = QStringLiteral("<default>");
        if (!m_acts.contains(c.actName)) // exact, case included
            m_acts.append(c.actName);
        return false;
    });
}

std::vector<int> ActArrangement::cuesOf(int act) const
{
    std::vector<int> out;
    if (act < 0 || act >= m_acts.size())
        return out;
    for (int i : runningOrder())
        if (m_cues[size_t(i)].actName == m_acts[act])
            out.push_back(i);
    return out;
}

int ActArrangement::moveUp(int act)
{
    if (act <= 0 || act >= m_acts.size())
        return -1;
    // Only the name list changes here; the cues keep their numbers and links until apply().
    m_acts.swapItemsAt(act - 1, act);
    m_changed = true;
    return act - 1;
}

int ActArrangement::moveDown(int act)
{
    if (act < 0 || act >= m_acts.size() - 1)
        return -1;
    m_acts.swapItemsAt(act, act + 1);
    m_changed = true;
    return act + 1;
}

ActArrangement::Result ActArrangement::apply()
{
    const std::vector<int> old = runningOrder();
    if (old.empty())
        return Result::Empty;
    if (old.size() > size_t(kMaxCues))
        return Result::TooMany;
    // The new order is complete before the first link is written, so both size refusals above
    // leave the show untouched.
    std::vector<int> order;
    order.reserve(old.size());
    for (const QString &act : std::as_const(m_acts))
        for (int i : old)
            if (m_cues[size_t(i)].actName == act)
                order.push_back(i);
    // A cue whose act is not in the list (changed meanwhile) keeps its place at the end
    // rather than dropping out of the running order.
    for (int i : old)
        if (!m_acts.contains(m_cues[size_t(i)].actName))
            order.push_back(i);
    const size_t n = order.size();
    // For order 4, 2, 7: cue 4 becomes 1.00 with links 0 and 2, cue 2 becomes 2.00 with links 4
    // and 7, and cue 7 becomes 3.00 and ends the chain.
    for (size_t k = 0; k < n; ++k) {
        CueRecord &c = m_cues[size_t(order[k])];
        c.cueNumber = QStringLiteral("%1.00").arg(k + 1);
        c.prevCue = int16_t(k == 0 ? 0 : order[k - 1]);
        c.nextCue = int16_t(k + 1 == n ? NO_NEXT_CUE : order[k + 1]);
    }
    // The header must point at the new first cue, or walks would start in the middle of the chain.
    m_cues[0].nextCue = int16_t(order.front());
    return Result::Applied;
}

} // namespace kvx

/*
 * Moves the overview's display choices in and out of the show record and derives the column widths
 * and row height from the font size. A fresh window starts in load with mostly fixed defaults,
 * while restore takes the whole record; both replace values out of range. The metrics are derived
 * and not saved, so a change of font size or of names shown has to be followed by
 * applyFontMetrics.
 */
#include "audio/overview/overview_view.h"

#include "audio/overview/ds_list_view_settings.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

struct FontStep
{
    int size;
    int nameColumnNames;
    int nameColumnNumbers;
    int progressColumn;
    int rowHeight;
};

constexpr FontStep kLadder[] = {
    { 8, 68, 25, 80, 18 },    { 10, 85, 25, 95, 20 },   { 12, 100, 30, 115, 22 },
    { 14, 120, 32, 140, 26 }, { 18, 145, 40, 170, 30 },
};

// True is stored as -1, and restore accepts only -1 for showAll and countdown, so a 1 written here
// would read back as off.
int16_t flag(bool on)
{
    return on ? -1 : 0;
}

} // namespace

bool OverviewView::usableSplitRatio(float ratio)
{
    return std::isfinite(ratio) && ratio >= 0.05f && ratio < 1.0f;
}

void OverviewView::load(const DsListViewSettings &record, bool namesShown)
{
    // These widths last only for a size off the ladder, such as 9. For a ladder size
    // applyFontMetrics replaces them at once, so size 10 ends with a progress column of 95, not
    // 90.
    metrics = Metrics { namesShown ? 200 : 25, 25, 90, 20 };
    fontSize = record.fontSize >= 6 && record.fontSize <= 30 ? record.fontSize : kDefaultFontSize;
    applyFontMetrics(namesShown);
    splitRatio = usableSplitRatio(record.splitRatio) ? record.splitRatio : kDefaultSplitRatio;
    m_groupShown = { false, true, true, true, true, false, false, false, false };
    singleGrid = true;
    showAll = false;
    countdown = false;
    lockMode = 0;
}

bool OverviewView::groupShown(int group) const
{
    // Groups outside 1 to 4 count as group 1.
    if (group < 1 || group > 4)
        group = 1;
    return m_groupShown[size_t(group)];
}

void OverviewView::setGroupShown(int group, bool shown)
{
    if (group >= 1 && group <= 4)
        m_groupShown[size_t(group)] = shown;
}

void OverviewView::restore(DsListViewSettings &record, bool namesShown)
{
    m_groupShown[1] = record.group1 != 0;
    m_groupShown[2] = record.group2 != 0;
    m_groupShown[3] = record.group3 != 0;
    m_groupShown[4] = record.group4 != 0;
    singleGrid = record.splitWindow == 0;
    showAll = record.showAll == -1;
    countdown = record.countdown == -1;
    if (!usableSplitRatio(record.splitRatio))
        record.splitRatio = kDefaultSplitRatio;
    splitRatio = record.splitRatio;
    fontSize = record.fontSize >= 6 && record.fontSize <= 30 ? record.fontSize : kDefaultFontSize;
    lockMode = record.lockMode >= 0 && record.lockMode <= 3 ? record.lockMode : 0;
    applyFontMetrics(namesShown);
}

void OverviewView::save(DsListViewSettings &record) const
{
    record.splitRatio = splitRatio;
    record.group1 = flag(m_groupShown[1]);
    record.group2 = flag(m_groupShown[2]);
    record.group3 = flag(m_groupShown[3]);
    record.group4 = flag(m_groupShown[4]);
    record.splitWindow = singleGrid ? 0 : 1;
    record.showAll = flag(showAll);
    record.lockMode = int16_t(lockMode);
    record.countdown = flag(countdown);
    record.fontSize = int16_t(fontSize);
}

bool OverviewView::stepFontSize(bool up, bool namesShown, DsListViewSettings &record)
{
    const int before = fontSize;
    const auto *at = std::find_if(std::begin(kLadder), std::end(kLadder),
                                  [this](const FontStep &s) { return s.size == fontSize; });
    if (at != std::end(kLadder)) {
        if (up && at + 1 != std::end(kLadder))
            fontSize = (at + 1)->size;
        else if (!up && at != std::begin(kLadder))
            fontSize = (at - 1)->size;
    }
    // Written even when the size did not move, as at 18 going up, or at 11, which has no place on
    // the ladder to step from.
    record.fontSize = int16_t(fontSize);
    applyFontMetrics(namesShown);
    return fontSize != before;
}

void OverviewView::applyFontMetrics(bool namesShown)
{
    for (const FontStep &s : kLadder) {
        if (s.size != fontSize)
            continue;
        metrics = Metrics { namesShown ? s.nameColumnNames : s.nameColumnNumbers, 25,
                            s.progressColumn, s.rowHeight };
    }
}

void OverviewView::dragSplit(double y, double toolbarHeight, double height)
{
    const double inner = height - toolbarHeight;
    if (inner <= 0)
        return;
    // The toolbar counts in neither part: y 300 below a toolbar of 40 in a window of 690 gives 260
    // / 650 = 0.4. Both limits lie inside what usableSplitRatio accepts, so a dragged ratio
    // survives a save and reload.
    splitRatio = float(std::clamp((y - toolbarHeight) / inner, 0.065, 0.94));
}

} // namespace kvx

#pragma once
// The player overview's view: one grid or two, show all, the visibility groups shown,
// countdown times, the font size with the column widths and row height that follow it,
// the split ratio and the lock mode of position drags; and its exchange with the 40-byte
// record kept in the show. Values read from a show are checked, so a damaged record
// cannot leave the window unusable. UI thread.
#include <array>
#include <cstdint>

namespace kvx {

struct DsListViewSettings;

class OverviewView
{
public:
    static constexpr float kDefaultSplitRatio = 0.7f;
    static constexpr int kDefaultFontSize = 10;

    bool singleGrid = true;
    bool showAll = false;
    bool countdown = false;
    int fontSize = kDefaultFontSize;
    float splitRatio = kDefaultSplitRatio;
    int lockMode = 0; // 0 unlocked, 1 locked to the cue (2 and 3 move nothing)

    // Pixels.
    struct Metrics
    {
        int nameColumn = 25;
        int iconColumn = 25;
        int progressColumn = 90;
        int rowHeight = 20;
        bool operator==(const Metrics &) const = default;
    };
    Metrics metrics;

    // A fresh window over the record: only the font size and split ratio are taken.
    void load(const DsListViewSettings &record, bool namesShown);

    bool groupShown(int group) const;
    void setGroupShown(int group, bool shown);

    // The whole record applied (after a show is opened). An unusable split ratio is
    // written back as the default.
    void restore(DsListViewSettings &record, bool namesShown);
    // Into the record; its reserved bytes are kept.
    void save(DsListViewSettings &record) const;

    // One step along 8, 10, 12, 14, 18; a size off the ladder stays. True when it changed.
    bool stepFontSize(bool up, bool namesShown, DsListViewSettings &record);
    // The widths and row height of the present font size; other sizes keep them.
    void applyFontMetrics(bool namesShown);

    // The split bar dragged to `y` of a window `height` high below a toolbar.
    void dragSplit(double y, double toolbarHeight, double height);

    static bool usableSplitRatio(float ratio);

private:
    std::array<bool, 9> m_groupShown { false, true, true, true, true, false, false, false, false };
};

} // namespace kvx

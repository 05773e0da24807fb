#pragma once
// The act arrangement: the show's acts in running order, moved up and down, then applied
// as a new running order (each act one block, its cues in their old order) numbered 1.00,
// 2.00, ... The window shows the acts as a tree keyed by cue index. UI thread.
#include "cuelist/cue_record.h"

#include <QStringList>

#include <vector>

namespace kvx {

class ActArrangement
{
public:
    // The largest show an arrangement may number (1.00 .. 900.00).
    static constexpr int kMaxCues = 900;

    explicit ActArrangement(std::vector<CueRecord> &cues);

    // Collects the acts; a cue without an act is given "<default>" in the show at once.
    void build();
    const QStringList &acts() const { return m_acts; }
    // The cues of an act (0-based position), in running order.
    std::vector<int> cuesOf(int act) const;
    bool orderChanged() const { return m_changed; }
    // Swaps an act with its neighbour; the act's new position, or -1 when nothing moved.
    int moveUp(int act);
    int moveDown(int act);

    enum class Result { Applied, Empty, TooMany };
    // Relinks and renumbers the running order; refuses a show above kMaxCues.
    Result apply();

private:
    std::vector<int> runningOrder() const;

    std::vector<CueRecord> &m_cues;
    QStringList m_acts;
    bool m_changed = false;
};

} // namespace kvx

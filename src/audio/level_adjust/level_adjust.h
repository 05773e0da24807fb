#pragma once
// The level adjustment's logic: four tabs (one cue, one player over a range, one bus over
// a range, one bus's outputs in multi routing and routing groups), each listing the stored
// levels it would change with their limits and a preview, and writing the change into the
// show in one step. The window shows the tab views and forwards the operator's input.
// UI thread only.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace kvx {

struct PlayerEntry;
struct ShowData;

enum class LevelTab { Cue = 0, Player = 1, Bus = 2, Multi = 3 };

struct LevelRow
{
    QString icon; // "PLAY", "FADE" or "GROUP"
    QString text;
    QString levelText; // one decimal
    QString targetText; // the preview's result
    bool red = false; // the target passes a bound
};

// One tab: what its controls hold and what its list and boxes show.
struct LevelTabView
{
    // Controls set by the operator.
    QString amountText = QStringLiteral("0");
    bool restrict = true; // false: force to the bounds
    int fromPos = 0, toPos = 0; // positions in the cue list (range tabs)
    // Shown.
    std::vector<LevelRow> rows;
    std::vector<float> levels;
    float limitUp = 0, limitDown = 0;
    QString maxUpText = QStringLiteral("0"), maxDownText = QStringLiteral("0");
    QString countText = QStringLiteral("0");
    bool upRed = false, downRed = false;
};

struct LevelAdjustHooks
{
    std::function<void()> refreshPlayerDisplays;
    std::function<bool()> expandedView;
    std::function<void(int cue)> editExpanded; // the Cue tab's cue rows
    std::function<void()> refreshCuelist; // the whole list (range tabs)
};

class LevelAdjust
{
public:
    LevelAdjust(ShowData &show, int playerCount, bool usePlayerNames);

    LevelAdjustHooks hooks;

    // The opening: the cue to adjust, the lists with the whole show as range, the first
    // player and bus, and the four analyses.
    void load(int selectedCue);
    // The first half of the opening: the cue, the lists and the ranges, no analysis.
    void prepare(int selectedCue);

    int cueIndex() const { return m_cueIndex; }
    int cueColumn() const { return m_cueColumn; }
    QString cueNumberText() const { return m_cueNumberText; }
    const QStringList &playerItems() const { return m_playerItems; }
    const QStringList &busItems() const { return m_busItems; }
    const QStringList &cueItems() const { return m_cueItems; }

    LevelTabView &tab(LevelTab t) { return m_tabs[size_t(t)]; }
    const LevelTabView &tab(LevelTab t) const { return m_tabs[size_t(t)]; }

    // Selections and include boxes (players and buses count from 1; 0: none).
    int player = 1;
    int bus = 0;
    int multiBus = 0;
    bool includeFades = true; // Player tab
    bool ignoreFadeOuts = true; // Player tab: fades at or below -90 dB left out
    bool multiIncludeFades = true;
    bool multiIncludeGroups = true;

    // Rebuilds the tab's rows, limits and count, then previews; false when its range is
    // invalid (said to the operator; nothing changed).
    bool analyse(LevelTab t);
    void preview(LevelTab t);
    // The Target column of `view` for `change`.
    static void previewListView(LevelTabView &view, float change);
    // Asks, then writes the change into the show; true when written (the window closes).
    bool process(LevelTab t);
    float requestedChange() const { return m_requestedChange; }

    // A bus's level in multi routing: the louder of its two outputs, -100 at least.
    static float busOutputLevel(const float *outputs, int bus);

private:
    struct Hit
    {
        const char *icon;
        int cue; // 0 for a routing group
        int player;
        int column;
        int group; // routing group index for a GROUP hit
        float value;
    };
    using HitSink = std::function<void(const Hit &)>;

    bool rangeValid(LevelTab t) const;
    void walkRange(LevelTab t, const std::function<void(int cue, int column)> &visit) const;
    // The listed rows (forWrite false) or the values a process writes (true).
    void collect(LevelTab t, bool forWrite, const HitSink &sink) const;
    QString rowText(LevelTab t, const Hit &h) const;
    bool belongsToBus(const PlayerEntry &e, int b) const;
    static void setLimits(LevelTabView &v, const std::vector<float> &levels);
    static float cutToLimits(LevelTabView &v, float change);
    void write(LevelTab t, float change);
    int busCount() const;

    ShowData &m_show;
    int m_playerCount;
    bool m_usePlayerNames;
    int m_cueIndex = 0;
    int m_cueColumn = 0;
    QString m_cueNumberText = QStringLiteral("0.00");
    QStringList m_playerItems, m_busItems, m_cueItems;
    std::vector<int> m_order; // cue indexes by list position (0: the header cue)
    std::array<LevelTabView, 4> m_tabs;
    float m_requestedChange = 0;
};

} // namespace kvx

#pragma once
// The timed events of the editor's working entry as its grid shows them: one row per
// event, packed into slots 0..n-1 whenever the rows are stored, so that row r always edits
// slot r - 1; slots 16 and up are never touched. Also the target lookup by cue number.
// UI thread.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace kvx {

struct PlayerEntry;
struct CueRecord;

struct WaveEventRow
{
    QString samples; // the position as the grid shows it
    QString time;
    int16_t type = 0; // 0 none, 1 GO, 2 GO once, 3 send, 4 send once
    int16_t target = 0; // cue index, 0 = none
};

class WaveEventList
{
public:
    static constexpr int kMaxEvents = 16;
    static const QStringList &actionTexts();

    // The rows of the enabled slots 0..15, in slot order.
    void fill(const PlayerEntry &entry, int32_t framesPerHundredth);
    // Every row into slots 0..n-1, the rest of 0..15 cleared; `marks` gets the positions
    // in hundredths (0 for a free slot).
    void store(PlayerEntry &entry, int32_t sampleRate, std::array<int32_t, 17> &marks) const;
    // One row into its own slot.
    void storeRow(int row, PlayerEntry &entry, int32_t sampleRate,
                  std::array<int32_t, 17> &marks) const;

    // False (nothing added) when all sixteen rows are in use.
    bool add(const QString &cursorSamples, const QString &cursorTime);
    void remove(int row);
    void moveTo(int row, const QString &cursorSamples, int32_t framesPerHundredth);
    void setType(int row, int type);
    void setTarget(int row, int cueIndex);
    // A position after one click of a spin button in `direction` (+1 up, -1 down): one frame,
    // or with the time spin one hundredth (`framesPerHundredth` frames). A frame step stops
    // at 0 and at `fileFrames`; a hundredth that would pass either end moves nothing.
    static double stepPosition(double samples, bool timeSpin, int direction,
                               int32_t framesPerHundredth, int32_t fileFrames);

    int count() const { return int(m_rows.size()); }
    const WaveEventRow &row(int r) const { return m_rows[size_t(r)]; }
    bool valid(int r) const { return r >= 0 && r < count(); }

    // The cue index of the first cue in running order whose number is exactly `text`;
    // 0 when none. The walk stops after as many steps as there are cues.
    static int16_t findCueEntry(const std::vector<CueRecord> &cues, const QString &text);
    // "<No Target>" then the cue numbers in running order, with their indexes.
    static QStringList targetTexts(const std::vector<CueRecord> &cues,
                                   std::vector<int16_t> *indexes);
    static QString targetText(const std::vector<CueRecord> &cues, int16_t target);

private:
    std::vector<WaveEventRow> m_rows;
};

} // namespace kvx

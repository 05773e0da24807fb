#pragma once
// The six markers of the editor's working entry (start, end, two loops' in and out) as the
// operator edits them: their box texts, their marks in hundredths, the order rules of the
// set-from-cursor operations and of the spinners, loop types and play counts. UI thread.
#include <QString>

#include <array>
#include <cstdint>

namespace kvx {

struct PlayerEntry;

enum class WaveMarker { Start, End, Loop1In, Loop1Out, Loop2In, Loop2Out };

// What a spinner step did: `oldMark` is where the mark was, `repaint` whether the views
// need the column under it repainted.
struct WaveMarkerStep
{
    bool moved = false;
    int32_t oldMark = 0;
    bool repaint = false;
};

class WaveMarkerSet
{
public:
    static constexpr int32_t kMargin = 1000; // frames kept between the far markers

    // Binds to the working entry and the file's figures and fills the texts and marks.
    void load(PlayerEntry &entry, int32_t sampleRate, int32_t frames, int32_t framesPerHundredth);

    const QString &sampleText(WaveMarker m) const { return m_text[idx(m)]; }
    QString timeText(WaveMarker m) const;
    int32_t mark(WaveMarker m) const { return m_mark[idx(m)]; }
    double value(WaveMarker m) const;

    // To the cursor (its sample text and its position in hundredths); false when refused.
    bool setFromCursor(WaveMarker m, const QString &cursorSamples, int32_t cursorPos);
    void resetStart();
    void resetEnd();
    void setLoopInFromStart(int loop);
    void setLoopOutFromEnd(int loop);
    // One arrow step (+1 up, -1 down) of the marker's time spinner (a hundredth) or its
    // sample spinner (one frame).
    WaveMarkerStep spin(WaveMarker m, bool timeSpinner, int direction);

    int loopType(int loop) const;
    // The list's choice; a count below 2 becomes 2. True when the type changed.
    bool chooseLoopType(int loop, int type);
    // Each keystroke of the play-count box; a value outside 16 bits is not stored.
    void setPlayCountText(int loop, const QString &text);
    // Leaving the box: below 2 becomes "2".
    QString playCountOnLeave(int loop, const QString &text);
    // True when the loop is in use and its out is not after its in.
    bool loopOrderInvalid(int loop) const;
    // Play length and the trimmed flag of the working entry after the start or end moved.
    void recomputeLength();

    static WaveMarker loopIn(int loop)
    {
        return loop == 2 ? WaveMarker::Loop2In : WaveMarker::Loop1In;
    }
    static WaveMarker loopOut(int loop)
    {
        return loop == 2 ? WaveMarker::Loop2Out : WaveMarker::Loop1Out;
    }

private:
    static size_t idx(WaveMarker m) { return size_t(m); }
    int32_t &field(WaveMarker m);
    // The box's value into the entry, kept inside the file (the box then shows what was
    // stored).
    void store(WaveMarker m);

    PlayerEntry *m_entry = nullptr;
    int32_t m_rate = 0;
    int32_t m_frames = 0;
    int32_t m_fph = 0;
    std::array<QString, 6> m_text;
    std::array<int32_t, 6> m_mark {};
};

} // namespace kvx

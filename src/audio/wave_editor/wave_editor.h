#pragma once
// The waveform editor's logic: opening on one player entry (the working copy in element
// (0, 0) of the show's entries, the peak data, the clamping of markers and events to the
// file), the cursor and the view, the marker and event edits, the copies to the cue's
// other players, and the close that checks the loops and writes the copy back. The
// window only shows it. UI thread.
#include "audio/wave_editor/wave_event_list.h"
#include "audio/wave_editor/wave_marker_set.h"
#include "audio/wave_editor/wave_peak_data.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kvx {

struct PlayerEntry;
struct ShowData;
class PeakProgress;

class WaveEditor
{
public:
    WaveEditor(ShowData &show, int playerCount);

    // Opens on entry (player, column); false when there is nothing to show (the reason was
    // said through the prompter, or the operator cancelled the scan).
    bool open(int player, int column, PeakProgress *progress);
    // The rest of the opening, on the peak data already in peaks() (tests, benches).
    bool openOnPeaks(int player, int column);
    // Runs the loop checks and, when an entry is shown, writes the working copy back;
    // false when a loop check refused the close.
    bool close();
    bool shown() const { return m_shown; }
    int shownPlayer() const { return m_player; }
    int shownColumn() const { return m_column; }

    PlayerEntry &working();
    const WavePeakData &peaks() const { return m_peaks; }
    WavePeakData &peaks() { return m_peaks; }
    WaveMarkerSet &markers() { return m_markers; }
    const WaveMarkerSet &markers() const { return m_markers; }
    WaveEventList &events() { return m_events; }
    const std::array<int32_t, 17> &eventMarks() const { return m_eventMarks; }
    QString fileInfoText() const;

    // The events: after each of these the rows are stored into the working entry.
    bool addEventAtCursor(); // false: all sixteen in use (said through the prompter)
    void deleteEvent(int row);
    void moveEventToCursor(int row);
    void setEventType(int row, int type);
    void setEventTarget(int row, int cueIndex);
    void setEventSamples(int row, const QString &samples);
    // One click of a spin button of the event on `row` whose position box holds `samples`:
    // the position steps (WaveEventList::stepPosition), the row's samples and time follow,
    // and so do the event's slot and mark. The box's new text and the mark it had before.
    struct EventStep
    {
        QString samples;
        QString time;
        int32_t oldMark = 0;
        bool markMoved = false;
    };
    EventStep spinEventPosition(int row, const QString &samples, bool timeSpin, int direction);
    // The target list ("<No Target>", then the cues in running order) and one target's text.
    QStringList targetTexts(std::vector<int16_t> *indexes) const;
    QString targetText(int16_t target) const;

    // Cursor and view, in points (hundredths).
    int32_t cursorPos = 0;
    int32_t viewStart = 0;
    QString cursorSamplesText() const;
    QString cursorTimeText() const;
    // A click in the wave view at column x.
    void setCursorFromClick(double x);
    // Jumps; the cursor follows the first two.
    void jumpStart();
    void jumpEnd();
    void jumpCursor();
    void scrollTo(int32_t value);
    void overviewClick(double x);
    int32_t scrollMaximum() const;

    // The working copy's start, end or loops onto the cue's other players, said in a box.
    void copyStartMarkers();
    void copyEndMarkers();
    void copyLoopSettings();

private:
    void clampToFile();
    void jumpTo(int32_t t);

    ShowData &m_show;
    int m_playerCount;
    WavePeakData m_peaks;
    WaveMarkerSet m_markers;
    WaveEventList m_events;
    std::array<int32_t, 17> m_eventMarks {};
    int m_player = 0;
    int m_column = 0;
    bool m_shown = false;
};

} // namespace kvx

/*
 * Opens one player entry for editing, holds the edits in a working copy and writes them back on
 * close. open() loads the peak data and hands over to openOnPeaks(), which copies the entry into
 * element (0, 0), clamps it to the file, then fills the marker set and the event rows from it.
 * Event edits change the rows first and are then stored into the working copy with their marks.
 * The cursor and the view are counted in points of a hundredth of a second, while the entry holds
 * frames, so values are converted on the way between them. Only close() copies the result to the
 * entry that was opened.
 */
#include "audio/wave_editor/wave_editor.h"

#include "audio/control/player_entry.h"
#include "audio/setup/player_entry_checks.h"
#include "audio/wave_editor/wave_time_text.h"
#include "audio/wave_editor/wave_view_math.h"
#include "platform/numeric/numeric.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

namespace kvx {

// The show is held by reference and has to outlive the editor. No entry is shown until an opening
// succeeds.
WaveEditor::WaveEditor(ShowData &show, int playerCount)
    : m_show(show)
    , m_playerCount(playerCount)
{
}

// Element (0, 0) belongs to the editor while an entry is shown: the marker set keeps a pointer to
// it, so nothing else may use that slot as storage in the meantime.
PlayerEntry &WaveEditor::working()
{
    return m_show.playerEntries.entry(0, 0);
}

// The return value alone decides whether the editor is usable. Each failure except a cancelled
// load and a position outside the table is explained in a box first.
bool WaveEditor::open(int player, int column, PeakProgress *progress)
{
    // Cleared before the first check, so a failed opening leaves nothing shown and a later close()
    // returns true without writing to the entry opened before.
    m_shown = false;
    if (!m_show.playerEntries.contains(player, column) || !m_show.playerEntries.contains(0, 0))
        return false;
    const PlayerEntry copy = m_show.playerEntries.at(player, column);
    const WavePeakData::Result loaded = m_peaks.load(copy.filePath, progress);
    // Read after load(), so that it describes this file and not the one loaded earlier.
    const PeakFile::SetAside &setAside = m_peaks.setAside();
    switch (loaded) {
    // A problem with a set-aside peak file is only reported here. The peak data was read, so the
    // opening goes on.
    case WavePeakData::Result::Read:
        if (!setAside.problem.isEmpty())
            showMessage(PromptIcon::Information, QStringLiteral("KVX"), setAside.text(true));
        break;
    case WavePeakData::Result::Cancelled:
        return false;
    case WavePeakData::Result::WriteFailed:
        showMessage(PromptIcon::None, QStringLiteral("KVX"),
                    QStringLiteral("Error Creating Peakfile. It is possible the file is on "
                                   "read-only media, or incorrect format. KVX needs to write "
                                   "a peak file to the disk to read.")
                        + (setAside.problem.isEmpty()
                               ? QString()
                               : QStringLiteral("\r\n\r\n") + setAside.text(false)));
        return false;
    case WavePeakData::Result::NoFile:
        // Opening on nothing would clamp every marker to 0 and drop every event.
        showMessage(PromptIcon::Warning, QStringLiteral("Wave Display"),
                    QStringLiteral("The audio file %1 cannot be found and it has no peak file, "
                                   "so its waveform cannot be shown.")
                        .arg(copy.filePath));
        return false;
    }
    return openOnPeaks(player, column);
}

bool WaveEditor::openOnPeaks(int player, int column)
{
    m_shown = false;
    if (!m_show.playerEntries.contains(player, column) || !m_show.playerEntries.contains(0, 0))
        return false;
    // The copy comes first because everything below reads working(). From here on the entry at
    // (player, column) stays untouched until close().
    m_show.playerEntries.set(0, 0, m_show.playerEntries.at(player, column));
    m_player = player;
    m_column = column;
    cursorPos = 0;
    viewStart = 0;
    // Clamping has to precede the two fills, which take their texts and marks from the entry's
    // fields. In the other order the boxes would show positions that the entry no longer holds.
    clampToFile();
    m_markers.load(working(), m_peaks.sampleRate(), m_peaks.frames(), m_peaks.framesPerHundredth());
    m_events.fill(working(), m_peaks.framesPerHundredth());
    for (int i = 0; i < WaveEventList::kMaxEvents; ++i) {
        const CueEvent &ev = working().cueEvents[size_t(i)];
        // A disabled slot gets mark 0 whatever position it still carries.
        m_eventMarks[size_t(i)]
            = ev.enabled == 0 ? 0 : WaveViewMath::markOfFrames(ev.position, m_peaks.sampleRate());
    }
    m_eventMarks[16] = 0;
    // Set last, because close() takes it as leave to write the working copy back.
    m_shown = true;
    return true;
}

// Brings a stored entry into the range 0 to the file's frame count, for instance after the audio
// file was replaced by a shorter one. It changes only the working copy, so the corrections reach
// the opened entry through close().
void WaveEditor::clampToFile()
{
    // A position before the file's start is as far outside it as one past its end (a show
    // may carry one from an older edit): both are treated as the rules treat the latter.
    PlayerEntry &e = working();
    const int32_t l = m_peaks.frames();
    // Both ends count as inside: with 1000 frames, 0 and 1000 are kept while -1 and 1001 are not.
    const auto outside = [l](int32_t pos) {
        return pos < 0 || pos > l;
    };
    // An end marker of 0 or less stands for the end of the file, so with 1000 frames it becomes
    // 1000. One past the end, such as 1200, is cut to 1000 further down.
    if (e.endMarker == 0 || e.endMarker < 0)
        e.endMarker = l;
    if (outside(e.startMarker))
        e.startMarker = 0;
    if (e.endMarker > l)
        e.endMarker = l;
    // Each point is paired with its own loop's type, so one bad point switches off the whole loop.
    // With 1000 frames, a loop from 400 to 1500 ends up with its end at 0 and its type at 0, while
    // the start stays at 400.
    for (auto [pos, type] :
         { std::pair { &e.loop1Start, &e.loop1Enabled }, std::pair { &e.loop1End, &e.loop1Enabled },
           std::pair { &e.loop2Start, &e.loop2Enabled },
           std::pair { &e.loop2End, &e.loop2Enabled } }) {
        if (outside(*pos)) {
            *pos = 0;
            *type = 0;
        }
    }
    // Collected over all slots, so that several removed events lead to one message.
    bool removed = false;
    for (int i = 0; i < WaveEventList::kMaxEvents; ++i) {
        CueEvent &ev = e.cueEvents[size_t(i)];
        if (outside(ev.position)) {
            ev.position = 0;
            ev.eventType = 0;
            ev.enabled = 0;
            removed = true;
        }
    }
    if (removed)
        showMessage(PromptIcon::Warning, QStringLiteral("File Changed"),
                    QStringLiteral("Some event positions were outside of the region of the "
                                   "file. These have been removed!"));
}

// Returning false means the window has to stay open. The entry is still shown then, and the edits
// remain in the working copy for the operator to correct.
bool WaveEditor::close()
{
    // With nothing shown there is nothing to check or write, and the window may close.
    if (!m_shown)
        return true;
    // Both loops are checked before anything is written, so a refused close leaves the opened
    // entry as it was. A loop whose type is 0 passes whatever its points are.
    for (int loop : { 1, 2 }) {
        if (m_markers.loopOrderInvalid(loop)) {
            showMessage(PromptIcon::Warning, QStringLiteral("Loop Markers"),
                        QStringLiteral("A Loop cannot be formed when the Loop %1 Out marker is "
                                       "before the Loop %1 In marker! Please adjust to contine")
                            .arg(loop));
            return false;
        }
    }
    // The events and the length have to be brought up to date in the working copy before it is
    // copied, otherwise the saved entry would carry the old ones.
    m_events.store(working(), m_peaks.sampleRate(), m_eventMarks);
    m_markers.recomputeLength();
    m_show.playerEntries.set(m_player, m_column, working());
    m_shown = false;
    return true;
}

QString WaveEditor::fileInfoText() const
{
    const WavePeakData &p = m_peaks;
    return p.audioPath() + QStringLiteral("   Modified: ") + p.dateText()
        + QStringLiteral("   Samp/Sec: ") + QString::number(p.sampleRate())
        + QStringLiteral("   Bit Depth: ")
        + (p.bitDepth() == 0 ? QStringLiteral("n/a") : QString::number(p.bitDepth()))
        + QStringLiteral("   Channels: ") + QString::number(p.channels())
        + QStringLiteral("   Samples: ") + QString::number(p.frames())
        + QStringLiteral("   Duration: ")
        + WaveTimeText::formatFrameTime(p.frames(), p.framesPerHundredth());
}

bool WaveEditor::addEventAtCursor()
{
    if (!m_events.add(cursorSamplesText(), cursorTimeText())) {
        showMessage(PromptIcon::None, QStringLiteral("Wave Display"),
                    QStringLiteral("Maximum number of events for a player entry reached!"));
        return false;
    }
    // Stores all rows and not just the new one, which also clears the slots behind the last row.
    m_events.store(working(), m_peaks.sampleRate(), m_eventMarks);
    return true;
}

// The rows below the deleted one move up, so the whole list is stored again. Deleting row 1 of
// four puts rows 2 and 3 into slots 1 and 2 and clears slot 3.
void WaveEditor::deleteEvent(int row)
{
    if (!m_events.valid(row))
        return;
    m_events.remove(row);
    m_events.store(working(), m_peaks.sampleRate(), m_eventMarks);
}

void WaveEditor::moveEventToCursor(int row)
{
    m_events.moveTo(row, cursorSamplesText(), m_peaks.framesPerHundredth());
    // moveTo() ignores a bad row by itself, but the slot and the mark are indexed directly here
    // and need the check. Only the position and the mark are written; the slot's other fields stay
    // as they are.
    if (m_events.valid(row)) {
        working().cueEvents[size_t(row)].position
            = WaveTimeText::wholeFrames(m_events.row(row).samples);
        m_eventMarks[size_t(row)] = WaveViewMath::markOfFrames(
            working().cueEvents[size_t(row)].position, m_peaks.sampleRate());
    }
}

// A type outside the action list leaves the row's type unchanged, and the row is then stored with
// its old one. A row that does not exist changes nothing.
void WaveEditor::setEventType(int row, int type)
{
    m_events.setType(row, type);
    m_events.storeRow(row, working(), m_peaks.sampleRate(), m_eventMarks);
}

void WaveEditor::setEventTarget(int row, int cueIndex)
{
    m_events.setTarget(row, cueIndex);
    m_events.storeRow(row, working(), m_peaks.sampleRate(), m_eventMarks);
}

void WaveEditor::setEventSamples(int row, const QString &samples)
{
    m_events.moveTo(row, samples, m_peaks.framesPerHundredth());
    m_events.storeRow(row, working(), m_peaks.sampleRate(), m_eventMarks);
}

WaveEditor::EventStep WaveEditor::spinEventPosition(int row, const QString &samples, bool timeSpin,
                                                    int direction)
{
    EventStep step;
    const double n
        = WaveEventList::stepPosition(WaveTimeText::numericValue(samples), timeSpin, direction,
                                      m_peaks.framesPerHundredth(), m_peaks.frames());
    // Fifteen digits keep a large frame number whole. With the default of six, 1234567 would
    // become 1.23457e+06.
    step.samples = QString::number(n, 'g', 15);
    // Without a valid row the caller still gets both texts for its boxes, but no slot or mark
    // changes.
    if (!m_events.valid(row)) {
        step.time = WaveTimeText::formatFrameTime(WaveTimeText::wholeFrames(step.samples),
                                                  m_peaks.framesPerHundredth());
        return step;
    }
    // Has to be read before setEventSamples() overwrites the mark. The caller needs it to know
    // where the event was drawn.
    step.oldMark = m_eventMarks[size_t(row)];
    setEventSamples(row, step.samples);
    step.time = m_events.row(row).time;
    step.markMoved = m_eventMarks[size_t(row)] != step.oldMark;
    return step;
}

QStringList WaveEditor::targetTexts(std::vector<int16_t> *indexes) const
{
    return WaveEventList::targetTexts(m_show.cueArray, indexes);
}

QString WaveEditor::targetText(int16_t target) const
{
    return WaveEventList::targetText(m_show.cueArray, target);
}

QString WaveEditor::cursorSamplesText() const
{
    return WaveTimeText::showMarkFrames(cursorPos, m_peaks.sampleRate());
}

QString WaveEditor::cursorTimeText() const
{
    return WaveTimeText::formatMarkTime(cursorPos);
}

void WaveEditor::setCursorFromClick(double x)
{
    // One column is one point: column 40 in a view that starts at 200 puts the cursor at 240.
    cursorPos = int32_t(numeric::roundHalfEven(x + viewStart));
}

void WaveEditor::jumpTo(int32_t t)
{
    viewStart = WaveViewMath::jumpViewStart(t, m_peaks.pointCount());
}

// The cursor takes the marker's mark, which is already in points, and the view then follows the
// cursor.
void WaveEditor::jumpStart()
{
    cursorPos = m_markers.mark(WaveMarker::Start);
    jumpTo(cursorPos);
}

void WaveEditor::jumpEnd()
{
    cursorPos = m_markers.mark(WaveMarker::End);
    jumpTo(cursorPos);
}

void WaveEditor::jumpCursor()
{
    jumpTo(cursorPos);
}

int32_t WaveEditor::scrollMaximum() const
{
    return WaveViewMath::scrollMaximum(m_peaks.pointCount());
}

// Moves the view only; the cursor keeps its place, even if that is now out of sight.
void WaveEditor::scrollTo(int32_t value)
{
    viewStart = WaveViewMath::scrolledViewStart(value, scrollMaximum(), m_peaks.pointCount());
}

void WaveEditor::overviewClick(double x)
{
    viewStart = WaveViewMath::overviewClickStart(x, m_peaks.overviewScale(), m_peaks.pointCount());
}

// The box reads the same however many entries the call changed.
void WaveEditor::copyStartMarkers()
{
    PlayerEntryChecks(m_show, m_playerCount).applyStartToAllPlayers(m_player, m_column);
    showMessage(PromptIcon::Information, QStringLiteral("Copy Start Marker"),
                QStringLiteral("Start Marker position copied to all active players in cue where "
                               "possible."));
}

void WaveEditor::copyEndMarkers()
{
    PlayerEntryChecks(m_show, m_playerCount).applyEndToAllPlayers(m_player, m_column);
    showMessage(PromptIcon::Information, QStringLiteral("Copy End Marker"),
                QStringLiteral("End Marker position copied to all active players in cue where "
                               "possible."));
}

void WaveEditor::copyLoopSettings()
{
    PlayerEntryChecks(m_show, m_playerCount).applyLoopsToAllPlayers(m_player, m_column);
    showMessage(PromptIcon::Information, QStringLiteral("Copy Loop Settings"),
                QStringLiteral("Loop Settings copied to all active players in cue where "
                               "possible."));
}

} // namespace kvx

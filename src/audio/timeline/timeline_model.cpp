/*
 * Fills the tracks from the entries of the shown column, places their pictures over the view,
 * loads their peaks and steers playback. Showing a cue refills every track and then places them
 * all; a change to one entry takes the same two steps for its track alone. Peaks come separately,
 * from a peak file that a scan writes first when it is needed. Services may call back into the
 * model while one of its methods is still running, so the play state and the scan flag are set
 * before the call goes out. A start reads the cursor from the view, so the cursor has to be moved
 * first.
 */
#include "audio/timeline/timeline_model.h"
#include "platform/call_hook.h"

#include "audio/control/player_entry.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/peak_file.h"
#include "audio/engine/peak_file_writer.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/player_entry_table.h"

#include <QFileInfo>

#include <array>

namespace kvx {

namespace {

// Red sits in the lowest byte: rgb(255, 0, 100) is 0x6400FF.
constexpr uint32_t rgb(int r, int g, int b)
{
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

} // namespace

// Both vectors have one slot more than there are tracks, so a track number is its own index and
// slot 0 is spare. A negative count is taken as 0.
TimelineModel::TimelineModel(PlayerEntryTable &entries, int trackCount)
    : m_entries(entries)
    , m_tracks(size_t(std::max(0, trackCount)) + 1)
    , m_peaks(size_t(std::max(0, trackCount)) + 1)
{
    view.trackCount = std::max(0, trackCount);
    view.setTrackHeightLevel(TimelineView::kNormalLevel);
    services.fileFigures = [](const QString &path) {
        PeakFileFormat f;
        TrackFileFigures out;
        // Any result but 0 leaves the figures at their defaults.
        if (PeakFileWriter::peakFileFormat(path, f) == 0)
            out = { true, f.sampleRate, f.totalFrames, f.pointCount };
        return out;
    };
    services.scanPeaks = [](const QString &path, PeakProgress *progress) {
        return PeakFileWriter::writePeakFile(path, false, progress);
    };
}

TimelineTrack *TimelineModel::track(int n)
{
    // Slot 0 is never handed out, so callers can pass any number and test for null.
    return n >= 1 && n <= trackCount() ? &m_tracks[size_t(n)] : nullptr;
}

const TimelineTrack *TimelineModel::track(int n) const
{
    return n >= 1 && n <= trackCount() ? &m_tracks[size_t(n)] : nullptr;
}

const TrackPeaks *TimelineModel::peaks(int n) const
{
    return n >= 1 && n <= trackCount() ? &m_peaks[size_t(n)] : nullptr;
}

bool TimelineModel::hasLoopedPlayers(int column) const
{
    for (int p = 1; p <= trackCount(); ++p)
        if (m_entries.at(p, column).loop1Enabled > 0)
            return true;
    return false;
}

bool TimelineModel::mayShow(int selectedCue, int column, const QString &cueNumber,
                            bool windowShown) const
{
    // Cue 0 is refused only while the window is closed; with the window open it goes on to the
    // loop check like any other cue.
    if (!windowShown && selectedCue == 0) {
        showMessage(PromptIcon::Warning, QStringLiteral("Open Timeline"),
                    QStringLiteral("Cannot Edit Default Header Cue: No Data to Display."),
                    PromptButtons::Ok, 0);
        return false;
    }
    if (hasLoopedPlayers(column)) {
        showMessage(PromptIcon::Warning, QStringLiteral("Unable to Pre-Draw Cue ") + cueNumber,
                    QStringLiteral("This cue contains at least one element of looped data - This "
                                   "is real time information which cannot be pre-drawn before "
                                   "playback time!"),
                    PromptButtons::Ok, 0);
        return false;
    }
    return true;
}

bool TimelineModel::updateTrack(int n)
{
    TimelineTrack *t = track(n);
    if (!t)
        return false;
    PlayerEntry &e = m_entries.entry(n, m_shownColumn);
    // Only an entry with a path and action 0 has its file looked at. For the rest, fill gets
    // default figures and the name keeps the width it had.
    const bool fileNamed = !e.filePath.isEmpty() && e.action == 0;
    const TrackFileFigures figures = fileNamed && services.fileFigures
        ? services.fileFigures(e.filePath)
        : TrackFileFigures {};
    const int32_t nameWidth
        = fileNamed && services.measureName ? services.measureName(e.fileName) : t->nameWidth;
    const auto result = TimelineGeometry::fill(*t, e, figures, nameWidth);
    // fill may cut a fade time that does not fit; the service is told so that an editor showing
    // the old value can catch up.
    if (result.fadeInClamped || result.fadeOutClamped)
        callHook(services.fadeCorrected, n);
    return true;
}

// The number goes straight to the table, so the caller must have a valid track.
PlayerEntry &TimelineModel::shownEntry(int n)
{
    return m_entries.entry(n, m_shownColumn);
}

void TimelineModel::wavPlayerDataChanged(int n)
{
    if (!updateTrack(n))
        return;
    // Placed after the refill, since the place depends on the new figures, and announced last so
    // that the redraw finds both done.
    placeTrack(n);
    callHook(services.trackChanged, n);
}

void TimelineModel::showCue(int cueIndex, int column)
{
    m_shownCue = cueIndex;
    m_shownColumn = column;
    m_cueShown = true;
    // The column is set before this loop because updateTrack reads its entries from it. Peaks are
    // not loaded here.
    for (int n = 1; n <= trackCount(); ++n)
        updateTrack(n);
    placeAll();
}

void TimelineModel::cueDeleted()
{
    // Stopped while the cue still counts as shown; afterwards commandStartPlayback refuses until
    // the next showCue.
    commandStopPlayback();
    m_cueShown = false;
}

void TimelineModel::placeTrack(int n)
{
    if (TimelineTrack *t = track(n))
        view.placeTrackImage(*t, m_entries.at(n, m_shownColumn).fadeOutTime);
}

void TimelineModel::placeAll()
{
    for (int n = 1; n <= trackCount(); ++n)
        placeTrack(n);
}

bool TimelineModel::readPeakFile(int n, const QString &path)
{
    TimelineTrack *t = track(n);
    if (!t)
        return false;
    PeakFileData data;
    if (!PeakFile::read(path, data)) {
        // The old arrays stay in place; this flag is what says they no longer count.
        t->peaksLoaded = false;
        declarations::showErrorBox(QStringLiteral("timeline loadpeakfile"),
                                   QStringLiteral("Unable to load peak file"),
                                   QStringLiteral("Timeline"));
        return false;
    }
    adoptPeaks(n, data);
    return true;
}

// Moves the four arrays out of `data`, which the caller must not use for them again. The track
// number has to be checked beforehand.
void TimelineModel::adoptPeaks(int n, PeakFileData &data)
{
    TimelineTrack *t = track(n);
    TrackPeaks &p = m_peaks[size_t(n)];
    p.lower1 = std::move(data.band1Min);
    p.upper1 = std::move(data.band1Max);
    p.lower2 = std::move(data.band2Min);
    p.upper2 = std::move(data.band2Max);
    p.channels = data.header.channels;
    t->peaksLoaded = true;
}

// Ends in one of three ways: a peak file that matches is adopted at once, a missing, foreign or
// outdated one is written again by a scan and then read, and a damaged one is first set aside and
// then remade the same way.
void TimelineModel::loadTrackPeaks(int n, PeakProgress *progress)
{
    TimelineTrack *t = track(n);
    // One scan at a time: the scanner's state is shared, and a redraw asked for while
    // one runs would start a second.
    if (!t || !t->hasData || m_scanning)
        return;
    bool scan = !QFileInfo::exists(t->peakFilePath);
    PeakFile::SetAside setAside;
    if (!scan) {
        // A peak file left from another file or an older copy would show the wrong
        // waveform; a damaged one is set aside and made again; one that could not be set
        // aside is reported by the read below.
        PeakFileData data;
        if (PeakFile::readOrSetAside(t->peakFilePath, data, setAside)) {
            // Both the path and the date must match, so a file replaced under the same name is
            // scanned again.
            scan = data.header.audioPath != t->filePath
                || data.header.fileDate != AudioFileCheck::fileDateText(t->filePath);
            if (!scan) {
                adoptPeaks(n, data);
                return;
            }
        }
        // A name in keptAs means that the damaged file was moved out of the way, so a new one is
        // needed.
        scan = scan || !setAside.keptAs.isEmpty();
    }
    // Stays 0 when no scan is made, which lets the read below go ahead; a scan that fails skips
    // it.
    int32_t result = 0;
    if (scan && services.scanPeaks) {
        m_scanning = true;
        // A copy, because the track may be refilled while the scan lets events run.
        const QString path = t->filePath;
        result = services.scanPeaks(path, progress);
        m_scanning = false;
        t = track(n); // the scan let events run
    }
    const bool remade = result == 0 && t && readPeakFile(n, t->peakFilePath);
    // Told whether or not the new file could be made, since the old one has been moved in either
    // case.
    if (!setAside.keptAs.isEmpty())
        showMessage(PromptIcon::Information, QStringLiteral("Timeline"), setAside.text(remade));
}

int32_t TimelineModel::returnTrackSampleRate(int n) const
{
    const TimelineTrack *t = track(n);
    // An unknown track gives a usual rate and not 0, so that a caller can still divide by it.
    return t ? t->sampleRate : 44100;
}

int32_t TimelineModel::returnTrackFileLengthMs(int n) const
{
    const TimelineTrack *t = track(n);
    return t ? TimelineGeometry::fileLengthMs(*t) : 0;
}

int32_t TimelineModel::returnTrackDrawWidth(int n) const
{
    const TimelineTrack *t = track(n);
    return t ? t->drawWidth : 0;
}

void TimelineModel::commandStartPlayback()
{
    // Nothing to play from after the shown cue went, and no second start while one is
    // being prepared.
    if (!m_cueShown || m_play == PlayState::Starting)
        return;
    // Set before the service is called: playbackStarted() may come back from inside that call, and
    // setting Starting afterwards would overwrite Playing.
    setPlayState(PlayState::Starting);
    if (services.playFromCursor)
        services.playFromCursor(m_shownColumn, view.cursorPositionMs, m_shownCue);
    else
        playbackStarted();
}

void TimelineModel::playbackStarted()
{
    setPlayState(PlayState::Playing);
}

void TimelineModel::setPlayState(PlayState state)
{
    // Stored before the callback, so a listener that asks playState() gets the new state.
    m_play = state;
    callHook(services.playStateChanged);
}

void TimelineModel::windowClosed()
{
    // Applies in any state, Starting included, and leaves stopAllPlayers uncalled, which is why
    // the sound goes on.
    setPlayState(PlayState::Stopped);
}

void TimelineModel::commandStopPlayback()
{
    if (m_play != PlayState::Playing)
        return;
    setPlayState(PlayState::Stopped);
    // The audio control calls back here while the timeline is shown; playing is already
    // off, so the calls end.
    callHook(services.stopAllPlayers);
}

void TimelineModel::commandRestart()
{
    // Noted first, because the stop below clears it.
    const bool was = playing();
    commandStopPlayback();
    // Position and pixel describe the same point and are reset together, before a new start reads
    // the position.
    view.cursorPositionMs = 0;
    view.cursorPixel = 0;
    view.scrollTo(0);
    placeAll();
    if (was)
        commandStartPlayback();
}

void TimelineModel::togglePlayback()
{
    if (playing())
        commandStopPlayback();
    else
        commandStartPlayback();
}

std::optional<int32_t> TimelineModel::cursorTick(int64_t elapsedMs)
{
    // The view moves the cursor and returns a scroll position only when a page has to be turned;
    // otherwise the pictures stay where they are.
    const auto page = view.tickCursor(elapsedMs, playing());
    if (page) {
        // Scrolled before placing, as the pictures are laid out over the current view.
        view.scrollTo(*page);
        placeAll();
    }
    return page;
}

void TimelineModel::placeCursor(double x)
{
    view.setCursorFromPixel(x);
    // Stop and start again make the players jump to the new cursor, which the start reads from the
    // view. When not playing, only the cursor moves.
    if (playing()) {
        commandStopPlayback();
        commandStartPlayback();
    }
}

void TimelineModel::applyTrackTheme(int theme)
{
    struct Set
    {
        uint32_t clip, wave, highClip;
    };
    static constexpr std::array<Set, 8> kDefault { {
        { rgb(192, 192, 255), rgb(0, 0, 128), rgb(0, 0, 32) },
        { rgb(255, 224, 192), rgb(128, 64, 64), rgb(32, 16, 16) },
        { rgb(255, 192, 192), rgb(128, 0, 0), rgb(32, 0, 0) },
        { rgb(192, 255, 192), rgb(0, 128, 0), rgb(0, 32, 0) },
        { rgb(255, 192, 255), rgb(128, 0, 128), rgb(32, 0, 32) },
        { rgb(255, 255, 192), rgb(128, 128, 0), rgb(32, 32, 0) },
        { rgb(255, 192, 128), rgb(128, 64, 0), rgb(32, 16, 0) },
        { rgb(192, 255, 255), rgb(0, 128, 128), rgb(0, 32, 32) },
    } };
    for (int n = 1; n <= trackCount(); ++n) {
        TimelineTrack &t = m_tracks[size_t(n)];
        switch (theme) {
        case 0: {
            // The eight sets repeat: track 9 gets (9 - 1) % 8 = 0, the same colours as track 1.
            const Set &s = kDefault[size_t((n - 1) % 8)];
            t.normalClipColour = s.clip;
            t.normalWaveColour = s.wave;
            t.highlightClipColour = s.highClip;
            // A highlighted clip turns its colours round: the wave takes the pale clip colour on a
            // dark ground.
            t.highlightWaveColour = s.clip;
            break;
        }
        case 1:
            t.normalClipColour = 0;
            t.normalWaveColour = rgb(0, 192, 0);
            t.highlightClipColour = 0;
            t.highlightWaveColour = rgb(255, 255, 255);
            break;
        case 2:
            t.normalClipColour = rgb(167, 179, 184);
            t.normalWaveColour = 0;
            t.highlightClipColour = rgb(255, 255, 128);
            t.highlightWaveColour = 0;
            break;
        default:
            // As on a window built fresh: nothing set, every colour black.
            t.normalClipColour = t.normalWaveColour = 0;
            t.highlightClipColour = t.highlightWaveColour = 0;
            break;
        }
        // The colours in use are a copy of the normal or highlight pair, so they must be set again
        // whenever the pairs change.
        t.clipColour = t.normalClipColour;
        t.waveColour = t.normalWaveColour;
        t.highlighted = false;
    }
}

// Goes over all tracks, so the one selected before drops back to its normal colours without being
// looked up. A number outside the range matches none and leaves the selection at 0.
void TimelineModel::selectTrack(int n)
{
    for (int i = 1; i <= trackCount(); ++i) {
        TimelineTrack &t = m_tracks[size_t(i)];
        const bool chosen = i == n;
        t.highlighted = chosen;
        t.clipColour = chosen ? t.highlightClipColour : t.normalClipColour;
        t.waveColour = chosen ? t.highlightWaveColour : t.normalWaveColour;
    }
    m_selected = track(n) ? n : 0;
}

TimelineWindowColours TimelineWindowColours::forTheme(bool dark)
{
    // The values follow the order of the fields: cursor, strip, lane, grid. The light theme's
    // cursor is 0, black.
    if (dark)
        return { rgb(255, 0, 100), rgb(102, 102, 102), rgb(48, 48, 48), rgb(90, 90, 90) };
    return { 0, rgb(102, 102, 102), rgb(215, 220, 222), rgb(192, 192, 192) };
}

} // namespace kvx

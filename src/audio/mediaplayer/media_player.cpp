/*
 * Runs the media player's transport over two devices, so that a coming cue's file can be opened on
 * one while the other plays. The cue list drives it through hookUp(): preload() opens the next
 * file and notes the device in the event's inControl1, and cueWave() later starts it through
 * playCueFile(). The buttons share the same state: m_playflag1 and m_playflag2 tell which device
 * is in use, even during a pause, and m_pauseflag marks the pause. stopwave() brings all this back
 * to rest. What is to be shown is written to m_d and announced by changed().
 */
#include "audio/mediaplayer/media_player.h"

#include "audio/setup/media_file_event.h"
#include "cuelist/cue_list.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/show_data.h"

#include <QFileInfo>

#include <cmath>

namespace kvx {

namespace {

const QString kNoFile = QStringLiteral("<No File Selected>");
const QString kNoPlay = QStringLiteral("<No File Playing>");
const QString kTitle = QStringLiteral("Media Player");
constexpr int kEscape = 27;

} // namespace

MediaPlayer::MediaPlayer(ShowData &show, CueList &cues, std::unique_ptr<MediaDevice> first,
                         std::unique_ptr<MediaDevice> second, QObject *parent)
    : QObject(parent)
    , m_show(show)
    , m_cues(cues)
    , m_dev1(std::move(first))
    , m_dev2(std::move(second))
{
    m_postimer.setInterval(50);
    m_searchTimer.setInterval(80);
    connect(&m_postimer, &QTimer::timeout, this, &MediaPlayer::postimerTimer);
    connect(&m_searchTimer, &QTimer::timeout, this, &MediaPlayer::searchTimerTimer);
}

MediaPlayer::~MediaPlayer() = default;

// Minutes run on past 59, as there is no hours field: 3725000 ms gives 62:05. Half seconds go to
// the even neighbour, so 2500 ms gives 00:02 and 3500 ms gives 00:04.
QString MediaPlayer::timeText(double ms)
{
    const auto s = int64_t(std::nearbyint(ms / 1000.0)); // the default mode rounds half to even
    return QStringLiteral("%1:%2")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// --- the show's events -------------------------------------------------------------------

CueRecord *MediaPlayer::cueAt(int index) const
{
    std::vector<CueRecord> *cues = m_cues.cueArray();
    if (!cues || index < 0 || index >= int(cues->size()))
        return nullptr;
    return &(*cues)[std::size_t(index)];
}

// Finds the event through the cue's mediaPlayerEvent. Cue 0 is the header cue and index 0 means no
// event, so both give null, as does an index beyond the table. The pointer leads into a vector and
// must not be kept across takeIndex(), which may append to it.
MediaFileEvent *MediaPlayer::eventOf(int cueIndex) const
{
    const CueRecord *c = cueAt(cueIndex);
    if (!c || cueIndex == 0)
        return nullptr;
    const int i = c->mediaPlayerEvent;
    if (i <= 0 || i >= int(m_show.mediaEvents.size()))
        return nullptr;
    return &m_show.mediaEvents[std::size_t(i)];
}

// Hands out a released index before it lets the table grow. Entry 0 of both lists is a placeholder
// that is never handed out, which leaves 0 free to mean no event. With five events and a free list
// of 0, 3, 9, the 9 is dropped and 3 is returned; with only 0 in the list, a sixth event is added
// and 5 is returned.
int MediaPlayer::takeIndex()
{
    auto &events = m_show.mediaEvents;
    auto &free = m_show.mediaEventFreeList;
    if (events.empty()) {
        MediaFileEvent placeholder;
        placeholder.fileName = QStringLiteral("x");
        events.push_back(placeholder);
    }
    if (free.empty())
        free.push_back(0);
    // A loaded show may list indexes it does not have: those are dropped, never used.
    while (free.size() > 1) {
        const int i = free.back();
        free.pop_back();
        if (i > 0 && i < int(events.size()))
            return i;
    }
    events.emplace_back();
    return int(events.size()) - 1;
}

// The event itself stays in the table, so the indexes held by other cues remain right.
void MediaPlayer::releaseIndex(int index)
{
    if (m_show.mediaEventFreeList.empty())
        m_show.mediaEventFreeList.push_back(0);
    m_show.mediaEventFreeList.push_back(int16_t(index));
}

// --- window ----------------------------------------------------------------------------

void MediaPlayer::formLoad()
{
    startPositionTimer(false);
    m_playflag1 = m_playflag2 = m_pauseflag = m_search = m_rewnd = false;
    m_buff1filled = m_playerfocus = false;
    m_d.autoTicked = true;
    m_manualplay = true;
    m_loaded = true;
    changed();
}

void MediaPlayer::formUnload()
{
    m_dev1->close();
    m_dev2->close();
    m_loaded = false;
}

void MediaPlayer::openWavClick()
{
    if (m_cues.state().selectedCueIndex == 0) {
        showMessage(PromptIcon::Critical, kTitle,
                    QStringLiteral("Cannot add data to default header cue!"));
        return;
    }
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = QStringLiteral("Open Wave File");
    r.filter = QStringLiteral("Wave Files (*.wav);;MP3 Files (*.mp3);;MIDI Files (*.mid)");
    const QString path = prompter().fileDialog(r);
    if (path.isEmpty())
        return;
    processOpen(path, QFileInfo(path).fileName());
}

void MediaPlayer::processOpen(const QString &path, const QString &title)
{
    // A file that cannot be played is refused before anything that plays is touched.
    const QString problem = m_dev1->problemWith(path);
    if (!problem.isEmpty()) {
        declarations::showErrorBox(QStringLiteral("mediaPlayer processOpen"),
                                   QStringLiteral("Open Error: %1").arg(problem), kTitle);
        return;
    }
    stopwave();
    m_dev1->close();
    m_dev2->close();
    m_wavefile = title.isEmpty() ? kNoFile : title;
    m_wavepath = path;
    // If this fails, the cue's event is still as it was, but playback has stopped and both devices
    // have been closed.
    if (!m_dev1->open(m_wavepath)) {
        declarations::showErrorBox(QStringLiteral("mediaPlayer processOpen"),
                                   QStringLiteral("Open Error: %1").arg(m_dev1->lastError()),
                                   kTitle);
        return;
    }
    m_wavelength = m_dev1->length();
    m_d.dispfname = m_wavefile;
    displaytime();
    if (m_wavefile != kNoFile) {
        const int cue = m_cues.state().selectedCueIndex;
        CueRecord *c = cueAt(cue);
        MediaFileEvent *ev = eventOf(cue);
        const bool isNew = ev == nullptr;
        if (isNew && c) {
            const int index = takeIndex();
            c->mediaPlayerEvent = int16_t(index);
            // Looked up only after takeIndex(), since appending can move the whole table.
            ev = &m_show.mediaEvents[std::size_t(index)];
        }
        if (ev) {
            ev->fileName = m_wavefile;
            ev->filePath = m_wavepath;
            ev->length = m_wavelength;
            // Stored as -1 or 0; the readers test only for nonzero.
            ev->autoplay = m_d.autoTicked ? -1 : 0;
            if (ask(m_around.expandedView)) {
                if (isNew)
                    run(m_around.addExpanded);
                else if (m_around.editExpanded)
                    m_around.editExpanded(cue);
            }
        }
    }
    changed();
}

void MediaPlayer::clearClick()
{
    const int cue = m_cues.state().selectedCueIndex;
    CueRecord *c = cueAt(cue);
    MediaFileEvent *ev = eventOf(cue);
    if (!ev) {
        // An index the show does not have is dropped, not released.
        if (c && cue != 0)
            c->mediaPlayerEvent = 0;
        return;
    }
    stopwave();
    // The devices are matched by path, so this has to come before the event's path is cleared
    // below. Either of them may hold the file, or neither.
    for (MediaDevice *d : { m_dev1.get(), m_dev2.get() })
        if (d->fileName() == ev->filePath)
            d->close();
    ev->fileName.clear();
    ev->filePath.clear();
    ev->length = 0.0;
    m_d.dispfname = kNoFile;
    m_d.posit = QStringLiteral("00:00 / 00:00");
    // The index is read from the cue, so it is released before the cue's field is set to 0. The
    // cue is not null here, because eventOf() found an event through it.
    releaseIndex(c->mediaPlayerEvent);
    c->mediaPlayerEvent = 0;
    if (ask(m_around.expandedView))
        run(m_around.delExpanded);
    changed();
}

void MediaPlayer::stpClick()
{
    // Keeps stopwave() from moving the focus to the comments and the cue list after a stop by
    // hand.
    m_manualplay = true;
    stopwave();
}

void MediaPlayer::keyPress(int keyCode)
{
    if (keyCode == kEscape)
        stpClick();
}

void MediaPlayer::autoClick(bool ticked)
{
    m_d.autoTicked = ticked;
    if (MediaFileEvent *ev = eventOf(m_cues.state().selectedCueIndex))
        ev->autoplay = ticked ? -1 : 0;
}

void MediaPlayer::displaytime()
{
    // Kept as a member because the position texts written during play, search and stop append it.
    m_lengthText = timeText(m_wavelength);
    m_d.posit = QStringLiteral("00:00 / ") + m_lengthText;
}

void MediaPlayer::startPositionTimer(bool on)
{
    if (on)
        m_postimer.start();
    else
        m_postimer.stop();
}

void MediaPlayer::failed(const QString &text, const QString &reason)
{
    showMessage(PromptIcon::Critical, kTitle,
                reason.isEmpty() ? text : text + QLatin1Char('\n') + reason);
}

// --- transport ---------------------------------------------------------------------------

void MediaPlayer::plyClick()
{
    const CueListState &st = m_cues.state();
    MediaFileEvent *ev = eventOf(st.selectedCueIndex);
    if (!ev)
        return;
    m_manualplay = true;
    // A pause leaves the play flags set, so they tell which device to resume. play() without an
    // argument goes on from the kept position.
    if (m_pauseflag) {
        if (m_playflag1)
            m_dev1->play();
        if (m_playflag2)
            m_dev2->play();
        m_pauseflag = false;
        m_d.plyEnabled = false;
        m_d.pauseEnabled = true;
        startPositionTimer(true);
        changed();
        return;
    }
    // When the selected cue names the same file as the current cue, playCueFile() takes over, so
    // the device noted in the current cue's event is used.
    const MediaFileEvent *current = eventOf(st.currentCueIndex);
    if (current && current->filePath == ev->filePath) {
        m_d.fileplay = ev->fileName;
        playCueFile(st.currentCueIndex);
        return;
    }
    bool first = true;
    if (m_dev1->fileName() == ev->filePath && m_dev1->isOpen())
        first = true;
    else if (m_dev2->fileName() == ev->filePath && m_dev2->isOpen())
        first = false;
    else {
        const QString problem = m_dev1->problemWith(ev->filePath);
        if (!problem.isEmpty()) {
            failed(QStringLiteral("Unable to Play file!"), problem);
            return;
        }
        m_dev1->close();
        // The result is not tested here: after a failed open the length is 0, and the test below
        // leads to the message with lastError().
        m_dev1->open(ev->filePath);
    }
    MediaDevice &d = device(first);
    if (d.length() >= 1) {
        d.play();
        m_d.progMax = ev->length;
        startPositionTimer(true);
        m_d.plyEnabled = false;
        m_d.stopEnabled = m_d.seekEnabled = m_d.pauseEnabled = true;
        (first ? m_playflag1 : m_playflag2) = true;
        m_pauseflag = false;
        m_d.fileplay = ev->fileName;
        changed();
    } else {
        failed(QStringLiteral("Unable to Play file!"), d.lastError());
        stopwave();
    }
}

void MediaPlayer::pauseClick()
{
    for (bool first : { true, false }) {
        if (!(first ? m_playflag1 : m_playflag2))
            continue;
        // The play flag stays set on purpose: plyClick() needs it to resume, and stopwave() does
        // nothing when both flags are clear.
        device(first).stop();
        m_pauseflag = true;
        m_d.plyEnabled = true;
        m_d.pauseEnabled = false;
        startPositionTimer(false);
    }
    changed();
}

void MediaPlayer::playCueFile(int cueIndex)
{
    MediaFileEvent *ev = eventOf(cueIndex);
    if (!ev)
        return;
    // Nonzero means the first device holds this event's file, 0 the second. preload() and
    // loadwavefile() set it.
    const bool ownFirst = ev->inControl1 != 0;
    MediaDevice &own = device(ownFirst);
    MediaDevice &other = device(!ownFirst);
    // These are references, so the assignments below change the members that stopwave() and the
    // timers read.
    bool &ownFlag = ownFirst ? m_playflag1 : m_playflag2;
    bool &otherFlag = ownFirst ? m_playflag2 : m_playflag1;
    bool &ownRewind = ownFirst ? m_needrewind1 : m_needrewind2;

    const bool sameFile = !m_dev1->fileName().isEmpty() && m_dev1->fileName() == m_dev2->fileName();
    // The open stream is kept only if it is this event's file, on this device alone, and its
    // length is within 1 ms of the stored one. With 60000 ms stored, an open stream of 60000.4 ms
    // is kept and one of 60250 ms is opened again.
    const bool reopen = sameFile || !own.isOpen() || own.fileName() != ev->filePath
        || std::abs(own.length() - ev->length) >= 1.0;
    // A file that cannot be opened stops nothing that plays.
    if (reopen && ev->length != 0) {
        const QString problem = own.problemWith(ev->filePath);
        if (!problem.isEmpty()) {
            failed(QStringLiteral("Unable to Play File"), problem);
            return;
        }
    }
    if (otherFlag) {
        other.stop();
        otherFlag = false;
    }
    if (ownFlag)
        own.stop();
    // Set by preload() when it found the file already open on this device, where an earlier run
    // may have left it partway.
    if (ownRewind)
        own.rewind();
    if (reopen) {
        // Keeps the file from staying on both devices, which would force another reopen at the
        // next start.
        if (other.fileName() == ev->filePath)
            other.close();
        own.close();
        if (!own.open(ev->filePath) && ev->length != 0) {
            ownFlag = true; // so that the stop below resets the transport
            failed(QStringLiteral("Unable to Play File"), own.lastError());
            stopwave();
            return;
        }
    }
    own.play();
    ownFlag = true;
    ownRewind = false;
    m_d.progValue = 0;
    // A stored length of 0 counts as not playable: such an event ends in the message and the stop
    // below, whatever open() returned.
    if (ev->length != 0) {
        m_d.progMax = ev->length;
        startPositionTimer(true);
        m_d.plyEnabled = false;
        m_d.stopEnabled = m_d.pauseEnabled = m_d.seekEnabled = true;
        m_pauseflag = false;
        if (ask(m_around.windowVisible) && options().forcePlayer) {
            // The cue list takes the focus last, so it ends up there if it is visible and no modal
            // window is open. m_playerfocus tells stopwave() that the focus was moved.
            run(m_around.focusWindow);
            if (!ask(m_around.modalOpen) && ask(m_around.cueListVisible))
                run(m_around.focusCueList);
            m_playerfocus = true;
        }
        changed();
    } else {
        failed(QStringLiteral("Unable to Play File"), {});
        stopwave();
    }
}

// Returns at once when neither device is in use, so it can be called at any time; m_manualplay
// then keeps its value. Otherwise it also ends a pause.
void MediaPlayer::stopwave()
{
    if (!m_playflag1 && !m_playflag2)
        return;
    m_dev1->stop();
    m_dev2->stop();
    // Both devices go back to the start, so a rewind that preload() left pending is no longer
    // needed and its mark is cleared.
    m_dev1->rewind();
    m_dev2->rewind();
    m_needrewind1 = m_needrewind2 = false;
    startPositionTimer(false);
    m_d.stopEnabled = false;
    m_d.plyEnabled = true;
    m_playflag1 = m_playflag2 = false;
    m_d.pauseEnabled = true;
    m_d.seekEnabled = false;
    m_pauseflag = false;
    m_d.progValue = 0;
    m_d.posit = QStringLiteral("00:00 / ") + m_lengthText;
    m_d.fileplay = kNoPlay;
    // The focus moves only if playCueFile() took it and the run was not started or stopped by
    // hand. A modal window prevents the move, but the mark is cleared all the same.
    if (ask(m_around.commentsVisible) && m_playerfocus && !m_manualplay) {
        if (!ask(m_around.modalOpen)) {
            run(m_around.focusComments);
            if (ask(m_around.cueListVisible))
                run(m_around.focusCueList);
        }
        m_playerfocus = false;
    }
    m_manualplay = false;
    changed();
}

// --- seeking -----------------------------------------------------------------------------

void MediaPlayer::showSearchPosition()
{
    m_d.posit = timeText(m_searchpos) + QStringLiteral(" / ") + m_lengthText;
}

void MediaPlayer::seekStep(bool first, double delta, bool fromTimer)
{
    MediaDevice &d = device(first);
    const double length = d.length();
    // The inner maximum keeps the upper bound from falling below 0, which std::clamp does not
    // allow. A step of -1000 from 400 ms ends at 0.
    m_searchpos = std::clamp(m_searchpos + delta, 0.0, std::max(length, 0.0));
    showSearchPosition();
    // The sound follows the search only on timer steps and with audioSearch on; otherwise only the
    // shown position moves until the button is released.
    if (fromTimer && options().audioSearch)
        d.play(std::floor(m_searchpos + 0.5));
}

void MediaPlayer::forwardMouseDown()
{
    for (bool first : { true, false }) {
        if (!(first ? m_playflag1 : m_playflag2))
            continue;
        seekStep(first, 1000.0, false);
        // While this is set, postimerTimer() leaves m_searchpos and the position text alone, so
        // playback does not overwrite the search target.
        m_search = true;
        m_searchTimer.start();
    }
    changed();
}

void MediaPlayer::rewindMouseDown()
{
    for (bool first : { true, false }) {
        if (!(first ? m_playflag1 : m_playflag2))
            continue;
        seekStep(first, -1000.0, false);
        m_search = true;
        m_rewnd = true;
        m_searchTimer.start();
    }
    changed();
}

void MediaPlayer::searchTimerTimer()
{
    for (bool first : { true, false }) {
        if (!(first ? m_playflag1 : m_playflag2))
            continue;
        // One tick moves a fiftieth of the file: 4000 ms in a file of 200000 ms. At 80 ms a tick,
        // holding the button crosses any longer file in about 4 seconds.
        const double step = std::floor(device(first).length() / 50.0);
        seekStep(first, m_rewnd ? -step : step, true);
    }
    changed();
}

void MediaPlayer::forwardMouseUp()
{
    m_searchTimer.stop();
    for (bool first : { true, false }) {
        if (!(first ? m_playflag1 : m_playflag2))
            continue;
        MediaDevice &d = device(first);
        d.stop();
        if (!m_pauseflag)
            d.play(std::floor(m_searchpos + 0.5));
    }
    m_search = false;
    changed();
}

void MediaPlayer::rewindMouseUp()
{
    // Cleared so that the next forward search does not run backwards; the rest of the release is
    // the same for both directions.
    m_rewnd = false;
    forwardMouseUp();
}

void MediaPlayer::postimerTimer()
{
    if (!m_playflag1 && !m_playflag2)
        return;
    // With the first flag clear this picks the second device, whose flag must be set after the
    // test above.
    MediaDevice &d = device(m_playflag1);
    const double pos = d.position();
    m_d.progValue = pos;
    if (!m_search) {
        m_d.posit = timeText(pos) + QStringLiteral(" / ") + m_lengthText;
        m_searchpos = pos;
    }
    // The end is the stored length or the decoder's end, so a file that changed on disk
    // still stops.
    if ((m_d.progMax > 0 && pos >= m_d.progMax) || d.atEnd()) {
        // stopwave() calls changed() itself, and the position read above is out of date after it.
        stopwave();
        return;
    }
    changed();
}

// --- the cue list's calls --------------------------------------------------------------

void MediaPlayer::selWave()
{
    const int cue = m_cues.state().selectedCueIndex;
    const MediaFileEvent *ev = eventOf(cue);
    if (ev && !ev->fileName.isEmpty()) {
        m_d.dispfname = ev->fileName;
        m_wavelength = ev->length;
        // While a file plays, the position text and m_lengthText belong to that file, so selecting
        // another cue changes only the name, the tick and m_wavelength.
        if (!m_playflag1 && !m_playflag2)
            displaytime();
        m_d.autoTicked = ev->autoplay != 0;
    } else {
        m_d.dispfname = kNoFile;
        if (!m_playflag1 && !m_playflag2)
            m_d.posit = QStringLiteral("00:00 / 00:00");
        m_d.autoTicked = true;
    }
    const CueRecord *c = cueAt(cue);
    m_d.cuenum = QStringLiteral("Cue: ") + (c ? c->cueNumber : QString());
    changed();
}

void MediaPlayer::cueWave()
{
    const int cue = m_cues.state().selectedCueIndex;
    const MediaFileEvent *ev = eventOf(cue);
    if (ev && !ev->fileName.isEmpty()) {
        m_d.dispfname = ev->fileName;
        m_wavelength = ev->length;
        m_d.fileplay = ev->fileName;
        displaytime();
        if (ev->autoplay != 0) {
            m_d.autoTicked = true;
            playCueFile(cue);
        } else {
            // A cue whose file does not start by itself stops what plays only if the cueStop
            // option is on. A cue without a file leaves it playing.
            if (options().cueStop)
                stopwave();
            m_d.autoTicked = false;
        }
    } else {
        m_d.dispfname = kNoFile;
        m_d.autoTicked = true;
    }
    changed();
}

void MediaPlayer::preload()
{
    const CueListState &st = m_cues.state();
    const CueRecord *current = cueAt(st.currentCueIndex);
    int next = NO_NEXT_CUE;
    // A link takes the place of the next cue, with 0 meaning no link, and a pending standby cue
    // overrides both.
    if (current)
        next = current->linkCue != 0 ? current->linkCue : current->nextCue;
    if (st.standbyPending)
        next = st.standbyCueIndex;
    m_preloadindex = next;
    MediaFileEvent *ev = next == NO_NEXT_CUE ? nullptr : eventOf(next);
    if (!ev)
        return;
    m_wavepath = ev->filePath;
    if (m_dev1->isOpen() && m_dev1->fileName() == m_wavepath) {
        ev->inControl1 = -1;
        // The rewind is only noted, because this device may be playing the file right now;
        // playCueFile() does it just before the start.
        m_needrewind1 = true;
    } else if (m_dev2->isOpen() && m_dev2->fileName() == m_wavepath) {
        ev->inControl1 = 0;
        m_needrewind2 = true;
    } else {
        const MediaFileEvent *currentEv = eventOf(st.currentCueIndex);
        // Sends the standby file to the device the current cue does not use: if that cue is on the
        // first, the flag becomes true and loadwavefile() fills the second.
        if (st.standbyPending && currentEv)
            m_buff1filled = currentEv->inControl1 != 0;
        loadwavefile(*ev);
        if (!m_dev1->fileName().isEmpty() && m_dev1->fileName() == m_dev2->fileName())
            showMessage(PromptIcon::None, QString(), QStringLiteral("File error"));
    }
}

void MediaPlayer::loadwavefile(MediaFileEvent &ev)
{
    // The two devices take turns, and m_buff1filled means the second is next. A device in use,
    // even paused, is left alone. The turn passes on only after a successful open, so a failed
    // file does not use it up.
    const bool intoSecond = m_buff1filled;
    if (intoSecond ? m_playflag2 : m_playflag1)
        return;
    MediaDevice &d = device(!intoSecond);
    d.close();
    if (!d.open(m_wavepath))
        return;
    ev.inControl1 = intoSecond ? 0 : -1;
    m_buff1filled = !intoSecond;
}

void MediaPlayer::closeDevices()
{
    m_dev1->close();
    m_dev2->close();
}

void MediaPlayer::hookUp(CueListHooks &hooks)
{
    // Wraps a method as a hook that returns true. The hooks keep a plain pointer to this player,
    // so they must not be called once it is gone.
    auto action = [this](void (MediaPlayer::*op)()) {
        return [this, op] {
            (this->*op)();
            return true;
        };
    };
    hooks.mediaCueWave = action(&MediaPlayer::cueWave);
    hooks.mediaStopWave = action(&MediaPlayer::stopwave);
    hooks.mediaSelWave = action(&MediaPlayer::selWave);
    hooks.mediaPreload = action(&MediaPlayer::preload);
    hooks.mediaCloseDevices = action(&MediaPlayer::closeDevices);
    hooks.deleteMediaEvent = action(&MediaPlayer::clearClick);
}

} // namespace kvx

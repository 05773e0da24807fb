/*
 * Plays the sequences named by the selected cue's cells and works out what each player's row
 * shows. cuePlay starts and stops players; from then on either tick sends due events on the UI
 * thread, or a SequenceSender plays a copy on its own thread while timeTick follows it. On both
 * paths the end of a sequence leads to stopPlayer, or for a loop to startPlayer, which reads the
 * cell afresh. Editing changes the cells of the selected cue, taking or giving back a cue row as
 * needed. Players count from 1 and view rows from 0, so player p is shown in row p - 1.
 */
#include "midi/sequences/sequence_players.h"

#include "cuelist/cue_list.h"
#include "midi/sequences/seq_file.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Values of a cell's action, which the view's action field shares; 0 is plain play.
constexpr int kStop = 1;
constexpr int kLoop = 2;

// Seconds with one decimal, at least two digits before the point ("05.2", "95.4").
QString secondsText(double ms)
{
    return QStringLiteral("%1").arg(ms / 1000.0, 4, 'f', 1, QLatin1Char('0'));
}

// Pads with a zero, so 7 gives "07"; a value of 100 or more keeps its digits.
QString twoDigits(long long v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

SequencePlayers::SequencePlayers(ShowData &show, CueList &cueList, QObject *parent)
    : QObject(parent)
    , m_show(show)
    , m_cueList(cueList)
    , m_memory(show)
    , m_now([] { return double(timerService().nowMs()); })
{
    // The timers are only prepared here; the first player to start enables them.
    m_tmrMIDIPB.setIntervalMs(kTickMs);
    m_tmrMIDIPB.setTimeoutHandler([this] { tick(); });
    m_tmrTimePB.setIntervalMs(kDisplayMs);
    m_tmrTimePB.setTimeoutHandler([this] { timeTick(); });
    // The max matters because a negative count would turn into a huge size in the cast.
    m_rows.resize(std::size_t(std::max<int>(m_show.seqPlayerCount, 0)));
}

SequencePlayers::~SequencePlayers() = default;

void SequencePlayers::setSend(Send send)
{
    // Players stop before the output and the clock change: startMs was taken from the old clock,
    // so elapsed times would be meaningless on the new one.
    stopAllSeq();
    m_sender.reset();
    m_send = std::move(send);
    m_now = [] {
        return double(timerService().nowMs());
    };
}

void SequencePlayers::sendOnThread(SequenceSender::Output output, SequenceSender::Ahead ahead)
{
    stopAllSeq();
    m_sender = std::make_unique<SequenceSender>(
        [output = std::move(output)](uint8_t status, uint8_t data1, uint8_t data2, int port,
                                     int64_t dueNs) {
            // Ports other than 0 and 1 send nothing, the same rule that sendSequenceStep keeps for
            // the UI thread.
            if (port == 0 || port == 1)
                output(status, data1, data2, port, dueNs);
        },
        std::move(ahead));
    // The start time is handed to the sender as an absolute time, so it has to come from the
    // sender's own clock, here turned from nanoseconds into milliseconds.
    m_now = [] {
        return double(SequenceSender::nowNs()) / 1e6;
    };
    // One more than the player limit, since players count from 1 and index 0 stays unused.
    m_loopEnding.assign(std::size_t(SequenceSender::kMaxPlayers) + 1, 0);
}

double SequencePlayers::now() const
{
    return m_now();
}

SeqPlayer *SequencePlayers::player(int p)
{
    if (p < 1 || p > m_show.seqPlayerCount)
        return nullptr;
    // A show loaded from damaged data may carry fewer player records than players.
    if (m_show.seqPlayers.size() < std::size_t(m_show.seqPlayerCount) + 2)
        m_show.seqPlayers.resize(std::size_t(m_show.seqPlayerCount) + 2);
    return &m_show.seqPlayers[std::size_t(p)];
}

const SeqPlayer *SequencePlayers::player(int p) const
{
    // Shares the lookup above, so even a const call may lengthen the show's player list.
    return const_cast<SequencePlayers *>(this)->player(p);
}

bool SequencePlayers::isPlaying(int p) const
{
    const SeqPlayer *pl = player(p);
    return pl && pl->active != 0;
}

CueRecord *SequencePlayers::selectedCue() const
{
    std::vector<CueRecord> *cues = m_cueList.cueArray();
    const int i = m_cueList.state().selectedCueIndex;
    if (!cues || i < 0 || std::size_t(i) >= cues->size())
        return nullptr;
    // Points into the cue vector, so it must not be kept across anything that adds or removes
    // cues.
    return &(*cues)[std::size_t(i)];
}

int SequencePlayers::selectedRow() const
{
    const CueRecord *c = selectedCue();
    // No selected cue and a cue without a row look the same to callers: both give 0.
    return c ? c->sequenceRow : 0;
}

SeqPlayerRowView &SequencePlayers::rowAt(int i)
{
    if (m_rows.size() < std::size_t(std::max<int>(m_show.seqPlayerCount, 0)))
        m_rows.resize(std::size_t(m_show.seqPlayerCount));
    // An index out of range gets a spare row that is reset on each such call, so callers can write
    // without a test and the writes are lost.
    static SeqPlayerRowView spare;
    if (i < 0 || std::size_t(i) >= m_rows.size())
        return spare = SeqPlayerRowView {};
    return m_rows[std::size_t(i)];
}

// --- Firing ----------------------------------------------------------------------------------

void SequencePlayers::cuePlay()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    for (int p = 1; p <= m_show.seqPlayerCount; ++p) {
        const SeqAssignment *cell = m_memory.cell(p, row);
        if (!cell)
            continue; // a cell outside the table counts as empty
        // A cell with neither a sequence nor Stop leaves its player alone, so a sequence started
        // by an earlier cue plays on.
        if (cell->sequence != 0) {
            startPlayer(p, row);
            // startPlayer does not refresh the view when it succeeds, so it is done here.
            updateSeqView();
        } else if (cell->action == kStop) {
            stopPlayer(p);
        }
    }
}

void SequencePlayers::startPlayer(int p, int row)
{
    SeqPlayer *pl = player(p);
    if (!pl)
        return;
    const double t = now();
    const SeqAssignment *cell = m_memory.cell(p, row);
    // A loop comes through here on each restart, so a cell cleared or a sequence removed during
    // the pass ends the player.
    if (!cell || !m_memory.isLoaded(cell->sequence)) {
        stopPlayer(p);
        return;
    }
    const SeqListEntry &entry = *m_memory.entry(cell->sequence);
    pl->slot = entry.slot;
    pl->nextEvent = seqfile::kFirstEvent;
    // isLoaded has already shown that the slot lies in memory, so slotEvents is not null.
    pl->lastEvent = m_memory.slotEvents(entry.slot)->upperBound();
    pl->name = entry.name;
    pl->active = -1;
    pl->port = cell->port;
    pl->row = int16_t(row);
    pl->startMs = t;
    pl->timeText = secondsText(entry.lengthMs);
    pl->loop = cell->action == kLoop ? -1 : 0;
    if (m_sender)
        handToSender(p, *pl);
    // Both timers serve all players, so they are left alone when another player already has them
    // running.
    if (!m_timersRunning)
        startTimers();
}

void SequencePlayers::handToSender(int p, const SeqPlayer &pl)
{
    // The sender gets its own copy of the events, so later changes to sequence memory cannot touch
    // what its thread is reading.
    std::vector<SequenceSender::Event> events;
    if (const DynamicArray<SeqEvent> *records = m_memory.slotEvents(pl.slot)) {
        for (int32_t i = pl.nextEvent; i <= pl.lastEvent && records->contains(i); ++i) {
            const SeqEvent &e = (*records)[i];
            events.push_back({ e.timeFromZero, e.status, e.statusData1, e.statusData2 });
        }
    }
    // Cleared so that an end requested for the previous loop is not taken to apply to this start.
    m_loopEnding[std::size_t(std::clamp(p, 0, SequenceSender::kMaxPlayers))] = 0;
    // Milliseconds become whole nanoseconds: 1500.25 ms is passed as 1500250000.
    m_sender->start(p, std::move(events), std::llround(pl.startMs * 1e6), pl.port, pl.loop == -1);
}

// What the sending thread did since the last display: a player ran out, or a loop began a
// pass. A loop restart reads its cell again; the thread repeats the same copy without a gap
// while the cell still says so, and ends the pass for the display to restart it otherwise.
void SequencePlayers::followSender(int p, SeqPlayer &pl)
{
    char &ending = m_loopEnding[std::size_t(std::clamp(p, 0, SequenceSender::kMaxPlayers))];
    if (m_sender->finished(p)) {
        // A finished loop with the mark set was ended on purpose and starts again from its cell;
        // anything else that finished has run out and stops.
        if (ending && pl.loop == -1)
            startPlayer(p, pl.row);
        else
            stopPlayer(p);
        return;
    }
    // Each pass of a loop has its own start, so the displayed time begins again from zero with
    // every pass.
    pl.startMs = double(m_sender->passStartNs(p)) / 1e6;
    if (pl.loop != -1 || ending)
        return;
    const SeqAssignment *cell = m_memory.cell(p, pl.row);
    const SeqListEntry *entry
        = cell && m_memory.isLoaded(cell->sequence) ? m_memory.entry(cell->sequence) : nullptr;
    // These are the values the thread's copy was started with. If the port changes from 0 to 1,
    // say, the current pass finishes on the old port, and the restart then picks up the new one.
    if (!entry || entry->slot != pl.slot || cell->action != kLoop || cell->port != pl.port) {
        m_sender->endLoop(p);
        ending = 1;
    }
}

void SequencePlayers::startTimers()
{
    // With a sender the event timer stays off and only the display timer runs.
    m_tmrMIDIPB.setEnabled(!m_sender);
    m_tmrTimePB.setEnabled(true);
    m_timersRunning = true;
}

void SequencePlayers::tick()
{
    if (m_sender)
        return; // the sending thread keeps the times
    const double t = now();
    for (int p = 1; p <= m_show.seqPlayerCount; ++p) {
        SeqPlayer *pl = player(p);
        if (!pl || pl->active == 0)
            continue;
        // Event times are whole milliseconds, so 1499.6 elapsed counts as 1500 and an event at
        // 1500 is due now.
        const double elapsed = std::nearbyint(t - pl->startMs);
        const DynamicArray<SeqEvent> *events = m_memory.slotEvents(pl->slot);
        // The next record is checked against the array as it is now, not as it was when
        // the player started.
        const bool past
            = !events || pl->nextEvent > pl->lastEvent || !events->contains(pl->nextEvent);
        // A player past its last record goes the same way, because sendSequenceStep is what stops
        // it.
        if (past || (*events)[pl->nextEvent].timeFromZero <= elapsed)
            sendSequenceStep(p);
    }
}

void SequencePlayers::sendSequenceStep(int p)
{
    SeqPlayer *pl = player(p);
    const DynamicArray<SeqEvent> *events = pl ? m_memory.slotEvents(pl->slot) : nullptr;
    if (!events || pl->nextEvent > pl->lastEvent || !events->contains(pl->nextEvent)) {
        stopPlayer(p);
        return;
    }
    // Sends the whole group of events that share one time. With times 0, 0 and 480 the first step
    // sends two events and returns with nextEvent on the third.
    for (;;) {
        const SeqEvent &ev = (*events)[pl->nextEvent];
        const int32_t t = ev.timeFromZero;
        // An event for another port, or with no output set, is skipped but still counted, so the
        // player goes on in time.
        if (m_send && (pl->port == 0 || pl->port == 1))
            m_send(ev.status, ev.statusData1, ev.statusData2,
                   pl->port == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        ++pl->nextEvent;
        if (pl->nextEvent <= pl->lastEvent && events->contains(pl->nextEvent)) {
            if ((*events)[pl->nextEvent].timeFromZero == t)
                continue;
            return;
        }
        break;
    }
    // The last event has gone: a loop starts again at once, with no pause after it.
    if (pl->loop == -1)
        startPlayer(p, pl->row);
    else
        stopPlayer(p);
}

void SequencePlayers::stopPlayer(int p)
{
    // Order matters: the sender is stopped first, then the player is marked idle, and only then
    // can stopTimersIfIdle see that nobody is playing.
    if (m_sender)
        m_sender->stop(p);
    if (SeqPlayer *pl = player(p))
        pl->active = 0;
    stopTimersIfIdle();
    updateSeqView();
}

void SequencePlayers::stopTimersIfIdle()
{
    for (int p = 1; p <= m_show.seqPlayerCount; ++p) {
        if (isPlaying(p))
            return;
    }
    m_tmrMIDIPB.setEnabled(false);
    m_tmrTimePB.setEnabled(false);
    // Without this reset the next startPlayer would believe the timers are still running and not
    // enable them.
    m_timersRunning = false;
}

void SequencePlayers::stopAllSeq()
{
    bool any = false;
    for (int p = 1; p <= m_show.seqPlayerCount; ++p) {
        if (SeqPlayer *pl = player(p)) {
            // The old state has to be noted before it is cleared. If nothing was playing, the
            // timers and the view are left untouched.
            any = any || pl->active != 0;
            pl->active = 0;
        }
        // The sender is told for each player, including those already marked idle.
        if (m_sender)
            m_sender->stop(p);
    }
    if (any) {
        stopTimersIfIdle();
        updateSeqView();
    }
}

void SequencePlayers::stopPlayersOfSlot(int slot)
{
    for (int p = 1; p <= m_show.seqPlayerCount; ++p) {
        // Players are matched by the slot they started from, whatever the selected cue's cells
        // say.
        if (isPlaying(p) && player(p)->slot == slot)
            stopPlayer(p);
    }
}

void SequencePlayers::timeTick()
{
    const double t = now();
    for (int p = 1; p <= m_show.seqPlayerCount; ++p) {
        SeqPlayer *pl = player(p);
        if (!pl || pl->active != -1)
            continue;
        if (m_sender) {
            followSender(p, *pl);
            // followSender may have stopped the player, in which case stopPlayer has already
            // refreshed the row and it must not be coloured as playing again.
            if (pl->active != -1)
                continue;
        }
        SeqPlayerRowView &r = rowAt(p - 1);
        // Elapsed and total time in seconds, for example "05.2 / 95.4"; the total was set when the
        // player started.
        r.timeText
            = secondsText(std::nearbyint(t - pl->startMs)) + QStringLiteral(" / ") + pl->timeText;
        r.timeColour = SeqPlayerRowView::kTimePlaying;
    }
    // Sent once after all rows are done, and separately from viewChanged because only times and
    // their colours were touched.
    emit timesChanged();
}

// --- Rows of cues ---------------------------------------------------------------------------

void SequencePlayers::killcue(int row)
{
    // The cue's sequenceRow is not changed here. The caller must stop using the row, since the
    // next takeRow may give it to another cue.
    m_memory.killRow(row);
}

void SequencePlayers::pasteMidiSeqCue(int originalCue, int newCue)
{
    std::vector<CueRecord> *cues = m_cueList.cueArray();
    if (!cues || originalCue < 0 || newCue < 0 || std::size_t(originalCue) >= cues->size()
        || std::size_t(newCue) >= cues->size())
        return;
    const int source = (*cues)[std::size_t(originalCue)].sequenceRow;
    if (source == 0)
        return;
    // The new cue gets a row of its own, so later edits to one cue do not show up in the other. If
    // the source row lies outside the table, copyRow gives 0 and the new cue keeps what it had.
    if (const int row = m_memory.copyRow(source))
        (*cues)[std::size_t(newCue)].sequenceRow = int16_t(row);
}

void SequencePlayers::cueDelete(const QString &playerText)
{
    // Text that is not a number gives 0, for which no cell exists, so nothing is removed.
    const int p = int(std::nearbyint(playerText.trimmed().toDouble()));
    const SeqAssignment *cell = m_memory.cell(p, selectedRow());
    if (cell && (cell->action == kStop || cell->sequence != 0))
        removeSeq(p);
}

// --- Cells of the selected cue ----------------------------------------------------------------

void SequencePlayers::refreshExpanded(bool wasInUse)
{
    if (!m_links.expandedView || !m_links.expandedView())
        return;
    // A player whose cell already held something is an edit for the expanded view, otherwise an
    // addition.
    const auto &step = wasInUse ? m_links.editExpanded : m_links.addExpanded;
    if (step)
        step();
}

int SequencePlayers::rowForEdit(CueRecord &cue, int p, const SeqAssignment *&before)
{
    // A null result means that the cue has no row or that the cell lies outside the table; either
    // way a new row is taken. The cue is not changed here, so the caller has to store the row in
    // it.
    before = cue.sequenceRow != 0 ? m_memory.cell(p, cue.sequenceRow) : nullptr;
    return before ? cue.sequenceRow : m_memory.takeRow();
}

void SequencePlayers::addSeqToPlyr(int plyr, int mSeqAr)
{
    CueRecord *cue = selectedCue();
    if (!cue || plyr < 1 || plyr > m_show.seqPlayerCount)
        return;
    const SeqAssignment *before = nullptr;
    const int row = rowForEdit(*cue, plyr, before);
    // This has to be worked out before the cell is written, because before points to that same
    // cell when the row is kept.
    const bool wasInUse = before && (before->action > 0 || before->sequence != 0);
    SeqAssignment &cell = *m_memory.cell(plyr, row);
    cell.sequence = int16_t(mSeqAr);
    // Action and port come from the view row, so what was chosen there before the sequence was
    // added ends up in the cell.
    cell.action = int16_t(rowAt(plyr - 1).action);
    cell.port = int16_t(rowAt(plyr - 1).port);
    cue->sequenceRow = int16_t(row);
    updateSeqView();
    refreshExpanded(wasInUse);
}

void SequencePlayers::setPlayerStop(int p)
{
    CueRecord *cue = selectedCue();
    if (!cue || p < 1 || p > m_show.seqPlayerCount)
        return;
    const SeqAssignment *before = nullptr;
    const int row = rowForEdit(*cue, p, before);
    // A cell was found, so rowForEdit took no new row and returning here loses none.
    if (before && before->action == kStop)
        return;
    const bool wasInUse = before && before->sequence != 0;
    SeqAssignment &cell = *m_memory.cell(p, row);
    cell.action = kStop;
    cell.port = int16_t(rowAt(p - 1).port);
    // cuePlay looks at the sequence first, so a cell acts as a Stop only while its sequence is 0.
    cell.sequence = 0;
    cue->sequenceRow = int16_t(row);
    updateSeqView();
    refreshExpanded(wasInUse);
}

void SequencePlayers::removeSeq(int plyr)
{
    CueRecord *cue = selectedCue();
    if (!cue || cue->sequenceRow == 0)
        return;
    const int row = cue->sequenceRow;
    if (SeqAssignment *cell = m_memory.cell(plyr, row)) {
        cell->action = 0;
        cell->sequence = 0;
        cell->port = 0;
    }
    updateSeqView();
    // The row goes back once its last cell is empty. If players 1 and 2 both have cells, removing
    // 1 keeps the row and removing 2 frees it. The cue must then drop the number, or it would
    // share the row with the next cue that takes it.
    if (!m_memory.rowInUse(row)) {
        m_memory.giveBackRow(row);
        cue->sequenceRow = 0;
    }
    if (m_links.expandedView && m_links.expandedView() && m_links.delExpanded)
        m_links.delExpanded();
}

void SequencePlayers::seqAction(int i, int action)
{
    const int p = i + 1;
    if (p < 1 || p > m_show.seqPlayerCount)
        return;
    SeqPlayerRowView &r = rowAt(i);
    r.action = action;
    if (action == kStop) {
        r.seqAddEnabled = false;
        r.portEnabled = false;
        r.editEnabled = false;
        r.name = QStringLiteral("-- STOP --");
        setPlayerStop(p);
        emit viewChanged();
        return;
    }
    r.seqAddEnabled = true;
    r.portEnabled = true;
    r.editEnabled = !r.name.isEmpty();
    const int row = selectedRow();
    // Without a cell the choice stays in the view row until addSeqToPlyr copies it. With one, a
    // running loop notices the change when its cell is next read.
    if (SeqAssignment *cell = m_memory.cell(p, row)) {
        // A Stop cell holds no sequence that could be played or looped, so leaving Stop empties
        // it.
        if (cell->action == kStop)
            removeSeq(p);
        else
            cell->action = int16_t(action);
    }
    emit viewChanged();
}

void SequencePlayers::seqAdd(int i)
{
    std::vector<CueRecord> *cues = m_cueList.cueArray();
    const int cue = m_cueList.state().selectedCueIndex;
    if (!cues || cue < 0 || std::size_t(cue) >= cues->size())
        return;
    // The header cue, whether found by its place at index 0 or by its number, takes no sequences.
    if (cue == 0 || (*cues)[std::size_t(cue)].cueNumber == kHeaderNumber) {
        showMessage(PromptIcon::Critical, QStringLiteral("MIDI Sequence"),
                    QStringLiteral("Cannot add data to default header cue!"));
        return;
    }
    // The row index becomes a player number here, counted from 1.
    if (m_links.addSeqToCue)
        m_links.addSeqToCue(i + 1, cue);
}

void SequencePlayers::seqEditBut(int i)
{
    const int p = i + 1;
    // While the player runs, this button carries the caption "Stop" and does just that; otherwise
    // it opens the cell's sequence for editing.
    if (isPlaying(p)) {
        stopPlayer(p);
        updateSeqView();
        return;
    }
    const SeqAssignment *cell = m_memory.cell(p, selectedRow());
    if (cell && m_links.editMIDI)
        m_links.editMIDI(cell->sequence);
}

// --- The view -------------------------------------------------------------------------------

void SequencePlayers::showEmptyPlyr(int i)
{
    rowAt(i) = SeqPlayerRowView {};
}

void SequencePlayers::updateSeqView()
{
    const CueRecord *cue = selectedCue();
    m_caption = QStringLiteral("MIDI Sequence Players - Cue ") + (cue ? cue->cueNumber : QString());
    const int row = cue ? cue->sequenceRow : 0;
    for (int i = 0; i < m_show.seqPlayerCount; ++i) {
        const int p = i + 1;
        const SeqPlayer *pl = player(p);
        const SeqAssignment *cell = m_memory.cell(p, row);
        // Stands in for a cell outside the table, so the code below can read c without testing for
        // null.
        const SeqAssignment empty;
        const SeqAssignment &c = cell ? *cell : empty;
        if (pl && pl->active != 0) {
            if (row == 0)
                continue; // playing rows keep what they show
            SeqPlayerRowView &r = rowAt(i);
            // A playing row takes its name and port from the player, not from the cell, so it
            // still shows what is heard after another cue is selected.
            r.name = pl->name + (pl->loop ? QStringLiteral(" [Loop]") : QString());
            r.nameText = SeqPlayerRowView::kPlayingText;
            r.nameBack = SeqPlayerRowView::kPlayingBack;
            r.port = pl->port;
            r.portEnabled = false;
            r.actionEnabled = false;
            r.action = c.action;
            r.editEnabled = true;
            r.editCaption = QStringLiteral("Stop");
            r.playing = true;
            continue;
        }
        if (row == 0 || (c.sequence == 0 && c.action != kStop)) {
            showEmptyPlyr(i);
            continue;
        }
        // Built from defaults, so the colours and the Stop caption of a player that has just ended
        // do not linger.
        SeqPlayerRowView r;
        const bool stop = c.action == kStop;
        const SeqListEntry *entry
            = m_memory.isLoaded(c.sequence) ? m_memory.entry(c.sequence) : nullptr;
        // A sequence that is no longer loaded gives an empty name and a length of zero.
        r.name = stop ? QStringLiteral("-- STOP --") : (entry ? entry->name : QString());
        r.port = c.port;
        r.action = c.action;
        r.editEnabled = !stop;
        r.seqAddEnabled = !stop;
        r.portEnabled = !stop;
        if (!stop) {
            // Rounded to whole seconds first, then split: 95400 ms becomes 95 s and shows as
            // "01:35".
            const long long s = std::llrint(std::nearbyint((entry ? entry->lengthMs : 0) / 1000.0));
            r.timeText = QStringLiteral("00:00 / ") + twoDigits(s / 60) + QLatin1Char(':')
                + twoDigits(s % 60);
            r.timeColour = SeqPlayerRowView::kTimeIdle;
        }
        rowAt(i) = r;
    }
    emit viewChanged();
}

} // namespace kvx

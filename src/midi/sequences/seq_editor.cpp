/*
 * Runs an editing session over one grid of events, from opening through recording, editing, test
 * playback and saving to the close questions. m_mode records how the session was opened and picks
 * the close path, while m_changed decides whether closing an edited sequence asks first. Recording
 * and playback share one clock, m_zeroNs, which tick() turns into a position, so the two exclude
 * each other. Recorded messages become rows at once; playback goes the other way and turns rows
 * into timed events for the sender. Effects outside the editor, such as toolbar locks, immediate
 * sends and the hand-over of a saved sequence, go through m_links.
 */
#include "midi/sequences/seq_editor.h"

#include "midi/events/midi_definitions.h"
#include "midi/sequences/seq_edit_ops.h"
#include "midi/sequences/seq_file.h"
#include "midi/sequences/seq_list_entry.h"
#include "midi/sequences/sequence_memory.h"
#include "platform/call_hook.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace kvx {

namespace {

using G = SeqEventGrid;

const QString kUntitled = QStringLiteral("<untitled>");
const QString kCloseTitle = QStringLiteral("KVX MIDI List Editor");
const QString kEditorTitle = QStringLiteral("Sequence Editor");

// Rounds to the nearest integer. The range is tested before the cast, which would be undefined
// outside it; a cell that fails the test, NaN included, reads as 0.
int cellInt(const G::Row &row, G::Column c)
{
    const double v = std::nearbyint(G::leadingNumber(row[c]));
    return v >= -2147483648.0 && v <= 2147483647.0 ? int(v) : 0;
}

// The three bytes a row sends: "msg", "Data 1" (a program shown 1-based goes out 0-based)
// and "Data 2".
SequenceSender::Event eventOf(const G::Row &row)
{
    const int d1
        = cellInt(row, G::Data1) - (row[G::Event] == SeqEventGrid::programChangeName() ? 1 : 0);
    // The byte casts keep the low eight bits, so a cell of 300 would go out as 44.
    return { cellInt(row, G::TimeFromZero), uint8_t(cellInt(row, G::Msg)), uint8_t(d1),
             uint8_t(cellInt(row, G::Data2)) };
}

// The close paths read No as "discard and close", and anything other than Yes or No as "stay
// open".
PromptAnswer ask(const QString &text)
{
    return showMessage(PromptIcon::Question, kCloseTitle, text, PromptButtons::YesNoCancel);
}

bool askClear(const QString &text, const QString &title)
{
    return showMessage(PromptIcon::Question, title, text, PromptButtons::YesNo)
        == PromptAnswer::Yes;
}

QString saveDialog(const QString &fileName)
{
    FileDialogRequest r;
    r.kind = FileDialogKind::Save;
    r.title = QStringLiteral("Save MIDI Sequence");
    r.fileName = fileName;
    r.filter = QStringLiteral("KVX Sequence Files (*.kms)");
    r.confirmOverwrite = false;
    return prompter().fileDialog(r);
}

bool nothingToSave(const SeqEventGrid &grid)
{
    if (grid.rowCount() > 0)
        return false;
    showMessage(PromptIcon::Warning, kEditorTitle, QStringLiteral("Nothing to Save!"));
    return true;
}

} // namespace

SeqEditor::SeqEditor(SequenceSender &sender, QObject *parent)
    : QObject(parent)
    , m_sender(sender)
{
    MIDIDefinitions::buildStatusNames();
}

QString SeqEditor::nameText() const
{
    return m_name.isEmpty() ? kUntitled : m_name;
}

// Only raises the flag: passing false still emits the signal but leaves an earlier change
// standing. The flag is cleared by editMIDI, clearSequence and saveToFile.
void SeqEditor::markChanged(bool changed)
{
    if (changed)
        m_changed = true;
    // The parameter hides the signal of the same name, hence this->.
    emit this->changed();
}

// A row outside the grid becomes -1. Other methods test only for a negative selection before they
// index the rows, so it must be set again after rows are removed through grid().
void SeqEditor::select(int row)
{
    m_selected = row >= 0 && row < m_grid.rowCount() ? row : -1;
}

// --- Opening ----------------------------------------------------------------------------------

void SeqEditor::openForRecording()
{
    // Only the name is dropped; the rows, m_path and m_changed stay. The empty name is what makes
    // closeRecordNew ask for a file instead of writing to the path left in m_path.
    m_name.clear();
    m_originalName.clear();
    m_positionMs = 0; // not the time where the last recording or playback stopped
    // Slots connected directly run here, before m_mode changes, and still see the previous mode.
    emit showRequested();
    m_mode = RecordNew;
    callHook(m_links.lockMain);
}

void SeqEditor::recMIDI()
{
    openForRecording();
    emit changed();
}

void SeqEditor::editMIDI(const SequenceMemory &memory, int arraynum)
{
    const SeqListEntry *e = memory.entry(arraynum);
    // Checked before anything is touched, so a wrong number leaves the current session as it is.
    if (!e) {
        declarations::showErrorBox(QStringLiteral("SeqEdit editMIDI"),
                                   QStringLiteral("Incorrect Parameters to start Edit Mode"),
                                   QStringLiteral("Edit Sequence"));
        return;
    }
    m_grid.fillFromArray(memory, arraynum);
    m_selected = -1;
    // The grid now holds what memory holds: a change left by a close answered "No" would
    // otherwise have the next close ask about a sequence nobody touched.
    m_changed = false;
    m_positionMs = 0;
    m_name = e->name;
    m_path = e->filePath;
    m_listIndex = arraynum;
    emit showRequested();
    m_mode = EditLoaded;
    // Kept apart from m_name, which a save can change; closeEditSeq compares the two to choose
    // between reloading the entry and opening a new one.
    m_originalName = e->name;
    callHook(m_links.lockMain);
    emit changed();
}

void SeqEditor::quickRecord()
{
    openForRecording();
    // Armed: the recording starts with the first message that comes in, at 00:00:00:000.
    startInput = true;
    emit changed();
    // Rows from an earlier session are still in the grid at this point, so this may ask about
    // clearing them. A No leaves the editor open with those rows and no recording running.
    startRecInput();
}

// --- Events -------------------------------------------------------------------------------------

G::Row SeqEditor::rowOf(const SeqEvent &b)
{
    // The cells take the fields as they come, without carrying over: 90 seconds stays 90 in its
    // cell, while the time from zero counts it as 90000 ms.
    const int t = b.milliseconds + b.seconds * 1000 + b.minutes * 60000 + b.hours * 3600000;
    G::Row row;
    row[G::TimeText] = G::timeText(b.hours, b.minutes, b.seconds, b.milliseconds);
    row[G::Chan] = QString::number(b.channel);
    row[G::Event] = G::eventname(b.kind);
    // Shown 1-based, as in recIncoming; eventOf takes the one off again before sending.
    row[G::Data1] = QString::number(row[G::Event] == SeqEventGrid::programChangeName() ? b.data1 + 1
                                                                                       : b.data1);
    row[G::Data2] = QString::number(b.data2);
    row[G::Comment] = b.comment;
    row[G::Hours] = QString::number(b.hours);
    row[G::Minutes] = QString::number(b.minutes);
    row[G::Seconds] = QString::number(b.seconds);
    row[G::Millis] = QString::number(b.milliseconds);
    row[G::Msg] = QString::number(b.status);
    row[G::TimeFromZero] = QString::number(t).rightJustified(10, QLatin1Char('0'));
    return row;
}

void SeqEditor::addEvent(const SeqEvent &b)
{
    // The selection moves to wherever the sort order put the new row.
    m_selected = m_grid.insertSorted(rowOf(b));
    m_grid.fitCommentColumn();
    markChanged(true);
}

void SeqEditor::changeEvent(int row, const SeqEvent &b)
{
    const int r = row - 1;
    if (r >= 0 && r < m_grid.rowCount()) {
        const G::Row fresh = rowOf(b);
        for (int c = 0; c < G::ColumnCount; ++c)
            m_grid.setCell(r, G::Column(c), fresh[std::size_t(c)]);
    }
    // A new time can move the row, so the selection follows it to its new place; a negative result
    // leaves the selection alone.
    const int at = m_grid.sortFollowing(r);
    if (at >= 0)
        m_selected = at;
    markChanged(true);
}

SeqEvent SeqEditor::insertPrefill() const
{
    SeqEvent b;
    if (m_selected < 0) {
        b.channel = 1;
        b.kind = 1;
        return b;
    }
    const G::Row &row = m_grid.rows()[std::size_t(m_selected)];
    b.channel = int16_t(cellInt(row, G::Chan));
    // The name in the cell is turned back into the index that rowOf passes to eventname.
    b.kind = int16_t(G::findEvent(row[G::Event]));
    b.hours = int16_t(cellInt(row, G::Hours));
    b.minutes = int16_t(cellInt(row, G::Minutes));
    b.seconds = int16_t(cellInt(row, G::Seconds));
    b.milliseconds = int16_t(cellInt(row, G::Millis));
    return b;
}

std::optional<SeqEvent> SeqEditor::editPrefill() const
{
    if (m_selected < 0)
        return std::nullopt;
    SeqEvent b = insertPrefill();
    const G::Row &row = m_grid.rows()[std::size_t(m_selected)];
    b.comment = row[G::Comment];
    b.data1 = int16_t(cellInt(row, G::Data1));
    b.data2 = int16_t(cellInt(row, G::Data2));
    return b;
}

void SeqEditor::deleteEvent()
{
    if (m_selected < 0)
        return;
    m_grid.removeRow(m_selected);
    // The index now points at the row that followed, or has to step back after the last one:
    // deleting row 2 of three gives min(2, 1) = 1. An emptied grid gives -1, no selection.
    select(std::min(m_selected, m_grid.rowCount() - 1));
    m_grid.fitCommentColumn();
    markChanged(true);
}

void SeqEditor::confirmClearList()
{
    if (askClear(QStringLiteral("Really clear entire sequence?"), QStringLiteral("Clear Sequence")))
        clearSequence();
}

// Also turns a loaded sequence into a new recording: the mode becomes RecordNew and the name is
// emptied, so closing later will not write over the loaded file.
void SeqEditor::clearSequence()
{
    m_grid.clear();
    m_selected = -1;
    m_changed = false;
    openForRecording();
    emit changed();
}

std::optional<std::pair<int, int>> SeqEditor::timeRange() const
{
    if (m_grid.rowCount() == 0)
        return std::nullopt;
    // Reads the first and last rows rather than searching, so it relies on the grid being in time
    // order.
    return std::pair { cellInt(m_grid.rows().front(), G::TimeFromZero),
                       cellInt(m_grid.rows().back(), G::TimeFromZero) };
}

// --- Recorder
// ---------------------------------------------------------------------------------------

void SeqEditor::startRecInput()
{
    // Must come before stopTimers(), which clears m_playing; stopTransport() needs that flag to
    // know that notes may still be sounding.
    stopTransport();
    stopTimers();
    if (m_grid.rowCount() > 0) {
        if (!askClear(QStringLiteral("Really clear entire sequence?"),
                      QStringLiteral("Clear Sequence")))
            return;
        clearSequence();
    }
    m_recording = true;
    // Recording without a started clock is the armed state. With startInput it lasts until
    // recIncoming sees the first message; otherwise the clock starts just below.
    m_clockStarted = false;
    m_positionMs = 0;
    if (!startInput)
        startRecordClock();
    emit changed();
}

void SeqEditor::startRecordClock()
{
    if (syncWav)
        callHook(m_links.playWav);
    // Read after the hook, so time spent starting the audio is not counted. This zero drives the
    // displayed position only; the recorded rows are timed from m_recordStart, which belongs to
    // the input's own clock.
    m_zeroNs = SequenceSender::nowNs();
    m_clockRuns = true;
    m_clockStarted = true;
    m_recordStart = m_links.inputTime ? m_links.inputTime() : 0;
}

void SeqEditor::recIncoming(int status, int data1, int data2, int timeStampMs)
{
    if (!m_recording)
        return;
    if (!m_clockStarted) {
        startRecordClock();
        // Replaces the start that startRecordClock() has just read, so the first message lands at
        // exactly 0. In the other order its own stamp would be overwritten.
        m_recordStart = timeStampMs;
    }
    // Unsigned subtraction stays right when the input's counter wraps: a start of 2147483647 and a
    // stamp of -2147483647 give 2 ms.
    const int t = int(uint32_t(timeStampMs) - uint32_t(m_recordStart));
    const int h = t / 3600000, m = t / 60000 % 60, s = t / 1000 % 60, ms = t % 1000;
    G::Row row;
    row[G::TimeText] = G::timeText(h, m, s, ms);
    // The low four bits plus one: 146 gives channel 3. System messages get a number this way too,
    // although their status carries no channel.
    row[G::Chan] = QString::number(status % 16 + 1);
    const std::vector<QString> &names = statusNames();
    row[G::Event] = status >= 0 && std::size_t(status) < names.size() ? names[std::size_t(status)]
                                                                      : QString();
    row[G::Data1]
        = QString::number(row[G::Event] == SeqEventGrid::programChangeName() ? data1 + 1 : data1);
    row[G::Data2] = QString::number(data2);
    row[G::Msg] = QString::number(status);
    m_grid.appendRow(row);
    const int last = m_grid.rowCount() - 1;
    // Fills the remaining time cells. It addresses the row by index, so the row has to be in the
    // grid first.
    seqedit::setRowTime(m_grid, last, t);
    m_selected = last;
    if (m_grid.rowCount() == 32)
        m_grid.setCommentWidth(G::kCommentNarrow);
    markChanged(true);
}

// --- Test playback
// --------------------------------------------------------------------------------------

void SeqEditor::startTest()
{
    // Playback would take over the clock that a running recording uses.
    if (m_grid.rowCount() == 0 || m_recording)
        return;
    // Without a selection the playback starts at the first row.
    m_playFrom = std::max(0, m_selected);
    const auto &rows = m_grid.rows();
    const int startTime = cellInt(rows[std::size_t(m_playFrom)], G::TimeFromZero);
    std::vector<SequenceSender::Event> events;
    events.reserve(rows.size() - std::size_t(m_playFrom));
    for (std::size_t r = std::size_t(m_playFrom); r < rows.size(); ++r) {
        SequenceSender::Event e = eventOf(rows[r]);
        // A row out of time order goes out right after the row before it.
        if (!events.empty())
            e.ms = std::max(e.ms, events.back().ms);
        events.push_back(e);
    }
    // Zero is set back by the time of the first row played, so that row is due now. Starting at a
    // row of 5000 ms puts zero five seconds in the past, and the position shows 5.0 at once. The
    // sender gets the same zero, which keeps the followed row in step with the sends.
    m_zeroNs = SequenceSender::nowNs() - int64_t(startTime) * 1000000;
    m_sender.start(kTestPlayer, std::move(events), m_zeroNs, testPort == QLatin1String("B") ? 1 : 0,
                   false);
    m_playing = true;
    m_clockRuns = true;
    m_selected = m_playFrom;
    m_positionMs = startTime;
    emit changed();
}

void SeqEditor::tick()
{
    if (!m_clockRuns)
        return;
    m_positionMs = int((SequenceSender::nowNs() - m_zeroNs) / 1000000);
    if (m_playing) {
        // Follow the rows sent so far.
        const auto &rows = m_grid.rows();
        // The search runs forward from the current selection. A row picked by hand during playback
        // is therefore the new starting point: an earlier one catches up within this tick, a later
        // one waits for its successor's time.
        int r = m_selected;
        while (r + 1 < int(rows.size())
               && cellInt(rows[std::size_t(r + 1)], G::TimeFromZero) <= m_positionMs)
            ++r;
        select(r);
        // Tested after the rows were followed, so the selection is up to date when playback ends.
        // The end is announced by positionChanged alone, not by changed.
        if (m_sender.finished(kTestPlayer)) {
            stopTimers();
            m_positionMs = 0;
        }
    }
    emit positionChanged();
}

QString SeqEditor::positionText() const
{
    // Seconds with one decimal, padded to four characters: 0 gives 00.0 and 12345 gives 12.3.
    const QString t = QString::number(double(m_positionMs) / 1000.0, 'f', 1);
    return t.size() < 4 && m_positionMs >= 0 ? t.rightJustified(4, QLatin1Char('0')) : t;
}

void SeqEditor::stopTimers()
{
    m_clockRuns = false;
    m_recording = false;
    // m_playing is read before it is cleared, so the sender is stopped only when a playback was
    // running. That allows calls in any state.
    if (m_playing)
        m_sender.stop(kTestPlayer);
    m_playing = false;
}

void SeqEditor::stopTransport()
{
    if (m_recording) {
        stopTimers();
    } else if (m_playing) {
        stopTimers();
        // Follows the stop of the sender; sent earlier, it could be followed by notes still due.
        // When nothing runs, a stop rewinds to the first row instead.
        callHook(m_links.allNotesOff);
    } else if (m_grid.rowCount() > 0) {
        m_selected = 0;
        m_positionMs = 0;
    }
    emit changed();
}

void SeqEditor::auditionEvent()
{
    if (m_selected < 0)
        return;
    const SequenceSender::Event e = eventOf(m_grid.rows()[std::size_t(m_selected)]);
    // Goes out at once through the link, whatever the row's time, and leaves the player and the
    // clock alone.
    callHook(m_links.send, int(e.status), int(e.data1), int(e.data2), testPort);
}

// --- Saving
// ------------------------------------------------------------------------------------------------

bool SeqEditor::saveSeq()
{
    if (nothingToSave(m_grid))
        return false;
    const QString path = saveDialog(QString());
    // An empty path means no file was chosen. It counts as not saved, so a close that led here is
    // refused.
    return !path.isEmpty() && saveToFile(QFileInfo(path).fileName(), path);
}

bool SeqEditor::saveMissingSeq(const QString &origFilename)
{
    if (nothingToSave(m_grid))
        return false;
    const QString path = saveDialog(origFilename);
    if (path.isEmpty())
        return false;
    // The dialog was opened with its overwrite question off, so it is asked here.
    if (QFileInfo::exists(path)
        && !askClear(QStringLiteral("File already exisits. Overwrite?"),
                     QStringLiteral("Confirm Replace")))
        return false;
    return saveToFile(QFileInfo(path).fileName(), path);
}

bool SeqEditor::saveToFile(const QString &name, const QString &path)
{
    // Has to come first: the header stamp and the write work on seqEditEvents, not on the rows.
    m_grid.convertList();
    seqfile::stampHeader(m_grid.seqEditEvents, name, seqfile::todayText());
    if (!seqfile::write(path, m_grid.seqEditEvents)) {
        showMessage(PromptIcon::Critical, kEditorTitle,
                    QStringLiteral("The sequence could not be saved. Check Media and try again."));
        return false;
    }
    // Name, path and flag change only after a successful write. After a failure the sequence still
    // counts as changed and the next close asks again.
    m_name = name;
    m_path = path;
    m_changed = false;
    emit changed();
    return true;
}

// --- Closing
// ------------------------------------------------------------------------------------------------

bool SeqEditor::KMSfilemissing(const QString &path)
{
    const QFileInfo f(path);
    // A path that names a folder counts as missing too.
    return path.isEmpty() || !f.exists() || !f.isFile();
}

bool SeqEditor::requestClose()
{
    // The close questions can let a second request in while they wait for an answer; it is turned
    // down without disturbing the first.
    if (m_closing)
        return false;
    m_closing = true;
    // Starts as refused; only closeNow() turns it into a yes. In Closed mode closeNow() still
    // runs, so the hooks and the unloaded signal repeat.
    m_closeAllowed = false;
    if (m_mode == Closed)
        closeNow();
    else if (m_mode == RecordNew)
        closeRecordNew();
    else
        closeEditSeq();
    m_closing = false;
    return m_closeAllowed;
}

void SeqEditor::refuse()
{
    m_closeAllowed = false;
}

void SeqEditor::closeNow()
{
    m_closeAllowed = true;
    unload();
}

void SeqEditor::closeRecordNew()
{
    if (m_grid.rowCount() == 0)
        return closeNow();
    // A successful saveSeq() sets the name and clears m_changed, so the second question below is
    // then skipped.
    if (m_name.isEmpty()) {
        const PromptAnswer a = ask(QStringLiteral("Do you wish to Save New Sequence?"));
        if (a == PromptAnswer::No)
            return closeNow();
        // A recording that did not reach a file stays in the editor.
        if (a != PromptAnswer::Yes || !saveSeq())
            return refuse();
    }
    if (m_changed) {
        const PromptAnswer a
            = ask(QStringLiteral("Save Changes to ") + nameText() + QStringLiteral("?"));
        if (a == PromptAnswer::No)
            return closeNow();
        if (a != PromptAnswer::Yes)
            return refuse();
        bool saved = false;
        if (m_name.isEmpty()) {
            saved = saveSeq(); // never onto the file edited before
        } else if (KMSfilemissing(m_path)) {
            showMessage(PromptIcon::None, QString(), QStringLiteral("File missing"));
            saved = saveSeq();
        } else {
            saved = saveToFile(m_name, m_path);
        }
        if (!saved)
            return refuse();
    }
    // Reached with the changes saved, or with none since the last save. A No to either question
    // closes without this hand-over.
    if (!m_path.isEmpty() && !m_name.isEmpty() && m_links.openSequence)
        m_links.openSequence(m_path, m_name);
    closeNow();
}

void SeqEditor::closeEditSeq()
{
    if (m_changed) {
        const PromptAnswer a = ask(QStringLiteral("Save changes to sequence?"));
        if (a == PromptAnswer::No)
            return closeNow();
        if (a != PromptAnswer::Yes)
            return refuse();
        bool saved = false;
        if (KMSfilemissing(m_path)) {
            showMessage(PromptIcon::Warning, QStringLiteral("Sequence Missing"),
                        QStringLiteral("Original File missing...Resave before continuing!"));
            // May end under another file name, which the comparison below picks up.
            saved = saveMissingSeq(m_name);
        } else {
            saved = saveToFile(m_name, m_path);
        }
        if (!saved)
            return refuse();
        // A new name is opened as a sequence of its own and leaves the old entry alone; the same
        // name reloads the entry the editor was opened from.
        if (m_name != m_originalName) {
            if (m_links.openSequence)
                m_links.openSequence(m_path, m_name);
        } else if (m_links.reloadSeq) {
            m_links.reloadSeq(m_listIndex, m_path);
        }
    }
    closeNow();
}

void SeqEditor::unload()
{
    stopTimers();
    // Set before the hooks and the signal, so whoever they reach already sees a closed editor. The
    // rows and the name stay until the next session replaces them.
    m_mode = Closed;
    if (m_links.managerVisible && m_links.managerVisible())
        callHook(m_links.enableManager);
    else
        callHook(m_links.unlockMain);
    emit unloaded();
}

// --- Generator
// -----------------------------------------------------------------------------------------------

void SeqEditor::seqGenerate(int numSteps, int seqLength, int chn, int controller, int startVal,
                            int endVal, bool merge, int stepSize)
{
    if (!merge && m_grid.rowCount() > 0) {
        if (!askClear(QStringLiteral("This will clear current sequence. Are you sure?"),
                      QStringLiteral("Clear Sequence?")))
            return;
        // Clears the rows only, unlike clearSequence(): mode, name and path stay, so the result
        // can still be saved to the same file.
        m_grid.clear();
        m_selected = -1;
    }
    int interval = 0;
    if (numSteps == 0) {
        // The interval stays 0 to avoid dividing by zero, and the loop below still adds one event
        // at time 0.
        declarations::showErrorBox(
            QStringLiteral("seqEdit seqGenerate"),
            QStringLiteral("A passed parameter was incorrect. Sequence may be invalid."),
            QStringLiteral("Edit Sequence"));
    } else {
        // Rounded once and then multiplied, so the last event can miss the full length: 1000 ms in
        // 12 steps gives 83 ms each and ends at 996.
        interval = int(std::nearbyint(double(seqLength) / double(numSteps)));
    }
    // The step is expected as a positive size; the direction comes from the two end values.
    if (endVal - startVal < 0)
        stepSize = -stepSize;
    SeqEvent b;
    b.channel = int16_t(chn);
    b.kind = 3;
    b.data1 = int16_t(controller);
    // Channel 1 gives 176 (0xB0), the Control Change status of the first channel.
    b.status = uint8_t(chn + 175);
    int value = startVal;
    // Runs numSteps + 1 times, since the start value has an event of its own: 0 to 127 by 10 with
    // 12 steps gives 13 events, 0 to 120.
    for (int o = 0; o <= numSteps; ++o) {
        const int t = interval * o;
        b.hours = int16_t(t / 3600000);
        b.minutes = int16_t(t / 60000 % 60);
        b.seconds = int16_t(t / 1000 % 60);
        b.milliseconds = int16_t(t % 1000);
        b.data2 = int16_t(value);
        value += stepSize;
        // Inserts in time order, which lets merged events fall between the existing rows. Each
        // call also marks the sequence changed and selects the new row.
        addEvent(b);
    }
}

} // namespace kvx

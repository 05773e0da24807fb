#pragma once
// The sequence editor's logic without its window ("MIDI Sequence List Editor"): the grid being
// edited and its state (mode, name, path, changed flag, selection), adding, changing,
// inserting and deleting events, the recorder fed by the cue-control input, test playback on
// the sequence sending thread, audition of one row, saving, the close questions and the
// hand-over to sequence memory, and the controller-sweep generator. Every message goes through
// the prompter. UI thread only; the sender's own thread does the timed sends.
#include "midi/sequences/seq_event.h"
#include "midi/sequences/seq_event_grid.h"
#include "midi/sequences/sequence_sender.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace kvx {

class SequenceMemory;

class SeqEditor : public QObject
{
    Q_OBJECT

public:
    enum Mode { Closed = 0, RecordNew = 1, EditLoaded = 2 };
    // The sender's player number the test playback uses (the sender is the editor's own).
    static constexpr int kTestPlayer = 1;

    struct Links
    {
        std::function<void()> lockMain; // workspace.lockMainToolbar
        std::function<void()> unlockMain; // workspace.unlockMainToolbar
        std::function<bool()> managerVisible;
        std::function<void()> enableManager;
        // seqManager.openSequence / reloadSeq
        std::function<int(const QString &path, const QString &name)> openSequence;
        std::function<bool(int entry, const QString &path)> reloadSeq;
        // midiout.MIDISendNow and ALLNOTESOFF
        std::function<void(int status, int data1, int data2, const QString &port)> send;
        std::function<void()> allNotesOff;
        std::function<int()> inputTime; // midiin.getCurrentTime
        std::function<void()> playWav; // the current audio player starts
    };

    explicit SeqEditor(SequenceSender &sender, QObject *parent = nullptr);
    void setLinks(Links links) { m_links = std::move(links); }
    const Links &links() const { return m_links; }

    SeqEventGrid &grid() { return m_grid; }
    const SeqEventGrid &grid() const { return m_grid; }
    Mode mode() const { return m_mode; }
    QString currentSeqName() const { return m_name; }
    QString currentSeqPath() const { return m_path; }
    QString originalSeqName() const { return m_originalName; }
    // The name box: "<untitled>" until the sequence has a name.
    QString nameText() const;
    bool seqChanged() const { return m_changed; }
    void markChanged(bool changed);
    int seqListIndex() const { return m_listIndex; }
    int selectedRow() const { return m_selected; } // 0-based, -1 none
    void select(int row);

    // Options of the window.
    QString testPort = QStringLiteral("A");
    bool startInput = false; // "Start Record on Input"
    bool syncWav = false; // "Start Current WavPlayer"

    // --- Opening --------------------------------------------------------------------------
    void recMIDI();
    void editMIDI(const SequenceMemory &memory, int arraynum);
    void quickRecord();

    // --- Events -------------------------------------------------------------------------------
    static SeqEventGrid::Row rowOf(const SeqEvent &b);
    void addEvent(const SeqEvent &b);
    // `row` is 1-based; a row that does not exist changes nothing but the sort and the flag.
    void changeEvent(int row, const SeqEvent &b);
    // What "Insert" puts into the event dialog: the selected row's time, channel and kind.
    SeqEvent insertPrefill() const;
    // What a double-click puts into the dialog; none without a selected row.
    std::optional<SeqEvent> editPrefill() const;
    void deleteEvent();
    // "New": asks, then clears and records a new sequence.
    void confirmClearList();
    void clearSequence();
    // The first and last times (ms) of the grid, for the effects window; none when empty.
    std::optional<std::pair<int, int>> timeRange() const;

    // --- Recorder -----------------------------------------------------------------------------
    void startRecInput();
    bool recording() const { return m_recording; }
    bool recordArmed() const { return m_recording && !m_clockStarted; }
    void recIncoming(int status, int data1, int data2, int timeStampMs);

    // --- Test playback and audition ------------------------------------------------------------
    void startTest();
    bool playing() const { return m_playing; }
    // The window's display tick: the position, the row played, the natural end.
    void tick();
    int positionMs() const { return m_positionMs; }
    QString positionText() const;
    void stopTransport();
    void auditionEvent();

    // --- Saving
    // -----------------------------------------------------------------------------------
    bool saveSeq();
    bool saveMissingSeq(const QString &origFilename);
    bool saveToFile(const QString &name, const QString &path);

    // --- Closing
    // ------------------------------------------------------------------------------------ The
    // window's close request and "Exit List Editor": true when the editor closed. A close asked for
    // while one runs is ignored.
    bool requestClose();
    static bool KMSfilemissing(const QString &path);

    // --- Generator
    // -------------------------------------------------------------------------------------
    void seqGenerate(int numSteps, int seqLength, int chn, int controller, int startVal, int endVal,
                     bool merge, int stepSize);

signals:
    void showRequested();
    void unloaded();
    void changed();
    // The clock moved: position and the row played (the grid itself is unchanged).
    void positionChanged();

private:
    void closeRecordNew();
    void closeEditSeq();
    void refuse();
    void closeNow();
    void unload();
    void startRecordClock();
    void stopTimers();
    void openForRecording();
    int64_t positionBaseNow() const;

    SequenceSender &m_sender;
    Links m_links;
    SeqEventGrid m_grid;
    Mode m_mode = Closed;
    QString m_name;
    QString m_path;
    QString m_originalName;
    bool m_changed = false;
    bool m_closeAllowed = false;
    bool m_closing = false;
    int m_listIndex = 0;
    int m_selected = -1;
    bool m_recording = false;
    bool m_clockStarted = false;
    int m_recordStart = 0;
    bool m_playing = false;
    bool m_clockRuns = false;
    int m_playFrom = 0;
    int64_t m_zeroNs = 0; // the monotonic time of position 0
    int m_positionMs = 0;
};

} // namespace kvx

#pragma once
// The four sequence players (`midiSeq`): what a cue's row tells each player when the cue
// fires, the 1 ms sending tick and the 20 ms time display, and the edits of the selected
// cue's player cells that the player window and the sequence manager make. Times come
// from a monotonic clock read on every tick, so a late tick delays an event but never
// shifts the ones after it. Sends go out through one injected function (MidiOut in the
// program): on the 1 ms tick, or, once `sendOnThread` was called, from a sending thread
// of their own that a busy user-interface thread cannot delay (the tick then stays off and
// the 20 ms display notes the players that ran out). UI thread only.
#include "midi/sequences/seq_player_row_view.h"
#include "midi/sequences/sequence_memory.h"
#include "midi/sequences/sequence_sender.h"
#include "platform/timer/periodic_timer.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class CueList;
struct CueRecord;
struct SeqPlayer;

class SequencePlayers : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 1;
    static constexpr int kDisplayMs = 20;

    using Send = std::function<void(int status, int data1, int data2, const QString &port)>;

    // Timers bind to the timer service in use now; the clock defaults to that service's.
    SequencePlayers(ShowData &show, CueList &cueList, QObject *parent = nullptr);
    ~SequencePlayers() override;

    SequenceMemory &memory() { return m_memory; }
    // Timed sends leave through `send` on the 1 ms tick, on the timer service's clock (a
    // sending thread in use before is ended).
    void setSend(Send send);
    void setClock(std::function<double()> nowMs) { m_now = std::move(nowMs); }
    // Timed sends leave from a thread of their own through `output` (called on that thread;
    // port 0 is A, 1 is B), on that thread's monotonic clock, `ahead` of their time as the
    // output asks (SequenceSender::Ahead).
    void sendOnThread(SequenceSender::Output output, SequenceSender::Ahead ahead = {});

    // Outside windows the players call: the manager in cue mode, the editor.
    struct Links
    {
        std::function<void(int player, int cueIndex)> addSeqToCue; // seqManager.addSeqToCue
        std::function<void(int sequence)> editMIDI; // SeqEdit.editMIDI
        std::function<bool()> expandedView;
        std::function<void()> addExpanded;
        std::function<void()> editExpanded;
        std::function<void()> delExpanded;
    };
    void setLinks(Links links) { m_links = std::move(links); }

    // --- What the cue list calls -------------------------------------------------------------
    void cuePlay();
    void stopAllSeq();
    void killcue(int row);
    void pasteMidiSeqCue(int originalCue, int newCue);
    void cueDelete(const QString &playerText);

    // --- The players ----------------------------------------------------------------------------
    void startPlayer(int p, int row);
    void stopPlayer(int p);
    // Stops every player reading `slot` (its sequence is being replaced or removed).
    void stopPlayersOfSlot(int slot);
    bool isPlaying(int p) const;
    bool timersRunning() const { return m_timersRunning; }
    // The 1 ms tick and the 20 ms display (public so a test can run a tick at a chosen time).
    void tick();
    void timeTick();

    // --- Cells of the selected cue (player window, manager) -----------------------------------
    void addSeqToPlyr(int plyr, int mSeqAr);
    void setPlayerStop(int p);
    void removeSeq(int plyr);
    // The operator's choices on row i (0-based).
    void seqAction(int row, int action);
    void setPortSelection(int row, int port) { rowAt(row).port = port; }
    void seqAdd(int row);
    void seqEditBut(int row);

    // --- The window's view ----------------------------------------------------------------------
    void updateSeqView();
    QString caption() const { return m_caption; }
    const std::vector<SeqPlayerRowView> &rows() const { return m_rows; }

signals:
    void viewChanged();
    void timesChanged();

private:
    SeqPlayer *player(int p);
    const SeqPlayer *player(int p) const;
    int selectedRow() const; // the selected cue's sequenceRow, 0 none
    CueRecord *selectedCue() const;
    double now() const;
    void sendSequenceStep(int p);
    void handToSender(int p, const SeqPlayer &pl);
    void followSender(int p, SeqPlayer &pl);
    void startTimers();
    void stopTimersIfIdle();
    void showEmptyPlyr(int i);
    void refreshExpanded(bool wasInUse);
    // The cue's row for an edit of player p's cell: its own (`before` is then the cell as it
    // was), or a row taken for it (`before` null).
    int rowForEdit(CueRecord &cue, int p, const SeqAssignment *&before);
    SeqPlayerRowView &rowAt(int i);

    ShowData &m_show;
    CueList &m_cueList;
    SequenceMemory m_memory;
    Send m_send;
    Links m_links;
    std::function<double()> m_now;
    PeriodicTimer m_tmrMIDIPB;
    PeriodicTimer m_tmrTimePB;
    bool m_timersRunning = false;
    QString m_caption;
    std::vector<SeqPlayerRowView> m_rows;
    // Last: its thread ends before anything it sends through goes.
    std::unique_ptr<SequenceSender> m_sender;
    // Per player: its loop was told to end after the pass, since its cell changed.
    std::vector<char> m_loopEnding;
};

} // namespace kvx

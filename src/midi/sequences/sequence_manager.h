#pragma once
// The sequence manager's logic (`seqManager`): the list of loaded sequences, opening a
// ".kms" file into memory, reading one again, removing one, and in cue mode giving a
// sequence to a player of the selected cue or taking it away. Every message goes through
// the prompter; the window only mirrors the list and forwards the buttons. UI thread only.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace kvx {

class CueList;
class SequencePlayers;

struct SeqManagerRow
{
    QString title;
    QString tempo;
    QString size;
    QString modified;
    QString arrayIndex;
};

class SequenceManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTempoWide = 1200;
    static constexpr int kTempoNarrow = 980;
    static constexpr int kGeneralHeight = 4920;
    static constexpr int kCueHeight = 5985;
    static constexpr char kNoSequence[] = "----";

    SequenceManager(SequencePlayers &players, CueList &cueList, QObject *parent = nullptr);

    // Lock and unlock of the main window while the manager is open.
    void setMainLock(std::function<void()> lock, std::function<void()> unlock)
    {
        m_lock = std::move(lock);
        m_unlock = std::move(unlock);
    }

    // What the main tool bar's quick record opens over general mode: the sequence editor,
    // recording a new sequence armed for the first message (SeqEditor::quickRecord).
    void setQuickRecordEditor(std::function<void()> editorQuickRecord)
    {
        m_editorQuickRecord = std::move(editorQuickRecord);
    }

    // --- Opening and closing ----------------------------------------------------------------
    void showGeneral();
    // The tool bar's "Record New MIDI Sequence": general mode, then the editor records.
    void quickRecord();
    void addSeqToCue(int showplayer, int qnumarr);
    void formClosed();
    bool cueMode() const { return m_cueMode; }
    int windowHeight() const { return m_cueMode ? kCueHeight : kGeneralHeight; }

    // --- The list ---------------------------------------------------------------------------
    void updateSeqList();
    const std::vector<SeqManagerRow> &rows() const { return m_rows; }
    int tempoColumnWidth() const { return m_tempoWidth; }
    QString totalText() const;

    // --- Commands ---------------------------------------------------------------------------
    void opensequenceBut();
    // Adds the file; the new entry, or 0 when refused or unreadable (reported).
    int openSequence(const QString &sequenceFileName, const QString &sequenceFileTitle);
    bool reloadSeq(int RLarraynum, const QString &newFilepath);
    // The remove button on list row `row` (0-based; -1 none selected).
    void deleteSequence(int row);
    void addToSeq(int row);
    void remSeq();
    void cancel();

    // --- Cue mode ----------------------------------------------------------------------------
    int targetPlayer() const { return m_targetPlayer; }
    QString targetCueNumber() const { return m_targetCueNumber; }
    QString curSeq() const { return m_curSeq; }

signals:
    void listChanged();
    void showRequested();
    void closeRequested();

private:
    int entryOfRow(int row) const;

    SequencePlayers &m_players;
    CueList &m_cueList;
    std::function<void()> m_lock;
    std::function<void()> m_unlock;
    std::function<void()> m_editorQuickRecord;
    std::vector<SeqManagerRow> m_rows;
    int m_tempoWidth = kTempoWide;
    bool m_cueMode = false;
    int m_managerMode = 0;
    int m_targetPlayer = 0;
    QString m_targetCueNumber;
    QString m_curSeq = QString::fromLatin1(kNoSequence);
};

} // namespace kvx

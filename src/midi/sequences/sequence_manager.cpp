/*
 * Holds the list of loaded sequences as rows of text and runs the commands on it in two modes: a
 * general one, and a cue mode with a target player. Row numbers from the window go through
 * entryOfRow to become entry indexes in SequenceMemory, with 0 meaning no entry. Opening,
 * reloading and removing rebuild the rows afterwards, because the rows are a snapshot that does
 * not follow memory by itself. addToSeq and remSeq do nothing until addSeqToCue has set the target
 * player, and formClosed clears it again.
 */
#include "midi/sequences/sequence_manager.h"

#include "cuelist/cue_list.h"
#include "midi/sequences/sequence_players.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include <QFileInfo>

namespace kvx {

namespace {

const QString kCannotOpen = QStringLiteral("Cannot open file or copy buffer to Memory!");

} // namespace

SequenceManager::SequenceManager(SequencePlayers &players, CueList &cueList, QObject *parent)
    : QObject(parent)
    , m_players(players)
    , m_cueList(cueList)
{
}

void SequenceManager::showGeneral()
{
    m_cueMode = false;
    updateSeqList();
    emit showRequested();
    if (m_lock)
        m_lock();
}

void SequenceManager::quickRecord()
{
    // General mode comes first, so the list is fresh and the main window is locked by the time the
    // editor starts to record.
    showGeneral();
    if (m_editorQuickRecord)
        m_editorQuickRecord();
}

void SequenceManager::addSeqToCue(int showplayer, int qnumarr)
{
    m_managerMode = 1;
    m_cueMode = true;
    m_targetPlayer = showplayer;
    // Reset before the lookup: a cue index out of range or a player without a loaded sequence
    // leaves the placeholder, and remSeq then refuses to act.
    m_curSeq = QString::fromLatin1(kNoSequence);
    m_targetCueNumber.clear();
    const std::vector<CueRecord> *cues = m_cueList.cueArray();
    if (cues && qnumarr >= 0 && std::size_t(qnumarr) < cues->size()) {
        const CueRecord &cue = (*cues)[std::size_t(qnumarr)];
        m_targetCueNumber = cue.cueNumber;
        SequenceMemory &memory = m_players.memory();
        // A cue without a row has sequenceRow 0, for which cell() gives null. isLoaded also proves
        // that the entry exists, so it can be dereferenced below.
        const SeqAssignment *cell = memory.cell(showplayer, cue.sequenceRow);
        if (cell && memory.isLoaded(cell->sequence))
            m_curSeq = memory.entry(cell->sequence)->name;
    }
    updateSeqList();
    emit showRequested();
    if (m_lock)
        m_lock();
}

void SequenceManager::formClosed()
{
    m_managerMode = 0;
    m_targetPlayer = 0;
    m_cueMode = false;
    if (m_unlock)
        m_unlock();
}

void SequenceManager::updateSeqList()
{
    m_rows.clear();
    const SequenceMemory &memory = m_players.memory();
    for (int k : memory.chain()) {
        // chain() yields only indexes inside the list, so entry(k) is not null here. The index
        // travels with the row as text, and entryOfRow reads it back.
        const SeqListEntry &e = *memory.entry(k);
        m_rows.push_back({ e.name, QString::number(e.tempo), QString::number(e.fileSize),
                           e.fileDate, QString::number(k) });
    }
    m_tempoWidth = m_rows.size() < 15 ? kTempoWide : kTempoNarrow;
    emit listChanged();
}

QString SequenceManager::totalText() const
{
    // The head at index 0 is not counted. The signed type and the max make an empty list give 0
    // rather than wrap around.
    return QString::number(
        std::max<qsizetype>(0, qsizetype(m_players.memory().show().sequenceList.size()) - 1));
}

int SequenceManager::entryOfRow(int row) const
{
    // 0 can serve as the answer for no row because index 0 is the chain's head and is never
    // listed.
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return 0;
    return m_rows[std::size_t(row)].arrayIndex.toInt();
}

void SequenceManager::opensequenceBut()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = QStringLiteral("Open KVX MIDI Sequence");
    request.filter = QStringLiteral("KVX MIDI Sequence (*.kms)");
    const QString path = prompter().fileDialog(request);
    if (path.isEmpty())
        return;
    openSequence(path, QFileInfo(path).fileName());
}

int SequenceManager::openSequence(const QString &sequenceFileName, const QString &sequenceFileTitle)
{
    SequenceMemory &memory = m_players.memory();
    // Only the file title is compared, so a file of the same name from another folder is refused
    // too, before anything is read.
    if (memory.findByName(sequenceFileTitle) != 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("Sequence Manager"),
                    QStringLiteral("A Sequence with that name is already loaded into memory!"));
        return 0;
    }
    const int entry = memory.openSequence(sequenceFileName, sequenceFileTitle);
    if (entry == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("KVX"), kCannotOpen);
        return 0;
    }
    updateSeqList();
    return entry;
}

bool SequenceManager::reloadSeq(int RLarraynum, const QString &newFilepath)
{
    SequenceMemory &memory = m_players.memory();
    // A failed reload leaves memory as it was, so running players and the rows need no update.
    if (!memory.reloadSeq(RLarraynum, newFilepath)) {
        showMessage(PromptIcon::Critical, QStringLiteral("KVX"), kCannotOpen);
        return false;
    }
    // Players of this slot hold event positions counted in the old records, so they are stopped
    // instead of running on in the new ones.
    m_players.stopPlayersOfSlot(memory.entry(RLarraynum)->slot);
    updateSeqList();
    m_players.updateSeqView();
    return true;
}

void SequenceManager::deleteSequence(int row)
{
    const int entry = entryOfRow(row);
    if (entry == 0)
        return;
    const QString title = m_rows[std::size_t(row)].title;
    if (showMessage(PromptIcon::Question, QStringLiteral("Remove Sequence"),
                    QStringLiteral("Are you sure you wish to remove ") + title + QLatin1Char('?'),
                    PromptButtons::YesNo)
        == PromptAnswer::No)
        return;
    SequenceMemory &memory = m_players.memory();
    // Cells refer to sequences by entry index, and a freed index is given to a later file.
    // Removing a used entry would make its cells play that other sequence.
    if (memory.isUsed(entry)) {
        showMessage(PromptIcon::Critical, QStringLiteral("Remove Sequence"),
                    QStringLiteral("This sequence is used in the current show. Cannot remove "
                                   "from memory until all references to this are removed!"));
        return;
    }
    // This must precede removeSequence, which clears the entry and with it the slot number needed
    // to find its players.
    if (const SeqListEntry *e = memory.entry(entry))
        m_players.stopPlayersOfSlot(e->slot);
    memory.removeSequence(entry);
    updateSeqList();
}

void SequenceManager::addToSeq(int row)
{
    const int entry = entryOfRow(row);
    if (entry == 0 || m_targetPlayer == 0)
        return;
    // Only player and entry are passed on; the cue changed is the one selected in the cue list at
    // this moment.
    m_players.addSeqToPlyr(m_targetPlayer, entry);
    m_managerMode = 0;
    emit closeRequested();
}

void SequenceManager::remSeq()
{
    if (m_targetPlayer == 0 || m_curSeq == QLatin1String(kNoSequence))
        return;
    // The cue number is shown with two decimals, so "4.5" reads "4.50".
    const QString number = QString::number(m_targetCueNumber.toDouble(), 'f', 2);
    if (showMessage(PromptIcon::Question, QStringLiteral("Remove Sequence"),
                    QStringLiteral("Are you sure you wish to remove sequence ") + m_curSeq
                        + QStringLiteral(" from Cue ") + number + QLatin1Char('?'),
                    PromptButtons::YesNo)
        == PromptAnswer::No)
        return;
    m_players.removeSeq(m_targetPlayer);
    m_managerMode = 0;
    emit closeRequested();
}

void SequenceManager::cancel()
{
    emit closeRequested();
}

} // namespace kvx

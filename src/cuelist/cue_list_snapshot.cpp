// The cue list's part of a snapshot recall: moving back to the snapshot's cue with the
// auto-link time that was left, and re-sending that cue's other events.
#include "cuelist/cue_list.h"

#include "platform/ui/prompter.h"
#include "show/settings/settings.h"

#include <cmath>

namespace kvx {

namespace {

void recallFailed()
{
    showMessage(PromptIcon::Critical, QStringLiteral("Snapshot List"),
                QStringLiteral("Snapshot: Update Failed. "));
}

void recallStep(bool ok)
{
    if (!ok)
        recallFailed();
}

} // namespace

bool CueList::snapshotCuePosition(int cueIndex, const QString &cueNumber, double linkTimeMs)
{
    // A snapshot holds an index: after edits it may name another cue, which must not fire.
    if (!isLiveCue(cueIndex) || cue(cueIndex)->cueNumber != cueNumber) {
        recallFailed();
        return false;
    }
    CueListState &s = m_state;
    s.pointerMoving = true;
    const int previous = s.currentCueIndex;
    s.currentCueIndex = cueIndex;

    m_countdown->setEnabled(false);
    m_view.linkButtonsEnabled = false;
    m_view.linkProgValue = 0;
    s.linkTarget = 0;

    s.goHistory.push_back(previous);
    // The standby row keeps its mark until the list is next drawn.
    s.standbyPending = false;
    s.goSelectedPending = false;
    s.triggeredCue = 0;

    const CueRecord c = *cue(cueIndex);
    if (m_view.selectedRow == s.currentCueRow)
        selectRow(0);
    setMarker(s.currentCueRow, QString());
    s.currentCueRow = c.listRow;
    s.selectedCueIndex = cueIndex;
    setMarker(s.currentCueRow, QStringLiteral(">"));

    int highlighted = cueIndex;
    if (m_settings->general.showNextCue != 0) {
        const int following = followingCue(cueIndex);
        if (following != NO_NEXT_CUE)
            highlighted = following;
    }
    selectRow(highlighted == cueIndex ? s.currentCueRow : cue(highlighted)->listRow);
    m_view.currentCue = c.cueNumber;
    m_view.selectedCue = c.cueNumber;
    emit repaintRequested();

    if (linkTimeMs != 0) {
        // No passing over "Jump Over GO!" cues: the link or the next cue as it stands.
        const int target = c.linkCue != 0 ? c.linkCue : c.nextCue;
        if (target == NO_NEXT_CUE || !isLiveCue(target)) {
            s.linkTarget = 0;
        } else {
            // The bar resumes where it stood when the snapshot was taken.
            s.linkTarget = target;
            m_view.linkTime = linkTimeText(c.linkTime) + QLatin1Char('s');
            m_view.linkProgMax = int(std::nearbyint(double(c.linkTime) * 10.0));
            m_view.linkProgValue = 0;
            m_countdown->setDurationMs(int64_t(std::nearbyint(linkTimeMs)));
            m_countdown->setEnabled(true);
            s.linkTickCount = 0;
            s.linkSourceCue = cueIndex;
            m_view.linkButtonsEnabled = true;
        }
    } else {
        m_view.linkTime = QStringLiteral("0");
    }
    changed();

    emit rowScrolled(s.currentCueRow, true);
    updatecuestatus();
    recallStep(call(m_hooks.updateTriglist));
    recallStep(call(m_hooks.mediaPreload));
    if (ask(m_hooks.netMaster))
        recallStep(call(m_hooks.networkAdvance, rowKey(cueIndex)));
    if (m_settings->general.showNextCue != 0) {
        s.pointerMoving = false;
        itemClick(highlighted);
    } else {
        recallStep(updateModules());
    }
    logGo("<SNAPSHOT> ", cueIndex);
    s.pointerMoving = false;
    return true;
}

bool CueList::snapshotCueData(int cueIndex, const QString &cueNumber)
{
    if (!isLiveCue(cueIndex) || cue(cueIndex)->cueNumber != cueNumber) {
        recallFailed();
        return false;
    }
    const CueRecord c = *cue(cueIndex);
    const int remembered = m_state.selectedCueIndex;
    m_state.selectedCueIndex = cueIndex;
    // The first module that fails ends the re-send; no audio, nothing over the link.
    const bool ok = (c.mediaPlayerEvent == 0 || call(m_hooks.mediaCueWave))
        && (c.midiEvent == 0 || call(m_hooks.cueMidi))
        && (c.sequenceRow == 0 || call(m_hooks.seqCuePlay))
        && (c.mscEvent == 0 || call(m_hooks.cueMsc))
        && (c.serialSlot == 0 || call(m_hooks.cueSerial))
        && (c.commandSlot == 0 || call(m_hooks.cueCommand));
    m_state.selectedCueIndex = remembered;
    return ok;
}

} // namespace kvx

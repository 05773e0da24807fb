/*
 * Turns control inputs into calls on the cue list, its operator and the audio hooks. Callers reach
 * the installed operations through controlOperations(), which falls back to an object that does
 * nothing until setControlOperations() has been called. GO variants that name a cue by index pass
 * it through the cue list's shared state and then call cueadvance(), so the state has to be
 * written first. The remaining calls are handed on directly, and the player calls are skipped when
 * their hook is empty.
 */
#include "cuelist/cue_list_control.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_operator.h"

namespace kvx {

namespace {

// Stands in before start-up installs the program's operations: an input that arrives
// that early acts on nothing.
class NoControl final : public ControlOperations
{
public:
    void go() override { }
    void goCue(int) override { }
    void goCueNumber(const QString &) override { }
    void goTriggered(int) override { }
    void goSelected() override { }
    void sendCue(int) override { }
    void sendCueNumber(const QString &) override { }
    void sendSelected() override { }
    void back() override { }
    void stopStage() override { }
    void stopAll() override { }
    void stopAutoLink() override { }
    void stopMidiSequences() override { }
    void standby() override { }
    void selectPrevious(bool) override { }
    void selectNext(bool) override { }
    void nextAct() override { }
    void restartShow() override { }
    void pauseAllPlayers() override { }
    void resumeAllPlayers() override { }
    void stopAllPlayers() override { }
    void fadeAllPlayers(int) override { }
    void completeFades() override { }
};

ControlOperations *g_operations = nullptr;

template<typename F, typename... Args> void run(const F &hook, Args... args)
{
    if (hook)
        hook(args...);
}

} // namespace

// The reference is valid even before installation, but one kept from that time goes on pointing at
// the idle object. Fetch it again for each use.
ControlOperations &controlOperations()
{
    static NoControl none;
    return g_operations ? *g_operations : none;
}

// The pointer is stored without taking ownership: the object must outlive its use here, or be
// replaced first. Passing null brings the idle object back.
void setControlOperations(ControlOperations *operations)
{
    g_operations = operations;
}

CueListControl::CueListControl(CueList &list, CueListOperator &op)
    : m_list(list)
    , m_op(op)
{
}

void CueListControl::go()
{
    m_list.cueadvance();
}

void CueListControl::goCue(int cueIndex)
{
    CueListState &s = m_list.state();
    // Target and pending flag belong together and must both be set before cueadvance(); the flag
    // is what tells a real target from a leftover index.
    s.goSelectedTarget = cueIndex;
    s.goSelectedPending = true;
    m_list.cueadvance();
}

void CueListControl::goCueNumber(const QString &cueNumber)
{
    m_list.goCueByNumber(cueNumber);
}

// Index 0 is refused along with bad ones, because a triggeredCue of 0 stands for no trigger.
void CueListControl::goTriggered(int cueIndex)
{
    const std::vector<CueRecord> *cues = m_list.cueArray();
    if (!cues || cueIndex <= 0 || size_t(cueIndex) >= cues->size())
        return;
    CueListState &s = m_list.state();
    s.triggeredCue = cueIndex;
    // A data-only cue sends its events without advancing the list.
    if ((*cues)[size_t(cueIndex)].dataOnly != 0) {
        // The events go out as the triggered cue's; the GO pointer stays.
        m_list.sendOnly(cueIndex);
        // With no cueadvance() on this path the trigger is cleared by hand; left set, it would
        // still be there at the next ordinary GO.
        s.triggeredCue = 0;
        return;
    }
    m_list.cueadvance();
}

void CueListControl::goSelected()
{
    m_op.goSelected();
}

void CueListControl::sendCue(int cueIndex)
{
    m_list.sendOnly(cueIndex);
}

void CueListControl::sendCueNumber(const QString &cueNumber)
{
    m_list.sendCueByNumber(cueNumber);
}

void CueListControl::sendSelected()
{
    m_list.sendCurrent();
}

void CueListControl::back()
{
    m_list.cueback();
}

// The two stop stages differ in the operator call behind them: this one uses stopEverything(),
// stopAll() uses hardStop().
void CueListControl::stopStage()
{
    m_op.stopEverything();
}

void CueListControl::stopAll()
{
    m_op.hardStop();
}

void CueListControl::stopAutoLink()
{
    m_list.stopAutoLink();
}

void CueListControl::stopMidiSequences()
{
    m_op.stopMidiSeq();
}

void CueListControl::standby()
{
    m_op.standbyCue();
}

void CueListControl::selectPrevious(bool standby)
{
    m_op.highlightPrev(standby);
}

void CueListControl::selectNext(bool standby)
{
    m_op.highlightNext(standby);
}

void CueListControl::nextAct()
{
    m_op.nextAct();
}

void CueListControl::restartShow()
{
    m_op.restartShow();
}

void CueListControl::pauseAllPlayers()
{
    run(m_audio.pauseAll);
}

void CueListControl::resumeAllPlayers()
{
    run(m_audio.resumeAll);
}

void CueListControl::stopAllPlayers()
{
    run(m_audio.stopAll);
}

void CueListControl::fadeAllPlayers(int seconds)
{
    run(m_audio.fadeAll, seconds);
}

void CueListControl::completeFades()
{
    run(m_audio.completeFades);
}

} // namespace kvx

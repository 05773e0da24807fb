#pragma once
// The real control operations: the cue list's and its operator's for GO, send, back, the
// stop stages, selection and acts; the audio players' through hooks the start-up fills in
// (audio sits above the cue list). UI thread only.
#include "cuelist/control_operations.h"

#include <functional>

namespace kvx {

class CueList;
class CueListOperator;

class CueListControl : public ControlOperations
{
public:
    // What the players do; an empty one does nothing (the program wires them all).
    struct AudioHooks
    {
        std::function<void()> pauseAll;
        std::function<void()> resumeAll;
        std::function<void()> stopAll;
        std::function<void(int seconds)> fadeAll;
        std::function<void()> completeFades;
    };

    CueListControl(CueList &list, CueListOperator &op);

    AudioHooks &audio() { return m_audio; }

    void go() override;
    void goCue(int cueIndex) override;
    void goCueNumber(const QString &cueNumber) override;
    void goTriggered(int cueIndex) override;
    void goSelected() override;
    void sendCue(int cueIndex) override;
    void sendCueNumber(const QString &cueNumber) override;
    void sendSelected() override;
    void back() override;

    void stopStage() override;
    void stopAll() override;
    void stopAutoLink() override;
    void stopMidiSequences() override;

    void standby() override;
    void selectPrevious(bool standby) override;
    void selectNext(bool standby) override;
    void nextAct() override;
    void restartShow() override;

    void pauseAllPlayers() override;
    void resumeAllPlayers() override;
    void stopAllPlayers() override;
    void fadeAllPlayers(int seconds) override;
    void completeFades() override;

private:
    CueList &m_list;
    CueListOperator &m_op;
    AudioHooks m_audio;
};

} // namespace kvx

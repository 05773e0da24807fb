#include "app/wiring/control_wiring.h"

#include "app/wiring/cue_list_wiring.h"
#include "audio/control/audio_control.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_operator.h"

namespace kvx {

namespace {

// The players' side of the operations. The audio control is fetched when an input
// arrives: the audio system starts after the inputs are wired.
void wireAudio(CueListControl::AudioHooks &a)
{
    a.pauseAll = [] {
        audioControl().pauseAllPlayers();
    };
    a.resumeAll = [] {
        audioControl().resumeAllPlayers();
    };
    a.stopAll = [] {
        audioControl().stopAllPlayersAndRefresh();
    };
    a.fadeAll = [](int seconds) {
        audioControl().fadeAllPlayers(seconds);
    };
    a.completeFades = [] {
        audioControl().endAllFades();
    };
}

} // namespace

ControlOperations &programControl()
{
    static CueListControl control(clist(), cueListOperator());
    [[maybe_unused]] static const bool installed = [] {
        wireAudio(control.audio());
        setControlOperations(&control);
        // The list's keys, buttons and GO windows act through the same face.
        cueListOperator().setControl(&control);
        return true;
    }();
    return control;
}

} // namespace kvx

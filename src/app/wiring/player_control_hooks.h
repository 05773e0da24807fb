#pragma once
// The live level, pan, mute and solo of the audio control's players, as the windows that
// ride them (routing mixer, live mixer, timeline strips) name them in their hooks.
#include "audio/control/audio_control.h"

namespace kvx {

template<typename Hooks> void fillPlayerLevelHooks(Hooks &h)
{
    h.setPlayerLevel = [](int player, float db) {
        audioControl().setPlayerLevel(player, db);
    };
    h.setPlayerPan = [](int player, float pan) {
        audioControl().setPlayerPan(player, pan);
    };
}

template<typename Hooks> void fillPlayerMuteSoloHooks(Hooks &h)
{
    fillPlayerLevelHooks(h);
    h.mutePlayer = [](int player) {
        audioControl().mutePlayer(player);
    };
    h.unmutePlayer = [](int player) {
        audioControl().unmutePlayer(player);
    };
    h.soloPlayer = [](int player) {
        audioControl().soloPlayer(player);
    };
    h.unsoloPlayer = [](int player) {
        audioControl().unsoloPlayer(player);
    };
}

} // namespace kvx

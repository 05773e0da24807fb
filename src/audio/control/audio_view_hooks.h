#pragma once
// What the audio control tells the windows that show the players (live and routing mixers,
// player editor, file overview, timeline, System Level window), the remote surfaces and the
// cue list's expanded view. A window that does not exist leaves its members unset: an unset
// query answers "not open" and an unset call is passed over. UI thread only.
#include <cstdint>
#include <functional>
#include <utility>

namespace kvx {

struct AudioViewHooks
{
    using Query = std::function<bool()>;
    using Call = std::function<void()>;

    // Whether each view is open: shown (visible), loaded, or ready (between load and unload).
    Query playerMixerShown, playerMixerLoaded, playerMixerReady;
    Query wavPlayerShown, wavPlayerLoaded;
    Query dslistShown, dslistLoaded;
    Query routingMixerShown, routingMixerLoaded, routingMixerReady;
    Query timelineLoaded, timelineReady;
    Query timelineVisible; // the timeline shows a cue
    Query sysLevelShown; // the System Level window is shown
    Query expandedView; // the cue list shows its expanded view

    // Live mixer.
    std::function<void(int player)> updatePlayerMixerAll; // 0: every player
    Call playerMixerRefreshNames, playerMixerMeters, playerMixerMuteState, playerMixerSoloState,
        playerMixerSoloAddState;
    // Player editor.
    std::function<void(bool onePlayer, int player)> updateWavPlayer;
    Call wavPlayerPlayStatus;
    // File overview.
    Call updateDsList, redrawDsList, dslistPosition;
    // Routing mixer.
    Call updateRoutingMixer, routingMixerMeters, routingMixerMuteState, routingMixerSoloState;
    // Timeline.
    Call timelineMeters, timelineMuteState, timelineSoloState, timelineSoloAddState;
    // Every stop of all players ends timeline playback too (it does nothing unless playing).
    Call timelineStopPlayback;
    // The timeline's tracks as it measures them (length in ms, rate, clip width in pixels
    // of 10 ms), and its confirmation just before the players of a start from it begin.
    std::function<int32_t(int track)> timelineTrackLengthMs, timelineTrackRate, timelineTrackWidth;
    Call timelineStartComplete;
    // System Level window and the remote surfaces' master switches.
    Call updateSysLevel, remoteAudioMuteOn, remoteAudioMuteOff;
    // The cue list: the refresh of one cue's rows in the expanded view.
    std::function<void(int cue)> editSpecifiedCue;

    static bool ask(const Query &q) { return q && q(); }
    template<typename F, typename... A> static void tell(const F &f, A &&...args)
    {
        if (f)
            f(std::forward<A>(args)...);
    }
};

} // namespace kvx

#pragma once
// The live mixer: one strip per player showing the live player, else the selected cue's
// stored entry, else nothing; fader and pan moves (one strip, or all together with Shift)
// reach the player, the control surfaces and, with link on, the cue entries; mute, solo,
// fade, save, restore and the mixer fade cue; the meters; and the remote operations the
// control surfaces and OSC call. Lives without its window, which paints `strips()` and
// forwards the operator's input. UI thread only.
#include "audio/live_mixer/live_mixer_hooks.h"
#include "audio/live_mixer/live_mixer_layout.h"
#include "audio/live_mixer/mixer_strip.h"
#include "platform/timer/one_shot_timer.h"
#include "platform/timer/periodic_timer.h"

#include <QString>

#include <functional>
#include <vector>

namespace kvx {

struct PlayerEntry;
struct PlayerState;
struct ShowData;

class LiveMixer
{
public:
    explicit LiveMixer(ShowData &show);

    LiveMixerHooks hooks;
    // Told to the window: one strip changed (0: all, or the layout); the meters of the
    // visible strips; the master section; the caption.
    std::function<void(int strip)> stripChanged;
    std::function<void()> metersChanged, masterChanged, captionChanged;
    const void *view = nullptr; // the window holding the callbacks above

    static QString windowCaption() { return QStringLiteral("WavPlayer Live Mixer"); }
    static QString boundsCaption()
    {
        return QStringLiteral(
            "WARNING - BOUNDS EXCEEDED ON ONE OR MORE CHANNELS. CURRENT MIX IS ALTERED!");
    }

    // --- The window's life ---------------------------------------------------------------
    // Start values from the settings (`link`, `narrow`); every strip shows its player.
    void load(bool link, bool narrow);
    void unload() { m_ready = false; }
    bool isReady() const { return m_ready; }
    void defaultMixerSettings(bool link, bool narrow);

    int stripCount() const { return int(m_strips.size()) - 1; }
    const MixerStrip &strip(int s) const;
    const std::vector<MixerStrip> &strips() const { return m_strips; }
    QString caption() const { return m_warningShown ? boundsCaption() : windowCaption(); }
    bool narrowMode() const { return m_narrow; }
    bool linkOn() const { return m_linkOn; }
    bool masterMuteShown() const { return m_masterMuteShown; }
    bool masterSoloShown() const { return m_masterSoloShown; }
    bool soloAddShown() const { return m_soloAddShown; }
    bool pressedShown(livemixer::MasterButton b) const { return m_pressed == int(b) + 1; }

    // --- Layout and scrolling --------------------------------------------------------------
    int rowWidth() const { return livemixer::rowWidth(stripCount(), m_narrow); }
    // The client width (the viewport is that less the master section) and the row's
    // scroll position.
    void layoutMixer(int clientWidth);
    void scrollMixerStrips(int scrollValue);
    int viewportWidth() const { return m_viewportWidth; }
    int scrollValue() const { return m_scroll; }
    int scrollMaximum() const { return std::max(0, rowWidth() - m_viewportWidth); }
    int firstVisible() const { return m_firstVisible; }
    int lastVisible() const { return m_lastVisible; }
    bool isStripVisible(int s) const { return s >= m_firstVisible && s <= m_lastVisible; }
    // The wide and narrow buttons: a change of mode rebuilds and redraws every strip.
    void showWide() { setNarrowMode(false); }
    void showNarrow() { setNarrowMode(true); }

    // --- Strip redraws from the players ----------------------------------------------------
    void updatePlayerMixerChan(int s);
    void updatePlayerMixerAll(int s);
    void updatePlayerMixerLevel(int s, bool send);
    void redrawAllStrips();
    void updateMuteState();
    void updateSoloState();
    void updateSoloAddState();
    void refreshNames();

    // --- Fader and pan ---------------------------------------------------------------------
    // Pointer positions in the fader's (38 x 178) or the pan's (94 x 28) own pixels.
    void pressFader(int s, int x, int y, bool shiftOnly);
    void moveFader(int s, int x, int y);
    void releaseFader(int s);
    void pressPan(int s, int x, int y);
    void movePan(int s, int x, int y);
    void releasePan(int s);
    void centreStripPan(int s);
    void setStripLevel(int s, float db, bool send);
    void setStripPan(int s, float pan, bool send);
    void applyStripLevel(int s, bool send);
    void applyStripPan(int s, bool send);

    // --- Buttons ---------------------------------------------------------------------------
    void toggleStripMute(int s);
    void toggleStripSolo(int s);
    void fadeStripPlayer(int s);
    void toggleLink();
    void toggleSoloAddMode();
    void resetAllMutes() { call(hooks.resetAllMutes); }
    void resetAllSolos() { call(hooks.resetAllSolos); }
    void restoreMixerAll();
    void saveMixerChanges();
    // False when no cue was made (nothing playing, or no cue inserted).
    bool createMixerCue();
    // A master button's pressed picture while it is held.
    void pressMaster(livemixer::MasterButton b);
    void releaseMaster();
    // Esc.
    void stopEverything() { call(hooks.stopEverything); }

    // --- Meters ----------------------------------------------------------------------------
    void refreshMeter(int s, int left, int right);
    void refreshAllMeters();
    void resetVU(int s);

    // --- Remote control (strips and players 1..stripCount; others are ignored) -------------
    void remoteReceiveLevelChange(int s, float db);
    void remoteReceivePanChange(int s, float pan);
    void remoteReceiveMuteChange(int player, int value);
    void remoteReceiveSoloChange(int player, int value);
    void remoteReceiveAutoFade(int player);
    void remoteReceiveLinkChange(int value);
    void remoteReceiveRestoreMixer() { restoreMixerAll(); }
    void remoteReceiveSaveMixer();
    void remoteReceiveCreateCue();
    void remoteReceiveResetMute() { resetAllMutes(); }
    void remoteReceiveResetSolo() { resetAllSolos(); }
    void remoteReceiveChangeSysLevel(float db);
    void remoteReceiveSystemMuteChange(int value);

    // The deferred cue-list refresh's queue (cue indexes, each once).
    const std::vector<int> &pendingCues() const { return m_pendingCues; }

private:
    bool validStrip(int s) const { return s >= 1 && s <= stripCount(); }
    MixerStrip &at(int s) { return m_strips[size_t(s)]; }
    PlayerState *state(int p) const;
    int cueColumn(int cue) const;
    QString cueNumber(int cue) const;
    PlayerEntry *boundEntry(int s);
    void setNarrowMode(bool narrow);
    void updateVisibleRange();
    void showLiveStrip(int s, const PlayerState &p);
    void showEntryStrip(int s, int column);
    void showEmptyStrip(int s);
    void lockStripLevel(int s);
    void stripLevelFromKnob(int s);
    void stripPanFromKnob(int s);
    void groupMove(int dragged);
    void showBoundsWarning(bool hit);
    void queueCueRefresh(int s);
    void cueRefreshTick();
    void markStripChanged(int s);
    void showLinkState();
    void tell(int s) const;
    void tellMaster() const;
    template<typename F, typename... A> static void call(const F &f, A &&...args)
    {
        if (f)
            f(std::forward<A>(args)...);
    }

    ShowData &m_show;
    std::vector<MixerStrip> m_strips; // 1..stripCount
    bool m_ready = false;
    bool m_narrow = false;
    bool m_linkOn = false;
    bool m_masterMuteShown = false;
    bool m_masterSoloShown = false;
    bool m_soloAddShown = false;
    int m_pressed = 0; // master button shown pressed, + 1
    int m_viewportWidth = 0;
    int m_scroll = 0;
    int m_firstVisible = 1;
    int m_lastVisible = 0;
    bool m_rangeChanged = false;
    bool m_groupDragging = false;
    bool m_boundsHit = false;
    bool m_warningShown = false;
    float m_groupDelta = 0;
    std::vector<int> m_pendingCues;
    int m_cueRefreshTicks = 0;
    PeriodicTimer m_cueRefreshTimer; // 50 ms ticks while changes wait
    OneShotTimer m_updateTimer; // 30 ms after the visible range moved
};

} // namespace kvx

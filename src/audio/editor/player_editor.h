#pragma once
// The player editor's logic (wavPlayer): which entry it edits (the shown player in the
// selected cue's audio column), the values its controls show, and every edit stored into
// the entry at once: level, pan, times, options, action (with the previous-level search)
// and routing. The window shows `view` and forwards the operator's input; it is told of
// changes through `displayChanged`. UI thread only.
#include "audio/editor/player_actions.h"
#include "audio/editor/routing_popup_model.h"
#include "audio/setup/player_entry_columns.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class PeriodicTimer;
class TimerService;
struct PlayerEntry;
struct ShowData;

// What the editor asks of its neighbours. Unset members are passed over (or answer no).
struct PlayerEditorHooks
{
    std::function<int()> selectedCue;
    std::function<int()> busCount; // unset: the buses of the bus map
    // Whether the player plays the cue (its held cue is that cue).
    std::function<bool(int player, int cue)> playsCue;
    std::function<void(int player, float db)> setPlayerLevel;
    std::function<void(int player, float pan)> setPlayerPan;
    // The expanded cue view's rows of a cue: added, rebuilt, removed.
    std::function<void(int cue)> addExpanded, editExpanded, delExpanded;
    // Live mixer strips and file overview of a player.
    std::function<void(int player)> refreshPlayerLists;
    // The entry buttons' neighbours: the external editor, the waveform editor and the
    // routing mixer on the shown entry, the audition's stop before an external edit, and
    // the timeline (unset while it is not shown).
    std::function<void(int player, int column)> openExternalEditor;
    std::function<void(int player, int column)> openWaveEditor;
    std::function<void(int player, int column, int cue)> openRoutingMixer;
    // An open routing mixer follows the shown entry: after each refresh, action change and
    // routing pick (`multiPicked`: Multi was picked here, so the mixer tells no group
    // change back). Passed over while the mixer is closed.
    std::function<void(int player, int column, int cue, bool multiPicked)> retargetRoutingMixer;
    std::function<void()> stopAudition;
    std::function<void(int player)> timelineDataChanged;
    // The compact cue list's mark of an auto-following cue.
    std::function<void()> showAutoLink;
};

// The values the controls show. Texts are as the controls hold them.
struct PlayerEditorView
{
    QString title;
    int action = 0;
    int controlGroup = 0;
    QString waveName = QStringLiteral("<No File Selected>");
    QString duration = QStringLiteral("00:00");
    bool trimmed = false; // the length box's pink background
    QString levelText = QStringLiteral("-100.0");
    float faderLevelDb = -100.f;
    int knobY = 117;
    bool knobDisabled = false; // the locked knob picture
    bool levelBoxYellow = false; // blinks once a second while the fader is isolated
    QString panText = QStringLiteral("<C>");
    QString fadeText = QStringLiteral("0"), fadeOutText = QStringLiteral("0"),
            waitText = QStringLiteral("0");
    bool loopAll = false, freeSync = false, autoFollow = false, disabled = false;
    QString typeLabel = QStringLiteral("BUS"), patchLabel = QStringLiteral("Out 1");
    bool routingLabelsEnabled = true;
    bool multiEditEnabled = false;
    ActionControls enabled = *playeractions::controlsFor(0);
};

class PlayerEditor
{
public:
    // The refresh timer binds to `timers` (null: the program's service).
    PlayerEditor(ShowData &show, TimerService *timers = nullptr);
    ~PlayerEditor();
    PlayerEditor(const PlayerEditor &) = delete;
    PlayerEditor &operator=(const PlayerEditor &) = delete;

    PlayerEditorHooks hooks;
    std::function<void()> displayChanged;

    const PlayerEditorView &view() const { return m_view; }
    int shownPlayer() const { return m_shownPlayer; }
    int shownColumn() const { return m_shownColumn; }
    bool entryShown() const { return m_entryShown; }
    int shownPan() const { return m_shownPan; }
    bool faderLocked() const { return m_faderLocked; }
    bool faderIsolated() const { return m_faderIsolated; }
    bool routingPopupEnabled() const { return m_routingPopupEnabled; }
    int routingType() const { return m_routingType; }
    int routingPatch() const { return m_routingPatch; }
    int routingGroup() const { return m_routingGroup; }
    int selectedCue() const;
    int busCount() const;
    // The entry shown (the empty entry while the cue has no audio).
    const PlayerEntry &shownEntry() const;

    // --- public operations --------------------------------------------------------------
    void updateWavPlayer(bool specific, int player);
    void dsListSelect(int player);
    void refreshPlayerLevel(int player, bool updateCueList);
    void refreshPanPosition(int player);
    void resetPlayerNewShow();
    void showPlayerArrow(int value); // the player arrows

    // --- inside the window (also used by the file assignment) -----------------------------
    void showPlayerData();
    void showEmptyPlayer();
    void storeEntryFromControls();
    void scheduleListRefresh(bool defer);
    bool isBusy() const { return m_displayBusy; }
    void setBusy(bool busy) { m_displayBusy = busy; }
    void setEntryShown(bool shown) { m_entryShown = shown; }
    void setShownColumn(int column) { m_shownColumn = column; }
    PlayerEntry *targetEntry(); // null while the cue has no audio column
    // A switch from Bus or Mono to Multi without a group: the entry's own output levels
    // start where the bus or mono output was, so the switch keeps what was heard.
    void keepHeardOutputs(int busOrMono, int patch);
    void setWaveName(const QString &text) { m_view.waveName = text; }
    void setFadeTexts(const QString &in, const QString &out);
    void setWaitText(const QString &text) { m_view.waitText = text; }
    void setOptions(bool loopAll, bool freeSync, bool autoFollow, bool disabled);

    // --- level and pan --------------------------------------------------------------------
    void drawFader(float db);
    void levelFromKnob();
    // A drag of the knob to a pixel (held within the travel): stored and passed on.
    void moveKnob(int knobY);
    // The level box confirmed with Enter.
    void enterLevel(const QString &text);
    void toggleFaderIsolation();
    void setPanValue(float pan);
    void panArrows(int pan); // the pan arrows' change
    void centrePan();

    // --- times and options ------------------------------------------------------------------
    void fadeTextChanged(bool fadeOut, const QString &text);
    void fadeBoxLeft(bool fadeOut);
    void commitWaitTime(const QString &text);
    void optionClicked(bool loopAll, bool freeSync, bool autoFollow, bool disabled);
    void controlGroupChosen(int index);

    // --- entry buttons (clear, external editor, waveform editor, routing mixer) -------------
    void clearEntry();
    void editExternal();
    void editWave();
    void editRouting();

    // --- actions ----------------------------------------------------------------------------
    void actionChosen(int code); // the action list's click
    void setActionControls(int code);
    void storeActionChange(int code);
    void showPreviousLevel();

    // --- routing ----------------------------------------------------------------------------
    void setRoutingType(int type);
    void setRoutingPatch(int patch);
    void setRoutingGroup(int group);
    // A pick in the pop-up: the submenu it came from (2 Bus, 3 Mono, 4 Multi) and its key.
    void routingPicked(int submenu, int key);
    void routingGroupChanged(int player, int column);
    // The pop-up's items for the shown entry, from the show's buses and groups of now.
    std::vector<RoutingMenuItem> routingMenuItems() const;

private:
    void levelChanged();
    void storeLevel();
    void applyLivePan();
    void showEntryView();
    void showRouting(const PlayerEntry &e);
    void refreshNow();
    void refreshTick();
    void changed();
    void retargetRoutingMixer(bool multiPicked);
    void untickAfterAction();
    void blinkTick();

    ShowData &m_show;
    PlayerEntryColumns m_columns;
    std::unique_ptr<PeriodicTimer> m_refreshTimer;
    std::unique_ptr<PeriodicTimer> m_isoTimer;
    PlayerEditorView m_view;
    int m_shownPlayer = 1;
    int m_shownColumn = 0;
    bool m_displayBusy = false;
    bool m_entryShown = false;
    int m_shownPan = 0;
    int m_refreshTicks = 0;
    bool m_faderLocked = false;
    bool m_faderIsolated = false;
    bool m_routingPopupEnabled = true;
    int m_routingType = 0;
    int m_routingPatch = 0;
    int m_routingGroup = 0;
};

} // namespace kvx

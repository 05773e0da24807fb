#pragma once
// The routing mixer: one player entry's master level and pan and its level on every output
// of every bus, or (on the group page) the levels of the show's routing groups. Shows an
// entry without touching the live player; every edit is written into the entry (or only
// into the shown group on the group page), stored into the shown group and heard at once
// on a player that plays the shown cue. The window in ui/ draws `strips()` and forwards
// the operator's input. UI thread only.
#include "audio/routing_mixer/routing_group_editor.h"
#include "audio/routing_mixer/routing_mixer_hooks.h"
#include "audio/routing_mixer/routing_strip.h"

#include <QString>

#include <functional>
#include <vector>

namespace kvx {

struct PlayerEntry;
struct ShowData;

class RoutingMixer
{
public:
    explicit RoutingMixer(ShowData &show);

    RoutingMixerHooks hooks;
    // Told to the window: everything changed (set-up, another entry, a group action); one
    // strip's fader or text (0 = master); the meters; the Revert button's face; the name box
    // to open; the blink timer to start or stop; the window to close.
    std::function<void()> changed;
    std::function<void(int strip)> stripChanged;
    std::function<void()> metersChanged, revertChanged;
    std::function<void()> nameBoxRequested;
    std::function<void(bool running)> blinkTimerChanged;
    std::function<void()> closeRequested;
    // The window that holds the view callbacks above (a closed window's late destruction
    // must not clear those of its successor).
    const void *view = nullptr;

    // --- The window -------------------------------------------------------------------
    // Opens on (or re-targets to) the entry of `player` in `column` of cue `cue`.
    void showRoutingMixer(int player, int column, int cue);
    void playerUpdateMixer(int player, int column, int cue);
    // The group page; nothing while the window is open.
    void showRoutingGroups();
    // The window closed (close box, close-all, new show).
    void closed();
    bool isOpen() const { return m_open; }

    bool groupsOnly() const { return m_groupsOnly; }
    int busPanelCount() const { return m_busPanelCount; }
    int outputCount() const { return m_outputCount; }
    int leftSectionWidth() const { return m_groupsOnly ? 104 : 208; }
    int groupControlsLeft() const { return m_groupsOnly ? 0 : 104; }
    int totalWidth() const { return m_busPanelCount * 104 + leftSectionWidth(); }
    int shownPlayer() const { return m_shownPlayer; }
    int shownColumn() const { return m_shownColumn; }
    int shownCue() const { return m_shownCue; }
    QString title() const { return m_title; }
    const std::vector<RoutingStrip> &strips() const { return m_strips; }
    const RoutingStrip &strip(int k) const;
    // The viewport's panels, for the meters.
    void setVisiblePanels(int first, int last);
    int firstVisiblePanel() const { return m_firstVisible; }
    int lastVisiblePanel() const { return m_lastVisible; }

    // What the master strip shows of the entry.
    QString fileLabel() const { return m_fileLabel; }
    unsigned fileLabelColour() const { return m_fileLabelColour; } // 0xRRGGBB
    QString cueNumberText() const { return m_cueNumberText; }
    bool masterLocked() const { return m_masterLocked; }
    // Output strips and group controls shown (else the "does not use" label).
    bool stripsShown() const { return m_stripsShown; }

    // --- Faders, pan and typed levels --------------------------------------------------
    // A grab of output k's knob (with Shift alone: a move of all outputs), its moves to
    // knob top `knobY`, and its release.
    void pressOutput(int k, bool shift);
    void moveOutput(int k, int knobY);
    void releaseOutput(int k);
    void pressMaster();
    void moveMaster(int knobY);
    void releaseMaster();
    void moveMasterPan(int panKnobX);
    void centreMasterPan();
    // A typed level taken for output k (Enter or the box losing the focus).
    void typeOutputLevel(int k, const QString &text);
    // "UP>": the master and every output to the live player.
    void updateLive();
    // The player editor, the live mixer or the timeline changed the entry's level or pan.
    void updateRoutingChannelLevel(int player, int cue);

    // --- Link, mute, solo, Reset, Normalise --------------------------------------------
    void toggleLink(int bus);
    void toggleMute();
    void toggleSolo();
    void updateMuteState();
    void updateSoloState();
    void resetOutputs();
    void normaliseOutputs();

    // --- Routing groups ----------------------------------------------------------------
    RoutingGroupEditor groupList() const { return RoutingGroupEditor(groupsRef()); }
    int shownGroup() const { return m_shownGroup; }
    bool groupEdited() const { return m_groupEdited; }
    QString groupLabel() const { return m_groupLabel; }
    bool groupLabelBright() const { return m_groupLabelBright; }
    bool revertLit() const { return m_revertLit; }
    bool recallLit() const { return m_recallLit; }
    bool overwriteLit() const { return m_overwriteLit; }
    int nameEditMode() const { return m_nameEditMode; }
    bool groupNameExists(const QString &name) const;
    // Captions of the group menu: "<No Group>" then the groups in list order.
    QStringList groupMenu() const;
    void groupMenuClick(const QString &name);
    void recallShownGroup();
    void overwriteGroup();
    void revertGroup();
    void beginCreateGroup();
    void beginRenameGroup();
    // The name box's text taken (Enter or loss of focus).
    void commitGroupName(const QString &text);
    void deleteGroup();
    void nameTimerTick();

    // --- Meters ------------------------------------------------------------------------
    void refreshAllMeters();
    void killVU();
    void updateRoutingMixer();
    // The meter test bar: a new value draws value x 10 on output 1's meter; moving its thumb
    // draws it on every output meter and on both master meters (full scale 33000).
    void testMeterChanged(int value);
    void testMeterScrolled(int value);
    // The group page's output meters show no meter.
    bool noMeters() const { return m_groupsOnly; }

private:
    std::vector<RoutingGroup> &groupsRef() const;
    PlayerState *shownState() const;
    bool entryShown() const { return !m_groupsOnly && m_shownColumn > 0; }
    PlayerEntry *shownEntry();
    bool validOutput(int k) const { return k >= 1 && k <= m_outputCount; }
    void tellStrip(int k);
    void tellAll();

    void setup(bool withEntry);
    void labelMasterStrip();
    void showEntryHeader();
    void showEntryRouting();
    void loadRouting(int group);
    void clearRouting();
    void lockMasterStrip();

    void setOutputLevel(int k, float db, bool apply);
    void outputKnobMoved(int k, bool apply);
    void setMasterLevel(float db);
    void setMasterPan(float pan);
    void applyChange(bool groupStore);
    void takeOverPlayer();
    void applyMasterLevel();
    void applyMasterPan();
    void applyOutputLevel(int k);
    void applyAllOutputLevels();
    void pushStripsLive();
    void liveOutput(int k);
    // Live output levels within a batch reach the audio control in one call when it ends
    // (a Shift move sets up to 64).
    class LiveBatch;
    void sendLiveBatch();

    void storeMixInGroup(int group);
    void storeLinkPair(int bus);
    void setRevert(bool lit);
    void takeRevertCopy();
    void showGroupOnStrips(int group);
    void recallRoutingGroup(int group);
    void selectGroupByName(const QString &name);
    void storeEntryGroup();
    void notifyGroupChange();
    void titleWithGroup(int group);
    void fillNewGroupFromMix(int group);
    void createRoutingGroup(const QString &name);
    void renameRoutingGroup(const QString &name);
    void startGroupBlink();
    void stopGroupBlink();
    void refuseName(int mode);

    ShowData &m_show;
    bool m_open = false;
    bool m_groupsOnly = false;
    int m_busPanelCount = 0;
    int m_outputCount = 0;
    int m_firstVisible = 1;
    int m_lastVisible = 0;
    int m_shownPlayer = 0;
    int m_shownColumn = 0;
    int m_shownCue = 0;
    QString m_windowTitle;
    QString m_title;
    std::vector<RoutingStrip> m_strips;
    int m_liveBatches = 0; // open LiveBatch scopes
    std::vector<std::pair<int, float>> m_liveLevels; // gathered (output, dB)
    std::vector<StripRevert> m_revert;
    bool m_retargeting = false;
    bool m_fromPlayerEditor = false;
    bool m_masterLocked = false;
    bool m_firstEditDone = false;
    bool m_groupMoveActive = false;
    int m_lastDragY = -1;
    bool m_stripsShown = false;
    QString m_fileLabel = QStringLiteral("<No File Playing>");
    unsigned m_fileLabelColour = 0x008000;
    QString m_cueNumberText = QStringLiteral("---");

    int m_shownGroup = 0;
    bool m_groupEdited = false;
    int m_nameEditMode = 0;
    bool m_revertLit = false;
    bool m_recallLit = false;
    bool m_overwriteLit = false;
    bool m_blinkRunning = false;
    bool m_blinkOn = false;
    bool m_groupLabelBright = true;
    QString m_groupLabel = QStringLiteral("<No Group>");
};

} // namespace kvx

// The window's state, the entry display, fader, pan and typed-level edits, link, mute,
// solo, Reset, Normalise and the meters.
#include "audio/routing_mixer/routing_mixer.h"
#include "platform/call_hook.h"

#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "show/show_data.h"

#include <algorithm>
#include <utility>

namespace kvx {

namespace rs = routingstrips;

// One strip exists from the start, so the master at index 0 can be addressed before setup has run.
RoutingMixer::RoutingMixer(ShowData &show)
    : m_show(show)
    , m_strips(1)
    , m_revert(1)
{
}

std::vector<RoutingGroup> &RoutingMixer::groupsRef() const
{
    return m_show.routingGroups;
}

// An index out of range gives a shared empty strip, so callers need no check. The reference into
// m_strips lasts only until setup rebuilds the vector.
const RoutingStrip &RoutingMixer::strip(int k) const
{
    static const RoutingStrip none;
    return k >= 0 && size_t(k) < m_strips.size() ? m_strips[size_t(k)] : none;
}

PlayerState *RoutingMixer::shownState() const
{
    return hooks.playerState ? hooks.playerState(m_shownPlayer) : nullptr;
}

PlayerEntry *RoutingMixer::shownEntry()
{
    // Nothing on the group page, and nothing outside the table: a stale index writes nowhere.
    if (!entryShown() || !m_show.playerEntries.contains(m_shownPlayer, m_shownColumn))
        return nullptr;
    return &m_show.playerEntries.entry(m_shownPlayer, m_shownColumn);
}

void RoutingMixer::tellStrip(int k)
{
    callHook(stripChanged, k);
}

void RoutingMixer::tellAll()
{
    callHook(changed);
}

// Bus numbers of the panels in view, which refreshAllMeters uses to limit its work. It clamps them
// there, so any range may be passed.
void RoutingMixer::setVisiblePanels(int first, int last)
{
    m_firstVisible = first;
    m_lastVisible = last;
}

// --- The window ---------------------------------------------------------------------------

void RoutingMixer::setup(bool withEntry)
{
    // More than 32 buses would need outputs beyond the 64 an entry keeps.
    m_busPanelCount = std::clamp(hooks.busCount ? hooks.busCount() : 0, 0, kPlayerOutputs / 2);
    // Each bus has a left and a right output, and the master takes index 0: 3 buses give outputs 1
    // to 6 and 7 strips.
    m_outputCount = 2 * m_busPanelCount;
    m_firstVisible = 1;
    m_lastVisible = m_busPanelCount;
    m_strips.assign(size_t(m_outputCount + 1), RoutingStrip {});
    m_revert.assign(size_t(m_outputCount + 1), StripRevert {});
    m_groupsOnly = !withEntry;
    m_windowTitle
        = withEntry ? QStringLiteral("WavPlayer Routing Mixer") : QStringLiteral("Routing Groups");
    m_title = m_windowTitle;
    // Reads m_shownPlayer, so callers set the player before they call setup.
    labelMasterStrip();
    for (int b = 1; b <= m_busPanelCount; ++b) {
        // Bus b owns outputs 2b - 1 and 2b, so bus 3 has 5 on the left and 6 on the right. Each
        // names the other as its partner for linked moves.
        RoutingStrip &left = m_strips[size_t(2 * b - 1)];
        RoutingStrip &right = m_strips[size_t(2 * b)];
        left.partner = 2 * b;
        right.partner = 2 * b - 1;
        // A bus without an entry in the map keeps the strips' default texts.
        if (size_t(b) < m_show.busMap.size()) {
            const BusMapping &bus = m_show.busMap[size_t(b)];
            left.label = bus.busName;
            left.outputName = bus.leftName;
            right.outputName = bus.rightName;
        }
    }
    m_fileLabel = QStringLiteral("<No File Playing>");
    m_fileLabelColour = 0x008000;
    m_cueNumberText = QStringLiteral("---");
    m_groupLabel = QStringLiteral("<No Group>");
    m_groupLabelBright = true;
    m_shownGroup = 0;
    m_groupEdited = false;
    m_revertLit = m_recallLit = m_overwriteLit = false;
    m_nameEditMode = 0;
    m_stripsShown = true;
}

void RoutingMixer::showRoutingMixer(int player, int column, int cue)
{
    m_retargeting = true;
    // The lock belongs to the entry shown before; showEntryHeader sets it again if the new entry's
    // action calls for it.
    m_masterLocked = false;
    // The group page is closed first, which clears m_open and so makes the setup below rebuild the
    // strips for an entry.
    if (m_open && m_groupsOnly) {
        closed();
        callHook(closeRequested);
    }
    m_shownColumn = column;
    m_shownPlayer = player;
    m_shownCue = cue;
    // A mixer that is already open on an entry keeps its strips and is only pointed at the new
    // one.
    if (!m_open)
        setup(true);
    m_open = true;
    m_groupsOnly = false;
    showEntryHeader();
    showEntryRouting();
    takeRevertCopy();
    // The bars belong to the player shown before and would otherwise linger until the next
    // refresh.
    killVU();
    m_retargeting = false;
    // Arms takeOverPlayer again, so the first edit of this entry can claim the player.
    m_firstEditDone = false;
    tellAll();
}

void RoutingMixer::playerUpdateMixer(int player, int column, int cue)
{
    m_fromPlayerEditor = true;
    showRoutingMixer(player, column, cue);
    m_fromPlayerEditor = false;
}

void RoutingMixer::showRoutingGroups()
{
    // An open mixer is left as it is; the group page does not replace it.
    if (m_open)
        return;
    m_shownColumn = m_shownPlayer = m_shownCue = 0;
    setup(false);
    m_open = true;
    m_groupsOnly = true;
    recallRoutingGroup(0);
    tellAll();
}

void RoutingMixer::closed()
{
    m_open = false;
    stopGroupBlink();
}

// --- The entry display ----------------------------------------------------------------------

// The master strip carries the shown player's name; an open mixer re-targeted to another
// player takes the new one.
void RoutingMixer::labelMasterStrip()
{
    const bool names = askHook(hooks.usePlayerNames);
    const std::vector<QString> &playerNames = m_show.playerNames;
    // A negative player number turns into a huge unsigned value and fails the size test, so it
    // gets the numbered label too.
    m_strips[0].label = names && size_t(m_shownPlayer) < playerNames.size()
        ? playerNames[size_t(m_shownPlayer)]
        : QStringLiteral("Player ") + QString::number(m_shownPlayer);
}

// Fills the master strip, file label and titles from the entry. Only the display changes; nothing
// is written to the entry or sent to the player.
void RoutingMixer::showEntryHeader()
{
    labelMasterStrip();
    const PlayerEntry &e = m_show.playerEntries.at(m_shownPlayer, m_shownColumn);
    setMasterLevel(e.level());
    setMasterPan(e.pan);
    struct Look
    {
        const char *text;
        unsigned colour;
        bool locked;
    };
    static constexpr unsigned green = 0x80FF80, yellow = 0xFFFF00;
    // The action number is the index, so the order of the rows is fixed: action 3 gives "-PAUSE-"
    // in yellow with the master locked. Row 0 has no text because action 0 shows the file name.
    static constexpr Look looks[] = {
        { nullptr, green, false },      { "-STOP-", 0xFF0000, true },
        { "-FADE-", green, false },     { "-PAUSE-", yellow, true },
        { "-RESUME-", yellow, true },   { "-CANCEL LOOP-", 0x80FFFF, true },
        { "-GRP FADE-", green, true },  { "-GRP XFADE-", green, true },
        { "-ALL FADE-", green, false }, { "-ALL XFADE-", green, false },
        { "-DUCK18-", green, true },    { "-UN-DUCK-", green, true },
    };
    // Guards the table lookup. An action outside the table ends in the last branch, where it still
    // shows the entry's own level and pan.
    const bool known = e.action >= 0 && e.action < int16_t(std::size(looks));
    if (known && e.action > 0) {
        const Look &look = looks[size_t(e.action)];
        m_fileLabel = QString::fromLatin1(look.text);
        m_fileLabelColour = look.colour;
        if (look.locked)
            lockMasterStrip();
    } else if (known && !e.fileName.isEmpty()) {
        m_fileLabel = e.fileName;
        m_fileLabelColour = green;
    } else {
        m_fileLabel = QStringLiteral("<No File>");
        m_fileLabelColour = 0x008000;
        // Action 0 without a file shows the master off and centred, whatever the entry has stored.
        if (known) {
            setMasterLevel(rs::kOff);
            setMasterPan(0);
        }
    }
    updateSoloState();
    updateMuteState();
    const std::vector<CueRecord> &cues = m_show.cueArray;
    m_cueNumberText = m_shownCue >= 0 && size_t(m_shownCue) < cues.size()
        ? cues[size_t(m_shownCue)].cueNumber
        : QString();
    m_windowTitle = QStringLiteral("WavPlayer Routing Mixer: Cue ") + m_cueNumberText;
    m_title = m_windowTitle;
}

// Chooses by action what the output strips show. They are visible for multi routing, type 2, and
// for actions 6 to 9; the rest load or clear the strips but keep them hidden.
void RoutingMixer::showEntryRouting()
{
    const PlayerEntry &e = m_show.playerEntries.at(m_shownPlayer, m_shownColumn);
    int group = e.routingGroup;
    int type = e.routingType;
    bool show = false;
    switch (e.action) {
    case 0:
        if (e.filePath.isEmpty()) {
            clearRouting();
        } else {
            const std::vector<DefaultRouting> &defaults = m_show.defaultRouting;
            // A fixed default for the player overrides the routing type stored in the entry.
            if (size_t(m_shownPlayer) < defaults.size() && defaults[size_t(m_shownPlayer)].fixed) {
                const DefaultRouting &d = defaults[size_t(m_shownPlayer)];
                type = d.routingType;
                // Only a multi default names a group; a bus or output number is not one.
                if (type == 2)
                    group = d.patch;
            }
            // Group 0 makes loadRouting show the entry's own levels. A non-multi entry thus
            // ignores any group number it carries.
            loadRouting(type == 2 ? group : 0);
        }
        show = type == 2;
        break;
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
        loadRouting(group);
        show = e.action != 2;
        break;
    case 1:
    case 3:
    case 4:
    case 5:
        clearRouting();
        break;
    // Actions without a case leave the levels on the strips as they are, but hidden.
    default:
        break;
    }
    // Comes after the loading, so that the revert copy holds the levels just shown and not those
    // of the previous entry.
    setRevert(false);
    takeRevertCopy();
    m_stripsShown = show;
}

void RoutingMixer::loadRouting(int group)
{
    // A group number whose slot has been freed falls through to the entry's own levels and is
    // shown as no group.
    if (group != 0 && groupList().inUse(group)) {
        showGroupOnStrips(group);
        return;
    }
    const PlayerEntry &e = m_show.playerEntries.at(m_shownPlayer, m_shownColumn);
    m_groupLabel = QStringLiteral("<No Group>");
    m_groupLabelBright = true;
    m_groupEdited = false;
    m_shownGroup = 0;
    // Outputs beyond 64 have no stored level; their strips keep what they show.
    for (int k = 1; k <= std::min(m_outputCount, kPlayerOutputs); ++k) {
        // Loading is not an edit: with false, no player is taken over and no group is marked as
        // changed.
        setOutputLevel(k, e.levels[size_t(k)], false);
        m_strips[size_t(k)].linked = e.outputFlags[size_t(k)];
    }
    m_title = m_windowTitle + QStringLiteral(" - <No Group>");
}

// Turns the output strips off on screen only. The entry keeps its stored levels, and the link
// flags stay as they are.
void RoutingMixer::clearRouting()
{
    m_groupLabel = QStringLiteral("<No Group>");
    m_groupLabelBright = true;
    m_groupEdited = false;
    m_shownGroup = 0;
    for (int k = 1; k <= m_outputCount; ++k)
        setOutputLevel(k, rs::kOff, false);
}

void RoutingMixer::lockMasterStrip()
{
    // moveMaster and moveMasterPan stop at this flag; showRoutingMixer lifts it for the next
    // entry.
    m_masterLocked = true;
}

// --- Faders, pan and typed levels -----------------------------------------------------------

void RoutingMixer::setOutputLevel(int k, float db, bool apply)
{
    if (!validOutput(k))
        return;
    RoutingStrip &s = m_strips[size_t(k)];
    // The level comes from the value given and not back from the knob, whose whole-number
    // positions would shift it.
    s.level = rs::roundLevel(db);
    s.knobY = rs::knobForLevel(db);
    // Runs from 0 at knob 0 to -100 at full travel, so a knob at half travel gives -50.
    s.faderPosition = float(s.knobY) / rs::kFaderTravel * -100.f;
    tellStrip(k);
    // With false the edit is marked but not stored in the group. resetOutputs and normaliseOutputs
    // rely on this and store the finished mix once.
    if (apply)
        applyChange(false);
}

void RoutingMixer::outputKnobMoved(int k, bool apply)
{
    // The reverse of setOutputLevel: the knob is already placed and the level follows from it. The
    // index is not checked here, so callers must have done so.
    RoutingStrip &s = m_strips[size_t(k)];
    s.faderPosition = float(s.knobY) / rs::kFaderTravel * -100.f;
    s.level = rs::levelForKnob(s.knobY);
    tellStrip(k);
    if (apply)
        applyChange(true);
}

void RoutingMixer::setMasterLevel(float db)
{
    // Updates the strip only; applyMasterLevel is the step that reaches the entry and the player.
    RoutingStrip &m = m_strips[0];
    m.level = db;
    m.knobY = rs::knobForLevel(db);
    m.faderPosition = float(m.knobY) / rs::kFaderTravel * -100.f;
    tellStrip(0);
}

void RoutingMixer::setMasterPan(float pan)
{
    RoutingStrip &m = m_strips[0];
    m.pan = std::clamp(pan, -100.f, 100.f);
    m.panKnobX = rs::panKnobFor(m.pan);
    tellStrip(0);
}

void RoutingMixer::pressOutput(int k, bool shift)
{
    // Hidden strips cannot be grabbed, and moveOutput ignores a strip that was not grabbed.
    if (!validOutput(k) || !m_stripsShown)
        return;
    m_strips[size_t(k)].faderDragging = true;
    // With shift the whole mix moves, so the level of every strip is noted as the base for the
    // drag.
    if (shift) {
        for (RoutingStrip &s : m_strips)
            s.dragStartLevel = s.level;
        m_groupMoveActive = true;
    }
    // -1 lies outside the fader's travel, so the first move within it is not taken for a repeat.
    m_lastDragY = -1;
}

// While one of these is alive, liveOutput collects levels instead of sending them, and the
// destructor sends them together. Batches may nest. The end of an inner one sends what has
// gathered so far, so pushStripsLive has delivered its levels before takeOverPlayer goes on, even
// inside moveOutput's batch.
class RoutingMixer::LiveBatch
{
public:
    explicit LiveBatch(RoutingMixer &mixer)
        : m_mixer(mixer)
    {
        ++m_mixer.m_liveBatches;
    }
    ~LiveBatch()
    {
        --m_mixer.m_liveBatches;
        m_mixer.sendLiveBatch();
    }
    LiveBatch(const LiveBatch &) = delete;
    LiveBatch &operator=(const LiveBatch &) = delete;

private:
    RoutingMixer &m_mixer;
};

// Handles one step of a fader drag: the grabbed output first, then its linked partner, then the
// others if shift was held at the grab.
void RoutingMixer::moveOutput(int k, int knobY)
{
    if (!validOutput(k) || !m_strips[size_t(k)].faderDragging || knobY == m_lastDragY)
        return;
    const LiveBatch batch(*this);
    RoutingStrip &s = m_strips[size_t(k)];
    s.knobY = std::clamp(knobY, 0, rs::kFaderTravel);
    const int partner = s.partner;
    // Sets the strip's level and takes the player over if needed. applyOutputLevel has to follow,
    // as it copies that level to the entry and the player.
    outputKnobMoved(k, true);
    applyOutputLevel(k);
    if (s.linked && validOutput(partner)) {
        m_strips[size_t(partner)].knobY = s.knobY;
        outputKnobMoved(partner, true);
        applyOutputLevel(partner);
    }
    if (m_groupMoveActive) {
        // Every step starts from the levels at the grab, so an output held at a bound gets
        // its distance back when the drag returns.
        const float delta = s.level - s.dragStartLevel;
        for (int j = 1; j <= m_outputCount; ++j) {
            const RoutingStrip &o = m_strips[size_t(j)];
            // The grabbed output is already set, and outputs that were off at the grab stay off.
            // If the grabbed one went from -10 to -16, delta is -6, and another that began at -20
            // is worked out from -20 and -6. A linked partner that was on passes through here too,
            // so its own start level decides in the end.
            if (j == k || o.dragStartLevel <= rs::kOff)
                continue;
            setOutputLevel(j, rs::groupMoveLevel(o.dragStartLevel, delta), true);
            applyOutputLevel(j);
        }
    }
    // The position is kept as it came in, before clamping, to match the comparison at the top.
    m_lastDragY = knobY;
}

void RoutingMixer::releaseOutput(int k)
{
    if (validOutput(k))
        m_strips[size_t(k)].faderDragging = false;
    // Ends the shift drag even when the index is not a valid output.
    m_groupMoveActive = false;
}

void RoutingMixer::pressMaster()
{
    m_strips[0].faderDragging = true;
    m_lastDragY = -1;
}

void RoutingMixer::moveMaster(int knobY)
{
    RoutingStrip &m = m_strips[0];
    if (m_masterLocked || !m.faderDragging || knobY == m_lastDragY || m_groupsOnly)
        return;
    m.knobY = std::clamp(knobY, 0, rs::kFaderTravel);
    m.faderPosition = float(m.knobY) / rs::kFaderTravel * -100.f;
    m.level = rs::levelForKnob(m.knobY);
    tellStrip(0);
    // Must come before applyMasterLevel, which sends the level to a playing player only if that
    // player carries the selected cue; taking over is what sets the player's cue.
    takeOverPlayer();
    applyMasterLevel();
    m_lastDragY = knobY;
}

void RoutingMixer::releaseMaster()
{
    m_strips[0].faderDragging = false;
}

void RoutingMixer::moveMasterPan(int panKnobX)
{
    if (m_masterLocked || m_groupsOnly)
        return;
    RoutingStrip &m = m_strips[0];
    m.panKnobX = std::clamp(panKnobX, rs::kPanLeft, rs::kPanRight);
    // Computed from the clamped knob, so knob and value agree at both ends.
    m.pan = rs::panForKnob(m.panKnobX);
    tellStrip(0);
    applyMasterPan();
}

void RoutingMixer::centreMasterPan()
{
    if (m_groupsOnly)
        return;
    setMasterPan(0);
    applyMasterPan();
}

void RoutingMixer::typeOutputLevel(int k, const QString &text)
{
    if (!validOutput(k))
        return;
    setOutputLevel(k, rs::typedLevel(text), true);
    // setOutputLevel has marked the edit without storing it; this call puts the mix into the
    // group.
    applyChange(true);
    applyOutputLevel(k);
    const RoutingStrip &s = m_strips[size_t(k)];
    if (s.linked && validOutput(s.partner)) {
        // The partner gets the level the strip ended up with, not the typed text, so the pair
        // matches after rounding.
        setOutputLevel(s.partner, s.level, true);
        applyOutputLevel(s.partner);
    }
}

// Common end of an output edit: claims the player, stores the mix in the shown group if asked, and
// on the first change to a group lights Revert. Later changes find m_groupEdited set and skip that
// step.
void RoutingMixer::applyChange(bool groupStore)
{
    takeOverPlayer();
    if (groupStore)
        storeMixInGroup(m_shownGroup);
    if (m_shownGroup != 0 && !m_groupEdited) {
        m_groupEdited = true;
        if (!m_revertLit)
            setRevert(true);
    }
}

void RoutingMixer::takeOverPlayer()
{
    // The group page shows no entry, so it never takes a player over.
    if (m_firstEditDone || !entryShown())
        return;
    // Set before the cue is compared, so the check is made once for each entry shown, whether or
    // not it leads to a takeover.
    m_firstEditDone = true;
    PlayerState *s = shownState();
    // The player still carries another cue's mix, so sending the edited level alone would leave
    // the two mixed. All strips are pushed, then the player is marked with this cue.
    if (s && s->cueIndex != m_shownCue) {
        pushStripsLive();
        s->cueIndex = int16_t(m_shownCue);
        callHook(hooks.playerMixerChanged, m_shownPlayer);
    }
}

// Writes the level to the entry in every case, but sends it to the player only while that player
// is playing the selected cue. Without a selectedCue hook the selection counts as -1.
void RoutingMixer::applyMasterLevel()
{
    if (PlayerEntry *e = shownEntry())
        e->level() = m_strips[0].level;
    const PlayerState *s = shownState();
    const int selected = hooks.selectedCue ? hooks.selectedCue() : -1;
    if (s && s->playing && s->cueIndex == selected)
        callHook(hooks.setPlayerLevel, m_shownPlayer, m_strips[0].level);
    if (m_shownCue == selected && askHook(hooks.wavPlayerLoaded))
        callHook(hooks.refreshPlayerLevel, m_shownPlayer);
    callHook(hooks.playerMixerChanged, m_shownPlayer);
}

void RoutingMixer::applyMasterPan()
{
    // The entry keeps whole numbers and drops the fraction: a pan of 33.7 is stored as 33, while
    // the hook below receives 33.7.
    if (PlayerEntry *e = shownEntry())
        e->pan = int16_t(m_strips[0].pan);
    callHook(hooks.setPlayerPan, m_shownPlayer, m_strips[0].pan);
    const int selected = hooks.selectedCue ? hooks.selectedCue() : -1;
    if (m_shownCue == selected && askHook(hooks.wavPlayerLoaded))
        callHook(hooks.refreshPanPosition, m_shownPlayer);
    callHook(hooks.playerMixerChanged, m_shownPlayer);
}

// The level is read from the strip at this moment, also inside a batch, so the strip must be set
// first. Outputs above 64 are not sent.
void RoutingMixer::liveOutput(int k)
{
    if (!entryShown() || k > kPlayerOutputs)
        return;
    if (m_liveBatches > 0)
        m_liveLevels.emplace_back(k, m_strips[size_t(k)].level);
    else
        callHook(hooks.setPlayerOutputLevel, m_shownPlayer, k, m_strips[size_t(k)].level);
}

void RoutingMixer::sendLiveBatch()
{
    if (m_liveLevels.empty())
        return;
    // The list is taken out before a hook runs, so a hook that causes another edit starts a new
    // list and does not disturb the one being walked.
    std::vector<std::pair<int, float>> levels = std::exchange(m_liveLevels, {});
    // One call with all levels is preferred; without that hook they go out one by one in the order
    // collected.
    if (hooks.setPlayerOutputLevels)
        hooks.setPlayerOutputLevels(m_shownPlayer, levels);
    else
        for (const auto &[k, db] : levels)
            callHook(hooks.setPlayerOutputLevel, m_shownPlayer, k, db);
    levels.clear();
    // The emptied vector goes back only if no hook has added levels meanwhile, which would be
    // lost.
    if (m_liveLevels.empty())
        m_liveLevels = std::move(levels); // its room serves the next batch
}

void RoutingMixer::applyOutputLevel(int k)
{
    if (!validOutput(k))
        return;
    // The strips can outnumber the 64 outputs an entry holds, so the index is checked before the
    // write.
    if (PlayerEntry *e = shownEntry(); e && k <= kPlayerOutputs)
        e->levels[size_t(k)] = m_strips[size_t(k)].level;
    liveOutput(k);
}

void RoutingMixer::applyAllOutputLevels()
{
    const LiveBatch batch(*this);
    // Index 0 takes the master strip's level along with the outputs.
    if (PlayerEntry *e = shownEntry())
        for (int k = 0; k <= std::min(m_outputCount, kPlayerOutputs); ++k)
            e->levels[size_t(k)] = m_strips[size_t(k)].level;
    for (int k = 1; k <= m_outputCount; ++k)
        liveOutput(k);
}

// Sends the strips to the player without writing the entry. The master goes out at once, the
// outputs together when the batch ends.
void RoutingMixer::pushStripsLive()
{
    if (!entryShown())
        return;
    const LiveBatch batch(*this);
    callHook(hooks.setPlayerLevel, m_shownPlayer, m_strips[0].level);
    for (int k = 1; k <= m_outputCount; ++k)
        liveOutput(k);
}

// Claims the player without comparing cues or waiting for a first edit, unlike takeOverPlayer.
void RoutingMixer::updateLive()
{
    if (!entryShown())
        return;
    pushStripsLive();
    if (PlayerState *s = shownState())
        s->cueIndex = int16_t(m_shownCue);
    callHook(hooks.playerMixerChanged, m_shownPlayer);
}

// Follows a change made to the entry elsewhere, and only if that entry is the one on show. The
// values are read into the strip and not written back, so this does not count as an edit.
void RoutingMixer::updateRoutingChannelLevel(int player, int cue)
{
    if (!m_open || player != m_shownPlayer || cue != m_shownCue || !entryShown())
        return;
    const PlayerEntry &e = m_show.playerEntries.at(m_shownPlayer, m_shownColumn);
    setMasterLevel(e.level());
    setMasterPan(e.pan);
}

// --- Link, mute, solo, Reset, Normalise ------------------------------------------------------

void RoutingMixer::toggleLink(int bus)
{
    if (bus < 1 || bus > m_busPanelCount)
        return;
    // The right output's flag decides for both, so the pair agrees afterwards even if it did not
    // before. Linking changes no level by itself; the partner follows at the next move or typed
    // level.
    const int16_t flag = m_strips[size_t(2 * bus)].linked ? 0 : -1;
    m_strips[size_t(2 * bus)].linked = m_strips[size_t(2 * bus - 1)].linked = flag;
    tellStrip(2 * bus - 1);
    tellStrip(2 * bus);
    storeLinkPair(bus);
    applyChange(true);
}

void RoutingMixer::storeLinkPair(int bus)
{
    for (int k : { 2 * bus - 1, 2 * bus }) {
        // Groups and entries are written only up to output 64. The flag goes to the group on show,
        // if it is in use, and to the entry as well.
        if (k > kPlayerOutputs)
            continue;
        if (m_shownGroup > 0 && groupList().inUse(m_shownGroup))
            groupsRef()[size_t(m_shownGroup)].outputLinks[size_t(k)] = m_strips[size_t(k)].linked;
        if (PlayerEntry *e = shownEntry())
            e->outputFlags[size_t(k)] = m_strips[size_t(k)].linked;
    }
}

void RoutingMixer::toggleMute()
{
    const PlayerState *s = shownState();
    if (!s || m_groupsOnly)
        return;
    // The strip is not changed here; updateMuteState picks the result up from the player.
    // toggleSolo and updateSoloState work the same way.
    callHook(s->muted ? hooks.unmutePlayer : hooks.mutePlayer, m_shownPlayer);
}

void RoutingMixer::toggleSolo()
{
    const PlayerState *s = shownState();
    if (!s || m_groupsOnly)
        return;
    callHook(s->soloed ? hooks.unsoloPlayer : hooks.soloPlayer, m_shownPlayer);
}

void RoutingMixer::updateMuteState()
{
    const PlayerState *s = shownState();
    const int16_t live = s && s->muted ? -1 : 0;
    // The strip is reported only on a real change, so repeated calls cause no needless repaints.
    if (m_strips[0].muted != live) {
        m_strips[0].muted = live;
        tellStrip(0);
    }
}

void RoutingMixer::updateSoloState()
{
    const PlayerState *s = shownState();
    const int16_t live = s && s->soloed ? -1 : 0;
    if (m_strips[0].soloed != live) {
        m_strips[0].soloed = live;
        tellStrip(0);
    }
}

void RoutingMixer::resetOutputs()
{
    // The loop changes the strips and marks the edit; the entry, the player and the group are each
    // brought up to date once, after it.
    for (int k = 1; k <= m_outputCount; ++k)
        setOutputLevel(k, rs::kOff, true);
    applyAllOutputLevels();
    storeMixInGroup(m_shownGroup);
}

void RoutingMixer::normaliseOutputs()
{
    std::vector<float> levels;
    for (int k = 1; k <= m_outputCount; ++k)
        levels.push_back(m_strips[size_t(k)].level);
    // The outputs are normalised as one set, so all levels are gathered first. Output k sits at
    // index k - 1 in this vector, which has no place for the master.
    levels = rs::normalised(levels);
    for (int k = 1; k <= m_outputCount; ++k)
        setOutputLevel(k, levels[size_t(k - 1)], true);
    applyAllOutputLevels();
    storeMixInGroup(m_shownGroup);
}

// --- Meters ----------------------------------------------------------------------------------

void RoutingMixer::refreshAllMeters()
{
    const PlayerState *s = shownState();
    const PlayerRuntime *r = hooks.playerRuntime ? hooks.playerRuntime(m_shownPlayer) : nullptr;
    // Meters run only while the player plays the cue shown here. In all other cases the bars stay
    // as they are, and killVU is what clears them.
    if (!m_open || m_groupsOnly || !s || !r || !s->playing || s->paused
        || s->cueIndex != m_shownCue)
        return;
    RoutingStrip &m = m_strips[0];
    m.meterHeight = rs::meterWithFall(rs::meterHeight(r->meterLeft), m.meterHeight);
    m.meterHeightRight = rs::meterWithFall(rs::meterHeight(r->meterRight), m.meterHeightRight);
    // Only multi routing, 2, feeds the output strips; for any other routing their bars are set to
    // 0.
    const bool multi = s->routingUsed == 2;
    const int first = std::max(m_firstVisible, 1);
    const int last = std::min(m_lastVisible, m_busPanelCount);
    for (int b = first; b <= last; ++b) {
        for (const bool left : { true, false }) {
            RoutingStrip &o = m_strips[size_t(left ? 2 * b - 1 : 2 * b)];
            // Output bars are calculated, not measured: the player's left or right reading is
            // combined with the master level, the output's level and the pan. Odd strips take the
            // left reading, even ones the right.
            const int value = multi ? rs::outputMeterValue(left ? r->meterLeft : r->meterRight,
                                                           m.level, o.level, m.pan, left)
                                    : 0;
            o.meterHeight = multi ? rs::meterWithFall(rs::meterHeight(value), o.meterHeight) : 0;
        }
    }
    callHook(metersChanged);
}

// Sets the bars to 0 at once, without the gradual fall that meterWithFall gives.
void RoutingMixer::killVU()
{
    for (RoutingStrip &s : m_strips)
        s.meterHeight = s.meterHeightRight = 0;
    callHook(metersChanged);
}

void RoutingMixer::testMeterChanged(int value)
{
    if (!validOutput(1) || m_strips.size() < 2)
        return;
    int &h = m_strips[1].meterHeight;
    // The test value is scaled by ten before conversion, so 50 goes in as 500. It moves the first
    // output's bar only.
    h = rs::meterWithFall(rs::meterHeight(value * 10), h);
    callHook(metersChanged);
}

void RoutingMixer::testMeterScrolled(int value)
{
    if (m_strips.empty())
        return;
    const int height = rs::meterHeight(value * 10);
    // Drives the bar of the master and of every output alike; the master's right bar is handled
    // separately below.
    for (int k = 0; k <= m_outputCount && size_t(k) < m_strips.size(); ++k)
        m_strips[size_t(k)].meterHeight
            = rs::meterWithFall(height, m_strips[size_t(k)].meterHeight);
    m_strips[0].meterHeightRight = rs::meterWithFall(height, m_strips[0].meterHeightRight);
    callHook(metersChanged);
}

void RoutingMixer::updateRoutingMixer()
{
    const PlayerState *s = shownState();
    // refreshAllMeters returns early for a stopped or paused player, so without this the bars
    // would freeze at their last height.
    if (!s || !s->playing || s->paused)
        killVU();
}

} // namespace kvx

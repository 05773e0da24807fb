/*
 * Keeps a display record per player strip and turns operator moves on it into levels and pans for
 * the players and cue entries. A redraw picks the playing player, else the selected cue's entry,
 * else an empty look, and notes in the record which cue the strip is bound to. The set functions
 * change just the record and report it through the hooks; the apply functions take the value
 * already in the record and push it to the player and, with link on, into the bound cue's entry.
 * So a set, or a knob conversion, has to come before its apply. Hooks that are not assigned are
 * skipped.
 */
#include "audio/live_mixer/live_mixer.h"

#include "audio/control/player_entry.h"
#include "audio/editor/mixer_fade_cue.h"
#include "audio/engine/player_state.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "platform/ui/prompter.h"
#include "show/conversions.h"
#include "show/show_data.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvx {

namespace rs = routingstrips;

namespace {

constexpr uint32_t kLightGreen = 0x80FF80;
constexpr uint32_t kDarkGreen = 0x008000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kLightCyan = 0x80FFFF;
constexpr int kCueRefreshTickMs = 50;
constexpr int kCueRefreshTicks = 6; // about 300 ms after the last change
constexpr int kStripFadeSeconds = 7;

// One caption row for a stored entry's action. A null wide text means the entry's own file name is
// shown instead.
struct ActionText
{
    const char *wide;
    const char *narrow;
    uint32_t colour;
    bool blank; // the action carries no level
};

// Indexed directly by PlayerEntry::action, so the row order must match the action values. Action
// 5, for example, shows "-CANCEL LOOP-", or "-CANC LP-" in narrow mode, and locks the level.
// Values outside the table fall back to the no-file text.
const ActionText kActions[] = {
    { nullptr, nullptr, kDarkGreen, false }, // play: the file name
    { "-STOP-", "-STOP-", kRed, true },
    { "-FADE-", "-FADE-", kDarkGreen, false },
    { "-PAUSE-", "-PAUSE-", kYellow, true },
    { "-RESUME-", "-RESUME-", kYellow, true },
    { "-CANCEL LOOP-", "-CANC LP-", kLightCyan, true },
    { "-GRP FADE-", "-GRP FADE-", kDarkGreen, false },
    { "-GRP XFADE-", "-GRP XFAD-", kDarkGreen, false },
    { "-ALL FADE-", "-ALL FADE-", kDarkGreen, false },
    { "-ALL XFADE-", "-ALL XFAD-", kDarkGreen, false },
    { "-DUCK18-", "-DUCK18-", kDarkGreen, false },
    { "-UN-DUCK-", "-UN-DUCK-", kDarkGreen, false },
};

QString noFileText(bool narrow)
{
    return narrow ? QStringLiteral("<No File>") : QStringLiteral("<No File Playing>");
}

QString panCaption(float pan)
{
    return rs::panText(int(std::floor(pan)));
}

} // namespace

LiveMixer::LiveMixer(ShowData &show)
    : m_show(show)
{
    m_cueRefreshTimer.setIntervalMs(kCueRefreshTickMs);
    m_cueRefreshTimer.setTimeoutHandler([this] { cueRefreshTick(); });
    m_updateTimer.setIntervalMs(30);
    m_updateTimer.setTimeoutHandler([this] {
        redrawAllStrips();
        m_rangeChanged = false;
    });
    defaultMixerSettings(false, false);
}

// Numbers outside 1..stripCount get a shared blank record, so a caller may ask for any strip. A
// reference to a real strip lasts until defaultMixerSettings rebuilds the list.
const MixerStrip &LiveMixer::strip(int s) const
{
    static const MixerStrip none;
    return s >= 1 && s <= stripCount() ? m_strips[size_t(s)] : none;
}

// --- The window's life ----------------------------------------------------------------------

void LiveMixer::defaultMixerSettings(bool link, bool narrow)
{
    const int count = hooks.playerCount ? std::clamp(hooks.playerCount(), 0, 64) : 64;
    // Slot 0 is a placeholder so that strip numbers index the vector directly. stripCount() is the
    // size less one, so the vector must never be left empty.
    m_strips.assign(size_t(count) + 1, MixerStrip {});
    m_firstVisible = 1;
    // Until a layout has worked out the real range, all strips count as visible, so tell() holds
    // none of them back. The scroll position and viewport width are not reset here.
    m_lastVisible = count;
    m_linkOn = link;
    m_narrow = narrow;
    m_groupDragging = m_boundsHit = m_warningShown = false;
}

void LiveMixer::load(bool link, bool narrow)
{
    // This comes first because it replaces all strip records; the layout needs their number, and
    // the names and redraws below would otherwise be wiped.
    defaultMixerSettings(link, narrow);
    // A width is known only after an earlier layout. layoutMixer takes the client width and
    // subtracts the master section, so that is added back here.
    if (m_viewportWidth > 0)
        layoutMixer(m_viewportWidth + livemixer::kMasterWidth);
    refreshNames();
    updatePlayerMixerAll(0);
    updateSoloState();
    updateMuteState();
    updateSoloAddState();
    m_ready = true;
}

// --- Layout and scrolling -------------------------------------------------------------------

void LiveMixer::layoutMixer(int clientWidth)
{
    m_viewportWidth = std::max(0, clientWidth - livemixer::kMasterWidth);
    // A wider viewport lowers the scroll maximum. With a row of 1000 pixels and a viewport grown
    // to 700, an old scroll of 400 is pulled back to 300.
    m_scroll = std::clamp(m_scroll, 0, scrollMaximum());
    updateVisibleRange();
}

void LiveMixer::scrollMixerStrips(int scrollValue)
{
    m_scroll = std::clamp(scrollValue, 0, scrollMaximum());
    updateVisibleRange();
}

void LiveMixer::updateVisibleRange()
{
    // The scroll is negated because the range is worked out from where the row's left edge lies:
    // scrolled by 300, the row starts at -300.
    const livemixer::VisibleRange r = livemixer::visibleRange(-m_scroll, m_viewportWidth, m_narrow);
    if (r.first == m_firstVisible && r.last == m_lastVisible)
        return;
    m_firstVisible = r.first;
    m_lastVisible = r.last;
    m_rangeChanged = true;
    // Strips that scrolled into view are drawn once the scrolling pauses.
    m_updateTimer.start();
}

void LiveMixer::setNarrowMode(bool narrow)
{
    if (narrow == m_narrow)
        return;
    // The mode must change before the scroll is clamped, since rowWidth() and so scrollMaximum()
    // depend on it. The full redraw below is needed because several file captions have a shorter
    // narrow form.
    m_narrow = narrow;
    call(hooks.storeNarrow, narrow);
    m_scroll = std::clamp(m_scroll, 0, scrollMaximum());
    updateVisibleRange();
    updatePlayerMixerAll(0);
    tell(0);
    tellMaster();
}

// --- Strip redraws --------------------------------------------------------------------------

PlayerState *LiveMixer::state(int p) const
{
    // Gives null when the hook is missing, there is no list or the number is out of range; callers
    // have to check. The pointer goes into the list itself, so it must not be kept across a change
    // of its size.
    std::vector<PlayerState> *states = hooks.playerStates ? hooks.playerStates() : nullptr;
    return states && p >= 0 && size_t(p) < states->size() ? &(*states)[size_t(p)] : nullptr;
}

int LiveMixer::cueColumn(int cue) const
{
    // Index 0 stands for no cue, and a result of 0 for no audio column, so callers test for a
    // column above 0.
    const std::vector<CueRecord> &cues = m_show.cueArray;
    return cue > 0 && size_t(cue) < cues.size() ? cues[size_t(cue)].playerColumn : 0;
}

QString LiveMixer::cueNumber(int cue) const
{
    const std::vector<CueRecord> &cues = m_show.cueArray;
    return cue > 0 && size_t(cue) < cues.size() ? cues[size_t(cue)].cueNumber : QString();
}

// Follows the cue the strip is bound to, not the selection: while a player plays cue 5 and cue 8
// is selected, linked moves are written to cue 5.
PlayerEntry *LiveMixer::boundEntry(int s)
{
    // A cue without audio has no entry to write into.
    const int column = cueColumn(at(s).boundCue);
    return column > 0 ? &m_show.playerEntries.entry(s, column) : nullptr;
}

void LiveMixer::updatePlayerMixerChan(int s)
{
    if (!validStrip(s))
        return;
    PlayerState *p = state(s);
    if (!p)
        return;
    // Besides the picture, the branches below settle where later moves go. entryBound is -1 for a
    // live or stored strip and 0 for an empty one, and boundCue names the cue whose entry linked
    // moves change. An empty strip keeps its old boundCue, so entryBound must be tested before
    // boundCue is used.
    MixerStrip &m = at(s);
    const int selected = hooks.selectedCue ? hooks.selectedCue() : 0;
    const int column = cueColumn(selected);
    // A live change not saved before the redraw is no longer written back.
    p->levelChanged = 0;
    // Cleared ahead of the branches because showEntryStrip may set it again for an action without
    // a level.
    m.levelLocked = 0;
    if (p->playing) {
        m.boundCue = p->cueIndex;
        m.entryBound = -1;
        showLiveStrip(s, *p);
        if (p->paused)
            resetVU(s);
    } else if (column > 0 && m_show.playerEntries.at(s, column).inUse) {
        m.boundCue = int16_t(selected);
        m.entryBound = -1;
        // The redraw also writes to an idle player's state: its cue index follows the selection,
        // and goes to 0 when the strip is empty.
        p->cueIndex = int16_t(selected);
        showEntryStrip(s, column);
        resetVU(s);
    } else {
        m.entryBound = 0;
        p->cueIndex = 0;
        showEmptyStrip(s);
        resetVU(s);
    }
    tell(s);
}

void LiveMixer::showLiveStrip(int s, const PlayerState &p)
{
    MixerStrip &m = at(s);
    m.fileText = p.fileName;
    m.cueText = cueNumber(p.cueIndex);
    // The saved text comes from the playing cue's entry while the current text comes from the
    // player, so the two differ after a move made with link off.
    m.savedText = rs::levelText(m_show.playerEntries.at(s, cueColumn(p.cueIndex)).level());
    m.fileColour = m.cueColour = m.savedColour = m.currentColour = kLightGreen;
    setStripLevel(s, p.level(), false);
    setStripPan(s, p.pan, false);
    call(hooks.channelNameChanged, s, m.fileText);
}

void LiveMixer::showEntryStrip(int s, int column)
{
    MixerStrip &m = at(s);
    const PlayerEntry &e = m_show.playerEntries.at(s, column);
    const int selected = hooks.selectedCue ? hooks.selectedCue() : 0;
    m.cueText = cueNumber(selected);
    m.savedText = rs::levelText(e.level());
    m.cueColour = m.savedColour = m.currentColour = kLightGreen;
    setStripLevel(s, e.level(), false);
    setStripPan(s, e.pan, false);
    // The action is range-checked before it indexes the table; an unknown one leaves the pointer
    // null and gets the no-file text in dark green.
    const bool known = e.action >= 0 && size_t(e.action) < std::size(kActions);
    const ActionText *a = known ? &kActions[size_t(e.action)] : nullptr;
    if (!a)
        m.fileText = noFileText(m_narrow);
    else if (!a->wide)
        m.fileText = e.fileName;
    else
        m.fileText = QString::fromLatin1(m_narrow ? a->narrow : a->wide);
    m.fileColour = a ? a->colour : kDarkGreen;
    if (a && a->blank) {
        // Must follow setStripLevel, which fills currentText with a number that the dashes then
        // replace. The lock makes moveFader, movePan and groupMove pass over this strip.
        lockStripLevel(s);
        m.savedText = m.currentText = QStringLiteral("- -");
    }
    call(hooks.channelNameChanged, s, m.fileText);
}

void LiveMixer::showEmptyStrip(int s)
{
    MixerStrip &m = at(s);
    m.fileText = noFileText(m_narrow);
    m.cueText = m.savedText = QStringLiteral("- -");
    m.fileColour = m.cueColour = m.savedColour = m.currentColour = kDarkGreen;
    setStripLevel(s, rs::kOff, false);
    setStripPan(s, 0, false);
    call(hooks.channelNameChanged, s, m.fileText);
}

void LiveMixer::updatePlayerMixerAll(int s)
{
    // Strip 0 means all strips and ends in one full controller refresh; a single strip sends
    // feedback for its own channel only.
    if (s == 0) {
        for (int k = 1; k <= stripCount(); ++k)
            updatePlayerMixerChan(k);
    } else {
        updatePlayerMixerChan(s);
    }
    showLinkState();
    if (s == 0)
        call(hooks.refreshControllerFeedback);
    else if (validStrip(s))
        call(hooks.sendChannelFeedback, s);
}

void LiveMixer::updatePlayerMixerLevel(int s, bool send)
{
    if (!validStrip(s))
        return;
    const PlayerState *p = state(s);
    if (!p)
        return;
    // Light refresh of level and pan alone: the binding, lock, file name and colours stay as the
    // last updatePlayerMixerChan left them. It chooses between player and stored entry in the same
    // order as that function.
    if (p->playing) {
        setStripLevel(s, p->level(), send);
        setStripPan(s, p->pan, send);
    } else {
        const int column = cueColumn(hooks.selectedCue ? hooks.selectedCue() : 0);
        const PlayerEntry &e = m_show.playerEntries.at(s, column);
        if (column <= 0 || !e.inUse)
            return; // an empty strip keeps showing nothing
        setStripLevel(s, e.level(), send);
        setStripPan(s, e.pan, send);
    }
    tell(s);
}

void LiveMixer::redrawAllStrips()
{
    // Unlike updatePlayerMixerAll(0), this leaves out the link state and the controller feedback.
    for (int k = 1; k <= stripCount(); ++k)
        updatePlayerMixerChan(k);
}

void LiveMixer::updateMuteState()
{
    bool any = false;
    for (int s = 1; s <= stripCount(); ++s) {
        const PlayerState *p = state(s);
        const bool muted = p && p->muted;
        any = any || muted;
        MixerStrip &m = at(s);
        // A strip's change is reported once; redrawing the same state sends nothing.
        if (muted != bool(m.muteShown)) {
            m.muteShown = muted ? -1 : 0;
            call(hooks.channelMute, s, muted);
            tell(s);
        }
    }
    // The master shows muted as soon as one strip is. Its hook is called on each update, even when
    // nothing changed, unlike the per-strip ones.
    m_masterMuteShown = any;
    call(hooks.masterMute, any);
    tellMaster();
}

void LiveMixer::updateSoloState()
{
    for (int s = 1; s <= stripCount(); ++s) {
        const PlayerState *p = state(s);
        const bool soloed = p && p->soloed;
        MixerStrip &m = at(s);
        if (soloed != bool(m.soloShown)) {
            m.soloShown = soloed ? -1 : 0;
            call(hooks.channelSolo, s, soloed);
            tell(s);
        }
    }
    // Taken from the hook and not gathered from the strips as the master mute is.
    m_masterSoloShown = hooks.soloActive && hooks.soloActive();
    call(hooks.masterSolo, m_masterSoloShown);
    tellMaster();
}

void LiveMixer::updateSoloAddState()
{
    m_soloAddShown = hooks.soloAddMode && hooks.soloAddMode();
    tellMaster();
}

void LiveMixer::refreshNames()
{
    for (int s = 1; s <= stripCount(); ++s) {
        const QString name = hooks.playerName ? hooks.playerName(s) : QString();
        // A player without a name is shown by number, such as "Player 3".
        at(s).nameText = name.isEmpty() ? QStringLiteral("Player %1").arg(s) : name;
    }
    tell(0);
}

// --- Fader and pan --------------------------------------------------------------------------

void LiveMixer::setStripLevel(int s, float db, bool send)
{
    // Level, fader, knob and text are derived together from one dB value so they cannot disagree.
    // The record keeps the rounded level, while the knob, the fader and the hook get the value as
    // passed. The player is not touched.
    MixerStrip &m = at(s);
    m.level = rs::roundLevel(db);
    m.faderPosition = float(conversions::dbToFader(db));
    m.knobY = float(rs::knobForLevel(db));
    m.currentText = rs::levelText(m.level);
    call(hooks.channelLevelChanged, s, db, send);
}

void LiveMixer::setStripPan(int s, float pan, bool send)
{
    MixerStrip &m = at(s);
    m.pan = pan;
    m.panKnobX = float(rs::panKnobFor(pan));
    m.panText = panCaption(pan);
    call(hooks.channelPanChanged, s, pan, send);
}

void LiveMixer::lockStripLevel(int s)
{
    at(s).levelLocked = -1;
}

void LiveMixer::stripLevelFromKnob(int s)
{
    // The reverse of setStripLevel, for a dragged knob. Knob y grows downwards and the fader
    // position runs from 0 at the top to -100 at full travel, so half way gives -50. The level is
    // read for a whole pixel: y 40.7 counts as 40.
    MixerStrip &m = at(s);
    m.faderPosition = m.knobY / rs::kFaderTravel * -100.f;
    m.level = rs::levelForKnob(int(m.knobY));
    m.currentText = rs::levelText(m.level);
}

void LiveMixer::stripPanFromKnob(int s)
{
    MixerStrip &m = at(s);
    m.pan = rs::panForKnob(int(m.panKnobX));
    m.panText = panCaption(m.pan);
}

void LiveMixer::pressFader(int s, int x, int y, bool shiftOnly)
{
    if (!validStrip(s))
        return;
    MixerStrip &m = at(s);
    m_warningShown = false;
    // Remembering the distance to the pointer keeps the knob from jumping when grabbed. With the
    // knob at 50 and a press at 58 the offset is -8, so a move to 70 puts the knob at 62.
    m.grabOffsetX = m.knobX - float(x);
    m.grabOffsetY = m.knobY - float(y);
    const float kx = float(x) - m.knobX;
    const float ky = float(y) - m.knobY;
    // Only a press on the knob grabs it.
    if (kx < 0 || ky < 0 || kx >= livemixer::kFaderKnobWidth || ky >= livemixer::kFaderKnobHeight)
        return;
    m.faderDragging = -1;
    if (shiftOnly) {
        // The snapshot covers all strips, the dragged one included, because groupMove measures
        // from these start levels.
        for (MixerStrip &k : m_strips)
            k.dragStartLevel = k.level;
        m_groupDragging = true;
    }
}

void LiveMixer::moveFader(int s, int x, int y)
{
    Q_UNUSED(x)
    if (!validStrip(s) || !at(s).faderDragging || at(s).levelLocked)
        return;
    MixerStrip &m = at(s);
    // Cleared on each move so that the warning goes away once a group drag is back within range.
    m_boundsHit = false;
    m.knobY = std::clamp(float(y) + m.grabOffsetY, 0.f, float(rs::kFaderTravel));
    // The level must be taken from the knob first, since applyStripLevel pushes m.level and
    // groupMove then measures its delta from it.
    stripLevelFromKnob(s);
    applyStripLevel(s, true);
    tell(s);
    if (m_groupDragging)
        groupMove(s);
}

void LiveMixer::groupMove(int dragged)
{
    const MixerStrip &d = at(dragged);
    // The delta is counted from the start of the grab, not from the last move, so strips that met
    // a limit regain their offset when the drag turns back. Dragging from -10 to -4 gives +6: a
    // strip at -20 goes to -14, while one at -3 would need +3 and raises the warning. Back at +2
    // it stands at -1.
    m_groupDelta = d.level - d.dragStartLevel;
    for (int s = 1; s <= stripCount(); ++s) {
        // Strips that were off when the grab began stay off; an entry whose action carries
        // no level (stop, pause, resume, cancel loop) has none to move.
        if (s == dragged || at(s).dragStartLevel <= rs::kOff || at(s).levelLocked)
            continue;
        const float wanted = at(s).dragStartLevel + m_groupDelta;
        if (wanted < rs::kOff || wanted > 0.f)
            m_boundsHit = true;
        // This moves the knob and text without sending; applyStripLevel then reaches the player
        // and reports the same level with sending on.
        setStripLevel(s, rs::groupMoveLevel(at(s).dragStartLevel, m_groupDelta), false);
        applyStripLevel(s, true);
        tell(s);
    }
    showBoundsWarning(m_boundsHit);
}

void LiveMixer::releaseFader(int s)
{
    if (validStrip(s))
        at(s).faderDragging = 0;
    // Ends the group drag whichever strip is released, even for a number out of range, so no later
    // move can drag the others along.
    m_groupDragging = false;
    showBoundsWarning(false);
}

void LiveMixer::showBoundsWarning(bool hit)
{
    if (hit == m_warningShown)
        return;
    // Set before captionChanged is called, as caption() reads it. Returning early on no change
    // means the strips are recoloured only when the warning comes or goes. Empty strips keep their
    // dark green.
    m_warningShown = hit;
    for (int s = 1; s <= stripCount(); ++s) {
        MixerStrip &m = at(s);
        if (m.entryBound) {
            m.savedColour = m.currentColour = hit ? kRed : kLightGreen;
            tell(s);
        }
    }
    call(captionChanged);
}

void LiveMixer::pressPan(int s, int x, int y)
{
    if (!validStrip(s))
        return;
    MixerStrip &m = at(s);
    // Same grab offset as on the fader; a press beside the knob starts no drag.
    m.panGrabOffsetX = m.panKnobX - float(x);
    m.panGrabOffsetY = m.panKnobY - float(y);
    const float kx = float(x) - m.panKnobX;
    const float ky = float(y) - m.panKnobY;
    if (kx >= 0 && ky >= 0 && kx < livemixer::kPanKnobWidth && ky < livemixer::kPanKnobHeight)
        m.panDragging = -1;
}

void LiveMixer::movePan(int s, int x, int y)
{
    Q_UNUSED(y)
    if (!validStrip(s) || !at(s).panDragging || at(s).levelLocked)
        return;
    MixerStrip &m = at(s);
    m.panKnobX = std::clamp(float(x) + m.panGrabOffsetX, float(rs::kPanLeft), float(rs::kPanRight));
    stripPanFromKnob(s);
    applyStripPan(s, true);
    tell(s);
}

void LiveMixer::releasePan(int s)
{
    if (validStrip(s))
        at(s).panDragging = 0;
}

void LiveMixer::centreStripPan(int s)
{
    if (!validStrip(s))
        return;
    // Puts the knob and text in the middle without sending; the apply that follows reaches the
    // player and sends.
    setStripPan(s, 0, false);
    applyStripPan(s, true);
    tell(s);
}

void LiveMixer::markStripChanged(int s)
{
    // An empty strip's moves are not changes a save could write back.
    if (at(s).entryBound)
        if (PlayerState *p = state(s))
            p->levelChanged = -1;
}

void LiveMixer::applyStripLevel(int s, bool send)
{
    MixerStrip &m = at(s);
    // With link on, the move becomes part of the stored cue at once. Say the strip plays cue 5
    // while cue 8 is selected: cue 5's entry is changed, the player level display is not
    // refreshed, the routing hook is given cue 8 and the timeline hook cue 5. With link off, or on
    // an empty strip, the entry stays as it is, but the player is still set below.
    if (m_linkOn && m.entryBound) {
        if (PlayerEntry *e = boundEntry(s)) {
            e->level() = m.level;
            const int selected = hooks.selectedCue ? hooks.selectedCue() : 0;
            if (m.boundCue == selected)
                call(hooks.refreshPlayerLevel, s);
            call(hooks.updateRoutingChannelLevel, s, selected);
            const PlayerState *p = state(s);
            call(hooks.updateTimelineLevel, s, p && p->playing ? int(m.boundCue) : selected);
            m.savedText = rs::levelText(e->level());
            queueCueRefresh(s);
        }
    }
    markStripChanged(s);
    call(hooks.setPlayerLevel, s, m.level);
    call(hooks.channelLevelChanged, s, m.level, send);
}

void LiveMixer::applyStripPan(int s, bool send)
{
    MixerStrip &m = at(s);
    if (m_linkOn && m.entryBound) {
        if (PlayerEntry *e = boundEntry(s)) {
            // The entry holds whole pan steps while the player gets the exact value: 12.6 is
            // stored as 13 and played as 12.6.
            e->pan = int16_t(std::lround(m.pan));
            const int selected = hooks.selectedCue ? hooks.selectedCue() : 0;
            if (m.boundCue == selected)
                call(hooks.refreshPanPosition, s);
            call(hooks.updateRoutingChannelLevel, s, selected);
        }
    }
    markStripChanged(s);
    call(hooks.setPlayerPan, s, m.pan);
    call(hooks.channelPanChanged, s, m.pan, send);
}

void LiveMixer::queueCueRefresh(int s)
{
    m_cueRefreshTimer.setEnabled(true);
    // Each change restarts the count, so during a steady drag the refresh waits until the moves
    // stop. A cue is queued once, however many of its strips move.
    m_cueRefreshTicks = 0;
    const int cue = at(s).boundCue;
    if (std::find(m_pendingCues.begin(), m_pendingCues.end(), cue) == m_pendingCues.end())
        m_pendingCues.push_back(cue);
}

void LiveMixer::cueRefreshTick()
{
    if (++m_cueRefreshTicks < kCueRefreshTicks)
        return;
    // The queue is emptied and the timer stopped before the hooks run, so a change queued by one
    // of them starts a new wait instead of altering the list being walked. Outside the expanded
    // view the collected cues are simply dropped.
    const std::vector<int> cues = std::exchange(m_pendingCues, {});
    m_cueRefreshTimer.stop();
    m_cueRefreshTicks = 0;
    if (hooks.expandedView && hooks.expandedView())
        for (int cue : cues)
            call(hooks.editSpecifiedCue, cue);
}

// --- Buttons --------------------------------------------------------------------------------

void LiveMixer::toggleStripMute(int s)
{
    if (!validStrip(s))
        return;
    // Decides by the mute the strip shows, which updateMuteState keeps up to date; the solo button
    // asks the player's state instead.
    call(at(s).muteShown ? hooks.unmutePlayer : hooks.mutePlayer, s);
}

void LiveMixer::toggleStripSolo(int s)
{
    const PlayerState *p = validStrip(s) ? state(s) : nullptr;
    if (p)
        call(p->soloed ? hooks.unsoloPlayer : hooks.soloPlayer, s);
}

void LiveMixer::fadeStripPlayer(int s)
{
    const PlayerState *p = validStrip(s) ? state(s) : nullptr;
    if (p && p->playing)
        call(hooks.fadePlayer, s, kStripFadeSeconds);
}

void LiveMixer::toggleLink()
{
    // Switching link on writes nothing to the entries by itself; a strip's level gets there with
    // its next move.
    m_linkOn = !m_linkOn;
    call(hooks.storeLink, m_linkOn);
    showLinkState();
}

void LiveMixer::showLinkState()
{
    call(hooks.masterLink, m_linkOn);
    tellMaster();
}

void LiveMixer::toggleSoloAddMode()
{
    // The mode is asked for afresh; the shown flag changes only when updateSoloAddState is called.
    const bool on = hooks.soloAddMode && hooks.soloAddMode();
    call(on ? hooks.soloAddOff : hooks.soloAddOn);
}

void LiveMixer::restoreMixerAll()
{
    // Comes before the redraw so that the strips read the levels the players have afterwards. The
    // redraw also clears the players' change marks.
    call(hooks.reapplyRouting);
    updatePlayerMixerAll(0);
}

void LiveMixer::saveMixerChanges()
{
    call(hooks.storeLiveLevels);
    call(hooks.refreshPlayerDisplays);
}

bool LiveMixer::createMixerCue()
{
    std::vector<PlayerState> *states = hooks.playerStates ? hooks.playerStates() : nullptr;
    bool playing = false;
    // A missing list leaves playing false, so the function returns before the list is dereferenced
    // further down.
    for (int s = 1; states && s <= stripCount() && size_t(s) < states->size(); ++s)
        playing = playing || (*states)[size_t(s)].playing;
    if (!playing) {
        // The button's pressed picture is taken back before the message appears.
        releaseMaster();
        showMessage(PromptIcon::Warning, QStringLiteral("Create Mixer Cue"),
                    QStringLiteral("No Active Mixer Channels to Store!"));
        return false;
    }
    const int cue
        = hooks.autoInsertCue ? hooks.autoInsertCue(QStringLiteral("Live Mixer Fade Cue")) : 0;
    // Without a new cue a GO would fire whatever cue is next in a running show.
    if (cue <= 0) {
        releaseMaster();
        return false;
    }
    MixerFadeCueHooks fadeHooks;
    fadeHooks.addExpanded = hooks.addExpanded;
    fadeHooks.refreshPlayerDisplays = hooks.refreshPlayerDisplays;
    // The cue has to be filled before GO is called, as that is what sets it off.
    buildMixerFadeCue(m_show, *states, stripCount(), cue,
                      hooks.mixerFadeTime ? hooks.mixerFadeTime() : 0.f, fadeHooks);
    call(hooks.go);
    call(hooks.endAllFades);
    return true;
}

void LiveMixer::pressMaster(livemixer::MasterButton b)
{
    // Stored one higher than the button's value, because 0 means that no button is held.
    m_pressed = int(b) + 1;
    tellMaster();
}

void LiveMixer::releaseMaster()
{
    if (!m_pressed)
        return;
    m_pressed = 0;
    tellMaster();
}

// --- Meters ---------------------------------------------------------------------------------

void LiveMixer::refreshMeter(int s, int left, int right)
{
    const PlayerState *p = validStrip(s) ? state(s) : nullptr;
    if (!p || p->paused)
        return; // a paused player's meter keeps what it shows
    MixerStrip &m = at(s);
    // The previous height goes in along with the new one, so the fall of the meter can depend on
    // what was shown before.
    m.meterLeft = rs::meterWithFall(rs::meterHeight(left), m.meterLeft);
    m.meterRight = rs::meterWithFall(rs::meterHeight(right), m.meterRight);
}

void LiveMixer::refreshAllMeters()
{
    // Only strips in view are metered. Both ends are limited to existing strips, because the
    // visible range comes from the layout and not from the strip list.
    const int last = std::min(m_lastVisible, stripCount());
    for (int s = std::max(1, m_firstVisible); s <= last; ++s) {
        const PlayerState *p = state(s);
        const PlayerRuntime *r = hooks.playerRuntime ? hooks.playerRuntime(s) : nullptr;
        if (p && p->playing && r)
            refreshMeter(s, r->levelLeft, r->levelRight);
    }
    call(metersChanged);
}

void LiveMixer::resetVU(int s)
{
    if (!validStrip(s))
        return;
    // Changes the record without telling the window; updatePlayerMixerChan does that after calling
    // this.
    at(s).meterLeft = at(s).meterRight = 0;
}

// --- Views ----------------------------------------------------------------------------------

void LiveMixer::tell(int s) const
{
    // Strips outside the viewport keep their records but are not drawn.
    if (stripChanged && (s == 0 || isStripVisible(s)))
        stripChanged(s);
}

void LiveMixer::tellMaster() const
{
    call(masterChanged);
}

} // namespace kvx

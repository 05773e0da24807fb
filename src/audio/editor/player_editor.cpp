/*
 * Shows one player's entry in the selected cue's column and writes edits back to it. Display runs
 * from the cue to its column, then the entry, then m_view; edits run the other way, changing
 * m_view first because storeEntryFromControls reads the whole entry from it. After the store come
 * the cue-list refresh, at once or deferred, the live player where it applies, and the
 * displayChanged callback. Two flags guard the way back: m_displayBusy is set while the view is
 * being filled, and m_entryShown is false while the empty player is on show, and either one blocks
 * storing and refreshing.
 */
#include "audio/editor/player_editor.h"

#include "audio/control/player_entry.h"
#include "audio/editor/player_editor_fields.h"
#include "audio/editor/routing_popup_model.h"
#include "audio/mixing/default_routing.h"
#include "platform/numeric/numeric.h"
#include "platform/timer/periodic_timer.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <algorithm>
#include <vector>

namespace kvx {

using namespace playerfields;
namespace pa = playeractions;

namespace {

constexpr int kRefreshTickMs = 50;
constexpr int kRefreshTicks = 6; // a burst of edits costs one refresh, 300 ms after it
// Each tick flips the colour, so a full blink takes one second.
constexpr int kBlinkMs = 500;

bool expandedView()
{
    return settings().general.expandedView != 0;
}

// Calls a hook only when it is set; calling an empty std::function would throw.
template<typename F, typename... A> void tell(const F &f, A &&...args)
{
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

// Both timers are only prepared here: scheduleListRefresh starts the refresh timer and
// toggleFaderIsolation the blinking one.
PlayerEditor::PlayerEditor(ShowData &show, TimerService *timers)
    : m_show(show)
    , m_columns(show, kShowPlayers)
    , m_refreshTimer(std::make_unique<PeriodicTimer>(timers))
    , m_isoTimer(std::make_unique<PeriodicTimer>(timers))
{
    m_isoTimer->setIntervalMs(kBlinkMs);
    m_isoTimer->setTimeoutHandler([this] { blinkTick(); });
    m_refreshTimer->setIntervalMs(kRefreshTickMs);
    m_refreshTimer->setTimeoutHandler([this] { refreshTick(); });
    m_view.title = QStringLiteral("WavPlayer - Player 1");
    m_view.levelText = levelText(dbFromKnob(kKnobTravel));
}

PlayerEditor::~PlayerEditor() = default;

// An unset hook, a negative cue or one past the end gives 0. With an empty cue array 0 is no valid
// index either, so callers must test for that before indexing.
int PlayerEditor::selectedCue() const
{
    const int cue = hooks.selectedCue ? hooks.selectedCue() : 0;
    return cue >= 0 && size_t(cue) < m_show.cueArray.size() ? cue : 0;
}

int PlayerEditor::busCount() const
{
    // Slot 0 of the map is not counted: 9 slots make 8 buses. The hook can lower this number but
    // not raise it.
    const int inMap = std::max(0, int(m_show.busMap.size()) - 1);
    return hooks.busCount ? std::min(hooks.busCount(), inMap) : inMap;
}

// For reading only: without a column it gives the table's common empty entry, so display code
// needs no null test. Writers go through targetEntry.
const PlayerEntry &PlayerEditor::shownEntry() const
{
    if (m_shownColumn <= 0)
        return PlayerEntryTable::emptyEntry();
    return m_show.playerEntries.at(m_shownPlayer, m_shownColumn);
}

// The entry to write to, or null when there is none; every caller has to test the result.
PlayerEntry *PlayerEditor::targetEntry()
{
    // Column 0 is shared by every cue without audio: never written.
    if (m_shownColumn <= 0 || !m_show.playerEntries.contains(m_shownPlayer, m_shownColumn))
        return nullptr;
    return &m_show.playerEntries.entry(m_shownPlayer, m_shownColumn);
}

void PlayerEditor::changed()
{
    tell(displayChanged);
}

// --- public operations ------------------------------------------------------------------

void PlayerEditor::updateWavPlayer(bool specific, int player)
{
    // A specific call for another player changes nothing on show; an unspecific one refreshes
    // whichever player is shown.
    if (specific && player != m_shownPlayer)
        return;
    // Read from the cue again on every update, since the selection or the cue's column may have
    // changed.
    m_shownColumn
        = m_show.cueArray.empty() ? 0 : m_show.cueArray[size_t(selectedCue())].playerColumn;
    showPlayerData();
    retargetRoutingMixer(false);
}

void PlayerEditor::retargetRoutingMixer(bool multiPicked)
{
    const int cue = selectedCue();
    const std::vector<CueRecord> &cues = m_show.cueArray;
    // Taken from the cue itself and not from m_shownColumn; a cue outside the array gives column
    // 0.
    const int column = cue >= 0 && size_t(cue) < cues.size() ? cues[size_t(cue)].playerColumn : 0;
    if (hooks.retargetRoutingMixer)
        hooks.retargetRoutingMixer(m_shownPlayer, column, cue, multiPicked);
}

void PlayerEditor::dsListSelect(int player)
{
    // A number out of range is ignored here, whereas showPlayerArrow clamps it.
    if (player == m_shownPlayer || player < 1 || player > m_show.maxPlayers)
        return;
    m_shownPlayer = player;
    updateWavPlayer(true, player);
}

void PlayerEditor::showPlayerArrow(int value)
{
    if (m_displayBusy)
        return;
    // The upper bound is raised to at least 1, because std::clamp is undefined when its bounds are
    // crossed, as they would be with 0 players. With 16 players a value of 20 shows player 16.
    m_shownPlayer = std::clamp(value, 1, int(std::max<int16_t>(m_show.maxPlayers, 1)));
    updateWavPlayer(true, m_shownPlayer);
}

void PlayerEditor::refreshPlayerLevel(int player, bool updateCueList)
{
    if (player != m_shownPlayer)
        return;
    // The entry already holds the new level, so only the fader is redrawn and nothing is stored.
    drawFader(shownEntry().level());
    if (updateCueList)
        scheduleListRefresh(true);
    changed();
}

void PlayerEditor::refreshPanPosition(int player)
{
    if (player != m_shownPlayer)
        return;
    m_shownPan = shownEntry().pan;
    m_view.panText = panText(m_shownPan);
    scheduleListRefresh(true);
    changed();
}

void PlayerEditor::resetPlayerNewShow()
{
    // The type goes first because the patch label is built from it.
    setRoutingType(0);
    setRoutingPatch(0);
    setRoutingGroup(0);
    showEmptyPlayer();
    changed();
}

void PlayerEditor::showPlayerData()
{
    // Filling the view must not count as editing: while this is set, storeEntryFromControls and
    // scheduleListRefresh return at once.
    m_displayBusy = true;
    const QString number = QString::number(m_shownPlayer);
    const auto &names = m_show.playerNames;
    if (settings().audio.usePlayerNames != 0 && size_t(m_shownPlayer) < names.size())
        m_view.title = QStringLiteral("WavPlayer - ") + names[size_t(m_shownPlayer)]
            + QStringLiteral(" [") + number + QLatin1Char(']');
    else
        m_view.title = QStringLiteral("WavPlayer - Player ") + number;
    const PlayerEntry &e = shownEntry();
    // A Play entry without a file counts as empty, while any other action counts as an entry even
    // without one.
    if (m_shownColumn > 0 && (e.action != 0 || !e.filePath.isEmpty())) {
        showEntryView();
        m_entryShown = true;
    } else {
        showEmptyPlayer();
        m_entryShown = false;
    }
    // Cleared before changed(), so that an edit made in answer to the callback is not dropped.
    m_displayBusy = false;
    changed();
}

void PlayerEditor::showEntryView()
{
    const PlayerEntry &e = shownEntry();
    m_view.loopAll = e.loopAll != 0;
    m_view.freeSync = e.syncPlayer != 0;
    m_view.autoFollow = e.autoFollow != 0;
    m_view.disabled = e.disabled != 0;
    m_view.action = std::clamp<int>(e.action, 0, pa::kActionCount - 1);
    m_view.controlGroup = std::clamp<int>(e.controlGroup, 0, 8);
    m_view.fadeText = secondsText(e.fadeTime());
    m_view.fadeOutText = secondsText(e.fadeOutTime);
    // Stored in milliseconds, shown in seconds: 1500 becomes 1.5.
    m_view.waitText = secondsText(e.waitTime / 1000.f);
    m_shownPan = std::clamp<int>(e.pan, -100, 100);
    m_view.panText = panText(m_shownPan);
    // Other actions may carry no file, so the name is taken over for a Play entry only.
    if (e.action == 0)
        m_view.waveName = e.fileName;
    m_view.duration = durationText(e);
    m_view.trimmed = e.trimmed != 0;
    setActionControls(e.action);
    showRouting(e);
    drawFader(e.level());
}

// A player's fixed default routing takes the place of the entry's own, but only for a Play entry
// and only in the view.
void PlayerEditor::showRouting(const PlayerEntry &e)
{
    const auto &defaults = m_show.defaultRouting;
    const DefaultRouting *fixed = size_t(m_shownPlayer) < defaults.size()
            && defaults[size_t(m_shownPlayer)].fixed != 0 && e.action == 0
        ? &defaults[size_t(m_shownPlayer)]
        : nullptr;
    const int type = fixed ? fixed->routingType : e.routingType;
    const int patch = fixed ? fixed->patch : e.patch;
    // Also read as a flag by storeEntryFromControls and keepHeardOutputs, which leave the entry's
    // routing alone while it is false.
    m_view.routingLabelsEnabled = fixed == nullptr;
    setRoutingType(type);
    // For type 2 the default's patch field holds the group number. For the other types the stored
    // patch counts from 1 and the shown one from 0, so a stored 3 becomes 2 here and the store
    // adds the 1 again.
    if (type == 2)
        setRoutingGroup(fixed ? patch : e.routingGroup);
    else
        setRoutingPatch(patch - 1);
}

void PlayerEditor::showEmptyPlayer()
{
    m_view.action = 0;
    setActionControls(0);
    drawFader(-100.f);
    m_shownPan = 0;
    m_view.panText = panText(0);
    m_view.waveName = QStringLiteral("<No File Selected>");
    m_view.duration = QStringLiteral("00:00");
    m_view.trimmed = false;
    // From here on edits change the view at most, as the storing methods give up without a shown
    // entry.
    m_entryShown = false;
    m_view.waitText = m_view.fadeText = m_view.fadeOutText = QStringLiteral("0");
    m_view.autoFollow = m_view.freeSync = m_view.loopAll = m_view.disabled = false;
    m_view.routingLabelsEnabled = true;
}

// Copies all the controls into the entry, not just the one that changed, so m_view, m_shownPan and
// the routing members must be up to date before the call.
void PlayerEditor::storeEntryFromControls()
{
    if (m_displayBusy || !m_entryShown)
        return;
    PlayerEntry *e = targetEntry();
    if (!e)
        return;
    e->loopAll = numeric::toSwitch(m_view.loopAll);
    e->syncPlayer = numeric::toSwitch(m_view.freeSync);
    e->autoFollow = numeric::toSwitch(m_view.autoFollow);
    e->disabled = numeric::toSwitch(m_view.disabled);
    e->action = int16_t(m_view.action);
    e->fadeTime() = float(numeric::val(m_view.fadeText));
    e->fadeOutTime = float(numeric::val(m_view.fadeOutText));
    e->waitTime = waitMs(m_view.waitText);
    // Read back from the text, so drawFader or levelFromKnob must have renewed the text before a
    // store.
    e->level() = float(numeric::val(m_view.levelText));
    e->pan = int16_t(m_shownPan);
    // While a fixed default routing is shown in place of the entry's own, the entry keeps
    // its own: it shows again when the action stops being a play.
    if (m_view.routingLabelsEnabled) {
        e->routingType = int16_t(m_routingType);
        e->patch = int16_t(m_routingPatch + 1);
        e->routingGroup = int16_t(m_routingGroup);
    }
    e->controlGroup = int16_t(m_view.controlGroup);
}

void PlayerEditor::setFadeTexts(const QString &in, const QString &out)
{
    m_view.fadeText = in;
    m_view.fadeOutText = out;
}

// Changes the view only; the caller has to store the entry afterwards, as optionClicked does.
void PlayerEditor::setOptions(bool loopAll, bool freeSync, bool autoFollow, bool disabled)
{
    m_view.loopAll = loopAll;
    m_view.freeSync = freeSync;
    m_view.autoFollow = autoFollow;
    m_view.disabled = disabled;
}

// --- deferred cue-list refresh -------------------------------------------------------------

void PlayerEditor::scheduleListRefresh(bool defer)
{
    if (m_displayBusy || !m_entryShown)
        return;
    if (defer) {
        // Every further edit starts the count again: edits at 0 and 200 ms lead to one refresh at
        // about 500 ms.
        m_refreshTicks = 0;
        m_refreshTimer->start();
        return;
    }
    // Drops a pending deferred refresh, which this immediate one already covers.
    m_refreshTimer->stop();
    refreshNow();
}

void PlayerEditor::refreshTick()
{
    // While no entry is shown the timer keeps running without a refresh, so the count is capped to
    // keep it from growing without end.
    m_refreshTicks = std::min(m_refreshTicks + 1, 32767);
    if (m_refreshTicks >= kRefreshTicks && m_entryShown) {
        m_refreshTimer->stop();
        refreshNow();
    }
}

void PlayerEditor::refreshNow()
{
    // The expanded rows are redrawn only when that view is on, the player lists in either case.
    if (expandedView())
        tell(hooks.editExpanded, selectedCue());
    tell(hooks.refreshPlayerLists, m_shownPlayer);
}

// --- level and pan ---------------------------------------------------------------------------

void PlayerEditor::drawFader(float db)
{
    // The kept and shown level is rounded, while the knob is placed from the exact value.
    m_view.faderLevelDb = roundLevel(db);
    m_view.knobY = knobFromDb(db);
    m_view.levelText = levelText(m_view.faderLevelDb);
    m_view.knobDisabled = false;
}

// The reverse of drawFader: the level follows the knob, and knobY is left as it is, so rounding
// the level cannot shift the knob.
void PlayerEditor::levelFromKnob()
{
    m_view.faderLevelDb = dbFromKnob(m_view.knobY);
    m_view.levelText = levelText(m_view.faderLevelDb);
    m_view.knobDisabled = false;
}

void PlayerEditor::moveKnob(int knobY)
{
    if (m_faderLocked)
        return;
    m_view.knobY = std::clamp(knobY, 0, kKnobTravel);
    levelFromKnob();
    levelChanged();
    changed();
}

void PlayerEditor::enterLevel(const QString &text)
{
    // Text typed under an action whose level box is off, such as Stop, is dropped.
    if (!m_view.enabled.levelBox)
        return;
    drawFader(typedLevel(text));
    levelChanged();
    changed();
}

void PlayerEditor::storeLevel()
{
    if (!m_entryShown)
        return;
    if (PlayerEntry *e = targetEntry())
        e->level() = m_view.faderLevelDb;
}

// The entry gets the level in any case. The playing player gets it only when the fader is not
// isolated and that player is playing the selected cue.
void PlayerEditor::levelChanged()
{
    storeLevel();
    scheduleListRefresh(true);
    const int cue = selectedCue();
    if (!m_faderIsolated && hooks.playsCue && hooks.playsCue(m_shownPlayer, cue))
        tell(hooks.setPlayerLevel, m_shownPlayer, m_view.faderLevelDb);
}

void PlayerEditor::toggleFaderIsolation()
{
    if (m_faderLocked)
        return;
    m_faderIsolated = !m_faderIsolated;
    // Yellow at once when isolation begins, without waiting for the first blink, and back to
    // normal when it ends, whichever phase the blinking was in. Ending it sends no level; the
    // player gets one with the next change.
    m_view.levelBoxYellow = m_faderIsolated;
    if (m_faderIsolated)
        m_isoTimer->start();
    else
        m_isoTimer->stop();
    changed();
}

void PlayerEditor::blinkTick()
{
    m_view.levelBoxYellow = !m_view.levelBoxYellow;
    changed();
}

void PlayerEditor::setPanValue(float pan)
{
    // Set here as well as in panArrows, which returns early while the display is being filled. A
    // pan of -130 becomes -100.
    m_shownPan = std::clamp(numeric::roundToInt(pan), -100, 100);
    m_view.panText = panText(m_shownPan);
    panArrows(m_shownPan);
}

void PlayerEditor::panArrows(int pan)
{
    if (m_displayBusy)
        return;
    m_shownPan = std::clamp(pan, -100, 100);
    m_view.panText = panText(m_shownPan);
    // Stores the pan from m_shownPan, so it has to come after the clamp above.
    storeEntryFromControls();
    applyLivePan();
    changed();
}

void PlayerEditor::centrePan()
{
    panArrows(0);
}

void PlayerEditor::applyLivePan()
{
    // Unlike the level, the pan reaches a playing player even while the fader is isolated.
    if (hooks.playsCue && hooks.playsCue(m_shownPlayer, selectedCue()))
        tell(hooks.setPlayerPan, m_shownPlayer, float(m_shownPan));
}

// --- times and options ------------------------------------------------------------------------

void PlayerEditor::fadeTextChanged(bool fadeOut, const QString &text)
{
    (fadeOut ? m_view.fadeOutText : m_view.fadeText) = text;
    if (m_displayBusy)
        return;
    // Autofollow does not go with a fade-in of 0, so it is switched off in the view and the entry
    // alike. The fade-out has no such effect.
    if (!fadeOut && numeric::val(text) == 0) {
        m_view.autoFollow = false;
        if (PlayerEntry *e = m_entryShown ? targetEntry() : nullptr)
            e->autoFollow = 0;
    }
    storeEntryFromControls();
    scheduleListRefresh(true);
    changed();
}

void PlayerEditor::fadeBoxLeft(bool fadeOut)
{
    const QString &text = fadeOut ? m_view.fadeOutText : m_view.fadeText;
    // The namespace is needed: inside this method the plain name means the member function.
    const QString left = playerfields::fadeBoxLeft(text);
    // Leaving the box with unchanged text stores nothing and starts no refresh.
    if (left != text)
        fadeTextChanged(fadeOut, left);
}

void PlayerEditor::commitWaitTime(const QString &text)
{
    m_view.waitText = waitBoxCommitted(text);
    storeEntryFromControls();
    changed();
}

void PlayerEditor::optionClicked(bool loopAll, bool freeSync, bool autoFollow, bool disabled)
{
    // Kept from before the change, to tell below which options were really switched.
    const PlayerEditorView before = m_view;
    setOptions(loopAll, freeSync, autoFollow, disabled);
    storeEntryFromControls();
    // Freesync is stored only; the others show in the cue list at once.
    if (autoFollow != before.autoFollow) {
        scheduleListRefresh(false);
        // Outside the expanded view the Autofollow link has its own hook.
        if (!m_displayBusy && !expandedView())
            tell(hooks.showAutoLink);
    }
    if (loopAll != before.loopAll && !m_displayBusy) {
        scheduleListRefresh(false);
        // Looping also alters what the timeline has to draw, so it is told besides the list.
        tell(hooks.timelineDataChanged, m_shownPlayer);
    }
    if (disabled != before.disabled)
        scheduleListRefresh(false);
    changed();
}

void PlayerEditor::controlGroupChosen(int index)
{
    m_view.controlGroup = std::clamp(index, 0, 8);
    storeEntryFromControls();
    changed();
}

// --- routing -------------------------------------------------------------------------------------

void PlayerEditor::setRoutingType(int type)
{
    // 0 is a bus, 1 a mono output, 2 multi-output. The patch label is not rebuilt here, so a call
    // of setRoutingPatch or setRoutingGroup has to follow.
    m_routingType = std::clamp(type, 0, 2);
    m_view.typeLabel = RoutingPopupModel::routingTypeText(m_routingType);
    m_view.multiEditEnabled = m_routingType == 2;
}

void PlayerEditor::setRoutingPatch(int patch)
{
    m_routingPatch = patch;
    // Built for each call, so that the label follows the present bus map, groups and bus count.
    const RoutingPopupModel model(m_show.busMap, m_show.routingGroups, busCount());
    m_view.patchLabel = model.routingPatchText(m_routingType, m_routingPatch, m_routingGroup);
    m_view.multiEditEnabled = m_routingType == 2;
}

void PlayerEditor::setRoutingGroup(int group)
{
    m_routingGroup = group;
    // The patch stays the same; the call rebuilds the label, which depends on the group too.
    setRoutingPatch(m_routingPatch);
}

void PlayerEditor::routingPicked(int submenu, int key)
{
    if (!m_routingPopupEnabled)
        return;
    switch (submenu) {
    case RoutingPopupModel::BusMenu:
        setRoutingType(0);
        setRoutingPatch(key);
        break;
    case RoutingPopupModel::MonoMenu:
        setRoutingType(1);
        setRoutingPatch(key);
        break;
    case RoutingPopupModel::MultiMenu: {
        // Saved before setRoutingType overwrites the type, as keepHeardOutputs needs the routing
        // that was in use.
        const int wasType = m_routingType;
        const int wasPatch = m_routingPatch;
        setRoutingType(2);
        setRoutingGroup(key);
        // Only a change from bus or mono to multi-output without a group sets the output levels
        // anew. An entry already on multi-output keeps the levels it has.
        if (wasType != 2 && key == 0)
            keepHeardOutputs(wasType, wasPatch);
        break;
    }
    default:
        // An unknown submenu leaves the view, the entry and the mixer as they were.
        return;
    }
    // Stored before the refresh and the retargeting, so that both find the new routing in the
    // entry.
    storeEntryFromControls();
    scheduleListRefresh(false);
    retargetRoutingMixer(submenu == RoutingPopupModel::MultiMenu);
    changed();
}

void PlayerEditor::keepHeardOutputs(int busOrMono, int patch)
{
    PlayerEntry *e = targetEntry();
    // While a fixed default routing is shown, the entry's own output levels must stay as they are.
    if (!e || !m_view.routingLabelsEnabled)
        return;
    // The outputs add to the entry's level: unity on the outputs the bus (or the mono
    // output) fed keeps the level that was heard; every other output is off.
    const int first = busOrMono == 0 ? 2 * patch + 1 : patch + 1;
    // Patches count from 0 and outputs from 1: bus patch 2 feeds outputs 5 and 6, mono patch 2
    // only output 3.
    const int last = busOrMono == 0 ? first + 1 : first;
    // Starts at 1, so slot 0 of the levels is not touched.
    for (int o = 1; o <= kPlayerOutputs; ++o)
        e->levels[size_t(o)] = o >= first && o <= last ? 0.f : -100.f;
}

std::vector<RoutingMenuItem> PlayerEditor::routingMenuItems() const
{
    return RoutingPopupModel(m_show.busMap, m_show.routingGroups, busCount()).build(shownEntry());
}

void PlayerEditor::routingGroupChanged(int player, int column)
{
    // A change to another player, to another column or to an entry not on multi-output does not
    // show here.
    if (player != m_shownPlayer || column != m_shownColumn || m_routingType != 2)
        return;
    // The entry already holds the new group, so showing it must not lead to a store or a refresh.
    m_displayBusy = true;
    setRoutingGroup(shownEntry().routingGroup);
    m_displayBusy = false;
    changed();
}

} // namespace kvx

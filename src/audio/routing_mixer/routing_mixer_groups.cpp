// The routing mixer's group panel: the group menu, recall, overwrite, revert, create,
// rename, delete and the blink of a pending pick.
#include "audio/routing_mixer/routing_mixer.h"
#include "platform/call_hook.h"

#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

const QString kNoGroup = QStringLiteral("<No Group>");

} // namespace

bool RoutingMixer::groupNameExists(const QString &name) const
{
    return groupList().nameExists(name);
}

QStringList RoutingMixer::groupMenu() const
{
    return QStringList { kNoGroup } + groupList().menuNames();
}

// Writes whatever m_shownGroup holds at this moment, so callers settle that index first. Without a
// shown entry nothing is written.
void RoutingMixer::storeEntryGroup()
{
    if (PlayerEntry *e = shownEntry())
        e->routingGroup = int16_t(m_shownGroup);
}

void RoutingMixer::notifyGroupChange()
{
    if (m_fromPlayerEditor || !entryShown())
        return;
    // The two query hooks are tested before they are called; an unset one counts as "no".
    if (hooks.wavPlayerLoaded && hooks.wavPlayerLoaded())
        callHook(hooks.routingGroupChanged, m_shownPlayer, m_shownColumn);
    if (hooks.expandedView && hooks.expandedView())
        callHook(hooks.editSpecifiedCue, m_shownCue);
}

// Builds from m_windowTitle rather than from m_title, so repeated calls replace the suffix instead
// of adding another.
void RoutingMixer::titleWithGroup(int group)
{
    const QString name = group == 0 ? kNoGroup : groupList().name(group);
    m_title = m_windowTitle + QStringLiteral(" - ") + name;
}

// Sets the state that revertGroup() goes back to. Element 0, the master, is left out, so Revert
// never moves the master level.
void RoutingMixer::takeRevertCopy()
{
    for (int k = 1; k <= m_outputCount; ++k)
        m_revert[size_t(k)] = { m_strips[size_t(k)].level, m_strips[size_t(k)].linked };
}

void RoutingMixer::setRevert(bool lit)
{
    if (lit == m_revertLit)
        return;
    m_revertLit = lit;
    // The first edit of a shown group lights it while nothing else of the panel changes.
    callHook(revertChanged);
}

void RoutingMixer::startGroupBlink()
{
    m_blinkRunning = true;
    callHook(blinkTimerChanged, true);
}

// Also puts the label and both lights into their resting state when no blink was running. It does
// not redraw; that is left to the caller.
void RoutingMixer::stopGroupBlink()
{
    if (m_blinkRunning)
        callHook(blinkTimerChanged, false);
    m_blinkRunning = false;
    m_groupLabelBright = true;
    m_recallLit = m_overwriteLit = false;
}

void RoutingMixer::nameTimerTick()
{
    // A tick that arrives after the blink was stopped must not light the buttons again.
    if (!m_blinkRunning)
        return;
    m_blinkOn = !m_blinkOn;
    m_groupLabelBright = m_blinkOn;
    m_recallLit = m_overwriteLit = m_blinkOn;
    tellAll();
}

// Copies levels and links from the strips into the group, which then counts as the shown, unedited
// one. The Revert copy is not touched here, so a caller that wants a new baseline takes it itself.
void RoutingMixer::storeMixInGroup(int group)
{
    if (m_retargeting)
        return;
    std::vector<RoutingGroup> &groups = groupsRef();
    // A stale index (a group deleted meanwhile, a list shorter than the index) stores nothing.
    if (group < 0 || size_t(group) >= groups.size())
        return;
    RoutingGroup &g = groups[size_t(group)];
    // Bounded by both the strips and the group's arrays. With fewer strips than kPlayerOutputs,
    // the group's higher outputs keep their stored values.
    for (int k = 1; k <= std::min(m_outputCount, kPlayerOutputs); ++k) {
        g.outputLevels[size_t(k)] = m_strips[size_t(k)].level;
        g.outputLinks[size_t(k)] = m_strips[size_t(k)].linked;
    }
    stopGroupBlink();
    m_groupEdited = false;
    m_shownGroup = group;
}

// Expects a valid index and does not check it; recallRoutingGroup() tests inUse() beforehand.
// Neither the entry's group nor the live player is handled here, the caller does that afterwards.
void RoutingMixer::showGroupOnStrips(int group)
{
    const RoutingGroup &g = groupsRef()[size_t(group)];
    m_groupLabel = g.groupName;
    m_groupLabelBright = true;
    m_groupEdited = false;
    m_shownGroup = group;
    stopGroupBlink();
    for (int k = 1; k <= std::min(m_outputCount, kPlayerOutputs); ++k) {
        setOutputLevel(k, g.outputLevels[size_t(k)], false);
        m_strips[size_t(k)].linked = g.outputLinks[size_t(k)];
    }
    titleWithGroup(group);
    // The entry's own routingGroup stays as stored: a fixed default routing's group is
    // shown, not written into the entry.
}

void RoutingMixer::recallRoutingGroup(int group)
{
    if (!groupList().inUse(group))
        return;
    // Comes first because it sets m_shownGroup and the strip levels, which the live output, the
    // entry and the Revert copy below all take over.
    showGroupOnStrips(group);
    const PlayerState *s = shownState();
    if (s && s->playing)
        for (int k = 1; k <= m_outputCount; ++k)
            liveOutput(k);
    storeEntryGroup();
    notifyGroupChange();
    setRevert(false);
    // Taken only once the strips hold the recalled group; any earlier and Revert would bring back
    // the mix from before the recall.
    takeRevertCopy();
    tellAll();
}

// Group 0 has no levels to load: the strips stay as they are, the title ends in " - Custom" and a
// pending blink ends.
void RoutingMixer::recallShownGroup()
{
    if (m_shownGroup != 0) {
        recallRoutingGroup(m_shownGroup);
        return;
    }
    m_title = m_windowTitle + QStringLiteral(" - Custom");
    stopGroupBlink();
    tellAll();
}

// Only picks a group: the strips keep their levels and the blink shows that a recall or overwrite
// is still due. A name that is not found leaves the previous pick in place.
void RoutingMixer::selectGroupByName(const QString &name)
{
    const int found = groupList().indexOf(name);
    if (found >= 0 && groupList().inUse(found))
        m_shownGroup = found;
    m_groupLabel = m_shownGroup == 0 ? kNoGroup : groupList().name(m_shownGroup);
    startGroupBlink();
    // "No group" needs no recall to take effect, so the entry is updated at once. A real group
    // reaches the entry only through recall or overwrite.
    if (m_shownGroup == 0) {
        storeEntryGroup();
        notifyGroupChange();
    }
}

void RoutingMixer::groupMenuClick(const QString &name)
{
    if (!m_open)
        return;
    selectGroupByName(name);
    tellAll();
}

// The stored mix becomes the new Revert baseline, so Revert cannot bring back the group's former
// levels.
void RoutingMixer::overwriteGroup()
{
    storeMixInGroup(m_shownGroup);
    setRevert(false);
    takeRevertCopy();
    storeEntryGroup();
    notifyGroupChange();
    titleWithGroup(m_shownGroup);
    tellAll();
}

void RoutingMixer::revertGroup()
{
    if (!m_revertLit)
        return;
    setRevert(false);
    for (int k = 1; k <= m_outputCount; ++k) {
        setOutputLevel(k, m_revert[size_t(k)].level, false);
        const PlayerState *s = shownState();
        if (s && s->playing)
            liveOutput(k);
        m_strips[size_t(k)].linked = m_revert[size_t(k)].linked;
    }
    // The shown group may already hold the edits being undone, so the restored strips are written
    // back to it after the loop. This also clears m_groupEdited.
    if (m_shownGroup > 0)
        storeMixInGroup(m_shownGroup);
    tellAll();
}

void RoutingMixer::beginCreateGroup()
{
    m_groupLabel = QStringLiteral("New Group");
    // Name box modes: 0 is closed, 1 creates a group, 2 renames the shown one. commitGroupName()
    // chooses its action by this value.
    m_nameEditMode = 1;
    tellAll();
    callHook(nameBoxRequested);
}

void RoutingMixer::beginRenameGroup()
{
    if (m_shownGroup == 0)
        return;
    m_nameEditMode = 2;
    callHook(nameBoxRequested);
}

void RoutingMixer::commitGroupName(const QString &text)
{
    const int mode = m_nameEditMode;
    if (mode == 0)
        return;
    m_groupLabel = text;
    // Cleared before the name is processed: Enter followed by loss of focus then commits once, and
    // a refusal can set the mode again for another try.
    m_nameEditMode = 0;
    if (mode == 1)
        createRoutingGroup(text);
    else
        renameRoutingGroup(text);
    tellAll();
}

void RoutingMixer::refuseName(int mode)
{
    showMessage(PromptIcon::Warning, QStringLiteral("Routing Group"),
                QStringLiteral("Please Enter a unique Group Name"));
    // Set only after the message is dismissed, so a commit caused by the box losing focus to the
    // message finds mode 0 and does nothing.
    m_nameEditMode = mode;
    callHook(nameBoxRequested);
}

void RoutingMixer::createRoutingGroup(const QString &name)
{
    RoutingGroupEditor::Refusal why = RoutingGroupEditor::Refusal::None;
    const int slot = groupList().create(name, &why);
    if (why == RoutingGroupEditor::Refusal::NameTaken) {
        refuseName(1);
        return;
    }
    if (slot < 0) {
        // Index 99 ends the chain: a 99th group would break the list.
        showMessage(PromptIcon::Warning, QStringLiteral("Routing Group"),
                    QStringLiteral("No more Routing Groups can be created: %1 is the most")
                        .arg(RoutingGroupEditor::kMostGroups));
        m_groupLabel = m_shownGroup == 0 ? kNoGroup : groupList().name(m_shownGroup);
        return;
    }
    // Must run while m_shownGroup and m_revert still describe the previous group. If group 3 was
    // edited and the new slot is 5, the undo question concerns 3, and only afterwards does 5
    // become the shown group with its own Revert copy.
    fillNewGroupFromMix(slot);
    m_shownGroup = slot;
    titleWithGroup(slot);
    storeEntryGroup();
    notifyGroupChange();
    takeRevertCopy();
}

void RoutingMixer::fillNewGroupFromMix(int group)
{
    if (m_retargeting)
        return;
    std::vector<RoutingGroup> &groups = groupsRef();
    RoutingGroup &g = groups[size_t(group)];
    // Outputs without a strip stay at -100 dB and unlinked in the new group; element 0 is set to 0
    // dB.
    g.outputLevels.fill(-100.f);
    g.outputLevels[0] = 0;
    g.outputLinks.fill(0);
    for (int k = 1; k <= std::min(m_outputCount, kPlayerOutputs); ++k) {
        g.outputLevels[size_t(k)] = m_strips[size_t(k)].level;
        g.outputLinks[size_t(k)] = m_strips[size_t(k)].linked;
    }
    // The new group already has the current mix by now, so the answer affects only the old one.
    // Yes puts its levels and links back from the Revert copy, No leaves its edits stored; the
    // strips stay unchanged either way.
    if (m_groupEdited && m_shownGroup > 0 && groupList().inUse(m_shownGroup)) {
        const PromptAnswer answer = showMessage(
            PromptIcon::Question, declarations::kDefaultErrorTitle,
            QStringLiteral("Do you wish to undo changes to the current group before saving as a "
                           "new group?"),
            PromptButtons::YesNo);
        if (answer == PromptAnswer::Yes) {
            RoutingGroup &old = groups[size_t(m_shownGroup)];
            for (int k = 1; k <= std::min(m_outputCount, kPlayerOutputs); ++k) {
                old.outputLevels[size_t(k)] = m_revert[size_t(k)].level;
                old.outputLinks[size_t(k)] = m_revert[size_t(k)].linked;
            }
            setRevert(false);
        }
    }
    stopGroupBlink();
    m_groupEdited = false;
    m_shownGroup = group;
}

void RoutingMixer::renameRoutingGroup(const QString &name)
{
    // The old name stays until a new one is accepted.
    if (!groupList().rename(m_shownGroup, name))
        refuseName(2);
}

void RoutingMixer::deleteGroup()
{
    if (m_shownGroup == 0 || !groupList().inUse(m_shownGroup))
        return;
    // Kept because m_shownGroup becomes 0 below, while the removal hook still needs the deleted
    // index.
    const int group = m_shownGroup;
    const PromptAnswer answer
        = showMessage(PromptIcon::Question, QStringLiteral("Delete Routing Group"),
                      QStringLiteral("Are you sure you wish to delete group ")
                          + groupList().name(group) + QLatin1Char('?'),
                      PromptButtons::YesNo);
    if (answer == PromptAnswer::No)
        return;
    groupList().remove(group);
    selectGroupByName(kNoGroup);
    // Forces 0 whatever the name lookup settled on, so the entry cannot go on pointing at the
    // removed group.
    m_shownGroup = 0;
    storeEntryGroup();
    notifyGroupChange();
    // The removal reports its own failure; the window's steps go on.
    callHook(hooks.removeRoutingGroup, group);
    if (hooks.expandedView && hooks.expandedView())
        callHook(hooks.refreshCuelist);
    // With m_shownGroup at 0 this stops the blink started by selectGroupByName(), sets the
    // "Custom" title and redraws. The deleted group's levels remain on the strips.
    recallShownGroup();
}

} // namespace kvx

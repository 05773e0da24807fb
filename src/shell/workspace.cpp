/*
 * Keeps the module windows and the stored layout record in step. Windows are reached through
 * callbacks registered by name, their entries through a fixed table that gives each name its
 * index, stored members and menu item. Saving copies live geometry and visibility into the record;
 * restoring places Group A windows and then shows or hides them, and shows or unloads those of
 * Group B. The default layout computes its own rectangles and gives them to the windows and,
 * unless it only places, to the record. Missing callbacks are skipped, so these operations also
 * run while some windows are not registered.
 */
#include "shell/workspace.h"

#include "cueedit/hot_button_layout.h"
#include "show/show_data.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// The host knows that a layout operation shows its windows, for as long as it runs.
class Arranging
{
public:
    // The host is kept by reference and must outlive this object. The destructor sends the
    // matching off call on every way out of the scope, early returns included.
    explicit Arranging(const LayoutMenuHost &host)
        : m_host(host)
    {
        if (m_host.setArranging)
            m_host.setArranging(true);
    }
    ~Arranging()
    {
        if (m_host.setArranging)
            m_host.setArranging(false);
    }
    // A copy would send a second off call for a single on call.
    Arranging(const Arranging &) = delete;
    Arranging &operator=(const Arranging &) = delete;

private:
    const LayoutMenuHost &m_host;
};

using G = Workspace::Group;

// The narrowest the default layout makes the left column, and the lowest the file
// overview, on a small screen (twips): the cue list keeps its number and description
// columns, the overview its header and a row.
constexpr int kLeastLeftColumn = 4500;
constexpr int kLeastOverviewHeight = 600;
// Short names for the bits that say which members of a window's rectangle its entry stores.
constexpr int L = Workspace::Left;
constexpr int T = Workspace::Top;
constexpr int W = Workspace::Width;
constexpr int H = Workspace::Height;

// The three Group A lists and kCloseHide hold the same twelve names in different orders, and the
// two Group B lists share fourteen. The code looks these names up without a null check, so a name
// added here also needs a row in entries().
const QStringList kGroupAPositions { "Comments",  "clist",  "MIDIControl", "mediaPlayer",
                                     "wavPlayer", "MSC",    "network",     "timecode",
                                     "midiSeq",   "serial", "extTrig",     "sysCommand" };
const QStringList kGroupAVisibility { "mediaPlayer", "Comments", "clist",   "MIDIControl",
                                      "wavPlayer",   "MSC",      "network", "timecode",
                                      "midiSeq",     "serial",   "extTrig", "sysCommand" };
const QStringList kGroupBSave { "clock",          "clockTrigger",  "transport",     "hotscene",
                                "dslist",         "playerMixer",   "CDplayer",      "seqManager",
                                "toneGenerator",  "midiMonitor",   "cueTriggerMap", "goButton",
                                "machineControl", "telnetResponse" };
const QStringList kGroupAPlace { "wavPlayer", "mediaPlayer", "MIDIControl", "clist",
                                 "MSC",       "network",     "Comments",    "timecode",
                                 "midiSeq",   "serial",      "extTrig",     "sysCommand" };
const QStringList kGroupBRestore { "dslist",         "hotscene",      "transport",
                                   "clock",          "CDplayer",      "seqManager",
                                   "clockTrigger",   "playerMixer",   "toneGenerator",
                                   "midiMonitor",    "cueTriggerMap", "goButton",
                                   "machineControl", "telnetResponse" };
const QStringList kCloseHide { "wavPlayer", "mediaPlayer", "MIDIControl", "MSC",
                               "network",   "Comments",    "timecode",    "midiSeq",
                               "clist",     "serial",      "extTrig",     "sysCommand" };
// MIDIMapper has no row in entries(), so the loop over this list has to check for a null entry.
const QStringList kCloseUnload { "clock",         "clockTrigger", "transport",      "hotscene",
                                 "toneGenerator", "dslist",       "playerMixer",    "CDplayer",
                                 "seqManager",    "mediafiles",   "MIDIMapper",     "midiMonitor",
                                 "cueTriggerMap", "routingMixer", "telnetResponse", "timeline" };

// The members an entry stores, from a window's rectangle into the entry and back (both
// name them left, top, width and height).
template<typename From, typename To> void copyStored(int stored, const From &from, To &to)
{
    if (stored & Workspace::Left)
        to.left = from.left;
    if (stored & Workspace::Top)
        to.top = from.top;
    if (stored & Workspace::Width)
        to.width = from.width;
    if (stored & Workspace::Height)
        to.height = from.height;
}

void takeStored(int stored, const TwipsRect &from, WindowLayout &to)
{
    copyStored(stored, from, to);
}

// Members the entry does not store keep the value passed in `to`: with Left | Top, an entry at
// 300, 450 and a window of 5000 by 4000 give 300, 450, 5000, 4000.
TwipsRect withStored(int stored, const WindowLayout &from, TwipsRect to)
{
    copyStored(stored, from, to);
    return to;
}

// An entry at 0, 0 with no size is what a window never placed leaves in the record (a new
// show's, or a window taken before it was first shown): no place to put it back to, so it
// opens where it covers no other window, as a window nobody placed does.
bool hasStoredPlace(int stored, const WindowLayout &e)
{
    // Any offset counts as a place, negative ones too, whatever the size says.
    if (e.left != 0 || e.top != 0)
        return true;
    // At 0, 0 only a stored size tells a placed window from one never placed: a cue list entry of
    // 8640 by 9000 has a place, an entry that stores just Left | Top has none.
    return (stored & Workspace::Width) && (stored & Workspace::Height) && e.width > 0
        && e.height > 0;
}

} // namespace

// The index is the window's position in the record, so it must stay with its window, or a stored
// layout would be applied to another one. Indexes need not be consecutive: 34 is followed by 37.
// Group F rows store no part of the rectangle.
const std::vector<Workspace::EntryInfo> &Workspace::entries()
{
    static const std::vector<EntryInfo> table {
        { "clist", 0, G::A, L | T | W | H, "mnuCuelist" },
        { "mediaPlayer", 1, G::A, L | T, "mnuWave" },
        { "MIDIControl", 2, G::A, L | T, "mnuControl" },
        { "Comments", 3, G::A, L | T | W | H, "mnuComments" },
        { "Edit", 4, G::F, 0, "" },
        { "wavPlayer", 5, G::A, L | T, "mnuDsplayer" },
        { "dslist", 6, G::B, L | T | W | H, "mnuDslist" },
        { "MSC", 7, G::A, L | T, "mnuShowControl" },
        { "hotscene", 8, G::B, L | T, "mnuHotScene" },
        { "network", 9, G::A, L | T | W | H, "mnuMessaging" },
        { "timecode", 10, G::A, L | T, "mnuTimecode" },
        { "transport", 11, G::B, L | T, "mnuTransport" },
        { "CDplayer", 12, G::B, L | T, "mnuCD" },
        { "clock", 13, G::B, L | T | H, "mnuClock" },
        { "midiSeq", 14, G::A, L | T, "mnuMidiSeq" },
        { "playerMixer", 15, G::B, L | T | W, "" },
        { "toneGenerator", 16, G::B, L | T, "" },
        { "seqManager", 17, G::B, L | T, "mnuSeqMan" },
        { "seqDiag", 18, G::F, 0, "" },
        { "sysCommand", 19, G::A, L | T, "mnuSysCommand" },
        { "midiMonitor", 20, G::B, L | T, "mnuMidiMonitor" },
        { "cueTriggerMap", 21, G::B, L | T, "mnuCueTrigTable" },
        { "telnetResponse", 22, G::B, L | T, "" },
        { "extTrig", 23, G::A, L | T | H, "mnuExtTrig" },
        { "serial", 24, G::A, L | T, "mnuSerial" },
        { "machineControl", 25, G::B, L | T, "mnuMachineControl" },
        { "goButton", 26, G::B, L | T, "mnuGoButton" },
        { "routingMixer", 27, G::F, 0, "" },
        { "timeline", 28, G::F, 0, "" },
        { "clockTrigger", 29, G::B, L | T, "mnuClockTriggers" },
        { "timecodeCapture", 30, G::F, 0, "" },
        { "mediafiles", 31, G::F, 0, "" },
        { "validatemedia", 32, G::F, 0, "" },
        { "zoneExplorer", 33, G::F, 0, "" },
        { "waveDisplay", 34, G::F, 0, "" },
        { "Settings", 37, G::F, 0, "" },
    };
    return table;
}

// The match is exact, case included. The pointer leads into the static table and stays valid; a
// name without a row gives null.
const Workspace::EntryInfo *Workspace::entryInfo(const QString &window)
{
    for (const EntryInfo &e : entries()) {
        if (window == QLatin1String(e.window))
            return &e;
    }
    return nullptr;
}

// Each name here needs a row in entries(), because locking and unlocking read entry(name) without
// a null check.
QStringList Workspace::lockList()
{
    return { "CDplayer",        "clist",         "clock",          "clockTrigger", "Comments",
             "cueTriggerMap",   "dslist",        "playerMixer",    "wavPlayer",    "hotscene",
             "mediafiles",      "MIDIControl",   "midiMonitor",    "midiSeq",      "MSC",
             "network",         "seqManager",    "seqDiag",        "timecode",     "toneGenerator",
             "transport",       "validatemedia", "mediaPlayer",    "serial",       "zoneExplorer",
             "extTrig",         "goButton",      "machineControl", "sysCommand",   "telnetResponse",
             "timecodeCapture", "timeline",      "routingMixer" };
}

QStringList Workspace::topLevelMenus()
{
    return { "mnuFile",  "mnuCue",    "mnuView", "mnuAudio", "mnuMidi",
             "mnuTools", "mnuWindow", "mnuHlp",  "mnuComms" };
}

QStringList Workspace::knownWindows()
{
    QStringList names;
    for (const EntryInfo &e : entries())
        names.append(QString::fromLatin1(e.window));
    names.append(QStringLiteral("MIDIMapper")); // closed with the others; has no entry
    return names;
}

Workspace &workspace()
{
    static Workspace instance(showData().workspaceLayout, showData().hotButtonLayout);
    return instance;
}

Workspace::Workspace(WorkspaceLayout &layout, HotButtonLayout &hotButtons)
    : m_layout(layout)
    , m_hotButtons(hotButtons)
{
}

// Null for a name without a row, such as MIDIMapper. Otherwise the pointer leads into the layout
// itself, so a write through it changes the layout.
WindowLayout *Workspace::entry(const QString &window)
{
    const EntryInfo *info = entryInfo(window);
    return info ? &m_layout.entry(info->index) : nullptr;
}

void Workspace::registerWindow(const QString &name, ModuleWindow window)
{
    m_windows.insert(name, std::move(window));
}

// The result points into m_windows and is meant for use at once: registering the same name again
// replaces what it points to.
const ModuleWindow *Workspace::window(const QString &name) const
{
    const auto it = m_windows.constFind(name);
    return it == m_windows.constEnd() ? nullptr : &*it;
}

void Workspace::tick(const char *item, bool on)
{
    // An empty item name is skipped, so callers can pass a row's menuItem unchecked.
    if (item[0] != '\0' && m_host.setTicked)
        m_host.setTicked(QString::fromLatin1(item), on);
}

// The live window answers first, then the stored entry, and an unknown name gives a zero
// rectangle. Callers must therefore expect a width or height of 0.
TwipsRect Workspace::geometryOf(const QString &name)
{
    const ModuleWindow *w = window(name);
    if (w && w->geometry)
        return w->geometry();
    const WindowLayout *e = entry(name);
    return e ? TwipsRect { e->left, e->top, e->width, e->height } : TwipsRect {};
}

void Workspace::place(const QString &name, const TwipsRect &r)
{
    const ModuleWindow *w = window(name);
    if (w && w->setGeometry)
        w->setGeometry(r);
}

void Workspace::show(const QString &name)
{
    if (const ModuleWindow *w = window(name); w && w->show)
        w->show();
}

void Workspace::hide(const QString &name)
{
    if (const ModuleWindow *w = window(name); w && w->hide)
        w->hide();
}

void Workspace::unload(const QString &name)
{
    if (const ModuleWindow *w = window(name); w && w->unload)
        w->unload();
}

// Group A stores place and visibility in separate passes, so a hidden window still has its place
// saved. In Group B the entry's own flag decides: a window not marked visible is passed over and
// keeps its last place in the record.
void Workspace::saveWorkspace()
{
    // Windows that are not built, or not created yet, keep what the record holds.
    const auto readable = [](const ModuleWindow *w) {
        // A window without an isLoaded callback counts as loaded.
        return w && w->geometry && (!w->isLoaded || w->isLoaded());
    };
    for (const QString &name : kGroupAPositions) {
        const ModuleWindow *w = window(name);
        if (!readable(w))
            continue;
        const EntryInfo *info = entryInfo(name);
        takeStored(info->stored, w->geometry(), m_layout.entry(info->index));
    }
    for (const QString &name : kGroupAVisibility) {
        const ModuleWindow *w = window(name);
        if (!w)
            continue;
        // A window whose state cannot be read is taken as open, so it comes back.
        const std::optional<bool> shown = w->isShown ? w->isShown() : std::nullopt;
        entry(name)->visible = shown.value_or(true) ? -1 : 0;
    }
    for (const QString &name : kGroupBSave) {
        const EntryInfo *info = entryInfo(name);
        WindowLayout &e = m_layout.entry(info->index);
        if (!e.visible) {
            e.visible = 0;
            continue;
        }
        const ModuleWindow *w = window(name);
        if (readable(w)) {
            const TwipsRect r = w->geometry();
            if (name == QLatin1String("hotscene")) {
                // The record holds 16 bits: a huge window is stored at the limit, not
                // wrapped into a negative size.
                m_hotButtons.windowHeight = int16_t(std::clamp(r.height, -32768, 32767));
                // A width of 40000 is stored as 32767; a plain cast to 16 bits would give 40000 -
                // 65536 = -25536.
                m_hotButtons.windowWidth = int16_t(std::clamp(r.width, -32768, 32767));
            }
            takeStored(info->stored, r, e);
        }
        // Also reached when the geometry could not be read, so a window marked open stays marked;
        // any other non-zero value becomes -1.
        e.visible = -1;
    }
    if (m_host.saveDsListView)
        m_host.saveDsListView();
}

void Workspace::restoreWorkspace()
{
    // Lives until the function returns, so it covers all the windows shown below.
    const Arranging arranging(m_host);
    // Neither routingMixer nor timeline is brought back from the record: their visible flags end
    // at 0, and a timeline marked visible is unloaded first.
    m_layout.routingMixer.visible = 0;
    m_layout.routingMixer.loaded = 0;
    if (m_layout.timeline.visible) {
        unload(QStringLiteral("timeline"));
        m_layout.timeline.visible = 0;
        m_layout.timeline.loaded = 0;
    }
    auto storedRect = [this](const QString &name) {
        // Members the entry does not store come from the window as it stands now, so placing a
        // window that stores only Left and Top keeps its size.
        const EntryInfo *info = entryInfo(name);
        return withStored(info->stored, m_layout.entry(info->index), geometryOf(name));
    };
    // This pass places the whole group before the next one shows any of it, so a window does not
    // appear at its old place and then jump.
    for (const QString &name : kGroupAPlace) {
        const EntryInfo *info = entryInfo(name);
        if (hasStoredPlace(info->stored, m_layout.entry(info->index)))
            place(name, storedRect(name));
    }
    for (const QString &name : kGroupAPlace) {
        if (name == QLatin1String("mediaPlayer"))
            continue; // keeps whatever visibility it has
        const EntryInfo *info = entryInfo(name);
        WindowLayout &e = m_layout.entry(info->index);
        const bool on = e.visible != 0;
        if (on)
            show(name);
        else
            hide(name);
        e.visible = on ? -1 : 0;
        tick(info->menuItem, on);
        // mnuCue follows the cue list: it is enabled here only when clist is shown, the same rule
        // unlockMainToolbar applies.
        if (name == QLatin1String("clist") && m_host.setMenuEnabled)
            m_host.setMenuEnabled(QStringLiteral("mnuCue"), on);
    }
    for (const QString &name : kGroupBRestore) {
        const EntryInfo *info = entryInfo(name);
        WindowLayout &e = m_layout.entry(info->index);
        if (!e.visible) {
            // A closed Group B window is unloaded, where a closed Group A window is only hidden.
            unload(name);
            tick(info->menuItem, false);
            continue;
        }
        if (name == QLatin1String("hotscene")) {
            TwipsRect r = storedRect(name);
            // The hotscene row stores only Left and Top. The size comes from the hot button
            // layout, where saveWorkspace put it, and replaces the one storedRect took from the
            // window.
            r.height = m_hotButtons.windowHeight;
            r.width = m_hotButtons.windowWidth;
            e.visible = -1;
            tick(info->menuItem, true);
            show(name);
            place(name, r);
            continue;
        }
        if (name == QLatin1String("dslist")) {
            tick(info->menuItem, true);
            e.visible = -1;
            if (m_host.redrawDsList)
                m_host.redrawDsList();
            place(name, storedRect(name));
            show(name);
            continue;
        }
        if (hasStoredPlace(info->stored, e))
            place(name, storedRect(name));
        show(name);
        e.visible = -1;
        tick(info->menuItem, true);
    }
    // Comes after the loop, when dslist has already been redrawn, placed and shown, or unloaded.
    if (m_host.restoreDsListView)
        m_host.restoreDsListView();
}

void Workspace::lockMainToolbar()
{
    for (const QString &name : lockList()) {
        const ModuleWindow *w = window(name);
        // Only windows marked visible are disabled; the others are left as they are.
        if (entry(name)->visible && w && w->setEnabled)
            w->setEnabled(false);
    }
    m_layout.modalOpen = -1;
    if (m_host.setMenuEnabled) {
        for (const QString &menu : topLevelMenus())
            m_host.setMenuEnabled(menu, false);
    }
    if (m_host.setToolbarEnabled)
        m_host.setToolbarEnabled(false);
}

void Workspace::unlockMainToolbar()
{
    for (const QString &name : lockList()) {
        const ModuleWindow *w = window(name);
        if (entry(name)->visible && w && w->setEnabled)
            w->setEnabled(true);
    }
    // Locks do not nest: one unlock frees everything.
    m_layout.modalOpen = 0;
    if (m_host.setMenuEnabled) {
        for (const QString &menu : topLevelMenus()) {
            // With the cue list closed, mnuCue stays disabled while the other menus come back.
            const bool on = menu != QLatin1String("mnuCue") || m_layout.clist.visible != 0;
            m_host.setMenuEnabled(menu, on);
        }
    }
    if (m_host.setToolbarEnabled)
        m_host.setToolbarEnabled(true);
}

void Workspace::closeAllWindows()
{
    // These windows are hidden and their flags cleared here, while those in kCloseUnload are
    // unloaded further down.
    for (const QString &name : kCloseHide)
        hide(name);
    for (const char *item : { "mnuWave", "mnuComments", "mnuControl", "mnuDsplayer", "mnuMessaging",
                              "mnuMidiSeq", "mnuTimecode", "mnuShowControl", "mnuCuelist" })
        tick(item, false);
    if (m_host.setMenuEnabled)
        m_host.setMenuEnabled(QStringLiteral("mnuCue"), false);
    for (const char *item : { "mnuSerial", "mnuExtTrig", "mnuSysCommand" })
        tick(item, false);
    for (const QString &name : kCloseHide)
        entry(name)->visible = 0;
    for (const QString &name : kCloseUnload) {
        // A registered window's visible flag stays as its own unload callback leaves it; the code
        // below clears it only for names nobody registered.
        unload(name);
        // Windows that are not built cannot clear their own flags.
        if (WindowLayout *e = entry(name); e && !isRegistered(name))
            e->visible = 0;
    }
    if (m_layout.routingMixer.visible)
        unload(QStringLiteral("routingMixer"));
    for (const char *item : { "mnuClock", "mnuClockTriggers", "mnuTransport", "mnuHotScene",
                              "mnuDslist", "mnuCD", "mnuSeqMan", "mnuMidiMonitor" })
        tick(item, false);
}

void Workspace::restoreLoadedFlags()
{
    // Marks Group A as loaded whether its windows are shown or hidden; the visible flags are not
    // touched.
    for (const QString &name : kGroupAPositions)
        entry(name)->loaded = -1;
}

void Workspace::openWindow(const QString &name)
{
    show(name);
    // In front and with the keyboard, also when it was open already behind other windows.
    focusWindow(name);
    // A name without an entry, such as MIDIMapper, is still shown and focused, but there are no
    // flags to set and no item to tick.
    if (WindowLayout *e = entry(name)) {
        e->visible = -1;
        e->loaded = -1;
        tick(entryInfo(name)->menuItem, true);
    }
    if (name == QLatin1String("clist") && m_host.setMenuEnabled)
        m_host.setMenuEnabled(QStringLiteral("mnuCue"), true);
}

void Workspace::focusWindow(const QString &name)
{
    if (const ModuleWindow *w = window(name); w && w->focus)
        w->focus();
}

QStringList Workspace::startupLayoutWindows(bool useDefaultTemplate)
{
    QStringList names { QStringLiteral("clist"), QStringLiteral("Comments") };
    if (useDefaultTemplate)
        names << QStringLiteral("wavPlayer") << QStringLiteral("dslist")
              << QStringLiteral("playerMixer");
    return names;
}

// The windows are built first because arrangeDefault reads their sizes through geometryOf. Its
// place-only pass then moves them while they stay unshown and the record stays unchanged.
void Workspace::buildStartupLayoutWindows(bool useDefaultTemplate)
{
    for (const QString &name : startupLayoutWindows(useDefaultTemplate)) {
        if (const ModuleWindow *w = window(name); w && w->build)
            w->build();
    }
    if (useDefaultTemplate)
        arrangeDefault(true, true);
}

void Workspace::defaultLayout(bool useDefaultTemplate)
{
    arrangeDefault(useDefaultTemplate, false);
}

// Lays out two columns: the cue list above Comments on the left; the player editor, file overview
// and mixer stacked on the right. Without the template only the cue list is placed. With placeOnly
// the rectangles go to the windows alone: nothing is shown, marked open, ticked, focused or
// written to the record.
void Workspace::arrangeDefault(bool useDefaultTemplate, bool placeOnly)
{
    std::optional<Arranging> arranging;
    // Only a run that shows windows reports itself to the host; the optional keeps the object
    // alive until the function ends.
    if (!placeOnly)
        arranging.emplace(m_host);
    auto setRect = [this, placeOnly](const QString &name, const TwipsRect &r) {
        place(name, r);
        // The whole rectangle goes into the entry, even for wavPlayer, whose row stores just Left
        // and Top. Saving and restoring still use only the members in the row.
        if (!placeOnly)
            takeStored(Left | Top | Width | Height, r, *entry(name));
    };
    auto open = [this, placeOnly](const QString &name, const char *item) {
        if (placeOnly)
            return;
        WindowLayout *e = entry(name);
        e->loaded = -1;
        e->visible = -1;
        tick(item, true);
    };
    auto show = [this, placeOnly](const QString &name) {
        // this-> is needed because the lambda's own name hides the member function.
        if (!placeOnly)
            this->show(name);
    };

    // This rectangle is final when the template is off; with it, width and height are computed
    // again below.
    TwipsRect cueList { 0, 0, 8640, 9000 };
    setRect(QStringLiteral("clist"), cueList);
    show(QStringLiteral("clist"));
    open(QStringLiteral("clist"), "mnuCuelist");

    if (useDefaultTemplate) {
        // The two columns stand side by side in the work area: on a screen too narrow for
        // the left column's 10000 twips beside the player editor, the left column narrows.
        const TwipsRect area = m_host.workArea ? m_host.workArea() : TwipsRect {};
        int column = 10000;
        const int editorWidth = geometryOf(QStringLiteral("wavPlayer")).width;
        // With an area 14000 wide and an editor of 6000, 16000 does not fit and the column becomes
        // 8000. An area of 9000 would leave 3000, so the minimum of 4500 holds and the columns
        // reach past the area. A width of 0, as when the host gives no work area, skips the fit.
        if (area.width > 0 && column + editorWidth > area.width)
            column = std::max(area.width - editorWidth, kLeastLeftColumn);
        cueList.width = column;
        setRect(QStringLiteral("clist"), cueList);
        // The cue list may not narrow that far: the column is as wide as it became.
        if (column < 10000)
            column = std::clamp(geometryOf(QStringLiteral("clist")).width, column, 10000);
        cueList.width = column;

        open(QStringLiteral("wavPlayer"), "mnuDsplayer");
        // Only the position changes; the editor keeps its own size, and its width and height set
        // the right column's width and the overview's top.
        TwipsRect editor = geometryOf(QStringLiteral("wavPlayer"));
        editor.left = column;
        editor.top = 0;
        setRect(QStringLiteral("wavPlayer"), editor);
        show(QStringLiteral("wavPlayer"));

        open(QStringLiteral("dslist"), "mnuDslist");
        TwipsRect overview = geometryOf(QStringLiteral("dslist"));
        // Starts where the editor ends and takes its width. The height is still the window's own
        // and is replaced below.
        overview = { column, editor.height, editor.width, overview.height };
        setRect(QStringLiteral("dslist"), overview);
        show(QStringLiteral("dslist"));
        // The preferred height has to be set before the fit test, which adds it to the other two.
        overview.height = 3300;
        // ... and on one too low for the right column, the file overview gives up height.
        const int mixerHeight = geometryOf(QStringLiteral("playerMixer")).height;
        // With editor 5000, overview 3300 and mixer 2500 the column needs 10800. In an area 9600
        // high the overview shrinks to 9600 - 5000 - 2500 = 2100, but never below
        // kLeastOverviewHeight.
        if (area.height > 0 && editor.height + overview.height + mixerHeight > area.height)
            overview.height
                = std::max(area.height - editor.height - mixerHeight, kLeastOverviewHeight);
        setRect(QStringLiteral("dslist"), overview);

        if (!placeOnly) {
            // Marked open directly instead of through the open lambda, so no menu item is ticked
            // for the mixer.
            WindowLayout *mixerEntry = entry(QStringLiteral("playerMixer"));
            mixerEntry->loaded = -1;
            mixerEntry->visible = -1;
        }
        TwipsRect mixer = geometryOf(QStringLiteral("playerMixer"));
        // Uses the overview's height after any shrinking, so the mixer follows without a gap: 5000
        // + 2100 puts its top at 7100.
        mixer = { column, overview.top + overview.height, overview.width, mixer.height };
        setRect(QStringLiteral("playerMixer"), mixer);

        // Makes both columns end at the same line: a mixer from 7100 with height 2500 ends at
        // 9600, so the cue list gets 9600 - 2850 = 6750 and Comments fills the last 2850. This has
        // to wait until the mixer's place is known.
        cueList.height = int(std::nearbyint(double(mixer.top) + double(mixer.height))) - 2850;
        setRect(QStringLiteral("clist"), cueList);
        show(QStringLiteral("playerMixer"));

        open(QStringLiteral("Comments"), "mnuComments");
        // The top is the cue list's computed height, not one read back from the window, and the
        // width is the final column width.
        setRect(QStringLiteral("Comments"), { 0, cueList.height, column, 2850 });
        show(QStringLiteral("Comments"));
    }
    // Done last, after the other windows have been shown, so the cue list is the one asked to take
    // the focus.
    if (!placeOnly)
        focusWindow(QStringLiteral("clist"));
}

} // namespace kvx

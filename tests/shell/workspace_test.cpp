// The window layout operations over a registry of stand-in windows: taking and applying
// the layout, the lock pair, closing every window and the default arrangement.
#include "cueedit/hot_button_layout.h"
#include "shell/workspace.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>
#include <map>
#include <tuple>

using namespace kvx;

namespace {

// A window that only remembers what was done to it.
struct FakeWindow
{
    TwipsRect rect { 100, 200, 3000, 4000 };
    bool shown = false;
    bool loaded = false;
    bool enabled = true;
    bool unreadable = false; // its visibility cannot be told
};

struct WorkspaceHarness
{
    WorkspaceHarness()
    {
        LayoutMenuHost host;
        host.setTicked = [this](const QString &id, bool on) {
            ticks[id] = on;
        };
        host.setMenuEnabled = [this](const QString &id, bool on) {
            menus[id] = on;
        };
        host.setToolbarEnabled = [this](bool on) {
            toolbar = on;
        };
        ws.setMenuHost(host);
    }

    // The default template's five windows, the player editor 6000 x 4500 twips and the
    // live mixer `mixerHeight` high.
    void addTemplateWindows(int mixerHeight)
    {
        for (const char *name : { "clist", "wavPlayer", "dslist", "playerMixer", "Comments" })
            add(name);
        windows["wavPlayer"].rect = { 0, 0, 6000, 4500 };
        windows["playerMixer"].rect = { 0, 0, 1, mixerHeight };
    }

    FakeWindow &add(const QString &name)
    {
        FakeWindow &w = windows[name];
        ModuleWindow m;
        m.show = [&w] {
            w.shown = w.loaded = true;
        };
        m.hide = [&w] {
            w.shown = false;
        };
        m.unload = [this, &w, name] {
            w.shown = w.loaded = false;
            if (WindowLayout *e = ws.entry(name)) {
                e->visible = 0;
                e->loaded = 0;
            }
        };
        m.isShown = [&w]() -> std::optional<bool> {
            if (w.unreadable)
                return std::nullopt;
            return w.shown;
        };
        m.geometry = [&w] {
            return w.rect;
        };
        m.setGeometry = [&w](const TwipsRect &r) {
            w.rect = r;
        };
        m.setEnabled = [&w](bool on) {
            w.enabled = on;
        };
        ws.registerWindow(name, m);
        return w;
    }

    WorkspaceLayout layout;
    HotButtonLayout hot;
    Workspace ws { layout, hot };
    std::map<QString, FakeWindow> windows;
    QHash<QString, bool> ticks;
    QHash<QString, bool> menus;
    bool toolbar = true;
};

} // namespace

TEST(Workspace, AHugeHotCueWindowIsStoredAtTheRecordsLimit)
{
    WorkspaceHarness h;
    FakeWindow &hot = h.add("hotscene");
    h.layout.hotscene.visible = -1;
    hot.rect = { 0, 0, 40000, 70000 }; // a wide window on a large screen
    h.ws.saveWorkspace();
    EXPECT_EQ(h.hot.windowWidth, 32767);
    EXPECT_EQ(h.hot.windowHeight, 32767);
}

TEST(Workspace, SaveAndRestoreRoundTrip)
{
    WorkspaceHarness h;
    FakeWindow &clist = h.add("clist");
    FakeWindow &notes = h.add("Comments");
    FakeWindow &hot = h.add("hotscene");
    FakeWindow &clock = h.add("clock");
    clist.shown = false;
    notes.shown = true;
    notes.unreadable = true;
    hot.rect = { 500, 600, 7000, 8000 };
    h.layout.hotscene.visible = -1;
    h.layout.clock = { 11, 22, 33, 44, 0, 0, 0, 0 }; // closed: keeps its stored place
    clock.rect = { 1, 2, 3, 4 };

    h.ws.saveWorkspace();
    EXPECT_EQ(h.layout.clist.visible, 0);
    EXPECT_EQ(h.layout.Comments.visible, -1); // unreadable counts as open
    EXPECT_EQ(h.layout.hotscene.left, 500);
    EXPECT_EQ(h.layout.hotscene.width, 0); // kept in the hot-button layout instead
    EXPECT_EQ(h.hot.windowWidth, 7000);
    EXPECT_EQ(h.hot.windowHeight, 8000);
    EXPECT_EQ(h.layout.clock.left, 11);
    EXPECT_EQ(h.layout.clock.visible, 0);

    // Apply it to windows that have moved since.
    hot.rect = { 0, 0, 10, 10 };
    clist.shown = true;
    clock.shown = true;
    h.ws.restoreWorkspace();
    EXPECT_FALSE(clist.shown);
    EXPECT_FALSE(h.ticks.value("mnuCuelist", true));
    EXPECT_FALSE(h.menus.value("mnuCue", true));
    EXPECT_TRUE(notes.shown);
    EXPECT_TRUE(h.ticks.value("mnuComments"));
    EXPECT_TRUE(hot.shown);
    EXPECT_EQ(hot.rect.left, 500);
    EXPECT_EQ(hot.rect.width, 7000);
    EXPECT_EQ(hot.rect.height, 8000);
    EXPECT_FALSE(clock.loaded); // closed in the record: unloaded
    EXPECT_FALSE(h.ticks.value("mnuClock", true));
}

TEST(Workspace, RestoreClearsRoutingMixerAndClosesTimeline)
{
    WorkspaceHarness h;
    FakeWindow &timeline = h.add("timeline");
    timeline.loaded = timeline.shown = true;
    h.layout.timeline.visible = h.layout.timeline.loaded = -1;
    h.layout.routingMixer.visible = h.layout.routingMixer.loaded = -1;
    h.ws.restoreWorkspace();
    EXPECT_FALSE(timeline.loaded);
    EXPECT_EQ(h.layout.timeline.visible, 0);
    EXPECT_EQ(h.layout.routingMixer.visible, 0);
    EXPECT_EQ(h.layout.routingMixer.loaded, 0);
}

TEST(Workspace, LocksDoNotNest)
{
    WorkspaceHarness h;
    FakeWindow &clist = h.add("clist");
    FakeWindow &editor = h.add("Edit"); // never locked
    h.layout.clist.visible = 0; // cue list hidden
    h.layout.Edit.visible = -1;
    h.ws.lockMainToolbar();
    h.ws.lockMainToolbar();
    EXPECT_EQ(h.layout.modalOpen, -1);
    EXPECT_FALSE(h.toolbar);
    for (const QString &m : Workspace::topLevelMenus())
        EXPECT_FALSE(h.menus.value(m, true)) << m.toStdString();
    EXPECT_TRUE(editor.enabled);
    EXPECT_TRUE(clist.enabled); // hidden windows are not touched

    h.ws.unlockMainToolbar();
    EXPECT_EQ(h.layout.modalOpen, 0);
    EXPECT_TRUE(h.toolbar);
    EXPECT_FALSE(h.menus.value("mnuCue", true)); // stays off while the cue list is hidden
    EXPECT_TRUE(h.menus.value("mnuFile"));

    h.layout.clist.visible = -1;
    h.ws.lockMainToolbar();
    EXPECT_FALSE(clist.enabled);
    h.ws.unlockMainToolbar();
    EXPECT_TRUE(clist.enabled);
    EXPECT_TRUE(h.menus.value("mnuCue"));
}

TEST(Workspace, CloseAllLeavesTheToolWindowsOpen)
{
    WorkspaceHarness h;
    for (const char *name : { "clist", "clock", "goButton", "machineControl", "zoneExplorer" }) {
        FakeWindow &w = h.add(name);
        w.shown = w.loaded = true;
        h.ws.entry(name)->visible = -1;
    }
    h.layout.transport.visible = -1; // a window not built keeps no stale flag
    h.ws.closeAllWindows();
    EXPECT_FALSE(h.windows["clist"].shown);
    EXPECT_TRUE(h.windows["clist"].loaded); // group A only hides
    EXPECT_FALSE(h.windows["clock"].loaded);
    EXPECT_EQ(h.layout.clist.visible, 0);
    EXPECT_EQ(h.layout.transport.visible, 0);
    for (const char *open : { "goButton", "machineControl", "zoneExplorer" })
        EXPECT_TRUE(h.windows[open].shown) << open;
    EXPECT_FALSE(h.menus.value("mnuCue", true));
}

TEST(Workspace, RestoreLoadedFlagsTouchesOnlyGroupA)
{
    WorkspaceHarness h;
    h.ws.restoreLoadedFlags();
    int loaded = 0;
    for (int i = 0; i < WorkspaceLayout::entryCount(); ++i)
        loaded += h.layout.entry(i).loaded ? 1 : 0;
    EXPECT_EQ(loaded, 12);
    EXPECT_EQ(h.layout.MSC.loaded, -1);
    EXPECT_EQ(h.layout.dslist.loaded, 0);
}

TEST(Workspace, DefaultLayout)
{
    {
        WorkspaceHarness h;
        FakeWindow &clist = h.add("clist");
        h.ws.defaultLayout(false);
        EXPECT_EQ(clist.rect.left, 0);
        EXPECT_EQ(clist.rect.width, 8640);
        EXPECT_EQ(clist.rect.height, 9000);
        EXPECT_TRUE(clist.shown);
        EXPECT_EQ(h.ticks.size(), 1);
        EXPECT_TRUE(h.ticks.value("mnuCuelist"));
        EXPECT_EQ(h.layout.Comments.visible, 0);
    }
    WorkspaceHarness h;
    h.addTemplateWindows(3001);
    h.ws.defaultLayout(true);
    const TwipsRect &cl = h.windows["clist"].rect;
    const TwipsRect &notes = h.windows["Comments"].rect;
    const TwipsRect &overview = h.windows["dslist"].rect;
    const TwipsRect &mixer = h.windows["playerMixer"].rect;
    EXPECT_EQ(cl.width, 10000);
    EXPECT_EQ(overview.top, 4500);
    EXPECT_EQ(overview.width, 6000);
    EXPECT_EQ(overview.height, 3300);
    EXPECT_EQ(mixer.top, 7800);
    EXPECT_EQ(mixer.width, 6000);
    EXPECT_EQ(notes.top, cl.height);
    EXPECT_EQ(notes.top + notes.height, mixer.top + mixer.height);
    EXPECT_EQ(notes.width, 10000);
    EXPECT_EQ(h.layout.playerMixer.visible, -1);
    EXPECT_FALSE(h.ticks.contains("mnuDSMixer"));
    EXPECT_TRUE(h.ticks.value("mnuComments"));
    EXPECT_TRUE(h.ticks.value("mnuDslist"));
}

// On a work area too small for the layout's twips the two columns still stand side by side:
// the left column narrows beside the player editor and the file overview gives up height,
// the notepad still ending level with the live mixer; where the area has room, the layout
// keeps its own numbers.
TEST(Workspace, TheDefaultLayoutKeepsItsColumnsSideBySideOnASmallWorkArea)
{
    const struct Case
    {
        TwipsRect area;
        int column, overviewHeight;
    } cases[] = {
        { { 0, 0, 20000, 16000 }, 10000, 3300 },
        { { 0, 0, 13000, 12000 }, 7000, 2500 },
        { { 0, 0, 9000, 9000 }, 4500, 600 }, // as narrow and low as they go
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area.width);
        WorkspaceHarness h;
        LayoutMenuHost host;
        host.workArea = [&c] {
            return c.area;
        };
        h.ws.setMenuHost(host);
        h.addTemplateWindows(5000);
        h.ws.defaultLayout(true);
        const TwipsRect &cl = h.windows["clist"].rect;
        const TwipsRect &notes = h.windows["Comments"].rect;
        EXPECT_EQ(cl.width, c.column);
        EXPECT_EQ(notes.width, c.column);
        for (const char *right : { "wavPlayer", "dslist", "playerMixer" })
            EXPECT_EQ(h.windows[right].rect.left, c.column) << right;
        EXPECT_EQ(h.windows["dslist"].rect.height, c.overviewHeight);
        const TwipsRect &mixer = h.windows["playerMixer"].rect;
        EXPECT_EQ(notes.top + notes.height, mixer.top + mixer.height);
    }
}

// The start-up places the template's windows while they are still hidden; its layout then
// finds them where it puts them. Nothing shows, ticks or goes into the record ahead.
TEST(Workspace, TheStartupLayoutsWindowsArePlacedAheadWhileHidden)
{
    auto harness = [](WorkspaceHarness &h) {
        h.addTemplateWindows(3001);
    };
    WorkspaceHarness laidOut;
    harness(laidOut);
    laidOut.ws.defaultLayout(true);

    WorkspaceHarness ahead;
    harness(ahead);
    // Every window where the layout puts it, and shown or not.
    auto placedAsLaidOut = [&](bool shown) {
        for (const auto &[name, w] : ahead.windows) {
            const TwipsRect &want = laidOut.windows[name].rect;
            EXPECT_EQ(std::tie(w.rect.left, w.rect.top, w.rect.width, w.rect.height),
                      std::tie(want.left, want.top, want.width, want.height))
                << name.toStdString();
            EXPECT_EQ(w.shown, shown) << name.toStdString();
        }
    };
    const WorkspaceLayout record = ahead.layout;
    ahead.ws.buildStartupLayoutWindows(true);
    placedAsLaidOut(false);
    EXPECT_TRUE(ahead.ticks.isEmpty());
    for (int i = 0; i < WorkspaceLayout::entryCount(); ++i)
        EXPECT_TRUE(ahead.layout.entry(i) == record.entry(i)) << i;

    // The start-up's layout over the placed windows comes out as over fresh ones.
    ahead.ws.defaultLayout(true);
    placedAsLaidOut(true);
    EXPECT_EQ(ahead.ticks, laidOut.ticks);
    EXPECT_EQ(ahead.layout.clist.width, laidOut.layout.clist.width);
    EXPECT_EQ(ahead.layout.playerMixer.visible, -1);
}

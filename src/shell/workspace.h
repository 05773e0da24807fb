#pragma once
// The window layout operations over the module windows: take the layout into the show's
// record, apply it, lock the main window around modal editors, close every child window,
// and the default arrangement of a new show. Windows take part by registering themselves
// (see ModuleWindow); a window that is not registered is passed over and its entry is
// kept as it stands. UI thread only.
#include "shell/workspace_layout.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kvx {

struct HotButtonLayout;
struct DsListViewSettings;

// Where a window stands, in twips relative to the main window's client area.
struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What the layout operations need of one module window. Every member is optional: an
// unset action does nothing, an unset query answers false.
struct ModuleWindow
{
    std::function<void()> show; // load when needed and show modeless
    std::function<void()> hide; // hide, staying loaded
    std::function<void()> unload; // close and free (clears its own flags)
    std::function<void()> focus;
    std::function<bool()> isLoaded;
    std::function<std::optional<bool>()> isShown; // nothing when it cannot be told
    std::function<TwipsRect()> geometry;
    std::function<void(const TwipsRect &)> setGeometry;
    std::function<void(bool)> setEnabled;
    // Makes the window, hidden, so that showing it later only shows it; nothing acts.
    std::function<void()> build;
};

// The main window's side of the layout: ticks, menu enabling and the toolbar.
struct LayoutMenuHost
{
    std::function<void(const QString &item, bool ticked)> setTicked;
    std::function<void(const QString &menu, bool enabled)> setMenuEnabled;
    std::function<void(bool enabled)> setToolbarEnabled;
    // The file overview's view state (dslist.saveViewData / restoreViewSettings).
    std::function<void()> saveDsListView;
    std::function<void()> restoreDsListView;
    std::function<void()> redrawDsList;
    // True while a layout operation shows several windows in turn: they are placed and
    // raised without taking the focus from each other.
    std::function<void(bool arranging)> setArranging;
    // The size of the work area the child windows stand in, in twips (unset: no limit).
    std::function<TwipsRect()> workArea;
};

class Workspace
{
public:
    enum class Group { A, B, F };
    enum Stored { Left = 1, Top = 2, Width = 4, Height = 8 };

    // One entry of the record, by its window name.
    struct EntryInfo
    {
        const char *window;
        int index;
        Group group;
        int stored; // Stored bits
        const char *menuItem; // "" when no menu item follows the window
    };
    static const std::vector<EntryInfo> &entries();
    static const EntryInfo *entryInfo(const QString &window);

    Workspace(WorkspaceLayout &layout, HotButtonLayout &hotButtons);

    // The record worked on (the open show's), which a show read replaces in place.
    WorkspaceLayout &layout() { return m_layout; }
    WindowLayout *entry(const QString &window);

    void registerWindow(const QString &name, ModuleWindow window);
    void unregisterWindow(const QString &name) { m_windows.remove(name); }
    const ModuleWindow *window(const QString &name) const;
    bool isRegistered(const QString &name) const { return m_windows.contains(name); }
    QStringList registeredWindows() const { return m_windows.keys(); }
    void setMenuHost(LayoutMenuHost host) { m_host = std::move(host); }

    void saveWorkspace();
    void restoreWorkspace();
    void lockMainToolbar();
    void unlockMainToolbar();
    void closeAllWindows();
    void restoreLoadedFlags();

    // An opening command's common steps: show the window (loading it) and bring it to the
    // front with the focus, mark it open and loaded, tick its menu item; the cue list also
    // enables the Cue menu.
    void openWindow(const QString &name);
    // Only makes the window visible; its entry and tick stay as the record has them.
    void showWindow(const QString &name) { show(name); }
    // Gives the window the keyboard focus when it is built.
    void focusWindow(const QString &name);

    // The arrangement of a new show. With the template: cue list and notepad on the left,
    // player editor, file overview and live mixer on the right; else the cue list alone.
    void defaultLayout(bool useDefaultTemplate);
    // The windows the start-up's layout shows (the default one with or without the template),
    // and the notepad it sizes.
    static QStringList startupLayoutWindows(bool useDefaultTemplate);
    // Builds those windows hidden (for the wait before the start-up places them); with the
    // template they are also sized and placed as defaultLayout will place them, still hidden,
    // so that showing them does not lay them out again. Nothing is shown, ticked or stored.
    void buildStartupLayoutWindows(bool useDefaultTemplate);

    // The windows the lock disables, in order.
    static QStringList lockList();
    // The nine top-level menus of the main window.
    static QStringList topLevelMenus();

    // The window names whose entry a layout operation walks (for start-up checks).
    static QStringList knownWindows();

private:
    void tick(const char *item, bool on);
    TwipsRect geometryOf(const QString &name);
    void place(const QString &name, const TwipsRect &r);
    void show(const QString &name);
    void hide(const QString &name);
    // defaultLayout's arrangement; `placeOnly` sets the windows' places and nothing else.
    void arrangeDefault(bool useDefaultTemplate, bool placeOnly);
    void unload(const QString &name);

    WorkspaceLayout &m_layout;
    HotButtonLayout &m_hotButtons;
    QHash<QString, ModuleWindow> m_windows;
    LayoutMenuHost m_host;
};

// The program's instance, over the open show's layout record.
Workspace &workspace();

} // namespace kvx

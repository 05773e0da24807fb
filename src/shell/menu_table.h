#pragma once
// The main window's menu tree and toolbar as data: every menu, pop-up menu, item, caption,
// shortcut, icon key, start state and toolbar button, plus the rules that derive ticks and
// the show-dependent menu set from settings. Plain data, read on the UI thread only.
#include <QString>
#include <QStringList>
#include <vector>

namespace kvx {

struct Settings;

// One entry of the menu tree. Top-level menus have an empty parent; `popup` marks the
// pop-up menus that other windows open at the mouse and that never show on the menu bar.
struct MenuEntry
{
    const char *name; // object name, e.g. "mnuSave"
    int index; // index inside an item array ("mnuRecentFile" 1..4), else -1
    const char *parent; // menu or sub-menu holding the item; "" for a top-level menu
    const char *caption; // "-" is a separator line
    const char *shortcut; // portable key text ("Ctrl+N", "Shift+F1"), "" for none
    const char *iconKeys; // menu icon keys, comma separated in registration order
    bool hidden; // start state
    bool disabled; // start state
    bool popup; // top-level pop-up menu (only meaningful when parent is "")
};

// Every menu and item in tree order: each menu is followed by its items, a sub-menu's
// items follow the sub-menu entry.
const std::vector<MenuEntry> &menuTable();

// The id under which an entry is found: its name, with "(index)" appended for arrays.
QString menuId(const MenuEntry &item);
// The entry of an id, or nullptr.
const MenuEntry *findMenuItem(const QString &id);
// True when some entry names this entry as its parent.
bool isSubMenu(const MenuEntry &item);
// True when choosing the entry runs a command: not a menu, sub-menu, separator or one of
// the few items that do nothing ("HotSpot! Playback Pad", "Paste Event", headings).
bool runsCommand(const MenuEntry &item);
// The handler name of an entry: its name followed by "_Click".
QString clickHandlerName(const MenuEntry &item);

// One icon registration of the main window's load: the caption registered and its key.
struct IconRegistration
{
    QString itemId;
    QString caption;
    QString key;
};
// All registrations in the order the load makes them.
std::vector<IconRegistration> iconRegistrations();

// The ticks the main window sets from the settings when it loads, as (item id, ticked).
std::vector<std::pair<QString, bool>> loadTicks(const Settings &settings);

// The menus hidden (and the ones disabled) while no show is open, and the File items that
// are disabled meanwhile.
QStringList showMenusHidden();
QStringList showMenusDisabled();
QStringList showItemsDisabled();

// A toolbar button; an empty key is a separator.
struct ToolbarButtonEntry
{
    const char *key;
    const char *tooltip;
    int image; // number in the toolbar image list, from 1; 0 for a separator
};
const std::vector<ToolbarButtonEntry> &toolbarTable();

// The menu item whose handler a toolbar key runs, or an empty text when the key runs an
// operation of another module (or nothing, for separators).
QString toolbarMenuCommand(const QString &key);

// The windows recoloured by a theme change, in order (their layout entry names).
QStringList colourThemeWindows();

} // namespace kvx

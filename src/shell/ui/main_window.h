#pragma once
// The main window KVX: the frame that holds every child window, with its menu bar,
// pop-up menus, toolbar, caption and colour theme. Menu commands run through named
// handlers ("mnuSave" runs mnuSave_Click) that the owning modules install.
// UI thread only.
#include "shell/output_switches.h"
#include "shell/ui/window_host.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace kvx {

struct Settings;
struct ShellState;
class PkButtonMod;
class AutoSave;
class WindowPresenter;
class InputBlock;

class MainWindow : public QMainWindow, public WindowHost
{
    Q_OBJECT

public:
    MainWindow(ShellState &state, Settings &settings, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The load event: ticks from the settings, auto-save switch, caption, frame colour,
    // menu icons, toolbar background, mute display. Runs once, on the first show.
    void load();
    bool isLoaded() const { return m_loaded; }

    // Menus and items by id (the item name, "mnuRecentFile(2)" for array items).
    QMenu *menu(const QString &id) const; // menu bar menus, sub-menus, pop-ups
    QAction *menuAction(const QString &id) const; // items, and the entries of menus
    QMenu *popupMenu(const QString &id) const { return menu(id); }

    // Ticks are owned by the commands: clicking an item never changes its tick.
    void setTicked(const QString &id, bool ticked) override;
    bool isTicked(const QString &id) const override;

    // Runs the item's <name>_Click handler; does nothing when none is installed.
    void click(const QString &id);
    // Installs the handler of an item (replacing any previous one). An id that names no
    // menu item is remembered for the start-up check (unknownCommandIds).
    void setClickHandler(const QString &id, std::function<void()> handler);
    bool hasClickHandler(const QString &id) const;
    // Ids given to setClickHandler that name no menu item, and "Toolbar1.<key>" for keys
    // given to setToolbarHandler that name no button (misspelt commands).
    QStringList unknownCommandIds() const { return m_unknownIds; }

    // The close request of the window (close box, Quit, the system): false refuses it.
    // Without a handler the window simply closes.
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }
    // A show file dropped on the window (paths ending in "3" or in "x"/"X").
    void setDropHandler(std::function<void(const QString &)> handler)
    {
        m_dropHandler = std::move(handler);
    }

    // Toolbar1: buttons by key, images by number.
    QToolBar *toolbar() const { return m_toolbar; }
    QAction *toolbarButton(const QString &key) const;
    int toolbarImageOf(const QString &key) const;
    void setToolbarImage(const QString &key, int number);
    void setToolbarTooltip(const QString &key, const QString &tooltip);
    // The toolbar's click: runs the command of the key; separators do nothing.
    void toolbarButtonClick(const QString &key);
    // Installs the command of a toolbar key that is not a menu command.
    void setToolbarHandler(const QString &key, std::function<void()> handler);
    bool hasToolbarHandler(const QString &key) const { return m_toolbarHandlers.contains(key); }

    // The two network indicators on the toolbar (`online`, `remoteOnline`), hidden until
    // the network shows and colours them.
    PkButtonMod *onlineIndicator() const { return m_online; }
    PkButtonMod *remoteOnlineIndicator() const { return m_remoteOnline; }

    QMdiArea *mdiArea() const override { return m_mdi; }
    QWidget *hostWidget() override { return this; }
    // The frame as the program last left it (Appearance settings), kept on screen; shown
    // maximised when it was. Shows the window.
    void showAsStored();
    // While the start-up loads the window is shown but takes no input: no click, key,
    // shortcut, menu or drop reaches it or anything in it. It is not disabled: it keeps its
    // looks, so taking input again repaints nothing.
    void setTakesInput(bool takes);
    bool takesInput() const;
    // The stored frame, the style, the native window and its picture memory (made and
    // touched once), while the window is hidden, so that showAsStored only maps it and its
    // first paint does not wait on the page faults of a fresh buffer.
    void prepareToShow();
    // Paints each child window that is made but hidden once, into an image: the fonts,
    // text layouts and style pictures its first paint on screen needs are then ready, so
    // showing it later costs only the paint itself. Nothing shows and nothing acts.
    void paintHiddenChildWindows();
    // The frame's place and size (its normal one while maximised) into the settings.
    void storeFrame();
    // Opens every window of the program in front and on screen (see WindowPresenter).
    WindowPresenter &presenter() const { return *m_presenter; }
    // autoSaveTimer and autoSaveTimerFailed, on the timer service.
    AutoSave &autoSave() const { return *m_autoSave; }

    // Caption: "<appTitle> [<showFilePath>] " while a show is open, else "<appTitle> ".
    void updateCaption();

    // The theme change entry point: frame colour, menu palette, then every loaded window
    // of the theme list that has a colour operation.
    void updateColours();
    void setColourOperation(const QString &window, std::function<bool()> isLoaded,
                            std::function<void()> operation);

    // Rebuilds the recent-show items of the File menu from recent1..recent4; with `save`
    // the General settings are written through the installed saver.
    void recentlistupdate(bool save);
    void setGeneralSettingsSaver(std::function<void()> saver) { m_saveGeneral = std::move(saver); }
    // Puts the open show's path at the top of the recent list (exact, case-sensitive
    // match moves an entry up; a new path drops the oldest), sets recentopen and saves.
    // With no show open it only clears recentopen.
    void addRecentFile();

    void disableShowMenus();
    void enableShowMenus();
    void showMuteStatus();
    // The output switches' pictures and tooltips on this window's toolbar.
    OutputSwitches::View switchView();

    // Menu icon source; by default the shell's drawn icons. A null icon stands for a key
    // that the source does not hold.
    void setMenuIconSource(std::function<QIcon(const QString &)> source);
    // The icon the load registered for a caption (null when none).
    QIcon registeredIcon(const QString &caption) const;
    bool toolbarBackgroundApplied() const { return m_toolbarBackgroundApplied; }

    void mnuAbout_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool hasStoredFrame() const;
    void applyStoredFrame();
    void buildMenus();
    void buildToolbar();
    void applyMainBackColour();
    void applyToolbarBackground();
    void applyThemePalette();
    bool registerMenuIcons();
    void rebuildWindowList();
    // A window listed in the Window menu, brought to the front with the keyboard.
    void bringToFront(QWidget *window);

    ShellState &m_state;
    Settings &m_settings;
    QMdiArea *m_mdi = nullptr;
    WindowPresenter *m_presenter = nullptr;
    InputBlock *m_inputBlock = nullptr;
    QToolBar *m_toolbar = nullptr;
    PkButtonMod *m_online = nullptr;
    PkButtonMod *m_remoteOnline = nullptr;
    std::unique_ptr<AutoSave> m_autoSave;
    std::function<bool()> m_closeHandler;
    std::function<void(const QString &)> m_dropHandler;
    QStringList m_unknownIds;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QAction *> m_actions;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, QAction *> m_toolbarButtons;
    QHash<QString, int> m_toolbarImages;
    QHash<QString, std::function<void()>> m_toolbarHandlers;
    struct ColourClient
    {
        std::function<bool()> isLoaded;
        std::function<void()> operation;
    };
    QHash<QString, ColourClient> m_colourClients;
    QList<QAction *> m_windowListActions;
    std::function<QIcon(const QString &)> m_iconSource;
    std::function<void()> m_saveGeneral;
    QHash<QString, QIcon> m_iconsByCaption;
    bool m_loaded = false;
    bool m_toolbarBackgroundApplied = false;
};

// The program's main window, created on first use with the program's state and settings.
MainWindow &KVX();

} // namespace kvx

/*
 * Builds the program's frame from two tables, one of menu entries and one of toolbar buttons, and
 * keeps every resulting action in a hash under its id or key. A click looks up a handler by that
 * id, so the commands are installed from outside and nothing here knows what they do, apart from
 * the About box. Construction only makes the widgets; the first show event runs load, which brings
 * in ticks, colours, icons and pictures from the settings and the shell state. A start-up may call
 * prepareToShow before showAsStored, and both take the frame's place from the same appearance
 * settings. Later changes of theme, recent files or open show rewrite the existing actions and
 * palettes instead of building them again.
 */
#include "shell/ui/main_window.h"

#include "platform/ui/prompter.h"
#include "shell/auto_save.h"
#include "shell/menu_table.h"
#include "shell/recent_shows.h"
#include "shell/shell_state.h"
#include "shell/ui/about_box.h"
#include "shell/ui/input_block.h"
#include "shell/ui/shell_icons.h"
#include "shell/ui/window_presenter.h"
#include "show/settings/settings.h"
#include "show/ui/window_utils.h"
#include "widgets/pk_button_mod.h"
#include "widgets/theme_palette.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

namespace kvx {

namespace {

// A toolbar that paints a tiled picture behind its buttons once it has been given one.
class PatternToolBar : public QToolBar
{
public:
    using QToolBar::QToolBar;

    // A brush made from a pixmap repeats it, so a small tile covers a toolbar of any width. The
    // flag is kept apart from the brush so that paintEvent knows whether a picture was ever given.
    void setPattern(const QPixmap &tile)
    {
        m_pattern = QBrush(tile);
        m_hasPattern = true;
        update();
    }

protected:
    // With a pattern set, the style's own toolbar drawing is skipped and the tiles fill the whole
    // rectangle. The buttons are child widgets that paint themselves afterwards, so the fill does
    // not cover them.
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_hasPattern) {
            QToolBar::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.fillRect(rect(), m_pattern);
    }

private:
    QBrush m_pattern;
    bool m_hasPattern = false;
};

PkButtonMod *makeIndicator(const QString &name, const QString &caption, const QString &fontFamily,
                           QWidget *parent)
{
    auto *button = new PkButtonMod(parent, name);
    button->setObjectName(name);
    button->setCaption(caption);
    QFont font(fontFamily);
    // A size in pixels, like the fixed size below, so the caption does not grow with the screen's
    // font scaling and outgrow the button.
    font.setPixelSize(11);
    font.setBold(true);
    button->setFont(font);
    // 855 x 255 twips at 15 twips per pixel.
    button->setFixedSize(57, 17);
    // An explicit hide: showing the toolbar later shows its children, but not one that was hidden
    // this way.
    button->hide();
    return button;
}

} // namespace

// The state and the settings are held by reference and must outlive the window. Nothing is read
// from them here; that waits for load, so they may still be filled in between construction and the
// first show.
MainWindow::MainWindow(ShellState &state, Settings &settings, QWidget *parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_settings(settings)
    , m_iconSource(&ShellIcons::menuIcon)
{
    setObjectName(QStringLiteral("KVX"));
    setWindowTitle(QStringLiteral("QRN Electronics - KVX Show Control"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    // Children past the edge are scrolled to; without scroll bars the area would take the
    // children's sizes as its least size, and Tile or Cascade would grow the main window
    // past the screen.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    m_presenter = new WindowPresenter(*this);
    m_inputBlock = new InputBlock(this);

    m_autoSave = std::make_unique<AutoSave>();

    buildMenus();
    buildToolbar();
    // Comes after buildMenus because setClickHandler checks the id against m_actions; before it,
    // "mnuAbout" would be noted as an unknown id.
    setClickHandler(QStringLiteral("mnuAbout"), [this] { mnuAbout_Click(); });
    resize(1024, 700);
}

// Defined here, where AutoSave is a complete type: the header only declares it, and the unique_ptr
// needs the full type to delete it.
MainWindow::~MainWindow() = default;

// One pass over the table, so a parent's row must come before the rows of its children: the parent
// menu is looked up in m_menus, which holds only the rows already handled.
void MainWindow::buildMenus()
{
    for (const MenuEntry &entry : menuTable()) {
        const QString id = menuId(entry);
        const QString caption = QString::fromLatin1(entry.caption);
        QAction *action = nullptr;
        // An entry without a parent is a top-level menu. A pop-up is made the same way and found
        // through menu(id), but stays off the menu bar.
        if (entry.parent[0] == '\0') {
            auto *m = new QMenu(caption, this);
            m->setObjectName(id);
            if (!entry.popup)
                menuBar()->addMenu(m);
            m_menus.insert(id, m);
            // A menu is shown, hidden and enabled through its action, so menus go into m_actions
            // beside plain items and menuAction(id) serves both.
            action = m->menuAction();
        } else {
            QMenu *parentMenu = m_menus.value(QString::fromLatin1(entry.parent));
            Q_ASSERT(parentMenu);
            if (isSubMenu(entry)) {
                QMenu *sub = parentMenu->addMenu(caption);
                sub->setObjectName(id);
                m_menus.insert(id, sub);
                action = sub->menuAction();
            } else if (caption == QLatin1String("-")) {
                action = parentMenu->addSeparator();
            } else {
                action = parentMenu->addAction(caption);
                if (entry.shortcut[0] != '\0')
                    action->setShortcut(QKeySequence::fromString(
                        QString::fromLatin1(entry.shortcut), QKeySequence::PortableText));
                // The handler is looked up by id at the time of the click, not bound here, so it
                // can be installed or replaced long after the menus are built. As the tick is put
                // back first, a handler that asks isTicked gets the state from before the click.
                connect(action, &QAction::triggered, this, [this, action, id] {
                    // The command owns the tick: undo the toggle Qt made on the click.
                    if (action->isCheckable())
                        action->setChecked(!action->isChecked());
                    click(id);
                });
            }
        }
        // Separators get here too, so a separator can be shown or hidden by its id like an item.
        action->setObjectName(id);
        action->setVisible(!entry.hidden);
        action->setEnabled(!entry.disabled);
        m_actions.insert(id, action);
    }
    // The window list is made afresh at each opening of the menu, so windows need not report when
    // they open, close or change title.
    connect(m_menus.value(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this,
            &MainWindow::rebuildWindowList);
}

void MainWindow::buildToolbar()
{
    auto *bar = new PatternToolBar(QStringLiteral("Toolbar1"), this);
    m_toolbar = bar;
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    // Keeps a right click from passing on to the main window, whose standard pop-up menu would let
    // the user hide the toolbar.
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    for (const ToolbarButtonEntry &entry : toolbarTable()) {
        const QString key = QString::fromLatin1(entry.key);
        // An empty key marks a separator; it goes into no hash, so it can have neither picture nor
        // handler.
        if (key.isEmpty()) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction *button = m_toolbar->addAction(QString::fromLatin1(entry.tooltip));
        button->setObjectName(key);
        button->setToolTip(QString::fromLatin1(entry.tooltip));
        // Must come before setToolbarImage, which finds the button through this hash and does
        // nothing for a key it does not hold.
        m_toolbarButtons.insert(key, button);
        setToolbarImage(key, entry.image);
        connect(button, &QAction::triggered, this, [this, key] { toolbarButtonClick(key); });
    }

    // The network indicators sit in one row after the buttons, 3 pixels below the top.
    auto *holder = new QWidget(m_toolbar);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(8, 3, 4, 0);
    row->setSpacing(7);
    m_online = makeIndicator(QStringLiteral("online"), QStringLiteral("ONLINE"),
                             QStringLiteral("Arial Narrow"), holder);
    m_remoteOnline = makeIndicator(QStringLiteral("remoteOnline"), QStringLiteral("REMOTE"),
                                   QStringLiteral("Tahoma"), holder);
    row->addWidget(m_online, 0, Qt::AlignTop);
    row->addWidget(m_remoteOnline, 0, Qt::AlignTop);
    m_toolbar->addWidget(holder);
}

// Qt sends this at every show, for instance after a hide; load's own flag keeps the work to the
// first one.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    load();
}

void MainWindow::load()
{
    if (m_loaded)
        return;
    // Set before the work, not after it: the message box below runs an event loop, and another
    // show event during it must not start a second load.
    m_loaded = true;

    for (const auto &[id, ticked] : loadTicks(m_settings))
        setTicked(id, ticked);
    m_autoSave->setEnabled(m_settings.general.allowBackup != 0);
    updateCaption();
    applyMainBackColour();
    applyThemePalette();
    // When an icon is missing, the load ends here without toolbar background and mute display. The
    // window still counts as loaded, so a later show does not try again.
    if (!registerMenuIcons()) {
        showMessage(PromptIcon::Critical, QStringLiteral("KVX Show Control"),
                    QStringLiteral("Unable to create default layout!"));
        return;
    }
    applyToolbarBackground();
    showMuteStatus();
}

QMenu *MainWindow::menu(const QString &id) const
{
    return m_menus.value(id, nullptr);
}

QAction *MainWindow::menuAction(const QString &id) const
{
    return m_actions.value(id, nullptr);
}

// An item becomes checkable the first time its tick is set, even to false; until then it is a
// plain item and isTicked answers false. An unknown id is ignored.
void MainWindow::setTicked(const QString &id, bool ticked)
{
    QAction *a = menuAction(id);
    if (!a)
        return;
    a->setCheckable(true);
    a->setChecked(ticked);
}

bool MainWindow::isTicked(const QString &id) const
{
    const QAction *a = menuAction(id);
    return a && a->isCheckable() && a->isChecked();
}

// Both a missing entry and an empty function are passed over, since calling an empty std::function
// throws.
void MainWindow::click(const QString &id)
{
    const auto it = m_handlers.constFind(id);
    if (it != m_handlers.constEnd() && *it)
        (*it)();
}

// The handler is stored even for an unknown id, so click(id) can still run it; the id is noted
// once, however often it is installed.
void MainWindow::setClickHandler(const QString &id, std::function<void()> handler)
{
    if (!m_actions.contains(id) && !m_unknownIds.contains(id))
        m_unknownIds.append(id);
    m_handlers.insert(id, std::move(handler));
}

bool MainWindow::hasClickHandler(const QString &id) const
{
    return m_handlers.contains(id);
}

QAction *MainWindow::toolbarButton(const QString &key) const
{
    return m_toolbarButtons.value(key, nullptr);
}

// Gives 0 for a key that names no button.
int MainWindow::toolbarImageOf(const QString &key) const
{
    return m_toolbarImages.value(key, 0);
}

// The number is kept beside the icon because a QIcon cannot be asked later which picture it came
// from.
void MainWindow::setToolbarImage(const QString &key, int number)
{
    QAction *button = toolbarButton(key);
    if (!button)
        return;
    m_toolbarImages.insert(key, number);
    button->setIcon(ShellIcons::toolbarImage(number));
}

void MainWindow::setToolbarTooltip(const QString &key, const QString &tooltip)
{
    // The text too: it is the button's name to screen readers and test tools, which would
    // otherwise go on saying "Disable ..." of a switch that is off.
    if (QAction *button = toolbarButton(key)) {
        button->setText(tooltip);
        button->setToolTip(tooltip);
    }
}

// The order decides who gets the click. NETWORK is dropped while the nonet setting is -1; then a
// menu command belonging to the key wins; a handler from setToolbarHandler is reached only by keys
// without such a command.
void MainWindow::toolbarButtonClick(const QString &key)
{
    if (key == QLatin1String("NETWORK") && m_settings.network.nonet == -1)
        return;
    const QString command = toolbarMenuCommand(key);
    if (!command.isEmpty()) {
        click(command);
        return;
    }
    const auto it = m_toolbarHandlers.constFind(key);
    if (it != m_toolbarHandlers.constEnd() && *it)
        (*it)();
}

// The prefix keeps toolbar keys apart from menu ids in the shared list: an unknown key "ABC" is
// noted as "Toolbar1.ABC", while the handler itself is stored under the bare "ABC".
void MainWindow::setToolbarHandler(const QString &key, std::function<void()> handler)
{
    if (!m_toolbarButtons.contains(key)
        && !m_unknownIds.contains(QStringLiteral("Toolbar1.") + key))
        m_unknownIds.append(QStringLiteral("Toolbar1.") + key);
    m_toolbarHandlers.insert(key, std::move(handler));
}

// Whether a show is open is judged by the file name, while the caption shows the full path. Call
// this after either changes; nothing here watches the state.
void MainWindow::updateCaption()
{
    setWindowTitle(m_state.showFileName.isEmpty()
                       ? closedCaption(m_state.appTitle)
                       : mainCaption(m_state.appTitle, m_state.showFilePath));
}

namespace {

// Gives the path of a drop of exactly one local file, else an empty string. Only the last
// character is tested: "tour3" and "tour.ABX" pass, "tour.txt" does not. An address that is not a
// local file turns into an empty path and fails the same test.
QString droppedShowPath(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QString path = mime->urls().constFirst().toLocalFile();
    if (path.endsWith(QLatin1Char('3')) || path.endsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        return path;
    return {};
}

} // namespace

// Without the acceptance here Qt sends no drop event, so the cursor already shows during the drag
// whether the file will be taken.
void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_dropHandler && !droppedShowPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedShowPath(event->mimeData());
    if (!m_dropHandler || path.isEmpty())
        return;
    event->acceptProposedAction();
    m_dropHandler(path);
}

// Only the size tells whether a frame was ever stored; left and top may rightly be 0, or negative
// on a screen left of the main one.
bool MainWindow::hasStoredFrame() const
{
    const AppearanceSettings &a = m_settings.appearance;
    return a.mainWindowWidth > 0 && a.mainWindowHeight > 0;
}

void MainWindow::applyStoredFrame()
{
    const AppearanceSettings &a = m_settings.appearance;
    if (hasStoredFrame()) {
        setGeometry(a.mainWindowLeft, a.mainWindowTop, a.mainWindowWidth, a.mainWindowHeight);
        setAttribute(Qt::WA_Moved);
    } else if (const QScreen *s = screen()) {
        // The first start: the screen's whole work area, so the default layout's windows
        // stand side by side (also where no window manager maximises it), its frame too.
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        // setGeometry places the inside of the window, so the frame's margins come off first. With
        // a work area of 1920 x 1040 at 0,0 and margins of 8 left, right and bottom and 30 on top,
        // the inside becomes 1904 x 1002 at 8,30. Before the native window exists the margins
        // count as zero.
        setGeometry(s->availableGeometry().marginsRemoved(frame));
    }
}

void MainWindow::prepareToShow()
{
    if (isVisible())
        return;
    applyStoredFrame();
    ensurePolished();
    // Called for its side effect: it makes the native window, and with it the backing store used
    // below. The frame is applied first so that the window is made at its final size.
    winId();
    // The size is the one it will be shown at, unless a window manager maximises it: then
    // the buffer is made again at the new size, as it would have been anyway.
    if (QBackingStore *store = backingStore()) {
        store->resize(size());
        const QRegion all(rect());
        store->beginPaint(all);
        if (QPaintDevice *device = store->paintDevice()) {
            QPainter p(device);
            // Writing every pixel is the point, not the colour: it makes the system hand over the
            // buffer's memory now.
            p.fillRect(rect(), palette().color(QPalette::Window));
        }
        store->endPaint();
    }
    // The menu icons are drawn once and kept by their source: the load then only sets them.
    if (m_iconSource) {
        for (const IconRegistration &r : iconRegistrations())
            m_iconSource(r.key);
    }
}

void MainWindow::paintHiddenChildWindows()
{
    for (QMdiSubWindow *frame : m_mdi->subWindowList()) {
        // Visible windows have painted themselves already, and an empty size would give a null
        // image that cannot be painted on.
        if (frame->isVisible() || frame->size().isEmpty())
            continue;
        // The picture is thrown away after each window, so it is not cleared first; only the work
        // done while rendering counts.
        QImage picture(frame->size(), QImage::Format_ARGB32_Premultiplied);
        frame->render(&picture);
    }
}

void MainWindow::setTakesInput(bool takes)
{
    m_inputBlock->setBlocked(!takes);
}

bool MainWindow::takesInput() const
{
    return !m_inputBlock->isBlocked();
}

// The normal frame is set before maximising, so leaving the maximised state returns to the stored
// place. Without a stored frame the window opens maximised whatever the setting says.
void MainWindow::showAsStored()
{
    const bool first = !hasStoredFrame();
    applyStoredFrame();
    const AppearanceSettings &a = m_settings.appearance;
    if (a.mainWindowMaximised || first)
        showMaximized();
    else
        show();
}

// A maximised window at 100,50 with a normal size of 1200 x 800 stores those four numbers and -1,
// and showAsStored then sets that frame and maximises it. An empty rectangle leaves the earlier
// record untouched.
void MainWindow::storeFrame()
{
    AppearanceSettings &a = m_settings.appearance;
    const QRect r = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    a.mainWindowLeft = r.left();
    a.mainWindowTop = r.top();
    a.mainWindowWidth = r.width();
    a.mainWindowHeight = r.height();
    a.mainWindowMaximised = isMaximized() ? -1 : 0;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The handler is asked first; ignoring the event is what keeps the window open.
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::applyMainBackColour()
{
    m_mdi->setBackground(declarations::storedColour(
        mainBackColour(m_settings.appearance.darkTheme, m_state.altBackColour)));
}

// The static is filled at the first call, so that call must come before anything else sets the
// application's palette; later calls start from the same original and themes never build on each
// other.
void MainWindow::applyThemePalette()
{
    // The palette the style gave before any theme, so a later light theme can return.
    static const QPalette original = QApplication::palette();
    // A stored colour of 0 means "not set" and gives way to the default, 0x303030 behind 0xE0E0E0.
    // A black chosen as 0 would therefore show as dark grey.
    const QPalette pal
        = themePalette(original, m_settings.appearance.darkTheme != 0,
                       declarations::storedColour(
                           m_state.darkThemeBackColour ? m_state.darkThemeBackColour : 0x303030),
                       declarations::storedColour(
                           m_state.darkThemeForeColour ? m_state.darkThemeForeColour : 0xE0E0E0));
    setPalette(pal);
    // Message boxes and dialogs are windows of their own: they follow the application's
    // palette, not the frame's.
    QApplication::setPalette(pal);
    // Menus are windows of their own and take no palette from the frame.
    for (QMenu *m : std::as_const(m_menus))
        m->setPalette(pal);
}

void MainWindow::applyToolbarBackground()
{
    // The cast holds because buildToolbar makes m_toolbar as a PatternToolBar and nothing else
    // assigns it. A qobject_cast could not tell the class, which has no Q_OBJECT of its own.
    static_cast<PatternToolBar *>(m_toolbar)->setPattern(ShellIcons::toolbarPattern());
    m_toolbarBackgroundApplied = true;
}

// Stops at the first key without an icon and returns false; icons set before that stay on their
// items.
bool MainWindow::registerMenuIcons()
{
    for (const IconRegistration &r : iconRegistrations()) {
        const QIcon icon = m_iconSource ? m_iconSource(r.key) : QIcon();
        if (icon.isNull())
            return false;
        // Icons belong to captions: every item showing this caption draws it.
        m_iconsByCaption.insert(r.caption, icon);
        // The whole text is compared, including any "&" for the mnemonic, so the captions in the
        // icon table must be spelt exactly as in the menu table.
        for (QAction *a : std::as_const(m_actions)) {
            if (a->text() == r.caption)
                a->setIcon(icon);
        }
    }
    return true;
}

QIcon MainWindow::registeredIcon(const QString &caption) const
{
    return m_iconsByCaption.value(caption);
}

// The menu items get their icons only once, during load, so a source set after the first show
// changes nothing on them.
void MainWindow::setMenuIconSource(std::function<QIcon(const QString &)> source)
{
    m_iconSource = std::move(source);
}

// The windows are called in the order of the theme list, after the frame and the application have
// the new palette. A client registered under a name outside that list is never called, and one
// without an isLoaded function counts as not loaded.
void MainWindow::updateColours()
{
    applyMainBackColour();
    applyThemePalette();
    for (const QString &window : colourThemeWindows()) {
        const auto it = m_colourClients.constFind(window);
        if (it == m_colourClients.constEnd())
            continue;
        if (it->isLoaded && it->isLoaded() && it->operation)
            it->operation();
    }
}

void MainWindow::setColourOperation(const QString &window, std::function<bool()> isLoaded,
                                    std::function<void()> operation)
{
    m_colourClients.insert(window, { std::move(isLoaded), std::move(operation) });
}

// Relies on menuItems giving at least four entries and on the menu table holding mnuRecentFile(1)
// to mnuRecentFile(4). Pass false to refresh the display without writing the settings.
void MainWindow::recentlistupdate(bool save)
{
    const std::vector<RecentShows::Item> items = RecentShows::menuItems(m_settings.general);
    for (int k = 1; k <= 4; ++k) {
        QAction *item = menuAction(QStringLiteral("mnuRecentFile(%1)").arg(k));
        const RecentShows::Item &recent = items[size_t(k - 1)];
        // The path travels in the data; the caption is only shown (an "&" in it would
        // otherwise be lost to the mnemonic).
        item->setData(recent.path);
        if (recent.path.isEmpty()) {
            item->setVisible(false);
            continue;
        }
        QString shown = recent.path;
        // The number becomes the mnemonic and each "&" of the path is doubled: for k = 2,
        // "D:/A&B/tour3" turns into "&2 D:/A&&B/tour3", drawn as "2 D:/A&B/tour3".
        item->setText(QStringLiteral("&%1 ").arg(k) + shown.replace(QLatin1Char('&'), "&&"));
        item->setVisible(true);
    }
    // The separator depends on the first entry alone, so it goes only when the top of the list is
    // empty.
    menuAction(QStringLiteral("mnuRecentFileSep"))->setVisible(!items[0].path.isEmpty());
    if (save && m_saveGeneral)
        m_saveGeneral();
}

// The settings are changed first because recentlistupdate reads the list back from them.
void MainWindow::addRecentFile()
{
    RecentShows::add(m_settings.general,
                     m_state.showFileName.isEmpty() ? QString() : m_state.showFilePath);
    recentlistupdate(true);
}

// Each id in the three lists must name an entry of the menu table, since the action is used
// without a test. enableShowMenus goes through the same lists, so an id added to one of them is
// covered both ways.
void MainWindow::disableShowMenus()
{
    for (const QString &id : showMenusHidden())
        menuAction(id)->setVisible(false);
    for (const QString &id : showMenusDisabled())
        menuAction(id)->setEnabled(false);
    for (const QString &id : showItemsDisabled())
        menuAction(id)->setEnabled(false);
    // Disabling the toolbar also disables its child widgets, the two network indicators among
    // them.
    m_toolbar->setEnabled(false);
}

// Sets fixed states and restores none: an entry of these lists that was switched off for another
// reason is switched on as well.
void MainWindow::enableShowMenus()
{
    for (const QString &id : showMenusHidden())
        menuAction(id)->setVisible(true);
    for (const QString &id : showMenusDisabled())
        menuAction(id)->setEnabled(true);
    for (const QString &id : showItemsDisabled())
        menuAction(id)->setEnabled(true);
    m_toolbar->setEnabled(true);
}

// The two functions hold a pointer to this window, so the view must not be used after the window
// is gone.
OutputSwitches::View MainWindow::switchView()
{
    return { [this](const QString &key, int image) { setToolbarImage(key, image); },
             [this](const QString &key, const QString &tip) {
                 setToolbarTooltip(key, tip);
             } };
}

void MainWindow::showMuteStatus()
{
    // The switches own the picture rules; this window's settings hold the stored mute.
    OutputSwitches switches(m_settings);
    switches.setView(switchView());
    switches.showMuteStatus();
}

void MainWindow::rebuildWindowList()
{
    QMenu *windowMenu = menu(QStringLiteral("mnuWindow"));
    // Only the entries added by the previous opening are removed; those from the menu table stay.
    // removeAction does not delete, and deletion is put off in case the action is still handling
    // its own click.
    for (QAction *a : std::as_const(m_windowListActions)) {
        windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    // Every open window: the children of the work area, then the tool windows of their own,
    // which a maximised main window would otherwise hide.
    QList<QWidget *> windows;
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        if (w->isVisible())
            windows << w;
    QList<QWidget *> tools;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // Leaves out this window, hidden and untitled windows, those never drawn on screen and, by
        // type, passing ones such as menus and tooltips.
        if (w != this && w->isVisible() && !w->windowTitle().isEmpty()
            && !w->testAttribute(Qt::WA_DontShowOnScreen)
            && (type == Qt::Window || type == Qt::Tool || type == Qt::Dialog))
            tools << w;
    }
    // Qt promises no order for top-level windows, so sorting by title keeps the list steady from
    // one opening to the next.
    std::sort(tools.begin(), tools.end(), [](const QWidget *a, const QWidget *b) {
        return a->windowTitle() < b->windowTitle();
    });
    windows << tools;
    if (windows.isEmpty())
        return;
    m_windowListActions.append(windowMenu->addSeparator());
    int n = 0;
    for (QWidget *w : std::as_const(windows)) {
        ++n;
        // Only the first nine get a digit as mnemonic: the third window "Mixer" reads "&3 Mixer",
        // as the tenth it would be plain "Mixer".
        QAction *a = windowMenu->addAction((n < 10 ? QStringLiteral("&%1 ").arg(n) : QString())
                                           + w->windowTitle());
        a->setCheckable(true);
        auto *child = qobject_cast<QMdiSubWindow *>(w);
        a->setChecked(child ? child == m_mdi->activeSubWindow()
                            : w == QApplication::activeWindow());
        // The window may be destroyed while its entry is still in the menu; the QPointer then
        // turns null and bringToFront does nothing.
        connect(a, &QAction::triggered, this,
                [this, window = QPointer<QWidget>(w)] { bringToFront(window); });
        m_windowListActions.append(a);
    }
}

void MainWindow::bringToFront(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    // A minimised window still counts as visible, so it passes the test above and has to be opened
    // up before it can come to the front.
    if (window->isMinimized())
        window->showNormal();
    if (auto *child = qobject_cast<QMdiSubWindow *>(window)) {
        m_mdi->setActiveSubWindow(child);
        return;
    }
    // Over a main window that fills the screen as well: raised and given the keyboard.
    window->raise();
    window->activateWindow();
}

void MainWindow::mnuAbout_Click()
{
    AboutBox box(this);
    box.exec();
}

// The first call makes widgets, so the QApplication must exist by then. The window is never
// deleted, which keeps its destructor from running among the statics at exit, when the application
// object may be gone.
MainWindow &KVX()
{
    static MainWindow *window = new MainWindow(shellState(), settings());
    return *window;
}

// The same object seen through its host interface; a first call here creates the window just as
// KVX() does.
WindowHost &windowHost()
{
    return KVX();
}

} // namespace kvx

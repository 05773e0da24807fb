// The shell's commands as the program wires them into its main window: every menu item
// runs something, misspelt command names are caught, unbuilt windows say so, Close Show
// and the close of the window run the real show commands and shut-down.
#include "cueedit/hot_button_layout.h"
#include "fresh_settings.h"
#include "platform/ui/prompter.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "app/wiring/shell_wiring.h"
#include "shell/window_commands.h"
#include "shell/workspace.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace kvx;

namespace {

// The program's own window and globals on a saved show in a temporary folder; the
// globals are put back afterwards.
struct Program
{
    Program()
        : savedSettings(settings())
        , savedState(shellState())
        , savedFile(qgetenv("KVX_SETTINGS_FILE"))
    {
        qputenv("KVX_SETTINGS_FILE", dir.filePath(QStringLiteral("s.ini")).toLocal8Bit());
        settings() = test::freshSettings();
        shellState().appTitle = QStringLiteral("QRN Electronics - KVX Show Control");
        shellState().appExiting = 0;
        Startup::initNewProgramShow(showData(), false);
        shellState().showFilePath = newShowFilePath();
        shellState().showFileName = newShowFileName();
        installShellCommands(KVX());
        installUnavailableCommands(KVX());
    }
    ~Program()
    {
        settings() = savedSettings;
        shellState() = savedState;
        qputenv("KVX_SETTINGS_FILE", savedFile);
        KVX().enableShowMenus();
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    Settings savedSettings;
    ShellState savedState;
    QByteArray savedFile;
    RecordingPrompter prompter;
};

QStringList visibleBarMenus()
{
    QStringList out;
    for (QAction *a : KVX().menuBar()->actions())
        if (a->isVisible())
            out << a->objectName();
    return out;
}

} // namespace

TEST(ShellWiring, EveryMenuItemRunsACommandAndNoneIsMisspelt)
{
    Program p;
    EXPECT_EQ(itemsWithoutCommand(KVX()), QStringList());
    EXPECT_EQ(misspeltCommandIds(KVX()), QStringList());

    MainWindow other(shellState(), settings());
    other.setClickHandler(QStringLiteral("mnuSavee"), [] {});
    other.setToolbarHandler(QStringLiteral("MUTEOUT"), [] {});
    other.setToolbarHandler(QStringLiteral("MUTE_OUT"), [] {});
    EXPECT_EQ(misspeltCommandIds(other), QStringList({ "mnuSavee", "Toolbar1.MUTE_OUT" }));
}

TEST(ShellWiring, UnbuiltWindowsSaySoOnce)
{
    Program p;
    struct Case
    {
        const char *item;
        const char *text;
    };
    for (const Case &c :
         { Case { "mnuHotScene", "Hot Cues is not available in this version." },
           Case { "mnuAudioSetup", "Audio Setup is not available in this version." },
           Case { "mnuQNextAct", "GO! Next Act is not available in this version." } }) {
        p.prompter.messages.clear();
        KVX().click(QString::fromLatin1(c.item));
        ASSERT_EQ(p.prompter.messages.size(), 1u) << c.item;
        EXPECT_EQ(p.prompter.messages[0].text, c.text);
    }
    // A registered window opens instead.
    int shown = 0;
    ModuleWindow clockWindow;
    clockWindow.show = [&shown] {
        ++shown;
    };
    workspace().registerWindow(QStringLiteral("clock"), clockWindow);
    p.prompter.messages.clear();
    KVX().click(QStringLiteral("mnuClock"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(p.prompter.messages.empty());
    EXPECT_EQ(showData().workspaceLayout.clock.visible, -1);
    EXPECT_TRUE(KVX().isTicked(QStringLiteral("mnuClock")));
    workspace().unregisterWindow(QStringLiteral("clock"));
}

TEST(ShellWiring, DeleteEventAsksFirst)
{
    Program p;
    int deleted = 0;
    for (PromptAnswer answer : { PromptAnswer::No, PromptAnswer::Yes }) {
        p.prompter.messages.clear();
        p.prompter.answers = { answer };
        KVX().click(QStringLiteral("mnuQEdelete"));
        ASSERT_EQ(p.prompter.messages.size(), answer == PromptAnswer::Yes ? 2u : 1u);
        const MessageRequest &m = p.prompter.messages[0];
        EXPECT_EQ(m.text, "Are you sure you want to delete the selected event?");
        EXPECT_EQ(m.title, "Delete Event");
        EXPECT_EQ(m.icon, PromptIcon::Question);
        EXPECT_EQ(m.buttons, PromptButtons::YesNo);
    }
    // Yes with no cue list to act on says so rather than doing nothing.
    EXPECT_EQ(p.prompter.messages[1].text, "Delete Event is not available in this version.");

    setDeleteEventAction([&deleted] { ++deleted; });
    p.prompter.answers = { PromptAnswer::No };
    KVX().click(QStringLiteral("mnuQEdelete"));
    EXPECT_EQ(deleted, 0);
    p.prompter.answers = { PromptAnswer::Yes };
    KVX().click(QStringLiteral("mnuQEdelete"));
    EXPECT_EQ(deleted, 1);
    setDeleteEventAction({});
}

TEST(ShellWiring, CloseShowLeavesFileToolsAndHelp)
{
    Program p;
    p.prompter.answers = { PromptAnswer::No };
    KVX().click(QStringLiteral("mnuClose"));
    EXPECT_EQ(visibleBarMenus(), QStringList({ "mnuFile", "mnuTools", "mnuHlp" }));
    EXPECT_EQ(KVX().windowTitle(), "QRN Electronics - KVX Show Control ");
}

TEST(ShellWiring, RecentItemsKeepThePathInTheirData)
{
    Program p;
    settings().general.recent[1] = QStringLiteral("/shows/Rock & Roll.kvx3");
    KVX().recentlistupdate(false);
    QAction *item = KVX().menuAction(QStringLiteral("mnuRecentFile(1)"));
    EXPECT_EQ(item->data().toString(), "/shows/Rock & Roll.kvx3");
    EXPECT_EQ(item->text(), "&1 /shows/Rock && Roll.kvx3");
}

TEST(ShellWiring, ClosingTheWindowWithYesSavesAndWritesTheSettings)
{
    Program p;
    p.prompter.paths = { p.path(QStringLiteral("end.kvx3")) };
    p.prompter.answers = { PromptAnswer::Yes };
    KVX().show();
    EXPECT_TRUE(KVX().close());
    ASSERT_FALSE(p.prompter.messages.empty());
    EXPECT_EQ(p.prompter.messages[0].title, "Exit KVX Show Control");
    EXPECT_TRUE(QFileInfo::exists(p.path(QStringLiteral("end.kvx3"))));
    EXPECT_EQ(shellState().appExiting, -1);
    const QString ini = p.path(QStringLiteral("s.ini"));
    EXPECT_TRUE(QFileInfo::exists(ini));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("end.kvx3")); // recent1 written by the shut-down
}

TEST(ShellWiring, RefusedCloseKeepsTheWindow)
{
    Program p;
    shellState().showFileName.clear();
    p.prompter.answers = { PromptAnswer::No };
    KVX().show();
    EXPECT_FALSE(KVX().close());
    EXPECT_TRUE(KVX().isVisible());
    EXPECT_EQ(shellState().appExiting, 0);
    KVX().hide();
}

TEST(ShellWiring, MessageBoxesFollowTheDarkTheme)
{
    Settings dark = test::freshSettings();
    dark.appearance.darkTheme = -1;
    ShellState state;
    state.darkThemeBackColour = 0x303030;
    state.darkThemeForeColour = 0xE0E0E0;
    {
        MainWindow w(state, dark);
        w.load();
        QMessageBox box;
        EXPECT_EQ(box.palette().color(QPalette::Window), QColor(0x30, 0x30, 0x30));
    }
    Settings light = test::freshSettings();
    light.appearance.darkTheme = 0;
    MainWindow w(state, light);
    w.load();
    QMessageBox box;
    EXPECT_NE(box.palette().color(QPalette::Window), QColor(0x30, 0x30, 0x30));
}

TEST(ShellWiring, NarrowWindowKeepsTheToolbarReachable)
{
    Settings s = test::freshSettings();
    ShellState state;
    MainWindow w(state, s);
    w.show();
    w.resize(420, 500);
    QCoreApplication::processEvents();
    auto *extension
        = w.toolbar()->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_TRUE(extension);
    EXPECT_TRUE(extension->isVisible());
    EXPECT_LE(w.width(), 420);
    // The extension button lies inside the window, not cut off at its edge.
    const QRect inWindow(extension->mapTo(&w, QPoint(0, 0)), extension->size());
    EXPECT_TRUE(w.rect().contains(inWindow)) << inWindow.x() << "," << inWindow.width();
    EXPECT_GT(extension->width(), 4);
}

TEST(ShellWiring, MdiChildrenTakePartInTheLayout)
{
    Settings s = test::freshSettings();
    ShellState state;
    MainWindow w(state, s);
    w.show();
    QWidget *child = nullptr;
    auto make = [&w, &child]() -> QWidget * {
        if (!child) {
            child = new QWidget;
            w.mdiArea()->addSubWindow(child);
        }
        return child;
    };
    WorkspaceLayout layout;
    HotButtonLayout hot;
    Workspace ws(layout, hot);
    ws.registerWindow(QStringLiteral("clist"),
                      mdiModuleWindow(make, [&child] { return child != nullptr; }));
    ws.saveWorkspace(); // reading the layout creates nothing
    EXPECT_EQ(child, nullptr);

    ws.defaultLayout(false);
    ASSERT_TRUE(child);
    QWidget *frame = child->parentWidget();
    EXPECT_TRUE(frame->isVisible());
    const double perPixel = 1440.0 / frame->logicalDpiX();
    EXPECT_EQ(frame->geometry(), QRect(0, 0, qRound(8640 / perPixel), qRound(9000 / perPixel)));

    frame->setGeometry(30, 45, 400, 300);
    frame->hide();
    ws.saveWorkspace();
    EXPECT_EQ(layout.clist.left, qRound(30 * perPixel));
    EXPECT_EQ(layout.clist.width, qRound(400 * perPixel));
    EXPECT_EQ(layout.clist.visible, 0);
}

TEST(ShellWiring, DroppedShowFilesOpenThroughTheFileTypeRule)
{
    // The window's own drop handling, without a drag session of the window system.
    struct DropWindow : MainWindow
    {
        using MainWindow::dropEvent;
        using MainWindow::MainWindow;
    };
    Settings s = test::freshSettings();
    ShellState state;
    DropWindow w(state, s);
    QStringList opened;
    w.setDropHandler([&opened](const QString &path) { opened << path; });
    for (const char *file : { "/shows/a.kvx3", "/shows/old.KVX", "/shows/tone.wav" }) {
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(QString::fromLatin1(file)) });
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        w.dropEvent(&drop);
    }
    EXPECT_EQ(opened, QStringList({ "/shows/a.kvx3", "/shows/old.KVX" }));
}

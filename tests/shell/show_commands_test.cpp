// The File menu's show commands on a real show file: the scripted New -> Save As -> Open
// session, the save question, failed saves, the recent list and the file-type rule.
#include "shell/recent_shows.h"
#include "show_session.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>

using namespace kvx;
using test::ShowSession;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A path whose folder is a plain file, so every write there fails.
QString unwritablePath(ShowSession &s, const QString &name)
{
    QFile blocker(s.path(QStringLiteral("blocker")));
    blocker.open(QIODevice::WriteOnly);
    return s.path(QStringLiteral("blocker/")) + name;
}

} // namespace

TEST(ShowCommands, ScriptedSessionNewSaveAsOpen)
{
    ShowSession s;
    s.prompter.answers = { PromptAnswer::No }; // the save question of New
    s.commands.mnuNew_Click();
    EXPECT_EQ(s.prompter.messages.at(0).text, "Do you want to save newshow.kvx3?");
    EXPECT_EQ(s.prompter.messages.at(0).title, "Close File");
    s.show.cueArray[0].description = QStringLiteral("Saved once");

    // Save As on a name without extension writes "x.kvx3".
    ASSERT_EQ(s.saveAs(QStringLiteral("x")), ShowCommands::SaveResult::Saved);
    const QString x = s.path(QStringLiteral("x.kvx3"));
    EXPECT_EQ(s.prompter.fileDialogs.back().title, "Save Show As...");
    EXPECT_EQ(s.prompter.fileDialogs.back().fileName, "newshow.kvx3");
    ASSERT_TRUE(QFileInfo(x).isFile());
    EXPECT_TRUE(test::independentReaderAccepts(x));
    EXPECT_EQ(s.state.showFilePath, x);
    EXPECT_EQ(s.caption, "QRN Electronics - KVX Show Control [" + x + "] ");
    EXPECT_EQ(s.show.showSavedOnce, -1);

    s.show.cueArray[0].description = QStringLiteral("changed, not saved");
    s.prompter.answers = { PromptAnswer::No };
    s.prompter.paths = { x };
    s.commands.mnuOpen_Click();
    EXPECT_EQ(s.prompter.fileDialogs.back().title, "Open Show...");
    EXPECT_EQ(s.state.showFilePath, x);
    EXPECT_EQ(s.state.showFileName, "x.kvx3");
    EXPECT_EQ(s.show.cueArray[0].description, "Saved once");
    EXPECT_EQ(s.show.showSavedOnce, 0);
    EXPECT_EQ(s.commands.showName(), "x.kvx3");

    // A second show on top: the settings file holds the list newest first.
    ASSERT_EQ(s.saveAs(QStringLiteral("y.kvx3")), ShowCommands::SaveResult::Saved);
    settings().general.recent = {};
    registrycontrols::readGeneralSettings();
    EXPECT_EQ(settings().general.recent[1], s.path(QStringLiteral("y.kvx3")));
    EXPECT_EQ(settings().general.recent[2], x);
    EXPECT_EQ(settings().general.recent[3], "");
    EXPECT_EQ(settings().general.recentopen, -1);
}

TEST(ShowCommands, SaveAsNeverUsesTheNewShowName)
{
    ShowSession s;
    s.prompter.paths = { s.path(QStringLiteral("newshow.kvx3")), s.path(QStringLiteral("a.kvx3")) };
    EXPECT_EQ(s.commands.mnuSave_Click(), ShowCommands::SaveResult::Saved);
    EXPECT_EQ(s.prompter.fileDialogs.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(s.path(QStringLiteral("newshow.kvx3"))));
    EXPECT_EQ(s.state.showFileName, "a.kvx3");
}

TEST(ShowCommands, CancelOrDeclinedOverwriteWritesNothing)
{
    ShowSession s;
    ASSERT_EQ(s.saveAs(QStringLiteral("first.kvx3")), ShowCommands::SaveResult::Saved);
    QFile other(s.path(QStringLiteral("other.kvx3")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep me");
    other.close();
    const QString caption = s.caption;

    s.prompter.paths = { QString() }; // Cancel
    EXPECT_EQ(s.commands.mnuSaveas_Click(), ShowCommands::SaveResult::Abandoned);
    s.prompter.paths = { s.path(QStringLiteral("other.kvx3")) };
    s.prompter.answers = { PromptAnswer::No };
    EXPECT_EQ(s.commands.mnuSaveas_Click(), ShowCommands::SaveResult::Abandoned);
    EXPECT_EQ(s.prompter.messages.back().text, "File other.kvx3 already exists. Overwrite?");
    EXPECT_EQ(s.prompter.messages.back().title, "Confirm File Overwrite");

    EXPECT_EQ(fileBytes(s.path(QStringLiteral("other.kvx3"))), "keep me");
    EXPECT_EQ(s.state.showFilePath, s.path(QStringLiteral("first.kvx3")));
    EXPECT_EQ(s.caption, caption);
}

TEST(ShowCommands, FailedSaveKeepsTheShowOpenAndUnsaved)
{
    ShowSession s;
    const QString before = s.state.showFilePath;
    s.prompter.paths = { unwritablePath(s, QStringLiteral("x.kvx3")) };
    EXPECT_EQ(s.commands.mnuSaveas_Click(), ShowCommands::SaveResult::Failed);
    ASSERT_FALSE(s.prompter.messages.empty());
    EXPECT_EQ(s.prompter.messages.back().title, "File Error");
    EXPECT_EQ(s.state.showFilePath, before);
    EXPECT_EQ(s.state.showFileName, "newshow.kvx3");
    EXPECT_EQ(s.show.showSavedOnce, 0);
    EXPECT_TRUE(settings().general.recent[1].isEmpty());
    EXPECT_TRUE(s.caption.isEmpty()); // never redrawn
}

TEST(ShowCommands, AFailedSaveBehindTheQuestionStopsTheCommand)
{
    struct Case
    {
        const char *name;
        void (ShowCommands::*command)();
    };
    for (const Case &c : { Case { "New", &ShowCommands::mnuNew_Click },
                           Case { "New Cuelist", &ShowCommands::mnuNewCue_Click },
                           Case { "Open", &ShowCommands::mnuOpen_Click },
                           Case { "Close", &ShowCommands::mnuClose_Click } }) {
        ShowSession s;
        ASSERT_EQ(s.saveAs(QStringLiteral("show.kvx3")), ShowCommands::SaveResult::Saved);
        // The disk goes away under the open show.
        s.state.showFilePath = unwritablePath(s, QStringLiteral("show.kvx3"));
        s.show.cueArray[0].description = QStringLiteral("unsaved work");
        s.prompter.answers = { PromptAnswer::Yes };
        (s.commands.*c.command)();
        EXPECT_EQ(s.show.cueArray[0].description, "unsaved work") << c.name;
        EXPECT_EQ(s.state.showFileName, "show.kvx3") << c.name;
        EXPECT_TRUE(s.prompter.fileDialogs.size() == 1) << c.name; // no Open dialog either
    }
}

TEST(ShowCommands, CancelledSaveAsBehindTheQuestionLetsTheCommandGoOn)
{
    ShowSession s;
    const size_t newShowCues = s.show.cueArray.size();
    s.show.cueArray.resize(newShowCues + 5);
    s.prompter.answers = { PromptAnswer::Yes };
    s.prompter.paths = { QString() };
    s.commands.mnuNew_Click();
    EXPECT_EQ(s.prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(s.show.cueArray.size(), newShowCues);
    EXPECT_EQ(settings().general.recentopen, -1);
}

TEST(ShowCommands, NewAndCloseResetTheCueListState)
{
    for (bool close : { false, true }) {
        ShowSession s;
        ASSERT_EQ(s.saveAs(QStringLiteral("s.kvx3")), ShowCommands::SaveResult::Saved);
        CueListState &cl = s.cueList.state();
        cl.currentCueIndex = 3;
        cl.goSelectedPending = true;
        cl.goSelectedTarget = 2;
        cl.standbyCueIndex = 4;
        s.prompter.answers = { PromptAnswer::No };
        if (close)
            s.commands.mnuClose_Click();
        else
            s.commands.mnuNew_Click();
        EXPECT_EQ(cl.currentCueIndex, 0) << close;
        EXPECT_FALSE(cl.goSelectedPending) << close;
        EXPECT_EQ(cl.standbyCueIndex, 0) << close;
        EXPECT_EQ(s.show.showSavedOnce, 0) << close;
        EXPECT_EQ(s.menusShown, !close);
        // Close leaves the recent list as it was.
        EXPECT_EQ(settings().general.recent[1], s.path(QStringLiteral("s.kvx3")));
    }
}

// Several modules join the same hook; each command tells them in order, and a module
// learns of the show being replaced before the data goes and of the new one after.
TEST(ShowCommands, ModulesAreToldOfEachShowChange)
{
    ShowSession s;
    ASSERT_EQ(s.saveAs(QStringLiteral("s.kvx3")), ShowCommands::SaveResult::Saved);
    QStringList told;
    ShowCommandHooks &h = s.commands.hooks();
    for (const char *module : { "comms", "midi" }) {
        h.closeComms.add(0, [&told, module] { told << QStringLiteral("close ") + module; });
        h.showOpened.add(0, [&told, module] { told << QStringLiteral("opened ") + module; });
        h.refreshWindows.add(0, [&told, module] { told << QStringLiteral("refresh ") + module; });
    }
    h.initShowAudioDefaults = [&told] {
        told << QStringLiteral("audio defaults");
    };
    h.restartAudio = [&told] {
        told << QStringLiteral("restart audio");
    };
    const QStringList close = { "close comms", "close midi", "audio defaults" };
    const QStringList refresh = { "refresh comms", "refresh midi" };
    const QStringList opened = { "opened comms", "opened midi" };

    s.prompter.answers = { PromptAnswer::No };
    s.commands.mnuNew_Click();
    EXPECT_EQ(told, close + refresh);

    told.clear();
    s.state.showFilePath = s.path(QStringLiteral("s.kvx3"));
    ASSERT_TRUE(s.commands.openShow(false));
    EXPECT_EQ(told, QStringList { "restart audio" } + opened + refresh);

    told.clear();
    s.prompter.answers = { PromptAnswer::No };
    s.commands.mnuClose_Click();
    EXPECT_EQ(told, close + refresh);
}

TEST(ShowCommands, CloseEmptiesTheNameAndCaption)
{
    ShowSession s;
    s.prompter.answers = { PromptAnswer::No };
    s.commands.mnuClose_Click();
    EXPECT_TRUE(s.state.showFileName.isEmpty());
    EXPECT_TRUE(s.state.showFilePath.isEmpty());
    EXPECT_EQ(s.caption, "QRN Electronics - KVX Show Control ");
    // No show open: nothing to ask about before the next command.
    s.prompter.messages.clear();
    s.commands.mnuNewCue_Click();
    EXPECT_TRUE(s.prompter.messages.empty());
    EXPECT_EQ(s.show.workspaceLayout.clist.width, 7095);
    EXPECT_EQ(s.show.workspaceLayout.clist.height, 8055);
    EXPECT_EQ(s.state.showFileName, "newshow.kvx3");
}

TEST(ShowCommands, RecentShowsOpenByPathAndMissingFilesAreSaid)
{
    ShowSession s;
    // "&" in a path must survive the trip through the menu.
    ASSERT_EQ(s.saveAs(QStringLiteral("Rock & Roll.kvx3")), ShowCommands::SaveResult::Saved);
    ASSERT_EQ(s.saveAs(QStringLiteral("b.kvx3")), ShowCommands::SaveResult::Saved);
    s.prompter.answers = { PromptAnswer::No };
    s.commands.mnuRecentFile_Click(2);
    EXPECT_EQ(s.state.showFileName, "Rock & Roll.kvx3");
    EXPECT_EQ(settings().general.recent[1], s.path(QStringLiteral("Rock & Roll.kvx3")));

    QFile::remove(s.path(QStringLiteral("b.kvx3")));
    s.prompter.answers = { PromptAnswer::No };
    s.commands.mnuRecentFile_Click(2);
    EXPECT_EQ(s.prompter.messages.back().text,
              "File not found: " + s.path(QStringLiteral("b.kvx3")));
    EXPECT_EQ(s.prompter.messages.back().title, "Open Show");
    EXPECT_EQ(s.state.showFileName, "Rock & Roll.kvx3");
}

TEST(ShowCommands, RecentListOrder)
{
    GeneralSettings g;
    for (const char *p : { "a", "b", "c", "d" })
        RecentShows::add(g, QString::fromLatin1(p));
    const auto list = [&g] {
        return QStringList { g.recent[1], g.recent[2], g.recent[3], g.recent[4] };
    };
    EXPECT_EQ(list(), QStringList({ "d", "c", "b", "a" }));
    RecentShows::add(g, "b"); // the third moves up, the first two shift down
    EXPECT_EQ(list(), QStringList({ "b", "d", "c", "a" }));
    RecentShows::add(g, "B"); // case counts: a new entry, the oldest drops
    EXPECT_EQ(list(), QStringList({ "B", "b", "d", "c" }));
    RecentShows::add(g, "B");
    EXPECT_EQ(list(), QStringList({ "B", "b", "d", "c" }));
    RecentShows::add(g, QString());
    EXPECT_EQ(g.recentopen, 0);
    EXPECT_EQ(RecentShows::menuItems(g)[0].caption, "&1 B");
}

TEST(ShowCommands, FileTypeRuleChoosesTheReader)
{
    EXPECT_EQ(ShowCommands::fileType("/s/a.kvx3"), 1);
    EXPECT_EQ(ShowCommands::fileType("/s/a.kvx"), 2);
    EXPECT_EQ(ShowCommands::fileType("/s/A.KVX"), 2);
    EXPECT_EQ(ShowCommands::fileType("/s/a.show"), 1);

    // A current show under a version-2 name goes to the import, which refuses it; the
    // program keeps the show it had.
    ShowSession s;
    ASSERT_EQ(s.saveAs(QStringLiteral("real.kvx3")), ShowCommands::SaveResult::Saved);
    QFile::copy(s.path(QStringLiteral("real.kvx3")), s.path(QStringLiteral("old.kvx")));
    s.state.showFilePath = s.path(QStringLiteral("old.kvx"));
    s.state.showFileName = QStringLiteral("old.kvx");
    const size_t before = s.prompter.messages.size();
    EXPECT_FALSE(s.commands.openShow(false));
    EXPECT_GT(s.prompter.messages.size(), before);
    EXPECT_EQ(s.state.showFileName, "real.kvx3");
}

// A show the reader refuses changes nothing: the show in memory keeps its name, so Save
// writes it in place rather than asking for a new name; a new or a closed show stays so.
TEST(ShowCommands, ARefusedOpenChangesNothing)
{
    enum class Before { New, Saved, Closed };
    for (const Before before : { Before::New, Before::Saved, Before::Closed }) {
        SCOPED_TRACE(int(before));
        ShowSession s;
        if (before == Before::Saved)
            ASSERT_EQ(s.saveAs(QStringLiteral("real.kvx3")), ShowCommands::SaveResult::Saved);
        if (before == Before::Closed) {
            s.prompter.answers = { PromptAnswer::No };
            s.commands.mnuClose_Click();
        }
        const QString path = s.state.showFilePath;
        const QString name = s.state.showFileName;
        const QString caption = s.caption;
        const QString bad = s.path(QStringLiteral("bad.kvx3"));
        QFile garbage(bad);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a show at all");
        garbage.close();

        s.prompter.answers = { PromptAnswer::No };
        s.prompter.paths = { bad };
        s.commands.mnuOpen_Click();
        ASSERT_EQ(s.prompter.messages.back().text,
                  QStringLiteral("This is not a valid KVX v3 Show Control File!"));
        EXPECT_EQ(s.state.showFilePath, path);
        EXPECT_EQ(s.state.showFileName, name);
        EXPECT_EQ(s.caption, caption);
        EXPECT_NE(settings().general.recent[1], bad);

        if (before != Before::Saved)
            continue;
        const size_t dialogs = s.prompter.fileDialogs.size();
        s.show.cueArray[0].description = QStringLiteral("saved in place");
        EXPECT_EQ(s.commands.mnuSave_Click(), ShowCommands::SaveResult::Saved);
        EXPECT_EQ(s.prompter.fileDialogs.size(), dialogs);
        ShowData read;
        ASSERT_EQ(ShowFileReader(read).loadShowFile(path), -1);
        EXPECT_EQ(read.cueArray[0].description, "saved in place");
    }
}

TEST(ShowCommands, BackupPathAndImportedShowSavesThroughSaveAs)
{
    EXPECT_EQ(ShowCommands::backupPathFor("/s/Play.kvx3"), "/s/Play.kvx3bak");
    EXPECT_EQ(ShowCommands::backupPathFor("/s/Play"), "/s/Play.kvx3bak");

    ShowSession s;
    s.state.showFilePath = s.path(QStringLiteral("old.kvx"));
    s.state.showFileName = QStringLiteral("old.kvx");
    s.prompter.paths = { QString() };
    EXPECT_EQ(s.commands.mnuSave_Click(), ShowCommands::SaveResult::Abandoned);
    ASSERT_EQ(s.prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(s.prompter.fileDialogs[0].fileName, "old.kvx3");
}

TEST(ShowCommands, PreviousFormatFilterWritesFormat1380Once)
{
    ShowSession s;
    s.prompter.filterIndexes = { 3 };
    ASSERT_EQ(s.saveAs(QStringLiteral("old.kvx3")), ShowCommands::SaveResult::Saved);
    const auto formatOf = [&s] {
        ShowData read;
        ShowFileReader reader(read);
        reader.loadShowFile(s.path(QStringLiteral("old.kvx3")));
        return reader.formatNumber();
    };
    EXPECT_EQ(formatOf(), 1380);
    EXPECT_EQ(s.state.showFileName, "old.kvx3");
    ASSERT_EQ(s.commands.mnuSave_Click(), ShowCommands::SaveResult::Saved);
    EXPECT_EQ(formatOf(), 1440);
}

TEST(ShowCommands, LayoutTravelsWithTheShow)
{
    ShowSession s;
    bool shown = true;
    TwipsRect rect { 120, 240, 5000, 6000 };
    ModuleWindow clist;
    clist.show = [&shown] {
        shown = true;
    };
    clist.hide = [&shown] {
        shown = false;
    };
    clist.isShown = [&shown]() -> std::optional<bool> {
        return shown;
    };
    clist.geometry = [&rect] {
        return rect;
    };
    clist.setGeometry = [&rect](const TwipsRect &r) {
        rect = r;
    };
    s.workspace.registerWindow(QStringLiteral("clist"), clist);
    QHash<QString, bool> menus;
    LayoutMenuHost host;
    host.setMenuEnabled = [&menus](const QString &id, bool on) {
        menus[id] = on;
    };
    s.workspace.setMenuHost(host);

    shown = false; // saved with the cue list hidden
    ASSERT_EQ(s.saveAs(QStringLiteral("l.kvx3")), ShowCommands::SaveResult::Saved);
    EXPECT_EQ(s.show.workspaceLayout.clist.left, 120);

    for (bool loadSpace : { false, true }) {
        rect = { 0, 0, 100, 100 };
        shown = true;
        settings().general.optionsLoadSpace = loadSpace ? -1 : 0;
        s.state.showFilePath = s.path(QStringLiteral("l.kvx3"));
        ASSERT_TRUE(s.commands.openShow(false));
        EXPECT_EQ(s.show.workspaceLayout.clist.loaded, -1); // repaired after the read
        if (loadSpace) {
            EXPECT_FALSE(shown);
            EXPECT_EQ(rect.left, 120);
            EXPECT_EQ(rect.height, 6000);
            EXPECT_EQ(s.show.workspaceLayout.clist.visible, 0);
            EXPECT_FALSE(menus.value("mnuCue", true));
        } else {
            EXPECT_TRUE(shown); // opening shows the cue list; the stored place is not used
            EXPECT_EQ(rect.left, 0);
        }
    }
}

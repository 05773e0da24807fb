// Ending the program: the confirmation's answers, the order of the shut-down, the
// settings written on every exit and the recovery backup of a termination signal.
#include "platform/registry/registry_report.h"
#include "platform/registry/safe_file_save.h"
#include "shell/operations_log.h"
#include "shell/shut_down.h"
#include "show_session.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

using namespace kvx;
using test::ShowSession;

namespace {

struct ShutDownHarness : ShowSession
{
    ShutDownHarness()
    {
        ShutDownHooks &h = down.hooks();
        h.unloadSettingsDialog = [this] {
            steps << "Settings";
        };
        h.unloadOperationsLog = [this] {
            steps << "operationsLog";
        };
        h.unloadWaveTimer = [this] {
            steps << "waveTimer";
        };
        h.closeMidi = [this] {
            steps << "closeMIDI";
        };
        h.shutdownAudio = [this] {
            steps << "shutdownAudio";
        };
    }
    ShutDown down { state, settings(), commands };
    QStringList steps;
};

} // namespace

TEST(ShutDown, Confirmation)
{
    struct Case
    {
        bool showOpen;
        PromptAnswer answer;
        bool closes;
        const char *question;
    };
    for (const Case &c : {
             Case { false, PromptAnswer::No, false, "Are you sure you want to exit KVX?" },
             Case { false, PromptAnswer::Yes, true, "Are you sure you want to exit KVX?" },
             Case { true, PromptAnswer::Cancel, false, "Do you want to save s.kvx3?" },
             Case { true, PromptAnswer::No, true, "Do you want to save s.kvx3?" },
             Case { true, PromptAnswer::Yes, true, "Do you want to save s.kvx3?" },
         }) {
        ShutDownHarness h;
        ASSERT_EQ(h.saveAs(QStringLiteral("s.kvx3")), ShowCommands::SaveResult::Saved);
        if (!c.showOpen) {
            h.state.showFileName.clear();
            h.state.showFilePath.clear();
        }
        h.show.cueArray[0].description = QStringLiteral("last change");
        h.prompter.messages.clear();
        h.prompter.answers = { c.answer };
        EXPECT_EQ(h.down.queryUnload(), c.closes) << c.question;
        EXPECT_EQ(h.state.appExiting, c.closes ? -1 : 0) << c.question;
        ASSERT_FALSE(h.prompter.messages.empty());
        EXPECT_EQ(h.prompter.messages[0].text, c.question);
        EXPECT_EQ(h.prompter.messages[0].title, "Exit KVX Show Control");
        ShowData reread;
        loadShowFile(reread, h.path(QStringLiteral("s.kvx3")));
        const bool saved = reread.cueArray.at(0).description == "last change";
        EXPECT_EQ(saved, c.showOpen && c.answer == PromptAnswer::Yes) << c.question;
    }
}

// A show as it was saved, opened or made asks only whether to end; a change, a cue given
// or taken, asks to save it. Windows that come and go (the layout's flags) change nothing.
TEST(ShutDown, OnlyAChangedShowIsOfferedForSaving)
{
    const QString exitOnly = QStringLiteral("Are you sure you want to exit KVX?");
    const QString save = QStringLiteral("Do you want to save s.kvx3?");
    struct Case
    {
        const char *moment;
        std::function<void(ShutDownHarness &)> after;
        QString question;
    };
    const Case cases[] = {
        { "just saved", [](ShutDownHarness &) {}, exitOnly },
        { "a description typed",
          [](ShutDownHarness &h) { h.show.cueArray[0].description = QStringLiteral("x"); }, save },
        { "reopened",
          [](ShutDownHarness &h) {
              h.show.cueArray[0].description = QStringLiteral("not saved");
              ASSERT_TRUE(h.commands.openShow(false));
          },
          exitOnly },
        { "reopened where the audio start adds the devices it finds",
          [](ShutDownHarness &h) {
              h.commands.hooks().restartAudio = [&h] {
                  h.show.outputDevices.emplace_back();
              };
              ASSERT_TRUE(h.commands.openShow(false));
          },
          exitOnly },
        { "reopened with a file the media check repaired",
          [](ShutDownHarness &h) {
              h.commands.hooks().scanMedia = [&h] {
                  h.show.cueArray[0].description = QStringLiteral("found");
              };
              ASSERT_TRUE(h.commands.openShow(true));
          },
          save },
        { "windows opened and moved",
          [](ShutDownHarness &h) {
              h.show.workspaceLayout.timeline.loaded = -1;
              h.show.workspaceLayout.clist.left = 1234;
          },
          exitOnly },
        { "the same text typed again",
          [](ShutDownHarness &h) {
              QString &d = h.show.cueArray[0].description;
              const QString was = d;
              d = QStringLiteral("y");
              d = was;
          },
          exitOnly },
    };
    for (const Case &c : cases) {
        ShutDownHarness h;
        ASSERT_EQ(h.saveAs(QStringLiteral("s.kvx3")), ShowCommands::SaveResult::Saved);
        c.after(h);
        h.prompter.messages.clear();
        h.prompter.answers = { PromptAnswer::No };
        h.down.queryUnload();
        ASSERT_EQ(h.prompter.messages.size(), 1u) << c.moment;
        EXPECT_EQ(h.prompter.messages[0].text, c.question) << c.moment;
    }

    // New, Open and Close ask nothing over a show that is as it was made.
    ShutDownHarness h;
    h.prompter.answers = { PromptAnswer::No };
    h.commands.mnuNew_Click();
    h.prompter.messages.clear();
    EXPECT_TRUE(h.commands.saveQuestion());
    EXPECT_TRUE(h.prompter.messages.empty());
    h.show.cueArray[0].description = QStringLiteral("work");
    h.prompter.answers = { PromptAnswer::No };
    EXPECT_TRUE(h.commands.saveQuestion());
    EXPECT_EQ(h.prompter.messages.size(), 1u);
}

TEST(ShutDown, AFailedSaveKeepsTheProgramRunning)
{
    ShutDownHarness h;
    QFile blocker(h.path(QStringLiteral("blocker")));
    blocker.open(QIODevice::WriteOnly);
    h.state.showFilePath = h.path(QStringLiteral("blocker/s.kvx3"));
    h.state.showFileName = QStringLiteral("s.kvx3");
    h.prompter.answers = { PromptAnswer::Yes };
    EXPECT_FALSE(h.down.queryUnload());
    EXPECT_EQ(h.state.appExiting, 0);

    // A Save As the operator cancels is his choice: the program ends unsaved.
    h.state.showFileName = newShowFileName();
    h.prompter.answers = { PromptAnswer::Yes };
    h.prompter.paths = { QString() };
    EXPECT_TRUE(h.down.queryUnload());
}

TEST(ShutDown, UnloadRunsInOrderAndWritesTheFiveSections)
{
    for (bool showOpen : { false, true }) {
        ShutDownHarness h;
        settings().general.recentopen = -1;
        settings().general.goDebounce = 321;
        if (!showOpen)
            h.state.showFileName.clear();
        h.down.unload();
        h.down.unload(); // a second close after a signal changes nothing
        EXPECT_EQ(h.steps,
                  QStringList(
                      { "Settings", "operationsLog", "waveTimer", "closeMIDI", "shutdownAudio" }));
        const QString file = test::readFileText(h.path(QStringLiteral("settings.ini")));
        for (const char *section : { "General", "Appearance", "Network", "Audio", "MIDI" })
            EXPECT_TRUE(file.contains(QLatin1String(section))) << section;
        settings() = Settings {};
        registrycontrols::readAllSettings();
        EXPECT_EQ(settings().general.goDebounce, 321);
        EXPECT_EQ(settings().general.recentopen, showOpen ? -1 : 0) << showOpen;
    }
}

// Settings that cannot be saved are reported once while the program runs; the exit's save
// says so again (once for the five sections), since what changed since is lost then.
TEST(ShutDown, SettingsThatCannotBeSavedAreSaidAgainAtTheExit)
{
    ShutDownHarness h;
    QFile blocker(h.path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    qputenv("KVX_SETTINGS_FILE", QFile::encodeName(h.path(QStringLiteral("blocker/settings.ini"))));
    QStringList reports;
    const registry::ReportFunction previous
        = registry::setReporter([&reports](const QString &text) { reports << text; });
    EXPECT_FALSE(registrycontrols::saveGeneralSettings());
    EXPECT_FALSE(registrycontrols::saveGeneralSettings());
    EXPECT_EQ(reports.size(), 1);
    h.down.unload();
    registry::setReporter(previous);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[1].startsWith(QStringLiteral("The settings could not be saved to \"")))
        << reports[1].toStdString();
}

TEST(ShutDown, TerminationWritesARecoveryBackup)
{
    ShutDownHarness h;
    ASSERT_EQ(h.saveAs(QStringLiteral("s.kvx3")), ShowCommands::SaveResult::Saved);
    h.show.cueArray[0].description = QStringLiteral("not saved yet");
    h.down.terminate();
    EXPECT_EQ(h.state.appExiting, -1);
    ShowData backup;
    ASSERT_TRUE(loadShowFile(backup, h.path(QStringLiteral("s.kvx3bak"))));
    EXPECT_EQ(backup.cueArray.at(0).description, "not saved yet");
    EXPECT_TRUE(QFileInfo::exists(h.path(QStringLiteral("settings.ini"))));
    EXPECT_TRUE(h.prompter.messages.empty());
}

// A signal in the middle of an export to a stick (no unnamed temporaries there): the
// copies are cancelled, the backup and the settings are still written, and the hidden file
// the copy was writing is gone before the process ends.
TEST(ShutDown, TerminationCancelsFileJobsAndRemovesTheirTemporaries)
{
    ShutDownHarness h;
    ASSERT_EQ(h.saveAs(QStringLiteral("s.kvx3")), ShowCommands::SaveResult::Saved);
    h.show.cueArray[0].description = QStringLiteral("not saved yet");
    const QString media = h.path(QStringLiteral("big.wav"));
    SafeFileSave copying(media, SafeFileSave::TempKind::Named);
    ASSERT_TRUE(copying.open());
    copying.device()->write("half a file");
    bool cancelled = false;
    h.down.hooks().cancelFileJobs = [&] {
        cancelled = true;
    };
    h.down.terminate();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(QDir(QFileInfo(media).absolutePath())
                  .entryList({ QStringLiteral(".big.wav*") }, QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_FALSE(copying.commit());
    EXPECT_FALSE(QFileInfo::exists(media));
    ShowData backup;
    ASSERT_TRUE(loadShowFile(backup, h.path(QStringLiteral("s.kvx3bak"))));
    EXPECT_EQ(backup.cueArray.at(0).description, "not saved yet");
}

TEST(ShutDown, RecoveryBackupOnlyOfWorkAndNeverOverMore)
{
    // A show with `cues` cues saved as `name` in the session's folder.
    auto saveWithCues = [](ShutDownHarness &h, const QString &name, int cues) {
        Startup::initNewProgramShow(h.show, false);
        for (int i = 1; i <= cues; ++i) {
            CueRecord cue;
            cue.cueNumber = QStringLiteral("%1.00").arg(i);
            cue.prevCue = int16_t(i - 1);
            cue.nextCue = NO_NEXT_CUE;
            h.show.cueArray.push_back(cue);
            h.show.cueArray[size_t(i - 1)].nextCue = int16_t(i);
        }
        return h.saveAs(name);
    };
    {
        // The untouched new show of a fresh start: nothing to keep.
        ShutDownHarness h;
        EXPECT_FALSE(h.commands.recoveryBackup());
    }
    {
        // A backup holding more than the open show is kept, and the log says why.
        ShutDownHarness h;
        ASSERT_EQ(saveWithCues(h, QStringLiteral("big.kvx3"), 4), ShowCommands::SaveResult::Saved);
        ASSERT_TRUE(
            QFile::rename(h.path(QStringLiteral("big.kvx3")), h.path(QStringLiteral("s.kvx3bak"))));
        ASSERT_EQ(saveWithCues(h, QStringLiteral("s.kvx3"), 2), ShowCommands::SaveResult::Saved);
        const QByteArray before = test::readFile(h.path(QStringLiteral("s.kvx3bak")));
        h.down.terminate();
        EXPECT_EQ(test::readFile(h.path(QStringLiteral("s.kvx3bak"))), before);
        EXPECT_TRUE(h.prompter.messages.empty()) << "no box while ending";
        EXPECT_TRUE(operationsLog().lines().join(u' ').contains(QStringLiteral("was kept")));
    }
    {
        // A file whose open failed (its box up) is not what the data in memory came from:
        // the backup goes beside the show that is really open.
        ShutDownHarness h;
        ASSERT_EQ(saveWithCues(h, QStringLiteral("a.kvx3"), 3), ShowCommands::SaveResult::Saved);
        QFile junk(h.path(QStringLiteral("b.kvx3")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a show");
        junk.close();
        h.state.showFilePath = junk.fileName();
        h.state.showFileName = QStringLiteral("b.kvx3");
        h.down.terminate();
        EXPECT_FALSE(QFileInfo::exists(h.path(QStringLiteral("b.kvx3bak"))));
        ShowData backup;
        ASSERT_TRUE(loadShowFile(backup, h.path(QStringLiteral("a.kvx3bak"))));
        EXPECT_EQ(backup.cueArray.size(), 4u);
    }
}

// The auto-save backup on the virtual clock: after the first save only, every five
// minutes, put off while audio plays and written within five seconds of it stopping.
#include "platform/timer/virtual_timer_clock.h"
#include "shell/auto_save.h"
#include "show_session.h"

#include <gtest/gtest.h>

using namespace kvx;
using test::ShowSession;

namespace {

// Runs AutoSave on a clock that moves only when a test advances it, so minutes of waiting take no
// real time. The harness installs that clock as the timer service, feeds AutoSave a playing flag
// the tests flip, and routes its backup to the show commands. Tests then save or open a show,
// advance the clock and look for the backup file on disk.
constexpr int64_t kMinute = 60000;

struct AutoSaveHarness : ShowSession
{
    AutoSaveHarness()
    {
        previous = setTimerService(&clock);
        autoSave = std::make_unique<AutoSave>(&clock);
        // Captures the harness, so a change to playing counts from the next time AutoSave asks.
        autoSave->setAudioPlaying([this] { return playing; });
        autoSave->setBackup([this] { commands.autoSaveBackup(); });
        settings().general.allowBackup = -1;
        autoSave->setEnabled(true);
    }
    ~AutoSaveHarness() override
    {
        // AutoSave goes first, while the clock it was given is still the installed timer service.
        autoSave.reset();
        setTimerService(previous);
    }
    bool backupExists() const { return QFileInfo::exists(path(QStringLiteral("x.kvx3bak"))); }

    VirtualTimerClock clock;
    TimerService *previous = nullptr;
    std::unique_ptr<AutoSave> autoSave;
    bool playing = false;
};

} // namespace

TEST(AutoSave, FirstBackupFollowsTheFirstSave)
{
    AutoSaveHarness h;
    h.clock.advance(5 * kMinute);
    // The timer is already running before any save; what the missing save holds back is the
    // backup.
    EXPECT_EQ(h.clock.pendingCount(), 1);
    ASSERT_EQ(h.saveAs(QStringLiteral("x.kvx3")), ShowCommands::SaveResult::Saved);
    EXPECT_FALSE(h.backupExists());
    h.clock.advance(4 * kMinute);
    EXPECT_FALSE(h.backupExists());
    h.clock.advance(kMinute);
    ASSERT_TRUE(h.backupExists());
    EXPECT_TRUE(test::independentReaderAccepts(h.path(QStringLiteral("x.kvx3bak"))));
    // The backup changes neither the show's name nor the recent list.
    EXPECT_EQ(h.state.showFileName, "x.kvx3");
    // The save itself adds one entry; a backup recorded as a show would have made a second.
    EXPECT_EQ(settings().general.recent[2], "");

    // Opening a show stops the backups until it is saved.
    QFile::remove(h.path(QStringLiteral("x.kvx3bak")));
    h.state.showFilePath = h.path(QStringLiteral("x.kvx3"));
    ASSERT_TRUE(h.commands.openShow(false));
    // Long enough for two backups, had opening the show not stopped them.
    h.clock.advance(10 * kMinute);
    EXPECT_FALSE(h.backupExists());
}

TEST(AutoSave, PlaybackPutsTheBackupOff)
{
    AutoSaveHarness h;
    ASSERT_EQ(h.saveAs(QStringLiteral("x.kvx3")), ShowCommands::SaveResult::Saved);
    h.playing = true;
    h.clock.advance(5 * kMinute);
    EXPECT_FALSE(h.backupExists());
    EXPECT_TRUE(h.autoSave->retryPending());
    // Playback going on keeps the backup waiting; it is not forced out after a while.
    h.clock.advance(3 * kMinute);
    EXPECT_FALSE(h.backupExists());
    h.playing = false;
    h.clock.advance(AutoSave::kRetryMs);
    EXPECT_TRUE(h.backupExists());
    EXPECT_FALSE(h.autoSave->retryPending());
    EXPECT_EQ(h.autoSave->ticks(), 0);
}

// Starts switched on, so the first toggle turns it off. The last argument tells whether the show
// has been saved, and the return value is the new state.
TEST(AutoSave, SwitchKeepsTimerTickAndSettingTogether)
{
    AutoSaveHarness h;
    GeneralSettings &g = settings().general;
    EXPECT_FALSE(toggleAutoSave(*h.autoSave, g, false));
    EXPECT_FALSE(h.autoSave->isEnabled());
    EXPECT_EQ(g.allowBackup, 0);
    EXPECT_TRUE(h.prompter.messages.empty());

    EXPECT_TRUE(toggleAutoSave(*h.autoSave, g, false)); // never saved: the note
    ASSERT_EQ(h.prompter.messages.size(), 1u);
    EXPECT_EQ(h.prompter.messages[0].title, "Auto-Save");
    EXPECT_TRUE(h.prompter.messages[0].text.startsWith("Please be aware that Auto-Save"));
    EXPECT_TRUE(h.autoSave->isEnabled());
    EXPECT_EQ(g.allowBackup, -1);

    // Off and on again: only switching on can bring the note, so the second call is the one that
    // tests it.
    toggleAutoSave(*h.autoSave, g, true);
    toggleAutoSave(*h.autoSave, g, true); // after a save: no note
    EXPECT_EQ(h.prompter.messages.size(), 1u);
    EXPECT_TRUE(h.autoSave->isEnabled());
}

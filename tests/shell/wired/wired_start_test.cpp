// The modules as the real start-up wires them. The operator's switches: a stored mute
// shows on the toolbar, the toolbar and the system commands move the flags the MIDI and
// serial/network senders and the MIDI trigger input test, and the lock command holds
// triggers off until unlocked. The cue list's windows are placed by the layout registry.
#include "../fresh_settings.h"
#include "../locked_command.h"
#include "app/wiring/application_startup.h"
#include "app/wiring/control_wiring.h"
#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "app/wiring/shell_wiring.h"
#include "comms/comms_ports.h"
#include "comms/comms_service.h"
#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_editing.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/cue_record.h"
#include "cuelist/ui/cue_list_window.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "midi/sequences/seq_editor.h"
#include "midi/sequences/ui/seq_editor_window.h"
#include "midi/sequences/ui/sequence_manager_window.h"
#include "platform/ui/prompter.h"
#include "shell/command_line.h"
#include "shell/output_switches.h"
#include "shell/show_commands.h"
#include "shell/shut_down.h"
#include "shell/system_lock.h"
#include "shell/ui/main_window.h"
#include "shell/workspace.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "support/show_cues.h"
#include "support/wired_startup.h"
#include "triggers/system_commands.h"
#include "triggers/trigger_list_entry.h"
#include "triggers/trigger_lists.h"
#include "triggers/triggers_service.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace kvx::test {
namespace {

QString tipOf(const char *key)
{
    const QAction *button = KVX().toolbarButton(QLatin1String(key));
    return button ? button->toolTip() : QString();
}

void runCommand(const char *code)
{
    systemCommands().executeSystemCommand(QLatin1String(code), 0, 0, 0, 0, QString());
}

class WiredAtStart : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.ini"));
        writeSettingsFile(file, [](Settings &s) {
            s.audio.systemMuted = -1; // closed muted last time
            s.general.lockPasscode = QStringLiteral("4711");
        });
        qputenv("KVX_SETTINGS_FILE", file.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        ASSERT_TRUE(startWiredProgram(dir.path()));
    }
};

TEST_F(WiredAtStart, StoredMuteIsShownAndTheToolbarTogglesIt)
{
    MainWindow &main = KVX();
    EXPECT_TRUE(outputSwitches().systemMuted());
    EXPECT_EQ(main.toolbarImageOf(QStringLiteral("MUTEOUT")), 57);
    EXPECT_EQ(tipOf("MUTEOUT"), "Un-Mute Audio Output");

    main.toolbarButtonClick(QStringLiteral("MUTEOUT"));
    EXPECT_EQ(settings().audio.systemMuted, 0);
    EXPECT_EQ(main.toolbarImageOf(QStringLiteral("MUTEOUT")), 58);
    EXPECT_EQ(tipOf("MUTEOUT"), "Mute Audio Output");

    // MAA mutes and runs the system mute a second time: still muted, button on.
    runCommand("MAA");
    EXPECT_TRUE(outputSwitches().systemMuted());
    EXPECT_EQ(main.toolbarImageOf(QStringLiteral("MUTEOUT")), 57);
    runCommand("UMA");
    EXPECT_FALSE(outputSwitches().systemMuted());
    EXPECT_EQ(tipOf("MUTEOUT"), "Mute Audio Output");
}

TEST_F(WiredAtStart, SwitchesReachTheModulesThatTestThem)
{
    struct Case
    {
        const char *key, *disable, *enable;
        std::function<bool()> moduleFlag;
        int onImage;
        const char *onTip;
        int offImage;
        const char *offTip;
    } cases[] = {
        { "DISTRIG", "DIM", "EIM", [] { return midiin().triggersDisabled(); }, 51,
          "Enable incoming Triggers", 52, "Disable incoming Triggers" },
        { "DISMIDIOUT", "DMO", "EMO", [] { return midiout().midiOutputDisabled(); }, 53,
          "Enable MIDI Output", 54, "Disable MIDI Output" },
        { "DISNETOUT", "DSO", "ESO", [] { return comms().ports().netOutputDisabled(); }, 55,
          "Enable Serial/Network Output", 56, "Disable Serial/Network Output" },
    };
    MainWindow &main = KVX();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QLatin1String(c.key);
        const auto expectShown = [&](bool on) {
            EXPECT_EQ(c.moduleFlag(), on);
            EXPECT_EQ(main.toolbarImageOf(key), on ? c.onImage : c.offImage);
            EXPECT_EQ(tipOf(c.key), on ? c.onTip : c.offTip);
        };
        ASSERT_FALSE(c.moduleFlag());
        main.toolbarButtonClick(key);
        expectShown(true);
        runCommand(c.disable); // a disable while disabled keeps it so
        expectShown(true);
        main.toolbarButtonClick(key);
        expectShown(false);
        runCommand(c.disable);
        EXPECT_TRUE(c.moduleFlag());
        runCommand(c.enable);
        EXPECT_FALSE(c.moduleFlag());
    }
}

TEST_F(WiredAtStart, LockCommandHoldsTriggersOffUntilUnlocked)
{
    RecordingPrompter prompter;
    bool unlocked = false;
    runLockCommand([&] {
        EXPECT_TRUE(midiin().triggersDisabled());
        EXPECT_EQ(KVX().toolbarImageOf(QStringLiteral("DISTRIG")), 51);
        EXPECT_FALSE(systemLock().checkLockPasscode(QStringLiteral("1234")));
        EXPECT_TRUE(midiin().triggersDisabled());
        unlocked = systemLock().checkLockPasscode(QStringLiteral("4711"));
    });
    EXPECT_TRUE(unlocked);
    EXPECT_FALSE(systemLock().isLocked());
    EXPECT_FALSE(midiin().triggersDisabled());
    EXPECT_EQ(KVX().toolbarImageOf(QStringLiteral("DISTRIG")), 52);
}

TEST_F(WiredAtStart, WhileLockedTheCueListsGoKeyReachesNothing)
{
    // Two cues; the key goes the operator's way, through the window system to the focus.
    std::vector<CueRecord> &cues = showData().cueArray;
    cues.resize(1);
    cues[0].nextCue = 1;
    for (int i = 1; i <= 2; ++i) {
        CueRecord c;
        c.cueNumber = QString::number(i);
        c.prevCue = int16_t(i - 1);
        c.nextCue = int16_t(i < 2 ? i + 1 : NO_NEXT_CUE);
        cues.push_back(c);
    }
    showData().cueFreeList.assign(1, 0);
    clist().state().currentCueIndex = 0;
    cueListOperator().updateCuelist();
    QTableView *view = cueListWindow().listView();
    QWidget *top = view->window();
    top->activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    auto pressSpace = [top] {
        QTest::keyClick(top->windowHandle(), Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::processEvents();
    };

    RecordingPrompter prompter;
    bool unlocked = false;
    runLockCommand([&] {
        pressSpace();
        EXPECT_EQ(clist().state().currentCueIndex, 0);
        unlocked = systemLock().checkLockPasscode(QStringLiteral("4711"));
    });
    EXPECT_TRUE(unlocked);
    top->activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    pressSpace();
    EXPECT_EQ(clist().state().currentCueIndex, 1); // the same key, unlocked, is a GO
}

// "Lock System" in a cue holds the rest of the cue back: cue 1 locks, then fires trigger
// list 1, whose entry is cue 3; the list fires only once the operator has unlocked.
TEST_F(WiredAtStart, TheCommandsAfterALockInACueRunAfterTheUnlock)
{
    chainCues(showData(), 3);
    showData().cueFreeList.assign(1, 0);
    addCommands(showData(), 1, { { QStringLiteral("LKS"), 0 }, { QStringLiteral("GTL"), 1 } });
    TriggerListEntry third;
    third.cueIndex = 3;
    third.title = QStringLiteral("Cue 3");
    *triggerLists().list(1) = { TriggerListEntry {}, third };
    triggerLists().setMarker(1, 1);
    clist().state().currentCueIndex = 0;
    cueListOperator().updateCuelist();

    RecordingPrompter prompter;
    int cueWhileLocked = -1;
    bool unlocked = false;
    underLock([] { programControl().go(); },
              [&] {
                  cueWhileLocked = clist().state().currentCueIndex;
                  unlocked = systemLock().checkLockPasscode(QStringLiteral("4711"));
              });
    EXPECT_EQ(cueWhileLocked, 1);
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(clist().state().currentCueIndex, 3);
    showData().commandEventArray.pop_back();
    showData().cueArray[1].commandSlot = 0;
    triggerLists().list(1)->clear();
}

TEST_F(WiredAtStart, QuickRecordArmsTheEditorOverTheManagerAndTopShowRestarts)
{
    RecordingPrompter prompter;
    KVX().toolbarButtonClick(QStringLiteral("RECORDSEQ"));
    EXPECT_TRUE(prompter.messages.empty());
    ASSERT_TRUE(seqManagerWindow().isVisible());
    ASSERT_TRUE(seqEditorWindow().isVisible());
    EXPECT_TRUE(seqEditor().recordArmed());
    EXPECT_EQ(showData().workspaceLayout.modalOpen, -1);
    // Nothing recorded: the editor closes without a question, the manager unlocks.
    seqEditorWindow().close();
    EXPECT_FALSE(seqEditorWindow().isVisible());
    EXPECT_TRUE(seqManagerWindow().isEnabled());
    seqManagerWindow().close();
    EXPECT_EQ(showData().workspaceLayout.modalOpen, 0);
    EXPECT_TRUE(prompter.messages.empty());
    // Every toolbar command installed names a button.
    EXPECT_TRUE(misspeltCommandIds(KVX()).isEmpty())
        << misspeltCommandIds(KVX()).join(' ').toStdString();

    clist().state().currentCueIndex = 3;
    KVX().toolbarButtonClick(QStringLiteral("TOPSHOW"));
    EXPECT_EQ(clist().state().currentCueIndex, 0);
}

TEST_F(WiredAtStart, LayoutRegistryPlacesTheCueListWindows)
{
    Workspace &ws = workspace();
    for (const char *name : { "clist", "Comments", "transport", "goButton" })
        EXPECT_NE(ws.window(QLatin1String(name)), nullptr) << name;
    // The template's layout at start: the list over the notepad, both shown.
    ASSERT_TRUE(cueListWindowExists());
    EXPECT_TRUE(ws.window(QStringLiteral("clist"))->isShown().value_or(false));
    EXPECT_TRUE(ws.window(QStringLiteral("Comments"))->isShown().value_or(false));
    const TwipsRect notes = ws.window(QStringLiteral("Comments"))->geometry();
    const TwipsRect left = ws.window(QStringLiteral("clist"))->geometry();
    EXPECT_EQ(notes.left, 0);
    // The left column: 10000 twips where the screen has room beside the player editor, as
    // narrow as the test's small screen needs here.
    EXPECT_NEAR(notes.width, left.width, 15);
    EXPECT_LE(notes.width, 10000 + 15);
    EXPECT_NEAR(notes.top, left.top + left.height, 15);

    // A new show without the template: the list alone at its default place.
    RecordingPrompter prompter;
    prompter.answers = { PromptAnswer::No };
    settings().general.useDefaultTemplate = 0;
    showCommands().mnuNew_Click();
    settings().general.useDefaultTemplate = 1;
    EXPECT_TRUE(ws.window(QStringLiteral("clist"))->isShown().value_or(false));
    EXPECT_FALSE(ws.window(QStringLiteral("Comments"))->isShown().value_or(false));
    const TwipsRect list = ws.window(QStringLiteral("clist"))->geometry();
    EXPECT_EQ(list.left, 0);
    EXPECT_NEAR(list.width, 8640, 15);
    EXPECT_NEAR(list.height, 9000, 15);
    EXPECT_TRUE(KVX().isTicked(QStringLiteral("mnuCuelist")));
}

TEST_F(WiredAtStart, AMediaPlayerRowOpensTheMediaPlayerWhoseMenuItemIsHidden)
{
    const ModuleWindow *player = workspace().window(QStringLiteral("mediaPlayer"));
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isShown().value_or(false));
    ASSERT_TRUE(clist().hooks().openModuleWindow);
    clist().hooks().openModuleWindow(
        CueListEditing::eventRowWindow(QStringLiteral("-MP: clip.wav")));
    EXPECT_TRUE(player->isShown().value_or(false));
    EXPECT_EQ(showData().workspaceLayout.mediaPlayer.visible, -1);
}

// Last: the shut-down ends this program's run.
TEST_F(WiredAtStart, ShutDownKeepsTheMuteForTheNextRun)
{
    if (!outputSwitches().systemMuted())
        KVX().toolbarButtonClick(QStringLiteral("MUTEOUT"));
    shutDown().unload();
    settings().audio.systemMuted = 0;
    registrycontrols::readSettings(registrycontrols::SettingsSection::Audio);
    EXPECT_TRUE(outputSwitches().systemMuted()); // the next run starts muted
}

// Quit with every tool window open: each goes, and the event loop ends (a window whose
// close only hides it used to refuse the quit and keep the process running). Here rather
// than on the program bench: it ends the program, which the bench's tests share.
TEST_F(WiredAtStart, QuitWithEveryToolWindowOpenEndsTheProgram)
{
    MainWindow &main = KVX();
    main.show();
    for (const char *id :
         { "mnuComments",        "mnuHotScene",       "mnuExtTrig",     "mnuSysCommand",
           "mnuClock",           "mnuClockTriggers",  "mnuMessaging",   "mnuTransport",
           "mnuGoButton",        "mnuDsplayer",       "mnuDslist",      "mnuDSMixer",
           "mnuToneGen",         "mnuSysLevel",       "mnuControl",     "mnuShowControl",
           "mnuMidiSeq",         "mnuMachineControl", "mnuMidiMonitor", "mnuCueTrigTable",
           "mnuTimecodeCapture", "mnuTimecode",       "mnuSerial",      "mnuTelnet" })
        main.click(QLatin1String(id));
    const auto shown = [] {
        QStringList names;
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                names << w->objectName() + u'/' + w->windowTitle();
        return names;
    };
    ASSERT_GE(shown().size(), 15) << shown().join(u' ').toStdString();

    RecordingPrompter prompter;
    prompter.answers = { PromptAnswer::No }; // "Do you want to save ...?"
    QTimer::singleShot(0, &main, [&main] { main.click(QStringLiteral("mnuQuit")); });
    // Only reached when the quit did not end the loop.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u' ').toStdString();
}

} // namespace
} // namespace kvx::test

// The hooks between modules as the real start-up fills them. A deleted cue leaves nothing
// behind that would fire the new cue taking its index (trigger-list entries, cue events
// inside audio entries, hot buttons, its system-command slot); every way of pressing Esc
// ends in All Notes Off and MMC stop on port A; restarting the show resets the trigger
// lists; the MIDI cue control reaches the cue list.
#include "../fresh_settings.h"
#include "../locked_command.h"
#include "app/wiring/application_startup.h"
#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/network_wiring.h"
#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_players.h"
#include "audio/setup/audio_converter.h"
#include "audio/setup/player_entry_columns.h"
#include "cueedit/cue_editor.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_editing.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/cue_list_window.h"
#include "midi/events/midi_control.h"
#include "midi/events/midi_event_store.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "network/link/machine_link.h"
#include "network/network_service.h"
#include "network/osc/control_surface_bridge.h"
#include "network/osc/osc_link.h"
#include "network/ui/network_window.h"
#include "platform/midi/loopback_midi.h"
#include "platform/ui/prompter.h"
#include "shell/auto_save.h"
#include "shell/command_line.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "shell/shut_down.h"
#include "shell/system_lock.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/test_support.h"
#include "support/wired_startup.h"
#include "triggers/system_commands.h"
#include "triggers/timecode_clock.h"
#include "triggers/timecode_services.h"
#include "triggers/trigger_lists.h"
#include "triggers/triggers_service.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace kvx::test {
namespace {

// Starts the whole program once for the suite, then acts in one module and checks the effect in
// another through the hooks the start-up filled. A loopback MIDI bus stands in for the hardware:
// it is installed before the start and records what each port sends. The show data, settings and
// modules are shared by the tests, so a test that needs cues first rebuilds them with threeCues(),
// and many settings are put back at the end of the test that changed them.
midi::LoopbackMidiBus &bus()
{
    static midi::LoopbackMidiBus b;
    return b;
}

void runCommand(const char *code)
{
    systemCommands().executeSystemCommand(QLatin1String(code), 0, 0, 0, 0, QString());
}

// Sets the cue index and leaves the rest at its defaults. A negative index is an action instead of
// a cue, as with -2 for [STOP] below. The lists start with a blank entry, so the first real one
// has position 1.
TriggerListEntry entry(int cueIndex)
{
    TriggerListEntry e;
    e.cueIndex = int16_t(cueIndex);
    return e;
}

// The program starts once per suite, while gtest builds a new fixture object, and with it a new
// prompter, for each test. Messages recorded in one test therefore never show up in the next.
class WiredHooks : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Static because the settings file and the runtime directory named in the environment must
        // outlive this function; the program uses them through all the tests.
        static QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.ini"));
        writeSettingsFile(file, [](Settings &) {});
        qputenv("KVX_SETTINGS_FILE", file.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        // The device and the port factory must be in place before the start below, or the start-up
        // would not find the loopback bus.
        bus().addDevice(QStringLiteral("desk"));
        midi::setMidiPortFactory(&bus());
        ASSERT_TRUE(startWiredProgram(dir.path()));
    }

    // Cues 1..3 in order, the list rebuilt, nothing current.
    static void threeCues()
    {
        std::vector<CueRecord> &cues = showData().cueArray;
        // Record 0 is kept as the head of the chain, and its nextCue leads to the first cue. With
        // i = 1 the links are 0 and 2; with i = 3 they are 2 and NO_NEXT_CUE.
        cues.resize(1);
        cues[0].nextCue = 1;
        for (int i = 1; i <= 3; ++i) {
            CueRecord c;
            c.cueNumber = QString::number(i);
            c.description = QStringLiteral("cue %1").arg(i);
            c.actName = QStringLiteral("Act 1");
            c.prevCue = int16_t(i - 1);
            c.nextCue = int16_t(i < 3 ? i + 1 : NO_NEXT_CUE);
            cues.push_back(c);
        }
        // Drops the indexes freed by earlier tests. They would otherwise be handed out again
        // although the rebuilt array already uses them.
        showData().cueFreeList.assign(1, 0);
        clist().state().currentCueIndex = 0;
        cueListOperator().updateCuelist();
    }

    RecordingPrompter prompter;
};

TEST_F(WiredHooks, ADeletedCueLeavesNothingThatFiresTheCueTakingItsIndex)
{
    threeCues();
    ShowData &s = showData();
    s.triggerList1 = { TriggerListEntry {}, entry(2), entry(3) };
    // Lists are numbered 1 to 4, so five markers are needed with position 0 unused. Each list then
    // stands at its first real entry.
    s.triggerListMarkers.assign(5, 1);

    // Cue 1's audio fires cue 2 from its first event.
    const int column = findFreeEntryColumn(s.playerEntries);
    s.cueArray[1].playerColumn = int16_t(column);
    PlayerEntry &audio = s.playerEntries.entry(1, column);
    audio.fileName = QStringLiteral("tone.wav");
    audio.inUse = -1;
    audio.cueEvents[0].eventType = 1;
    audio.cueEvents[0].value = 2;
    audio.cueEvents[0].enabled = -1;
    audio.cueEvents[1].value = 3; // another cue's event stays

    // Cue 2 stops all players; a hot button carries it.
    const int slot = systemCommands().findFreeSlot();
    CommandEventSlot &commands = s.commandEventArray[size_t(slot)];
    // Command arrays count from 1, so a single command sits at [1]. The number and text arrays are
    // sized to match, which gives the command a full set of parameters.
    commands.code.redim(1);
    commands.code[1] = QStringLiteral("SAP");
    for (auto *ints : { &commands.int1, &commands.int2, &commands.int3, &commands.int4 })
        ints->redim(1);
    commands.dataString.redim(1);
    s.cueArray[2].commandSlot = int16_t(slot);
    // Shows that the slot counts as taken before the deletion; without this the later check that
    // it is free would prove nothing.
    ASSERT_FALSE(SystemCommands::isFree(commands));
    s.hotButtons(1, 4).cueRef = QStringLiteral("2");
    s.hotButtons(1, 4).caption = QStringLiteral("Cue 2");
    s.hotButtons(1, 5).cueRef = QStringLiteral("3");

    cueListEditing().deleteCue(2);
    // The streamed text is evaluated only when the check fails, so messages[0] is read only if
    // there is a message.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages[0].text.toStdString();

    // The trigger list holds only cue 3 now, and the slot is free.
    ASSERT_EQ(s.triggerList1.size(), 2u);
    // The list held the blank entry, cue 2 and cue 3. Removing cue 2 moves cue 3 up to position 1,
    // where the marker already stands.
    EXPECT_EQ(s.triggerList1[1].cueIndex, 3);
    EXPECT_TRUE(SystemCommands::isFree(s.commandEventArray[size_t(slot)]));
    EXPECT_EQ(audio.cueEvents[0].value, 0);
    EXPECT_EQ(audio.cueEvents[1].value, 3);
    EXPECT_TRUE(s.hotButtons(1, 4).cueRef.isEmpty());
    EXPECT_EQ(s.hotButtons(1, 4).caption, "Unassigned");
    EXPECT_EQ(s.hotButtons(1, 5).cueRef, "3");

    // The next new cue (after cue 1, the selected one) takes index 2 again.
    ASSERT_EQ(clist().state().selectedCueIndex, 1);
    // Getting index 2 back is the point of the test: a reference left over from the deleted cue
    // would now lead to this new one.
    ASSERT_EQ(cueEditor().autoInsertCue(QStringLiteral("new")), 2);
    ASSERT_EQ(s.cueArray[2].description, "new");

    // Neither the trigger list nor cue 1's audio event fires it.
    clist().state().currentCueIndex = 1;
    // The marker is at 1, so a leftover entry for cue 2 would make 2 current here instead of 3.
    triggerLists().fireTrigger(1);
    EXPECT_EQ(clist().state().currentCueIndex, 3);
    clist().state().currentCueIndex = 1;
    // Event 0 of cue 1's audio used to carry cue 2. Its value is now 0, so handling it must leave
    // cue 1 current.
    audioControl().handleCueEvent(column, 1, 0);
    EXPECT_EQ(clist().state().currentCueIndex, 1);
    EXPECT_EQ(s.cueArray[2].commandSlot, 0);
}

TEST_F(WiredHooks, ADeletedTimecodeCueLeavesTheClockAndAPastedCueGetsItsOwnCommands)
{
    threeCues();
    ShowData &s = showData();
    CueRecord &timed = s.cueArray[3];
    // The cue's own trigger time and its table key have to agree: one minute is the key 00010000.
    // The second key belongs to cue 1 and must survive the deletion.
    timed.triggerType = 3;
    timed.triggerMinutes = 1;
    s.timecodeTable.clear();
    s.timecodeTable.insert(QStringLiteral("00010000"), 3);
    s.timecodeTable.insert(QStringLiteral("00020000"), 1);
    // The table was filled directly, so the clock's sorted keys have to be rebuilt before they can
    // be checked.
    timecodeClock().orderKeys();
    ASSERT_TRUE(timecodeClock().sortedKeys().contains(QStringLiteral("00010000")));
    cueListEditing().deleteCue(3);
    EXPECT_FALSE(timecodeClock().sortedKeys().contains(QStringLiteral("00010000")));
    EXPECT_TRUE(timecodeClock().sortedKeys().contains(QStringLiteral("00020000")));

    // Cue 1's commands are copied into a slot of the pasted cue's own.
    const int slot = systemCommands().findFreeSlot();
    CommandEventSlot &commands = s.commandEventArray[size_t(slot)];
    commands.code.redim(1);
    commands.code[1] = QStringLiteral("SAP");
    s.cueArray[1].commandSlot = int16_t(slot);
    clist().state().selectedCueIndex = 1;
    cueListOperator().updateCuelist();
    const int pasted = cueEditor().pasteNewCue(1);
    ASSERT_GT(pasted, 0);
    const int copy = s.cueArray[size_t(pasted)].commandSlot;
    ASSERT_GT(copy, 0);
    // A shared slot would tie the two cues together, since deleting a cue frees its command slot
    // and would take the other cue's commands with it.
    EXPECT_NE(copy, slot);
    EXPECT_EQ(s.commandEventArray[size_t(copy)].code[1], "SAP");
}

TEST_F(WiredHooks, EveryEscapeEndsInAllNotesOffAndMmcStop)
{
    threeCues();
    showData().midiPortASetting = 2; // the "desk" device
    // The port setting is read on opening, so it has to be set first. The messages then appear on
    // the bus as device 0.
    midiout().OpenMIDI();
    ASSERT_TRUE(midiout().portAOpen());
    const QByteArray mmcStop = QByteArray::fromHex("f07f7f0601f7");

    showData().triggerList2 = { TriggerListEntry {}, entry(-2) }; // [STOP]
    showData().triggerListMarkers.assign(5, 1);
    const struct
    {
        const char *way;
        std::function<void()> press;
    } ways[] = {
        { "Esc on the cue list",
          [] {
              cueListOperator().stopEverything();
          } },
        { "a [STOP] trigger-list entry",
          [] {
              // The marker is set before each firing because this way runs twice, once without MMC
              // and once with it, and both runs must reach the same entry.
              triggerLists().setMarker(2, 1);
              triggerLists().fireTrigger(2);
          } },
        { "the MIDI stop key",
          [] {
              midiin().hooks().stopKey();
          } },
    };
    for (const bool mmc : { false, true }) {
        settings().midi.stopMMC = mmc ? -1 : 0;
        for (const auto &w : ways) {
            SCOPED_TRACE(testing::Message() << w.way << (mmc ? " with MMC" : ""));
            // Clears what the previous way sent, so that the count below belongs to this one
            // alone.
            bus().clearSent();
            w.press();
            const QList<QByteArray> &sent = bus().sent(0);
            // One message for each of the 16 MIDI channels, plus the MMC stop when it is switched
            // on. The assertion also guards the indexing below, where sent[16] exists only in the
            // MMC case.
            ASSERT_EQ(sent.size(), mmc ? 17 : 16);
            for (int ch = 0; ch < 16; ++ch) {
                // The status byte is 0xB0 plus the channel, so ch = 3 gives b37b00: controller
                // 123, All Notes Off, with value 0.
                EXPECT_EQ(sent[ch],
                          QByteArray::fromHex(QByteArray::number(0xB0 + ch, 16) + "7b00"));
            }
            if (mmc) {
                EXPECT_EQ(sent[16], mmcStop);
            }
        }
    }
    settings().midi.stopMMC = 0;
}

TEST_F(WiredHooks, RestartPutsEveryTriggerListBackToItsFirstEntry)
{
    threeCues();
    ShowData &s = showData();
    s.triggerList1 = { TriggerListEntry {}, entry(1), entry(2), entry(3) };
    s.triggerList3 = { TriggerListEntry {}, entry(3), entry(1) };
    s.triggerListMarkers.assign(5, 1);
    // Lists 1 and 3 are moved to their last entries so that the reset has something to undo; lists
    // 2 and 4 already stand at 1.
    triggerLists().setMarker(1, 3);
    triggerLists().setMarker(3, 2);
    runCommand("RMC");
    for (int l = 1; l <= 4; ++l)
        EXPECT_EQ(triggerLists().marker(l), 1) << "list " << l;
    EXPECT_EQ(clist().state().currentCueIndex, 0);
}

TEST_F(WiredHooks, MidiCueControlReachesTheCueListAndTheTriggerLists)
{
    threeCues();
    MidiInHooks &in = midiin().hooks();
    ShowData &s = showData();
    s.triggerList4 = { TriggerListEntry {}, entry(2), entry(3) };
    s.triggerListMarkers.assign(5, 1);
    // Calling an empty std::function throws, so the hooks used below are first checked to be
    // filled.
    ASSERT_TRUE(in.fireTrigger && in.nextPosition && in.restartShow && in.backKey);
    // Moves the marker from entry 1 to entry 2 without firing. The next call therefore fires cue
    // 3; had the marker stayed, it would have fired cue 2.
    in.nextPosition(4);
    EXPECT_EQ(triggerLists().marker(4), 2);
    in.fireTrigger(4);
    EXPECT_EQ(clist().state().currentCueIndex, 3);
    in.backKey();
    EXPECT_NE(clist().state().currentCueIndex, 3);
    in.restartShow();
    EXPECT_EQ(clist().state().currentCueIndex, 0);
    EXPECT_EQ(triggerLists().marker(4), 1);
}

TEST_F(WiredHooks, TheSettingsPageRunsTheOscInputAndTheMasterUnlocksTheLock)
{
    NetworkSettings &n = settings().network;
    n.oscListenAddress = QStringLiteral("127.0.0.1");
    // A port that is free at this moment, so the test does not collide with another program's
    // socket.
    n.oscPort = freeLocalPort();
    SettingsServices &svc = settingsServices();
    ASSERT_TRUE(svc.enableOscNet && svc.disableOscNet && svc.oscLocalPort && svc.slaveLinkState);
    svc.enableOscNet();
    EXPECT_TRUE(oscLink().isOpen());
    EXPECT_EQ(svc.oscLocalPort(), n.oscPort);
    svc.disableOscNet();
    EXPECT_FALSE(oscLink().isOpen());
    EXPECT_EQ(svc.slaveLinkState(), LinkSocketState::Closed);

    ASSERT_TRUE(machineLink().hooks().unlock);
    bool locked = false;
    runLockCommand([&] {
        // Records that the callback ran. Without it, the expectation inside would pass unnoticed
        // if the lock never came on.
        locked = true;
        machineLink().hooks().unlock();
        EXPECT_FALSE(systemLock().isLocked());
    });
    EXPECT_TRUE(locked);
    EXPECT_FALSE(systemLock().isLocked());
    EXPECT_FALSE(midiin().triggersDisabled());
    machineLink().hooks().unlock(); // not locked: nothing changes
    EXPECT_FALSE(systemLock().isLocked());
    EXPECT_FALSE(midiin().triggersDisabled());
}

TEST_F(WiredHooks, MidiEventsShowTheirMixerMemoryAndGoWithTheirCue)
{
    threeCues();
    // A copy of all the settings, written back at the end because the later tests share them.
    const Settings before = settings();
    settings().midi.mixerPC = 1;
    settings().midi.mixerPort = 255;
    settings().appearance.colMem = 1;
    ShowData &s = showData();
    MidiEvent pc;
    pc.kind = QStringLiteral("Program Change");
    pc.value1 = 4;
    // The same port number as mixerPort above, which ties this program change to the mixer and so
    // to the Mem column.
    pc.port = 255;
    pc.next = MIDI_CHAIN_END;
    s.midiEvents.resize(2);
    s.midiEvents[1] = pc;
    s.midiEventFreeList.assign(1, 0);
    s.cueArray[2].midiEvent = 1;
    cueListOperator().updateCuelist();
    // The event stores program 4 counted from 0, while the column shows the memory counted from 1,
    // hence "5".
    EXPECT_EQ(cueListRows().cell(s.cueArray[2].listRow, CueListModel::Mem), "5");

    cueListEditing().deleteCue(2);
    EXPECT_TRUE(s.midiEvents[1].kind.isEmpty());
    // The event's index goes to the end of the free list, after the placeholder 0, and can be used
    // again.
    EXPECT_EQ(s.midiEventFreeList.back(), 1);
    settings() = before;
}

TEST_F(WiredHooks, IncomingTriggersSwitchedOffHoldTheOscInputToo)
{
    threeCues();
    const QByteArray go("KVX/cuelist/go");
    runCommand("DIM");
    // The bytes are handed straight to the link, so no socket has to be open. The same message is
    // sent again after EIM, which shows that only the switch made the difference.
    oscLink().receive(go, QHostAddress::LocalHost);
    EXPECT_EQ(clist().state().currentCueIndex, 0);
    runCommand("EIM");
    oscLink().receive(go, QHostAddress::LocalHost);
    EXPECT_EQ(clist().state().currentCueIndex, 1);
}

TEST_F(WiredHooks, NoAutoSaveBackupWhileAudioPlays)
{
    AutoSave &autoSave = KVX().autoSave();
    // A reference to the engine's own flag, so writing -1 or 0 here is what the auto-save sees as
    // playing or stopped.
    int16_t &playing = audioEngine().players().globals.guiTimerRunning;
    playing = -1;
    // Runs the timer handler by hand until a backup falls due. As audio is playing, the backup is
    // put off and a retry stays pending.
    for (int tick = 0; tick < AutoSave::kTicksPerBackup; ++tick)
        autoSave.autoSaveTimer_Timer();
    EXPECT_TRUE(autoSave.retryPending());
    playing = 0;
    autoSave.autoSaveTimerFailed_Timer();
    EXPECT_FALSE(autoSave.retryPending());
}

TEST_F(WiredHooks, TheMastersShowIsReadAgainOnlyOnceNoImportConverts)
{
    // The master's show: one cue, saved where the link reads it from.
    QTemporaryDir dir;
    ShowData master;
    Startup::initNewProgramShow(master, false);
    const QString path = dir.filePath(QStringLiteral("master.kvx3"));
    // Zero from saveShowFile counts as failure, and without the file the reload would have nothing
    // to read.
    ASSERT_NE(saveShowFile(master, path), 0);
    threeCues();
    shellState().showFilePath = path;
    shellState().showFileName = QStringLiteral("master.kvx3");

    audioConverterBass().running = -1; // an import converts into the current show
    machineLink().hooks().reloadShow();
    // Gives a reload that wrongly ignored the import time to happen. The size 4, record 0 and
    // three cues, marks the show that was there before.
    QTest::qWait(300);
    EXPECT_EQ(showData().cueArray.size(), 4u); // still the show the import works on
    audioConverterBass().running = 0;
    // The reload is not requested again: the request made during the import has to carry itself
    // out once the converter stops.
    EXPECT_TRUE(QTest::qWaitFor([] { return showData().cueArray.size() != 4u; }, 2000));
    shellState().showFilePath.clear();
}

TEST_F(WiredHooks, PastedPlayerEntriesRefreshThePlayerViews)
{
    threeCues();
    ShowData &s = showData();
    const int column = findFreeEntryColumn(s.playerEntries);
    s.cueArray[1].playerColumn = int16_t(column);
    s.playerEntries.entry(1, column).fileName = QStringLiteral("tone.wav");
    s.playerEntries.entry(1, column).inUse = -1;
    AudioViewHooks &views = audioControl().views;
    const AudioViewHooks before = views;
    std::vector<int> refreshed;
    // Reports the mixer as open, so the refresh is requested without a real window.
    views.playerMixerShown = [] {
        return true;
    };
    views.updatePlayerMixerAll = [&refreshed](int player) {
        refreshed.push_back(player);
    };
    ASSERT_TRUE(playerEntryColumns().copyEntryToCue(1, column, 2));
    EXPECT_EQ(refreshed, std::vector<int> { 0 }); // every player
    // The replacement hook holds a reference to the local vector, so it must be gone before this
    // test returns.
    views = before;
}

TEST_F(WiredHooks, LookSettingsReachTheCueListAtOnce)
{
    ASSERT_TRUE(cueListWindowExists());
    QTableView *list = cueListWindow().listView();
    AppearanceSettings &a = settings().appearance;
    const Settings before = settings();
    a.cuelistsize = 23;
    a.cuelistbold = -1;
    settingsServices().applyCuelistFont();
    EXPECT_EQ(list->font().pointSize(), 23);
    EXPECT_TRUE(list->font().bold());
    // Both states are tried, so neither can pass merely because the grid already looked that way.
    for (const qint16 grid : { -1, 0 }) {
        settings().general.optionsCueGrid = grid;
        settingsServices().applyCueGrid();
        EXPECT_EQ(list->showGrid(), grid != 0);
    }
    a.messagesize = 19;
    a.messageitalic = -1;
    settingsServices().applyMessageFont();
    for (const QWidget *box : { static_cast<QWidget *>(networkWindow().incoming()),
                                static_cast<QWidget *>(networkWindow().outgoing()) }) {
        EXPECT_EQ(box->font().pointSize(), 19);
        EXPECT_TRUE(box->font().italic());
    }
    settings() = before;
    // Restoring the settings does not by itself change the widgets, so the fonts are applied
    // again.
    settingsServices().applyCuelistFont();
    settingsServices().applyMessageFont();
}

TEST_F(WiredHooks, ControlSurfaceFeedbackGoesOutOnTheRemotePort)
{
    MidiSettings &m = settings().midi;
    const MidiSettings before = m;
    m.mixerControlOutPort = 1; // the "desk" device
    m.mixerControllerType = 0;
    m.mixerSendFader = -1;
    midiout().openRemote();
    // Comes after the port is opened, so that only the level change is counted.
    bus().clearSent();
    remoteControl().channelLevelChanged(33, 0.0f, true);
    const QList<QByteArray> &sent = bus().sent(0);
    ASSERT_EQ(sent.size(), 1);
    // 177 is the control change status 176 plus 1 for the second channel. The cast matters because
    // a signed char would read the byte as -79.
    EXPECT_EQ(uint8_t(sent[0][0]), 177); // channels 33..64 on the second MIDI channel
    m = before;
}

TEST_F(WiredHooks, ShutDownClosesTheMidiPorts)
{
    showData().midiPortASetting = 2;
    midiout().OpenMIDI();
    ASSERT_TRUE(midiout().portAOpen());
    ASSERT_TRUE(shutDown().hooks().closeMidi);
    // Only the hook is called, not the whole shut-down. The port was asserted open just before, so
    // finding it closed is the hook's work.
    shutDown().hooks().closeMidi();
    EXPECT_FALSE(midiout().portAOpen());
}

} // namespace
} // namespace kvx::test

// The start-up stages: order of steps, timers, the single-copy rule, the show opened at
// start and the failure paths.
#include "fresh_settings.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "shell/shell_state.h"
#include "shell/startup_sequence.h"
#include "show/show_data.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>
#include <set>

using namespace kvx;

namespace {

// Records every service call by name; steps named in `failing` report failure.
struct Harness
{
    // Each service is wired to a lambda that captures `this`, so a Harness has to stay where it
    // was built. Tests change settings, state and show after construction and before the start.
    Harness()
    {
        // The switches here use -1 for on and 0 for off. A value of 0 in this one is what makes a
        // run count as the first themed run.
        settings.appearance.modernGuiRun = -1; // not a first run unless a test says so
        // The name is recorded before `failing` is looked up, so a step that fails still shows in
        // `calls`. The lookup happens when the step runs, which lets a test add to `failing` after
        // construction.
        auto step = [this](const char *name) {
            return [this, name] {
                calls << QString::fromLatin1(name);
                return !failing.count(name);
            };
        };
        // For services that return nothing: they are recorded but cannot be made to fail.
        auto note = [this](const char *name) {
            return [this, name] {
                calls << QString::fromLatin1(name);
            };
        };
        // Counted apart from `calls`, otherwise each pass of the event loop would break the exact
        // list comparisons.
        s.processEvents = [this] {
            ++doEvents;
        };
        // The section's enum value indexes `names`, so the array must keep the enum's order and
        // have an entry for each section that is read.
        s.readSettings = [this](registrycontrols::SettingsSection sec) {
            static const char *names[] = { "General", "Appearance", "Network", "Audio", "MIDI" };
            calls << QStringLiteral("read") + QString::fromLatin1(names[int(sec)]);
            return true;
        };
        // This query is not recorded, which is why a refused start shows the five settings reads
        // and nothing more.
        s.anotherInstanceRunning = [this] {
            return otherCopy;
        };
        s.setBusyCursor = [this](bool busy) {
            calls << (busy ? "busy" : "notBusy");
        };
        s.showSplash = note("showSplash");
        s.wireProgram = note("wireProgram");
        s.setSplashStatus = [this](const QString &t) {
            calls << "status:" + t;
        };
        s.focusSplash = note("focusSplash");
        s.unloadSplash = note("unloadSplash");
        // This and the next service are logged under names that differ from their members. Tests
        // must look for "showMainDisabled" and "enableMain".
        s.showMainWindow = note("showMainDisabled");
        s.enableMainWindow = note("enableMain");
        s.minimiseMainWindow = note("minimise");
        s.startAudioSystem = step("startAudioSystem");
        s.initShowData = step("initShowData");
        s.initProgramData = step("initProgramData");
        s.initConnectedMachines = step("initConnectedMachines");
        s.buildDuringSecondWait.add(0, note("buildDuringSecondWait"));
        s.recentListUpdate = [this](bool save) {
            calls << QStringLiteral("recentListUpdate(%1)").arg(save);
            return true;
        };
        // The loaders follow whatever list the sequence itself publishes. The "load:" prefix is
        // part of the key in `failing`, so "load:serial" fails that one window and leaves the
        // others working.
        for (const QString &w : StartupSequence::serviceWindows())
            s.serviceWindowLoaders[w].add(0, [this, w] {
                calls << "load:" + w;
                return !failing.count("load:" + w.toStdString());
            });
        s.initRemoteControl = step("initRemoteControl");
        s.defaultLayout = step("defaultLayout");
        s.placeCueList = step("placeCueList");
        s.setExpandedView = step("setExpandedView");
        s.resetCuePosition = step("resetCuePosition");
        s.updateCuelist = step("updateCuelist");
        s.updateCueStatus = step("updateCueStatus");
        s.updateComments = step("updateComments");
        s.preloadEditor = step("preloadEditor");
        s.setStaticWindows = step("setStaticWindows");
        s.joyEnable = step("joyEnable");
        s.joyDisable = step("joyDisable");
        s.disableNetwork = step("disableNetwork");
        s.enableMaster = step("enableMaster");
        s.enableSlave = step("enableSlave");
        s.enableRemoteNet = step("enableRemoteNet");
        s.enableOscNet = step("enableOscNet");
        // The path is read from the shared state at the moment of the call, so the entry proves
        // the sequence had set it by then, as in "openShow(/shows/last.kvx3,1)". The key in
        // `failing` is the bare "openShow", without arguments.
        s.openShow = [this](bool checkMedia) {
            calls << QStringLiteral("openShow(%1,%2)").arg(state.showFilePath).arg(checkMedia);
            return !failing.count("openShow");
        };
        // Answers from the `existing` list alone, so no test depends on real files.
        s.fileExists = [this](const QString &p) {
            return existing.contains(p);
        };
        // Built once the services are filled in. Later changes in behaviour go through `failing`,
        // `existing` and `otherCopy`, which the lambdas read on each call.
        seq = std::make_unique<StartupSequence>(state, settings, show, s);
        // A counter rather than a flag, so a handler that runs twice is noticed as well as one
        // that never runs.
        seq->setFinishedHandler([this] { ++finished; });
    }

    // The 10000 ms of virtual time covers both waits, 600 + 800 = 1400 ms. The clock moves on even
    // when the start is refused, so a stage that ran regardless would show up in `calls`. "/shows"
    // is the folder that relative paths are resolved against.
    bool startAndRun(const QString &commandLine = {})
    {
        const bool ok = seq->start(commandLine, QStringLiteral("/shows"));
        clock.advance(10000);
        return ok;
    }
    bool called(const QString &name) const { return calls.contains(name); }
    // Gives the first position, or -1 for a name that was never recorded. As -1 sorts before any
    // real position, an order check means little unless the name is known to be there.
    int indexOf(const QString &name) const { return int(calls.indexOf(name)); }

    VirtualTimerClock clock; // installed as the timer service before the sequence exists
    ShellState state;
    Settings settings = test::freshSettings();
    ShowData show;
    StartupServices s;
    RecordingPrompter prompter;
    // Members are destroyed in reverse order, so the sequence goes before the clock, state,
    // settings, show and services declared above it. Keep it below them.
    std::unique_ptr<StartupSequence> seq;
    QStringList calls;
    QStringList existing;
    std::set<std::string> failing;
    bool otherCopy = false;
    int doEvents = 0;
    int finished = 0;
};

} // namespace

TEST(StartupSequence, RunsTheStagesInOrderOnTheSplashTimers)
{
    Harness h;
    h.settings.general.useDefaultTemplate = 0;
    // Zeroed so that the 64, 64 and 4 expected below can only come from the start-up.
    h.show.playerSlots = h.show.maxPlayers = h.show.seqPlayerCount = 0;
    h.show.showStoredValue = 0;
    // Calls start() directly, not startAndRun(), so the virtual clock stands still and each wait
    // can be stepped by hand.
    ASSERT_TRUE(h.seq->start(QString(), QStringLiteral("/")));

    // Stage one ran at once: settings in their order, splash shown, defaults set.
    EXPECT_EQ(
        h.calls.mid(0, 5),
        QStringList({ "readGeneral", "readAppearance", "readNetwork", "readAudio", "readMIDI" }));
    EXPECT_TRUE(h.called("showSplash"));
    EXPECT_EQ(h.state.appTitle, "QRN Electronics - KVX Show Control");
    EXPECT_EQ(h.state.showFileName, "newshow.kvx3");
    EXPECT_TRUE(h.state.showFilePath.endsWith("/newshow.kvx3"));
    EXPECT_EQ(h.state.darkThemeBackColour, 0x303030u);
    EXPECT_EQ(h.state.darkThemeForeColour, 0xE0E0E0u);
    EXPECT_EQ(h.show.playerSlots, 64);
    EXPECT_EQ(h.show.maxPlayers, 64);
    EXPECT_EQ(h.show.seqPlayerCount, 4);
    // Only a lower bound: more passes of the event loop are allowed, fewer than six are not.
    EXPECT_GE(h.doEvents, 6);
    // The program is made once the splash is up and its timer runs: the wait covers it.
    EXPECT_GT(h.indexOf("wireProgram"), h.indexOf("showSplash"));
    // So is the busy pointer, slow to read: the splash is up before it.
    EXPECT_GT(h.indexOf("busy"), h.indexOf("showSplash"));
    EXPECT_LT(h.indexOf("busy"), h.indexOf("wireProgram"));
    EXPECT_EQ(h.calls.count("wireProgram"), 1);

    // Stage two waits for the first timer (600 ms).
    h.clock.advance(599);
    // One millisecond short of the wait. The next single step lands exactly on 600, so the pair
    // pins the timer's length from both sides.
    EXPECT_FALSE(h.called("showMainDisabled"));
    h.clock.advance(1);
    // mid() without a length runs to the end of the list, so this also proves that stage two ended
    // there and nothing of stage three had begun.
    EXPECT_EQ(h.calls.mid(h.indexOf("showMainDisabled")),
              QStringList({ "showMainDisabled", "focusSplash",
                            "status:Status: Loading Program Settings....", "startAudioSystem",
                            "initShowData", "initProgramData", "initConnectedMachines",
                            // with the second timer going: its wait covers the work
                            "buildDuringSecondWait" }));
    // Set to 0 before the start, so the 10 was put there by the stages run so far.
    EXPECT_EQ(h.show.showStoredValue, 10.0f);

    // Stage three waits for the second timer (800 ms after stage two).
    h.clock.advance(799);
    // This wait is counted from stage two: 600 + 799 = 1399 ms have passed in all, and the next
    // step makes 1400.
    EXPECT_FALSE(h.called("enableMain"));
    EXPECT_EQ(h.finished, 0);
    h.clock.advance(1);
    // The list depends on the settings as well as on the order. With useDefaultTemplate at 0 it
    // holds placeCueList and neither defaultLayout nor updateComments. The splash goes before the
    // pointer is restored.
    const QStringList expected
        = { "enableMain",        "recentListUpdate(0)", "load:MSC",         "load:MIDIControl",
            "load:midiin",       "load:mediaPlayer",    "load:midiSeq",     "load:timecode",
            "load:extTrig",      "load:serial",         "load:sysCommand",  "load:wavCallback",
            "initRemoteControl", "placeCueList",        "resetCuePosition", "updateCuelist",
            "updateCueStatus",   "preloadEditor",       "setStaticWindows", "joyDisable",
            "disableNetwork",    "unloadSplash",        "notBusy" };
    EXPECT_EQ(h.calls.mid(h.indexOf("enableMain")), expected);
    EXPECT_EQ(h.finished, 1);
    EXPECT_TRUE(h.prompter.messages.empty());
}

TEST(StartupSequence, FirstThemedRunTurnsOnDarkThemeAndDefaultTemplate)
{
    Harness h;
    // Both settings below start as off, so finding them on afterwards shows that the first run
    // changed them.
    h.settings.appearance.modernGuiRun = 0;
    h.settings.appearance.darkTheme = 0;
    h.settings.general.useDefaultTemplate = 0;
    h.startAndRun();
    EXPECT_TRUE(h.settings.appearance.darkTheme);
    EXPECT_TRUE(h.settings.general.useDefaultTemplate);
    // defaultLayout and placeCueList are alternatives chosen by useDefaultTemplate, and
    // updateComments goes with the default layout. The first run must therefore switch the
    // template on before this choice is made.
    EXPECT_TRUE(h.called("defaultLayout"));
    EXPECT_TRUE(h.called("updateComments"));
    EXPECT_FALSE(h.called("placeCueList"));

    Harness later; // a later run keeps what the settings say
    later.settings.appearance.darkTheme = 0;
    later.settings.general.useDefaultTemplate = 0;
    later.settings.general.expandedView = -1;
    later.startAndRun();
    EXPECT_FALSE(later.settings.appearance.darkTheme);
    EXPECT_TRUE(later.called("placeCueList"));
    EXPECT_FALSE(later.called("updateComments"));
    EXPECT_TRUE(later.called("setExpandedView"));
}

TEST(StartupSequence, SecondCopyIsRefusedUnlessAllowed)
{
    Harness h;
    h.otherCopy = true;
    EXPECT_FALSE(h.startAndRun());
    // ASSERT rather than EXPECT: it ends the test here if there is no message, before messages[0]
    // would be read out of range.
    ASSERT_EQ(h.prompter.messages.size(), 1u);
    const MessageRequest &m = h.prompter.messages[0];
    EXPECT_EQ(m.icon, PromptIcon::Critical);
    EXPECT_EQ(m.title, "KVX Load Error");
    EXPECT_EQ(m.text,
              "KVX already running! If you wish to allow multiple instances of the "
              "applications please changes select this options in Application "
              "Settings.");
    EXPECT_FALSE(h.called("showSplash"));
    EXPECT_EQ(h.calls.size(), 5); // the settings were read first, nothing else ran

    Harness allowed;
    allowed.otherCopy = true;
    // This switch is itself one of the settings, so the check for another copy has to come after
    // they are read.
    allowed.settings.general.allowMultipleInstances = -1;
    EXPECT_TRUE(allowed.startAndRun());
    EXPECT_EQ(allowed.finished, 1);
    EXPECT_TRUE(allowed.prompter.messages.empty());
}

TEST(StartupSequence, ShowOpenedAtStart)
{
    const QString last = QStringLiteral("/shows/last.kvx3");
    struct Case
    {
        const char *what;
        QString commandLine;
        bool lastExists;
        int16_t loadStartup, recentopen, startMinimised;
        QString opened; // path given to openShow, empty for none
        QString message; // text of the one message, empty for none
        int16_t recentopenAfter;
        bool minimised;
        int16_t debugView;
    };
    // Reopening the last show needs optionsLoadStartup and recentopen both on and the file
    // present. A path on the command line opens whatever those switches say, and without being
    // listed in `existing`. It also suppresses startMinimised.
    const Case cases[] = {
        { "no command line, last show reopened", "", true, -1, -1, 0, last, "", -1, false, 0 },
        { "debug flag starts like an empty line", "-debugView", true, -1, -1, 0, last,
          "Debug View Parameters Enabled. Shows Must be loaded directly from File Menu.", -1, false,
          -1 },
        { "quoted debug flag", "\"-debugView\"", false, -1, 0, 0, "",
          "Debug View Parameters Enabled. Shows Must be loaded directly from File Menu.", 0, false,
          -1 },
        { "quoted path wins, no minimise", "\"/other/My Show.kvx3\"", true, 0, -1, -1,
          "/other/My Show.kvx3", "", -1, false, 0 },
        { "relative path made absolute", "sub/a.kvx3", false, 0, 0, 0, "/shows/sub/a.kvx3", "", 0,
          false, 0 },
        { "recentopen off opens nothing", "", true, -1, 0, 0, "", "", 0, false, 0 },
        { "optionsLoadStartup off opens nothing", "", true, 0, -1, 0, "", "", -1, false, 0 },
        { "missing last show clears recentopen", "", false, -1, -1, -1, "",
          "Last Show File moved or corrupt!", 0, true, 0 },
        { "minimised without a named show", "", true, -1, 0, -1, "", "", 0, true, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        // Slot 1 of the recent list is the one the sequence takes as the last show.
        h.settings.general.recent[1] = last;
        if (c.lastExists)
            h.existing << last;
        h.settings.general.optionsLoadStartup = c.loadStartup;
        h.settings.general.recentopen = c.recentopen;
        h.settings.general.startMinimised = c.startMinimised;
        h.startAndRun(c.commandLine);

        // Collects all the openings, so the comparison below also fails if a show is opened twice.
        const QStringList opens = h.calls.filter(QStringLiteral("openShow("));
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(opens.isEmpty()) << opens.join(',').toStdString();
            EXPECT_EQ(h.state.showFileName, "newshow.kvx3");
        } else {
            EXPECT_EQ(opens, QStringList { QStringLiteral("openShow(%1,1)").arg(c.opened) });
            EXPECT_EQ(h.state.showFilePath, c.opened);
            // section('/', -1) keeps what follows the last slash: "/shows/sub/a.kvx3" gives
            // "a.kvx3".
            EXPECT_EQ(h.state.showFileName, c.opened.section('/', -1));
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(h.prompter.messages.empty());
        } else {
            ASSERT_EQ(h.prompter.messages.size(), 1u);
            EXPECT_EQ(h.prompter.messages[0].text, c.message);
        }
        // Only the missing file changes this switch, from -1 to 0. In the other rows it must come
        // out as it went in.
        EXPECT_EQ(h.settings.general.recentopen, c.recentopenAfter);
        EXPECT_EQ(h.called("minimise"), c.minimised);
        EXPECT_EQ(h.state.debugView, c.debugView);
        EXPECT_EQ(h.finished, 1);
    }
}

TEST(StartupSequence, MissingLastShowMessageIsAnExclamation)
{
    // `existing` stays empty, so the path below counts as missing.
    Harness h;
    h.settings.general.recent[1] = QStringLiteral("/gone.kvx3");
    h.settings.general.recentopen = -1;
    h.startAndRun();
    ASSERT_EQ(h.prompter.messages.size(), 1u);
    EXPECT_EQ(h.prompter.messages[0].icon, PromptIcon::Warning);
    EXPECT_EQ(h.prompter.messages[0].title, "Load Show");

    // The next start (with the cleared switch) says nothing.
    Harness next;
    next.settings.general.recent[1] = QStringLiteral("/gone.kvx3");
    // Carries over the value the first run left behind, so the two harnesses act as two launches
    // in a row.
    next.settings.general.recentopen = h.settings.general.recentopen;
    next.startAndRun();
    EXPECT_TRUE(next.prompter.messages.empty());
}

TEST(StartupSequence, NetworkRoles)
{
    struct Case
    {
        int16_t nonet, netmaster, remote, osc;
        QStringList started;
    };
    // With nonet on, netmaster is ignored and only disableNetwork runs. With it off, netmaster
    // picks master or slave. Remote and OSC are started by their own switches in either case,
    // after the role.
    const Case cases[] = {
        { -1, 0, 0, 0, { "disableNetwork" } },
        { -1, -1, -1, -1, { "disableNetwork", "enableRemoteNet", "enableOscNet" } },
        { 0, 0, 0, 0, { "enableSlave" } },
        { 0, -1, 0, -1, { "enableMaster", "enableOscNet" } },
        { 0, 0, -1, 0, { "enableSlave", "enableRemoteNet" } },
    };
    const QStringList roles
        = { "disableNetwork", "enableMaster", "enableSlave", "enableRemoteNet", "enableOscNet" };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.started.join(',').toStdString());
        Harness h;
        h.settings.network.nonet = c.nonet;
        h.settings.network.netmaster = c.netmaster;
        h.settings.network.remoteEnable = c.remote;
        h.settings.network.oscEnable = c.osc;
        h.startAndRun();
        // Filtering keeps the recorded order and any repeats, so the comparison checks sequence
        // and count as well as which roles ran.
        QStringList got;
        for (const QString &call : std::as_const(h.calls))
            if (roles.contains(call))
                got << call;
        EXPECT_EQ(got, c.started);
    }
}

TEST(StartupSequence, FailurePaths)
{
    const QString errorText
        = QStringLiteral("An error has occurred!\r\nModule: Splash create Application\r\n"
                         "Error: Failure on initialisation");
    struct Case
    {
        const char *failing;
        QString commandLine;
        QString lastStepRun;
        QString message;
        QString title;
    };
    // The same openShow failure appears twice because the outcome depends on where the path came
    // from: a show named on the command line gives the general error, the reopened last show gives
    // its own message and title.
    const Case cases[] = {
        { "load:serial", "", "load:serial", errorText, "KVX Show Control" },
        { "enableSlave", "", "enableSlave", errorText, "KVX Show Control" },
        { "openShow", "/x/named.kvx3", "openShow(/x/named.kvx3,1)", errorText, "KVX Show Control" },
        { "openShow", "", "openShow(/shows/last.kvx3,1)", "Previous Show Path unavailable!",
          "File Error" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failing);
        Harness h;
        // Networking has to be on, or the enableSlave row would never reach the step it wants to
        // fail.
        h.settings.network.nonet = 0;
        // Turned on so that a missing "minimise" says something about the failure path.
        h.settings.general.startMinimised = -1;
        h.settings.general.recent[1] = QStringLiteral("/shows/last.kvx3");
        h.settings.general.recentopen = -1;
        // The last show must count as present, otherwise the start would report it as moved
        // instead of trying to open it.
        h.existing << h.settings.general.recent[1];
        h.failing.insert(c.failing);
        h.startAndRun(c.commandLine);

        ASSERT_EQ(h.prompter.messages.size(), 1u);
        EXPECT_EQ(h.prompter.messages[0].text, c.message);
        EXPECT_EQ(h.prompter.messages[0].title, c.title);
        EXPECT_EQ(h.prompter.messages[0].icon, PromptIcon::Critical);
        // Nothing after the failing step except tidying the splash; never minimised.
        const QStringList after = h.calls.mid(h.calls.lastIndexOf(c.lastStepRun) + 1);
        // If the named step never ran, lastIndexOf gives -1 and `after` is the whole call list, so
        // this loop fails on the settings reads. It thus also proves that the step was reached.
        for (const QString &call : after)
            EXPECT_TRUE(call == "unloadSplash" || call == "notBusy") << call.toStdString();
        EXPECT_TRUE(after.contains("unloadSplash"));
        EXPECT_FALSE(h.called("minimise"));
        // The finished handler runs once after a failure too, so whoever waits for it is not left
        // waiting.
        EXPECT_EQ(h.finished, 1);
    }
}

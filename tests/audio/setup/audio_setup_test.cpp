// The set-up's rules without its window: the bus list's editing, CLOSE's questions and
// their order, the show repaired for removed buses, the settings the controls store (an
// untouched list keeps a value it does not offer), the fade-time boxes and the player
// names and groups.
#include "audio/setup/audio_setup.h"
#include "audio/setup/default_routing_editor.h"
#include "platform/ui/prompter.h"
#include "show/settings/audio_settings.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/show_buses.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kvx::test {
namespace {

// Fixture whose services are fakes: the driver, file and engine steps the set-up asks for are
// logged in `calls` instead of being carried out, so a test can compare their order. `setup` works
// on the fixture's own `show` and `settings`, which lets a test read both directly after close().
class Setup : public ::testing::Test
{
public:
    // Runs after `setup` has been constructed, so a test calls load() once it has adjusted these
    // values; the controls then start from them.
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        addOutBuses(show, 4);
        // Gives the show one entry column, number 1, so that a test can put patches on players.
        show.playerEntries.redim(kShowPlayers, 1);
        settings.driverType = 1;
        settings.asioDevice = 0;
        settings.sampleRate = 48000;
        settings.defaultPlayerLevel = -6;
        settings.bufferSize = 2;
        settings.xFadeCurve = 4.5f;
        settings.defaultFadeTime = 5;
    }
    // The lambdas read `failingDriver` when they are called, not when they are built, so a test
    // can make the driver fail between load() and close().
    AudioSetupServices services()
    {
        AudioSetupServices s;
        s.asioDevices = [this] {
            if (failingDriver)
                throw std::runtime_error("driver gone");
            return QStringList { QStringLiteral("default") };
        };
        s.asioDeviceIndex = [](const QString &name) {
            return int16_t(name == QLatin1String("default") ? 0 : -1);
        };
        // Device 0 alone has outputs: four stereo pairs, where p = 2 gives playback_3 +
        // playback_4. Other indexes give an empty list, but the attempt is still logged.
        s.openAsioDevice = [this](int16_t index) {
            calls << QStringLiteral("open %1").arg(index);
            QStringList pairs;
            for (int p = 1; index == 0 && p <= 4; ++p)
                pairs << QStringLiteral("system:playback_%1 + system:playback_%2")
                             .arg(2 * p - 1)
                             .arg(2 * p);
            return pairs;
        };
        s.alsaOutputs = [] {
            return QStringList { QStringLiteral("Default Output Device") };
        };
        // Throws before it logs, so a failed activation leaves no "active" line in `calls`.
        s.setActiveDriver = [this](int16_t d, int16_t a) {
            if (failingDriver)
                throw std::runtime_error("driver gone");
            calls << QStringLiteral("active %1 %2").arg(d).arg(a);
        };
        s.saveAudioSettings = [this] {
            calls << QStringLiteral("save");
            return true;
        };
        s.restartAudioSystem = [this] {
            calls << QStringLiteral("restart");
        };
        return s;
    }
    // Collects the titles of the boxes shown so far, in order; the message bodies are compared
    // separately where they matter.
    QStringList texts() const
    {
        QStringList t;
        for (const MessageRequest &m : prompter.messages)
            t << m.title;
        return t;
    }

    RecordingPrompter prompter;
    ShowData show;
    AudioSettings settings;
    QStringList calls;
    bool failingDriver = false;
    // Declared last: members are built in declaration order, so what the service lambdas reach
    // through `this` exists before it and outlives it.
    AudioSetup setup { show, settings, services() };
};

TEST_F(Setup, BusListEditingKeepsNamesOfTheOperatorsOwn)
{
    setup.load();
    BusList &b = setup.buses();
    ASSERT_EQ(b.rowCount(), 4);
    EXPECT_EQ(b.row(2).outputText, QStringLiteral("system:playback_3 + system:playback_4"));
    // The channel names follow a bus rename only while they are still the bus name plus " L" or "
    // R". Here "Out 4 L" becomes "FOH L", and the next rename makes "Main R" from "FOH R".
    b.renameBus(4, QStringLiteral("FOH"));
    b.setLeftName(1, QStringLiteral("Stage"));
    EXPECT_EQ(b.row(4).leftName, QStringLiteral("FOH L"));
    b.renameBus(4, QStringLiteral("Main"));
    EXPECT_EQ(b.row(4).rightName, QStringLiteral("Main R"));
    b.renameBus(1, QStringLiteral("Mon")); // "Stage" is not "Out 1 L": it stays
    EXPECT_EQ(b.row(1).leftName, QStringLiteral("Stage"));

    // The rows below move up. A default name is renumbered to its new position, while "Main" moves
    // from row 4 to row 3 unchanged.
    b.removeBus(2);
    ASSERT_EQ(b.rowCount(), 3);
    EXPECT_EQ(b.row(2).busName, QStringLiteral("Out 2")); // was Out 3
    EXPECT_EQ(b.row(2).rightName, QStringLiteral("Out 2 R"));
    EXPECT_EQ(b.row(3).busName, QStringLiteral("Main"));

    // Starting from three rows, additions past kMaxBuses are dropped without an error.
    for (int i = 0; i < 40; ++i)
        b.addBus(QStringLiteral("x"));
    EXPECT_EQ(b.rowCount(), BusList::kMaxBuses);
    EXPECT_EQ(b.row(4).busName, QStringLiteral("Out 4"));
    // Position 0 marks a row that was not in the list when it was loaded; the row's default name
    // comes from its place in the list, not from the "x" passed in.
    EXPECT_EQ(b.row(4).loadedPosition, 0);

    // Driver 1 without a device: every output shows none, the numbers stay.
    setup.setDevice(0);
    EXPECT_EQ(b.row(1).outputText, BusList::kNoOutput);
    // Row 3 was bus 4 before the removal and still carries device number 4: removing a bus
    // renumbers rows, not the physical outputs.
    EXPECT_EQ(b.row(3).deviceNumber, 4);
}

// Patches 2, 3 and 4 must become 1, 2 and 3. The removed bus falls back to bus 1 and the later
// ones drop by one. Each entry may be mapped only once: if 3 became 2 and was then looked at
// again, it would wrongly end on 1.
TEST_F(Setup, CloseAfterRemovingBusTwoAsksThenRepairsInOnePass)
{
    show.playerEntries.entry(1, 1).patch = 2;
    show.playerEntries.entry(2, 1).patch = 3;
    show.playerEntries.entry(3, 1).patch = 4;
    setup.load();
    setup.buses().removeBus(2);
    prompter.answers = { PromptAnswer::Yes };
    ASSERT_TRUE(setup.close());

    EXPECT_EQ(texts(), (QStringList { "Bus Mapping", "Bus Removed" }));
    EXPECT_EQ(show.playerEntries.at(1, 1).patch, 1);
    EXPECT_EQ(show.playerEntries.at(2, 1).patch, 2);
    EXPECT_EQ(show.playerEntries.at(3, 1).patch, 3);
    // Slot 0 is not a bus, so three remaining buses make a size of 4.
    ASSERT_EQ(show.busMap.size(), 4u);
    EXPECT_EQ(show.busMap[3].deviceNumber, 4);
    // Cuts off what load() logged earlier. The driver is made active before the settings are
    // written, and the engine restarts last.
    EXPECT_EQ(calls.mid(calls.indexOf(QStringLiteral("active 1 0"))),
              (QStringList { "active 1 0", "save", "restart" }));
}

TEST_F(Setup, CloseStopsOnNoBusesUnknownOutputsAndSharedNames)
{
    setup.load();
    setup.buses().clear();
    prompter.answers = { PromptAnswer::No };
    EXPECT_FALSE(setup.close());
    EXPECT_EQ(texts(), QStringList { "Audio Setup" });

    // Driver 0 shows an output it does not have as unknown.
    setup.setDriver(0);
    setup.buses().load(show.busMap, setup.outputNames(), 0);
    EXPECT_EQ(setup.buses().row(2).outputText, BusList::kUnknownDevice);
    EXPECT_FALSE(setup.close());
    // Reloading for driver 1 makes the outputs known again, so the next refusal can come only from
    // the shared names.
    setup.buses().load(show.busMap, setup.outputNames(), 1);

    setup.useCustomNames = true;
    setup.names().setName(12, QStringLiteral("Drums"));
    setup.names().setName(60, QStringLiteral("Drums"));
    prompter.messages.clear();
    EXPECT_FALSE(setup.close());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Ensure all Player Names are uniquely identified!"));
    setup.names().setName(60, QStringLiteral("drums")); // case matters
    setup.useCustomNames = false;
    // Player 61 now has the same name as player 12, yet close() succeeds because `useCustomNames`
    // is off.
    setup.names().setName(61, QStringLiteral("Drums")); // not checked with default names
    EXPECT_TRUE(setup.close());
    EXPECT_TRUE(calls.contains(QStringLiteral("restart")));
}

TEST_F(Setup, StoredSettingsFromTheControls)
{
    settings.sampleRate = 22050; // not offered
    settings.defaultPlayerLevel = -10;
    settings.bufferSize = 3;
    setup.load();
    // -1 means that nothing is selected, as 22050 is not in the list; saving then leaves the
    // stored rate alone.
    EXPECT_EQ(setup.selection(AudioSetup::SampleRate), -1);
    EXPECT_EQ(setup.selection(AudioSetup::XFadeCurve), 1);
    setup.setSelection(AudioSetup::AsioBuffer, 6);
    setup.fadeTimeText = QStringLiteral("120");
    setup.mixerFadeTimeText = QStringLiteral("120");
    setup.freeSync = true;
    setup.setDriver(0);
    setup.saveSettings();
    EXPECT_EQ(settings.sampleRate, 22050.f); // untouched lists keep their value
    EXPECT_EQ(settings.defaultPlayerLevel, -10.f);
    EXPECT_EQ(settings.bufferSize, 3);
    // The stored buffer value is the list position plus one: 6 gives 7.
    EXPECT_EQ(settings.asioBufferSize, 7);
    EXPECT_EQ(settings.xFadeCurve, 4.5f);
    EXPECT_EQ(settings.defaultFadeTime, 5.f); // above 50
    EXPECT_EQ(settings.defaultMixerFadeCueTime, 120.f); // no bound
    EXPECT_EQ(settings.defaultFreeSync, -1);
    EXPECT_EQ(settings.driverType, 0);
    // Driver 0 uses no ASIO device, so the index 0 set by the fixture is replaced by -1.
    EXPECT_EQ(settings.asioDevice, -1);

    // The box holds at most three digits. Backspace must pass even when it is full, or the
    // operator could not correct "123".
    const struct
    {
        const char *text;
        QChar key;
        bool backspace;
        bool accepted;
    } keys[] = { { "12", u'3', false, true },
                 { "123", u'4', false, false },
                 { "1", u'a', false, false },
                 { "123", u'\b', true, true } };
    for (const auto &k : keys)
        EXPECT_EQ(AudioSetup::acceptsKey(QLatin1String(k.text), k.key, k.backspace), k.accepted)
            << k.text;
    EXPECT_EQ(AudioSetup::normalisedFadeText(QStringLiteral("0")), QStringLiteral("5"));
    EXPECT_EQ(AudioSetup::normalisedFadeText(QStringLiteral("")), QStringLiteral("5"));
    // Tidying the text replaces only zero or empty input with 5. The upper bound is applied when
    // saving, so "120" stays in the box.
    EXPECT_EQ(AudioSetup::normalisedFadeText(QStringLiteral("120")), QStringLiteral("120"));
}

TEST_F(Setup, PlayerNamesAndVisibilityGroups)
{
    show.defaultRouting[3].visibilityGroup = 7;
    show.defaultRouting[4].visibilityGroup = 2;
    show.defaultRouting[4].dynamic = -1;
    setup.load();
    PlayerNames &n = setup.names();
    // Group 7 is outside the accepted range and is shown as 1. For player 4 the dynamic flag wins
    // over its stored group 2.
    EXPECT_EQ(n.group(3), 1);
    EXPECT_EQ(n.group(4), PlayerNames::kDynamic);
    n.setGroup(5, 4);
    n.setName(12, QStringLiteral("Kick"));
    n.save(show);
    EXPECT_EQ(show.defaultRouting[4].dynamic, -1);
    // Saving a dynamic player stores group 1 beside the flag, so the earlier 2 is gone.
    EXPECT_EQ(show.defaultRouting[4].visibilityGroup, 1);
    EXPECT_EQ(show.defaultRouting[5].visibilityGroup, 4);
    // A name is kept in two places in the show, and save() must write both.
    EXPECT_EQ(show.playerNames[12], QStringLiteral("Kick"));
    EXPECT_EQ(show.defaultRouting[12].playerName, QStringLiteral("Kick"));

    n.resetGroups(show); // acts on the show at once
    EXPECT_EQ(show.defaultRouting[4].dynamic, 0);
    EXPECT_EQ(show.defaultRouting[5].visibilityGroup, 1);
    n.clearCustomNames();
    EXPECT_EQ(n.name(12), QStringLiteral("WAV12"));
    EXPECT_EQ(n.firstDuplicate(), 0);
    n.setName(30, QStringLiteral("WAV12"));
    // Returns the lower of the two players sharing a name, 12 rather than 30; 0 means there is no
    // duplicate.
    EXPECT_EQ(n.firstDuplicate(), 12);
}

TEST_F(Setup, AFailingStepIsReportedAndTheStepsAfterItRun)
{
    const auto errorBox = [](const char *module, const char *error) {
        return QStringLiteral("An error has occurred!\r\nModule: %1\r\nError: %2")
            .arg(QLatin1String(module), QLatin1String(error));
    };
    // The driver fails while the window loads: reported, and the window still has its lists.
    failingDriver = true;
    EXPECT_FALSE(setup.load());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Show Form"));
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompter.messages[0].text,
              errorBox("audioSetup Form_Load", "Unable to show form default view"));

    // Opened again it loads; the driver fails at CLOSE: the other settings are still
    // stored and written, and the engine restarts.
    failingDriver = false;
    ASSERT_TRUE(setup.load());
    failingDriver = true;
    // Drops what the two loads logged, so the comparison below covers close() alone.
    calls.clear();
    setup.setSelection(AudioSetup::SampleRate, 3);
    ASSERT_TRUE(setup.close());
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Save Settings"));
    EXPECT_EQ(
        prompter.messages[1].text,
        errorBox("audioSetup saveSettings", "Unable to save all setup values. Try saving again."));
    // List position 3 is 96000 Hz; it is stored although activating the driver threw.
    EXPECT_EQ(settings.sampleRate, 96000.f);
    EXPECT_EQ(calls, (QStringList { "save", "restart" }));

    // The engine counts six buses and the show's map holds four: the default-routing window
    // does not open and corrects nothing.
    show.defaultRouting[1].patch = 0;
    DefaultRoutingEditor editor(show, 6, 64, false);
    EXPECT_FALSE(editor.load());
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[2].title, QStringLiteral("Show Default Routing"));
    EXPECT_EQ(prompter.messages[2].text,
              errorBox("playerRoutine fillBus",
                       "Unable to fill bus names: Buses may be undefined or not linked to a "
                       "physical device."));
    // Patch 0 is not a bus. A refused load() leaves it as it was, while the load below, with
    // matching counts of four, corrects it to 1.
    EXPECT_EQ(show.defaultRouting[1].patch, 0);
    EXPECT_TRUE(DefaultRoutingEditor(show, 4, 64, false).load());
    EXPECT_EQ(show.defaultRouting[1].patch, 1);
}

} // namespace
} // namespace kvx::test

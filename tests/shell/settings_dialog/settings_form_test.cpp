// The settings dialog's rules without a window: filling from the settings (with the OSC
// port corrections), the number-box corrections, and what OK writes, including where it
// stops on a box it cannot convert.
#include "platform/numeric/numeric.h"
#include "shell/settings_form.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kvx;
using namespace kvx::settingsform;

namespace {

// Exercises the settings form as plain data: formFromSettings turns settings into box texts and
// ticks, the corrected... functions mend single number boxes, and applyForm writes the form back,
// returning false at the first box it cannot convert. The values here all convert, so a failing
// case fails only through the box it changes. The tests work on local Settings and ShellState
// objects; the game port test also swaps the shared services and puts them back. Flags are -1 or 0
// in the settings and bool in the form.
Settings someSettings()
{
    Settings s;
    s.general.goDebounce = 150;
    s.network.netport = 680;
    s.network.remotePort = 690;
    s.network.remotePingInterval = 10;
    s.network.remotePingTimeout = 6;
    s.network.oscPort = 51000;
    s.network.oscPortResponse = 51001;
    s.network.nonet = -1;
    return s;
}

} // namespace

// formFromSettings changes the settings it is given: a port outside 1024 to 65535 is replaced
// there as well as in the form. The cases sit on both sides of each limit, 1023 against 1024 and
// 65535 against 65536.
TEST(SettingsForm, FillingCorrectsOscPortsInTheSettingsAndPicksTheRole)
{
    struct Case
    {
        qint32 oscPort, oscPortResponse;
        qint16 nonet, netmaster;
        const char *shownPort, *shownResponse;
        NetworkRole role;
    } cases[] = {
        { 80, 70000, -1, -1, "51000", "51001", NetworkRole::Master }, // master wins
        { 1024, 65535, -1, 0, "1024", "65535", NetworkRole::NoNetwork },
        { 1023, 65536, 0, 0, "51000", "51001", NetworkRole::Slave },
        { 0, 0, 1, 0, "51000", "51001", NetworkRole::Slave }, // only -1 means no network
    };
    for (const Case &c : cases) {
        Settings s = someSettings();
        s.network.oscPort = c.oscPort;
        s.network.oscPortResponse = c.oscPortResponse;
        s.network.nonet = c.nonet;
        s.network.netmaster = c.netmaster;
        const SettingsForm f = formFromSettings(s, ShellState {});
        EXPECT_EQ(f.textOscPort, QLatin1String(c.shownPort)) << c.oscPort;
        EXPECT_EQ(f.textOscPortResponse, QLatin1String(c.shownResponse));
        // Compares settings and form with each other, so a port corrected only on screen would
        // fail.
        EXPECT_EQ(QString::number(s.network.oscPort), f.textOscPort);
        EXPECT_EQ(QString::number(s.network.oscPortResponse), f.textOscPortResponse);
        EXPECT_EQ(f.role, c.role) << c.nonet << " " << c.netmaster;
    }
}

// The corrections take and return text, so a value that passes keeps its exact spelling: "12a"
// counts as 12 and stays "12a", while "abc" has no leading number and becomes "200". The link port
// has two rules: starting a role replaces an empty or too high port with 680, while leaving the
// box gives "0" or the cap of 9999. The remote port stops at 32767, so 40000 falls back to 690.
TEST(SettingsForm, NumberBoxCorrections)
{
    struct Case
    {
        // A plain function pointer lets one table drive all the corrections, as they share this
        // signature.
        QString (*correct)(const QString &);
        const char *in, *out;
    } cases[] = {
        { correctedDebounce, "0", "200" },
        { correctedDebounce, "", "200" },
        { correctedDebounce, "999", "999" },
        { correctedDebounce, "1", "1" },
        { correctedDebounce, "1000", "200" },
        { correctedDebounce, "12a", "12a" },
        { correctedDebounce, "abc", "200" },
        { correctedLinkPortOnRole, "", "680" },
        { correctedLinkPortOnRole, "0", "680" },
        { correctedLinkPortOnRole, "9999", "9999" },
        { correctedLinkPortOnRole, "10000", "680" },
        { correctedLinkPortOnLeave, "", "0" },
        { correctedLinkPortOnLeave, "12345", "9999" },
        { correctedLinkPortOnLeave, "700", "700" },
        { correctedOscPort, "80", "51000" },
        { correctedOscPort, "", "51000" },
        { correctedOscPort, "65535", "65535" },
        { correctedOscPort, "65536", "51000" },
        { correctedRemotePort, "", "690" },
        { correctedRemotePort, "65536", "690" },
        { correctedRemotePort, "40000", "690" },
        { correctedRemotePort, "32767", "32767" },
        { correctedPingInterval, "1", "10" },
        { correctedPingInterval, "60", "60" },
        { correctedPingInterval, "2", "2" },
        { correctedPingTimeout, "13", "6" },
        { correctedPingTimeout, "12", "12" },
        { correctedPingTimeout, "0", "6" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.correct(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

// Each case starts from new settings, so a value found afterwards was written by this applyForm
// call. The debounce text and the stored number may differ: "2.5" stays in the box while 2 is
// stored.
TEST(SettingsForm, OkWritesEveryBoxAndCorrectsTheDebounce)
{
    struct Case
    {
        const char *debounce, *shown;
        qint16 goDebounce;
    } cases[] = {
        { "0", "200", 200 }, { "", "200", 200 },   { "999", "999", 999 },
        { "1", "1", 1 },     { "12a", "12a", 12 }, { "2.5", "2.5", 2 },
    };
    for (const Case &c : cases) {
        Settings s = someSettings();
        ShellState state;
        SettingsForm f = formFromSettings(s, state);
        f.debounceTime = QLatin1String(c.debounce);
        f.role = NetworkRole::Master;
        // The spaces do not stop the conversion: 700 is stored.
        f.networkPort = QStringLiteral(" 700 ");
        // Buttons are numbered from 1, so 1 and 8 are the two ends of the list.
        f.bAction[1] = 20;
        f.bAction[8] = 7;
        f.checkAltBackColour = true;
        f.checkDarkTheme = true;
        f.comboTimelineColour = 2;
        f.setRemotePassword = QStringLiteral("s3cret");
        f.textOscPort = QStringLiteral("60000");
        f.textOscRemoteHost = QStringLiteral("10.0.0.2");
        f.loadshow = true; // applied at once by its handler, never by OK
        ASSERT_TRUE(applyForm(f, s, state)) << c.debounce;
        EXPECT_EQ(f.debounceTime, QLatin1String(c.shown));
        EXPECT_EQ(s.general.goDebounce, c.goDebounce);
        EXPECT_EQ(s.network.netport, 700);
        EXPECT_EQ(s.network.netmaster, -1);
        EXPECT_EQ(s.general.button[1], 20);
        EXPECT_EQ(s.general.button[8], 7);
        EXPECT_EQ(state.altBackColour, -1);
        EXPECT_EQ(s.appearance.darkTheme, -1);
        EXPECT_EQ(s.appearance.timelineColourTheme, 2);
        EXPECT_EQ(s.network.remotePassword, QStringLiteral("s3cret"));
        EXPECT_EQ(s.network.oscPort, 60000);
        EXPECT_EQ(s.network.oscDestinationIp, QStringLiteral("10.0.0.2"));
        EXPECT_EQ(s.general.optionsLoadStartup, 0);
        EXPECT_EQ(s.network.nonet, -1); // the network service's, not OK's
    }
}

// applyForm works in a fixed order and undoes nothing, so how far it got can be read from two
// flags. A bad link port stops it before both, a bad remote box after the ping flag, and a bad OSC
// port after both. These boxes are stricter than the debounce: "12a" is an error here, not 12.
TEST(SettingsForm, OkStopsAtABoxItCannotConvertKeepingWhatCameBefore)
{
    struct Case
    {
        // A pointer to member lets each case name the one box it spoils.
        QString SettingsForm::*box;
        const char *text;
        bool remotePingWritten; // step 9 lies before the remote boxes
        bool oscEnableWritten; // step 11 lies before the OSC ports
    } cases[] = {
        { &SettingsForm::networkPort, "", false, false },
        { &SettingsForm::networkPort, "40000", false, false },
        { &SettingsForm::setRemotePort, "40000", true, false },
        { &SettingsForm::setRemotePort, "12a", true, false },
        { &SettingsForm::remotePingTimeout, "", true, false },
        { &SettingsForm::textOscPort, "x", true, true },
        { &SettingsForm::textOscPortResponse, "3000000000", true, true },
    };
    // 3000000000 fails because it is above 2147483647, the most the 32-bit OSC ports can hold;
    // 40000 is already too much for the link and remote ports.
    for (const Case &c : cases) {
        Settings s = someSettings();
        ShellState state;
        SettingsForm f = formFromSettings(s, state);
        f.remotePing = true;
        f.checkEnableOsc = true;
        f.*c.box = QLatin1String(c.text);
        EXPECT_FALSE(applyForm(f, s, state)) << c.text;
        // Both flags start at 0 and both boxes are ticked, so -1 means that step was reached.
        EXPECT_EQ(s.network.remotePingEnable, c.remotePingWritten ? -1 : 0) << c.text;
        EXPECT_EQ(s.network.oscEnable, c.oscEnableWritten ? -1 : 0) << c.text;
    }
}

// The debounce is applied on each OK, after polling has been started or stopped, even though its
// value does not change between the two calls.
TEST(SettingsForm, OkStartsOrStopsGamePortPollingAndAppliesTheDebounce)
{
    std::vector<std::string> calls;
    SettingsServices &svc = settingsServices();
    // Copied before the changes below, because the new lambdas refer to the local list and must be
    // gone when the test ends.
    const SettingsServices saved = svc;
    svc.joyEnable = [&] {
        calls.push_back("joyEnable");
    };
    svc.joyDisable = [&] {
        calls.push_back("joyDisable");
    };
    svc.updateDebounceTime = [&] {
        calls.push_back("debounce");
    };
    Settings s = someSettings();
    ShellState state;
    SettingsForm f = formFromSettings(s, state);
    f.joyEnable = true;
    ASSERT_TRUE(applyForm(f, s, state));
    f.joyEnable = false;
    ASSERT_TRUE(applyForm(f, s, state));
    svc = saved;
    EXPECT_EQ(calls,
              (std::vector<std::string> { "joyEnable", "debounce", "joyDisable", "debounce" }));
}

TEST(SettingsForm, ButtonListsAndOscReference)
{
    // The position in this list is the number stored for a button, so its size and both ends have
    // to stay as they are.
    ASSERT_EQ(buttonActionNames().size(), 21);
    EXPECT_EQ(buttonActionNames().front(), QStringLiteral("<No Action>"));
    EXPECT_EQ(buttonActionNames().back(), QStringLiteral("STOP ALL AUDIO"));
    // The reference text, line for line, as the operator reads it.
    QFile expected(qEnvironmentVariable("KVX_TEST_SOURCE_DIR")
                   + QStringLiteral("/tests/shell/settings_dialog/osc_reference.txt"));
    // Opened as text, so a copy of the file with Windows line ends compares equal. The test stops
    // here if the environment variable does not lead to the file.
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(expected.readAll()).split(u'\n');
    lines.removeLast(); // after the final line break
    const QStringList &ref = oscCommandReference();
    // Sizes are compared first and end the test if they differ, so the loop below cannot index
    // past the shorter list.
    ASSERT_EQ(ref.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(ref[i], lines[i]) << "line " << i + 1;
}

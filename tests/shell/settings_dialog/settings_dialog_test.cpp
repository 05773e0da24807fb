// The settings dialog as the operator meets it: filling from the stored settings, the
// handlers that act at once, OK writing the settings file, Cancel keeping what was applied
// at once, and a picture of every page.
#include "app/wiring/settings_dialog_wiring.h"
#include "platform/registry/registry_store.h"
#include "platform/ui/prompter.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "shell/ui/main_window.h"
#include "shell/ui/settings_dialog.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace kvx;

namespace {

// Drives the real settings dialog against a settings file in a temporary folder, with the services
// behind it replaced by lambdas that log their names in calls. A test changes the shared
// settings(), builds a dialog, works its controls by object name, then checks the settings, the
// log and the file read back from disk. The settings, the services and the two pickers outlive a
// dialog, so SetUp reads the settings anew and TearDown puts the services and pickers back. In the
// settings a flag is -1 for on and 0 for off.
class SettingsDialogTest : public ::testing::Test
{
protected:
    // The order matters: the environment variable has to name the temporary file before the
    // settings are read, and the services are copied to m_saved before they are emptied.
    void SetUp() override
    {
        m_previousFile = qgetenv("KVX_SETTINGS_FILE");
        m_file = m_dir.filePath(QStringLiteral("settings.ini"));
        qputenv("KVX_SETTINGS_FILE", m_file.toLocal8Bit());
        registrycontrols::readAllSettings();
        m_saved = settingsServices();
        // Emptied first, so a service not set below or by the test itself stays empty and no real
        // one is reached.
        settingsServices() = {};
        SettingsServices &svc = settingsServices();
        // The inner lambda keeps only the name pointer, which stays valid because each name is a
        // string literal. It also keeps the fixture pointer, so it must not outlive the test.
        auto record = [this](const char *name) {
            return [this, name] {
                calls.push_back(name);
            };
        };
        svc.enableMaster = record("enableMaster");
        svc.enableSlave = record("enableSlave");
        svc.disableNetwork = record("disableNetwork");
        svc.enableOscNet = record("enableOscNet");
        svc.disableOscNet = record("disableOscNet");
        svc.enableRemoteNet = record("enableRemoteNet");
        svc.disableRemoteNet = record("disableRemoteNet");
        svc.joyEnable = record("joyEnable");
        svc.joyDisable = record("joyDisable");
        svc.applyCuelistFont = record("applyCuelistFont");
        svc.applyCuelistBackground = record("applyCuelistBackground");
        svc.updateColours = record("updateColours");
        svc.setMessagingEnabled = [this](bool on) {
            messagingEnabled = on;
        };
    }

    // The recorded services point into this fixture, so they have to be replaced before it is
    // destroyed. The pickers are static to SettingsDialog and would otherwise carry over into the
    // next test.
    void TearDown() override
    {
        settingsServices() = m_saved;
        SettingsDialog::setColourPicker({});
        SettingsDialog::setFontPicker({});
        qputenv("KVX_SETTINGS_FILE", m_previousFile);
    }

    // The settings file as it is on disk.
    registry::RegistryStore storedFile() const
    {
        // A new store is loaded on each call, so the checks see what reached the disk and not what
        // is held in memory.
        registry::RegistryStore store(m_file);
        store.load();
        return store;
    }

    // A missing value comes back as 0xDEADBEEF, not 0, so a check such as darkTheme == 0 passes
    // only if the value was really written.
    quint32 storedDword(registrycontrols::SettingsSection section, const char *name) const
    {
        const registry::RegistryStore store = storedFile();
        const auto *v = store.value(registrycontrols::sectionKeyPath(section), QLatin1String(name));
        return v ? v->dword : 0xDEADBEEF;
    }

    // T may be a base class of the control: QWidget is enough when only its enabled or hidden
    // state is checked. A failed lookup reports the name that was asked for.
    template<typename T> static T *c(const SettingsDialog &d, const char *name)
    {
        T *w = d.control<T>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    RecordingPrompter prompter;
    std::vector<std::string> calls;
    // Optional, so "not called yet" differs from "called with false". It is kept out of calls, and
    // the exact comparisons of that list need not mention it.
    std::optional<bool> messagingEnabled;
    // Each test has its own fixture and so its own folder, which is deleted with it. No stored
    // value passes from one test to the next.
    QTemporaryDir m_dir;
    QString m_file;

private:
    QByteArray m_previousFile;
    SettingsServices m_saved;
};

using Section = registrycontrols::SettingsSection;

// The stored values are picked at the edges: buttons at the first and last action, both OSC ports
// out of range, and the no-network and master flags set together.
TEST_F(SettingsDialogTest, FillsEveryPageFromTheStoredSettings)
{
    Settings &s = settings();
    s.general.button[1] = 0;
    s.general.button[2] = 20;
    s.general.joyControl = -1;
    s.general.joyControlEx = 0;
    s.network.oscPort = 80;
    s.network.oscPortResponse = 70000;
    s.network.oscEnable = -1;
    s.network.nonet = -1;
    s.network.netmaster = -1;
    s.network.remotePassword = QStringLiteral("hidden");
    // The second opening starts from what the first left behind, port 51000 instead of 80, and has
    // to look the same. The log is cleared so that each opening is checked for its own service
    // calls.
    for (int opening = 0; opening < 2; ++opening) {
        calls.clear();
        SettingsDialog d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("KVX Settings"));
        ASSERT_EQ(d.pages()->count(), 5);
        const char *const tabs[]
            = { "General", "Gameport", "Network Tracking", "iDevice Remote", "OSC Control" };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(d.pages()->tabText(i), QLatin1String(tabs[i]));
        // 21 entries are indexes 0 to 20, and the stored button number is the index: 0 gives "<No
        // Action>" and 20 gives "STOP ALL AUDIO".
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(d.control<QComboBox>(QStringLiteral("bAction%1").arg(i))->count(), 21);
        EXPECT_EQ(c<QComboBox>(d, "bAction1")->currentText(), QStringLiteral("<No Action>"));
        EXPECT_EQ(c<QComboBox>(d, "bAction2")->currentText(), QStringLiteral("STOP ALL AUDIO"));
        // 80 is below the lowest port accepted, 1024, and 70000 is above 65535, so both boxes show
        // their defaults.
        EXPECT_EQ(c<QLineEdit>(d, "textOscPort")->text(), QStringLiteral("51000"));
        EXPECT_EQ(c<QLineEdit>(d, "textOscPortResponse")->text(), QStringLiteral("51001"));
        // The correction goes into the settings as well as the box, so the two agree even if OK is
        // not pressed.
        EXPECT_EQ(s.network.oscPort, 51000);
        // Master wins over no-network, and filling starts or stops no service...
        EXPECT_TRUE(c<QRadioButton>(d, "master")->isChecked());
        EXPECT_FALSE(c<QWidget>(d, "filtercue")->isEnabled());
        EXPECT_TRUE(c<QWidget>(d, "highPriority")->isEnabled());
        // ...except game-port polling, which the ticked box restarts.
        EXPECT_EQ(calls, (std::vector<std::string> { "joyEnable" }));
        // With the game port on and its extended setting off, indicators 1 to 4 are idle and 5 to
        // 8 are off.
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(d.ledColour(i), i <= 4 ? SettingsDialog::kLedIdle : SettingsDialog::kLedOff)
                << i;
        // OSC on: its address and port boxes cannot be edited.
        for (const char *box : { "textOscPort", "textOscAddress", "textOscPortResponse" })
            EXPECT_FALSE(c<QWidget>(d, box)->isEnabled()) << box;
        EXPECT_TRUE(c<QWidget>(d, "oscTextBox")->isEnabled());
        auto *password = c<QLineEdit>(d, "setRemotePassword");
        // Password mode masks only what is drawn; text() still returns the real characters for the
        // next check.
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(password->text(), QStringLiteral("hidden"));
        EXPECT_EQ(c<QTextEdit>(d, "oscTextBox")->toPlainText(),
                  settingsform::oscCommandReference().join(u'\n'));
        // Building the dialog is enough to set these flags: show() is not called in this test.
        EXPECT_EQ(openSettingsDialog().settingsShown, -1);
        EXPECT_EQ(showData().workspaceLayout.modalOpen, -1);
        // isHidden() is asked because isVisible() is false for any child of a dialog that has not
        // been shown.
        EXPECT_FALSE(d.pages()->isHidden());
    }
    // The dialog was destroyed at the end of the loop body, and that alone has to clear all three
    // flags.
    EXPECT_EQ(openSettingsDialog().settingsShown, 0);
    EXPECT_EQ(showData().workspaceLayout.Settings.loaded, 0);
    EXPECT_EQ(showData().workspaceLayout.modalOpen, 0);
}

// Each case opens its own dialog and presses OK, then compares the text left in the box with the
// number on disk. For "12a" they differ: the box keeps "12a" while 12 is stored.
TEST_F(SettingsDialogTest, OkCorrectsAndWritesTheSettingsFile)
{
    struct Case
    {
        const char *debounce;
        quint32 storedDebounce;
        const char *shown;
    } cases[]
        = { { "0", 200, "200" }, { "", 200, "200" }, { "999", 999, "999" }, { "12a", 12, "12a" } };
    for (const Case &k : cases) {
        calls.clear();
        SettingsDialog d;
        d.show();
        // The box corrects itself on every change; the text goes in below that check.
        c<QLineEdit>(d, "debounceTime")->blockSignals(true);
        // With signals blocked the raw text stays in the box, so the correction seen afterwards is
        // the one OK makes.
        c<QLineEdit>(d, "debounceTime")->setText(QLatin1String(k.debounce));
        c<QLineEdit>(d, "debounceTime")->blockSignals(false);
        c<QCheckBox>(d, "cancelLink")->setChecked(true);
        c<QCheckBox>(d, "checkDarkTheme")->setChecked(false);
        c<QCheckBox>(d, "checkAltBackColour")->setChecked(true);
        c<QComboBox>(d, "bAction3")->setCurrentIndex(15);
        c<QLineEdit>(d, "setRemotePassword")->setText(QStringLiteral("pa55"));
        ASSERT_TRUE(d.okClick()) << k.debounce;
        EXPECT_FALSE(d.isVisible());
        // A closed dialog still exists until the end of the loop body, so its boxes can be read
        // after OK.
        EXPECT_EQ(c<QLineEdit>(d, "debounceTime")->text(), QLatin1String(k.shown));
        EXPECT_EQ(storedDword(Section::General, "goDebounce"), k.storedDebounce);
        EXPECT_EQ(storedDword(Section::General, "cancelGo"), 1u); // flags are stored as 1
        EXPECT_EQ(storedDword(Section::General, "button3"), 15u);
        EXPECT_EQ(storedDword(Section::Appearance, "darkTheme"), 0u);
        EXPECT_EQ(shellState().altBackColour, -1); // for this run only
        EXPECT_EQ(settings().network.remotePassword, QStringLiteral("pa55"));
        // The whole file text is searched, so the plain password may not turn up under any key.
        EXPECT_FALSE(QString::fromUtf8(storedFile().toText()).contains(QStringLiteral("pa55")))
            << "the remote password is stored protected";
        // Only the last entry is checked: the colours are updated after the other logged services
        // OK may call.
        EXPECT_EQ(calls.back(), "updateColours");
    }
    // The shell state is shared by the whole program and SetUp does not reset it, so the flag is
    // cleared here for later tests.
    shellState().altBackColour = 0;
}

// OK assigns box by box and writes the file only after the last one. A failure half way therefore
// leaves earlier boxes in the settings in memory, but nothing on disk.
TEST_F(SettingsDialogTest, OkWithABoxThatCannotBeConvertedReportsAndStoresNothing)
{
    const QByteArray before = storedFile().toText();
    SettingsDialog d;
    d.show();
    c<QCheckBox>(d, "cancelLink")->setChecked(true);
    // 40000 is a valid port number elsewhere, but this setting goes no higher than 32767, so the
    // conversion fails.
    c<QLineEdit>(d, "setRemotePort")->setText(QStringLiteral("40000"));
    EXPECT_FALSE(d.okClick());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Settings"));
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("Settings OK_click")));
    EXPECT_TRUE(prompter.messages[0].text.contains(
        QStringLiteral("Part of Settings initialisation failed")));
    // The dialog stays open, so the operator can mend the box and press OK again.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(settings().general.cancelGo, -1); // assigned before the failing box
    EXPECT_EQ(storedFile().toText(), before);
    d.reject();
}

// The dialog has two kinds of control. The load-show box, the font and the background act when
// clicked and survive Cancel; the cancelLink box waits for OK, so its tick is lost.
TEST_F(SettingsDialogTest, CancelKeepsWhatWasAppliedAtOnceAndStoresNothing)
{
    // Both flags start at 0, so one click ticks each box and a value of -1 afterwards can only
    // come from that click.
    settings().general.optionsLoadStartup = 0;
    settings().general.cancelGo = 0;
    const QByteArray before = storedFile().toText();
    // The pickers answer at once with a fixed choice, so no font or colour window opens and waits
    // for input.
    SettingsDialog::setFontPicker([](const QFont &) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(13.5);
        f.setBold(true);
        return std::optional<QFont>(f);
    });
    SettingsDialog::setColourPicker(
        [](const QColor &, const QString &) { return std::optional<QColor>(Qt::black); });
    {
        SettingsDialog d;
        d.show();
        // click() takes the operator's route and emits clicked(), which setChecked() does not.
        c<QCheckBox>(d, "loadshow")->click();
        c<QCheckBox>(d, "cancelLink")->click();
        c<QPushButton>(d, "cuelistfont")->click();
        c<QPushButton>(d, "clistBground")->click();
        c<QPushButton>(d, "Cancel")->click();
        EXPECT_FALSE(d.isVisible());
    }
    const Settings &s = settings();
    EXPECT_EQ(s.general.optionsLoadStartup, -1);
    EXPECT_EQ(s.general.cancelGo, 0);
    EXPECT_EQ(s.appearance.cuelistfont, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(s.appearance.cuelistsize, 14); // 13.5 to even
    EXPECT_EQ(s.appearance.cuelistbold, -1);
    EXPECT_EQ(s.appearance.cuelistBackground, 0xFFFFFF); // black stands for white
    // Cancel adds no entry of its own: each picker's service ran once, at the click.
    EXPECT_EQ(calls, (std::vector<std::string> { "applyCuelistFont", "applyCuelistBackground" }));
    EXPECT_EQ(storedFile().toText(), before);
}

// Goes from no network to master, to slave twice, and back to no network. The link state given by
// the test decides whether choosing slave starts the service.
TEST_F(SettingsDialogTest, NetworkRolesStartTheLinkWithACorrectedPort)
{
    settings().network.nonet = -1;
    // The service calls this through a reference, so assigning a new lambda later changes the link
    // state under the open dialog. It is declared before the dialog and so outlives it.
    std::function<LinkSocketState()> state = [] {
        return LinkSocketState::Connected;
    };
    settingsServices().slaveLinkState = [&] {
        return state();
    };
    // One connected machine together with the Connected state is what makes the first click on
    // slave count as already linked.
    settingsServices().connectedMachineCount = [] {
        return 1;
    };
    settingsServices().masterAddress = [] {
        return QStringLiteral("127.0.0.2");
    };
    SettingsDialog d;
    d.show();
    calls.clear();
    // Filling with the no-network role has already switched messaging off; before the dialog was
    // built this value was unset.
    EXPECT_EQ(messagingEnabled, false);
    auto *port = c<QLineEdit>(d, "networkPort");
    EXPECT_TRUE(port->isEnabled());
    // An empty port is left alone until a role starts. The click on master then turns it into 680,
    // in both the box and the settings.
    port->clear();
    c<QRadioButton>(d, "master")->click();
    EXPECT_EQ(port->text(), QStringLiteral("680"));
    EXPECT_EQ(settings().network.netport, 680);
    EXPECT_EQ(messagingEnabled, true);
    // The list of connected machines belongs to the master role and goes away when slave is
    // chosen.
    EXPECT_FALSE(c<QWidget>(d, "connectedto")->isHidden());
    // Already following one master: no reconnection.
    c<QRadioButton>(d, "slave")->click();
    EXPECT_TRUE(c<QWidget>(d, "connectedto")->isHidden());
    // The tick is called directly, so the label is refreshed now and the test need not wait for a
    // timer.
    d.timer1Tick();
    EXPECT_EQ(c<QLabel>(d, "connected")->text(),
              QStringLiteral("Current Status: -- Connected to 127.0.0.2 --"));
    state = [] {
        return LinkSocketState::Closed;
    };
    // The button is already checked, so this click changes no state, but clicked() is still
    // emitted. With the link closed it now starts the slave service.
    c<QRadioButton>(d, "slave")->click();
    d.timer1Tick();
    EXPECT_EQ(c<QLabel>(d, "connected")->text(),
              QStringLiteral("Current Status: -- Not Connected --"));
    c<QRadioButton>(d, "nonetwork")->click();
    EXPECT_EQ(c<QLabel>(d, "connected")->text(), QStringLiteral("No KVX Network configured"));
    EXPECT_EQ(messagingEnabled, false);
    // enableSlave appears once for two clicks on slave, which shows that the first left the
    // working link alone.
    EXPECT_EQ(calls,
              (std::vector<std::string> { "enableMaster", "enableSlave", "disableNetwork" }));
    d.reject();
}

TEST_F(SettingsDialogTest, OscAndRemoteSwitchesCorrectTheirPortsAndOpenTheirSockets)
{
    // The label shows the address and port these services report, not the text typed in the boxes.
    settingsServices().oscLocalAddress = [] {
        return QStringLiteral("127.0.0.1");
    };
    settingsServices().oscLocalPort = [] {
        return 51000;
    };
    SettingsDialog d;
    d.show();
    calls.clear();
    d.timer2Tick();
    // The services already report an address, but the label says Disabled for as long as the OSC
    // box is not ticked.
    EXPECT_EQ(c<QLabel>(d, "oscListenLabel")->text(), QStringLiteral("OSC Listening On: Disabled"));
    auto *oscPort = c<QLineEdit>(d, "textOscPort");
    // 80 is out of range and becomes 51000 at the tick, while the reply port 23101 lies between
    // 1024 and 65535 and is kept.
    oscPort->setText(QStringLiteral("80"));
    // Both ports typed, then the tick: replies go to the reply port typed.
    c<QLineEdit>(d, "textOscPortResponse")->setText(QStringLiteral("23101"));
    c<QCheckBox>(d, "checkEnableOsc")->click();
    EXPECT_EQ(oscPort->text(), QStringLiteral("51000"));
    EXPECT_EQ(settings().network.oscPort, 51000);
    EXPECT_EQ(settings().network.oscPortResponse, 23101);
    EXPECT_FALSE(oscPort->isEnabled());
    d.timer2Tick();
    EXPECT_EQ(c<QLabel>(d, "oscListenLabel")->text(),
              QStringLiteral("OSC Listening On: 127.0.0.1, Port: 51000"));

    auto *remotePort = c<QLineEdit>(d, "setRemotePort");
    // The two remote boxes take turns: the port can be edited while the remote is off, the
    // password while it is on.
    EXPECT_FALSE(c<QWidget>(d, "setRemotePassword")->isEnabled());
    remotePort->clear();
    c<QCheckBox>(d, "remoteEnable")->click();
    EXPECT_EQ(remotePort->text(), QStringLiteral("690"));
    EXPECT_FALSE(remotePort->isEnabled());
    EXPECT_TRUE(c<QWidget>(d, "setRemotePassword")->isEnabled());
    c<QCheckBox>(d, "remoteEnable")->click();
    c<QCheckBox>(d, "checkEnableOsc")->click();
    // The remote is switched off before OSC, so the log shows each switch closing its own socket
    // only.
    EXPECT_EQ(calls,
              (std::vector<std::string> { "enableOscNet", "enableRemoteNet", "disableRemoteNet",
                                          "disableOscNet" }));

    // Ping boxes on leaving; typed letters never reach a port box.
    struct Leave
    {
        const char *box, *typed, *after;
    } leaves[] = { { "remotePingInterval", "1", "10" },
                   { "remotePingInterval", "60", "60" },
                   { "remotePingTimeout", "13", "6" },
                   { "networkPort", "12345", "9999" } };
    // Leaving the link port caps it, 12345 to 9999, while starting a role with a port that is too
    // high gives 680. The ping boxes go back to their defaults, 10 and 6.
    for (const Leave &l : leaves) {
        auto *box = c<QLineEdit>(d, l.box);
        box->setEnabled(true);
        box->setText(QLatin1String(l.typed));
        // setText() does not emit editingFinished(), so the signal is sent by hand to stand for
        // leaving the box.
        emit box->editingFinished();
        EXPECT_EQ(box->text(), QLatin1String(l.after)) << l.box << " " << l.typed;
    }
    // A disabled box takes no keys, so it is enabled whatever the switches above left.
    remotePort->setEnabled(true);
    remotePort->clear();
    // Each character passes the box's filter by itself: "4a2" loses the letter and keeps both
    // digits.
    QTest::keyClicks(remotePort, QStringLiteral("4a2"));
    EXPECT_EQ(remotePort->text(), QStringLiteral("42"));
    auto *host = c<QLineEdit>(d, "textOscRemoteHost");
    host->setEnabled(true);
    host->clear();
    QTest::keyClicks(host, QStringLiteral("0.0.0.0x"));
    EXPECT_EQ(host->text(), QStringLiteral("0.0.0.0"));
    d.reject();
}

// The remote app sends its password in Windows-1252: OK refuses one it could not send,
// says why, and stores nothing.
TEST_F(SettingsDialogTest, OkRefusesAPasswordTheAppCannotSend)
{
    const QByteArray before = storedFile().toText();
    SettingsDialog d;
    d.show();
    // The password box can be edited only while the remote is enabled, so this click has to come
    // before setFocus().
    c<QCheckBox>(d, "remoteEnable")->click();
    auto *password = c<QLineEdit>(d, "setRemotePassword");
    // Without an active window focusWidget() is null, and the keys below are sent to whatever it
    // returns.
    QApplication::setActiveWindow(&d);
    password->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), password);
    // Typed as a Cyrillic keyboard types it: keys with text and no Latin key code.
    for (const QChar ch : QStringLiteral("пароль"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
    // The box itself accepts the Cyrillic text; the refusal comes only with OK.
    ASSERT_EQ(password->text(), QStringLiteral("пароль"));
    EXPECT_FALSE(d.okClick());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("KVX Settings"));
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("Windows-1252")));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), password);
    EXPECT_EQ(storedFile().toText(), before);
    // Unlike a box that fails to convert, a refused password must not reach the settings in memory
    // either.
    EXPECT_NE(settings().network.remotePassword, QStringLiteral("пароль"));

    // é exists in Windows-1252, so the same dialog accepts this password: the refusal did not
    // leave it stuck.
    password->setText(QStringLiteral("Café-1"));
    EXPECT_TRUE(d.okClick());
    EXPECT_EQ(settings().network.remotePassword, QStringLiteral("Café-1"));
}

// The master a slave follows is typed beside the link role, like the port: taken when the
// slave role starts, and stored by OK.
TEST_F(SettingsDialogTest, TheMasterAddressIsTakenWithTheSlaveRole)
{
    // The dialog opens without a network, the state in which the address can still be edited.
    settings().network.nonet = -1;
    SettingsDialog d;
    d.show();
    auto *address = c<QLineEdit>(d, "masterAddress");
    EXPECT_TRUE(address->isEnabled());
    // The spaces around the address are dropped when the role starts, so they reach neither the
    // settings nor the file.
    address->setText(QStringLiteral(" 192.168.1.20 "));
    c<QRadioButton>(d, "slave")->click();
    EXPECT_EQ(settings().network.masterAddress, QStringLiteral("192.168.1.20"));
    EXPECT_FALSE(address->isEnabled());
    ASSERT_TRUE(d.okClick());
    // The store is kept in a local because value() returns a pointer, which is read below while
    // the store still exists.
    const registry::RegistryStore file = storedFile();
    const auto *stored = file.value(registrycontrols::sectionKeyPath(Section::Network),
                                    QStringLiteral("masterAddress"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text, QStringLiteral("192.168.1.20"));
}

// gameLEDON lights an indicator without regard to the extended setting, while joyLEDON ignores 5
// to 8 unless that setting is on. Switching a light off gives idle, not off, while its indicator
// is in use.
TEST_F(SettingsDialogTest, GamePortIndicators)
{
    settings().general.joyControl = -1;
    SettingsDialog d;
    d.gameLEDON(7);
    EXPECT_EQ(d.ledColour(7), SettingsDialog::kLedLit); // whatever the extended setting
    d.joyLEDON(6);
    EXPECT_EQ(d.ledColour(6), SettingsDialog::kLedOff);
    d.joyLEDON(2);
    EXPECT_EQ(d.ledColour(2), SettingsDialog::kLedLit);
    d.gameLEDOFF(2);
    EXPECT_EQ(d.ledColour(2), SettingsDialog::kLedIdle);
    // Ticking the extended box takes effect at once: indicator 6 goes from off to idle, so the
    // next call can light it.
    c<QCheckBox>(d, "joyEnableEx")->click();
    EXPECT_EQ(settings().general.joyControlEx, -1);
    EXPECT_EQ(d.ledColour(6), SettingsDialog::kLedIdle);
    // The joystick poller reaches the open dialog without knowing it.
    openSettingsDialog().gameLEDON(6);
    EXPECT_EQ(d.ledColour(6), SettingsDialog::kLedLit);
    // Takes no number: the lit indicator 6 falls back to idle.
    d.joyLEDOFF();
    EXPECT_EQ(d.ledColour(6), SettingsDialog::kLedIdle);
    // The box was ticked from the stored setting, so this click unticks it and turns all eight
    // indicators off.
    c<QCheckBox>(d, "joyEnable")->click();
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(d.ledColour(i), SettingsDialog::kLedOff);
    // The first joyEnable comes from filling the dialog, as the log is not cleared here; the
    // extended box adds no call.
    EXPECT_EQ(calls, (std::vector<std::string> { "joyEnable", "joyDisable" }));
    auto *debounce = c<QLineEdit>(d, "debounceTime");
    // Signals are not blocked this time, so the box corrects itself on the change, without OK.
    debounce->setText(QStringLiteral("0"));
    EXPECT_EQ(debounce->text(), QStringLiteral("200"));
}

TEST_F(SettingsDialogTest, TheMenuCommandOpensItModallyOverTheMainWindow)
{
    wireSettingsAndLock();
    QString title;
    QWidget *owner = nullptr;
    qint16 shownWhileOpen = 0;
    // Queued before the click because the click returns only once the modal dialog has closed. The
    // timer fires inside the dialog's own event loop, notes what it finds and closes it, so the
    // captured locals are still alive.
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget())) {
            title = d->windowTitle();
            owner = d->parentWidget();
            shownWhileOpen = openSettingsDialog().settingsShown;
            d->reject();
        }
    });
    KVX().click(QStringLiteral("mnuSettings"));
    EXPECT_EQ(title, QStringLiteral("KVX Settings"));
    EXPECT_EQ(owner, &KVX());
    EXPECT_EQ(shownWhileOpen, -1);
    EXPECT_EQ(openSettingsDialog().settingsShown, 0);
}

// A picture of every page for review (build/screenshots/settings_page<n>.png).
TEST_F(SettingsDialogTest, EveryPageDraws)
{
    // Master is the role whose list of connected machines is shown, so the pictures include it.
    settings().network.netmaster = -1;
    settingsServices().connectedMachines = [] {
        return QStringList { QStringLiteral("Connected machines"), QStringLiteral("127.0.0.5") };
    };
    SettingsDialog d;
    d.show();
    // The first entry is a heading, and the list stands on it until a machine is chosen.
    EXPECT_EQ(c<QComboBox>(d, "connectedto")->currentText(), QStringLiteral("Connected machines"));
    for (int i = 0; i < d.pages()->count(); ++i) {
        d.pages()->setCurrentIndex(i);
        // Pages count from 0 and file names from 1, so page 0 becomes settings_page1.png. The
        // pictures are saved, not compared.
        test::saveScreenshot(d, QStringLiteral("settings_page%1.png").arg(i + 1));
    }
    d.reject();
}

} // namespace

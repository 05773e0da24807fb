// The settings dialog's handlers, enabling rules, status texts, indicators and OK: what
// acts while the dialog is open. Construction and filling are in settings_dialog.cpp.
#include "platform/numeric/numeric.h"
#include "platform/timer/periodic_timer.h"
#include "platform/ui/prompter.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "shell/ui/settings_dialog.h"
#include "show/declarations.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace kvx {

using numeric::toSwitch;

namespace {

// Hands out a reference to the one picker held in the static below, so setColourPicker can assign
// a replacement through it and pickColour calls whichever is installed.
SettingsDialog::ColourPicker &colourPicker()
{
    static SettingsDialog::ColourPicker picker
        = [](const QColor &initial, const QString &title) -> std::optional<QColor> {
        // QColorDialog::getColor returns an invalid colour when the operator cancels. That becomes
        // an empty optional, which pickColour takes as "change nothing".
        const QColor c = QColorDialog::getColor(initial, nullptr, title);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    return picker;
}

SettingsDialog::FontPicker &fontPicker()
{
    // Works as colourPicker does, but QFontDialog reports a cancel through its ok flag and still
    // returns a usable font. The flag, not the font, has to decide whether the result is empty.
    static SettingsDialog::FontPicker picker = [](const QFont &initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    return picker;
}

// Settings colours are 0x00BBGGRR.
QColor fromColourRef(qint32 ref)
{
    // Red is the lowest byte, the reverse of the usual RRGGBB notation: 0x00D6823B gives red 0x3B,
    // green 0x82, blue 0xD6. The top byte is ignored.
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

qint32 toColourRef(const QColor &c)
{
    // The inverse of fromColourRef. Alpha is dropped and the top byte stays zero, so the result
    // lies between 0 and 0xFFFFFF and is never negative.
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The check boxes and text boxes that hold one value of the form each.
struct CheckField
{
    // The name that control() looks the widget up by, so it must match the one given at
    // construction.
    const char *name;
    bool SettingsForm::*field;
};
// Both setForm and form walk this table, so one row carries a value in both directions. The rows
// are used through QAbstractButton because highPriority is a radio button while others are check
// boxes.
const CheckField kCheckFields[] = {
    { "useDefaultTemplate", &SettingsForm::useDefaultTemplate },
    { "allowMultipleInstances", &SettingsForm::allowMultipleInstances },
    { "loadshow", &SettingsForm::loadshow },
    { "loadwork", &SettingsForm::loadwork },
    { "linkJumpover", &SettingsForm::linkJumpover },
    { "shiftodrag", &SettingsForm::shiftodrag },
    { "disableSpacebar", &SettingsForm::disableSpacebar },
    { "fadeshowprog", &SettingsForm::fadeshowprog },
    { "cancelLink", &SettingsForm::cancelLink },
    { "fireNextCue", &SettingsForm::fireNextCue },
    { "showNext", &SettingsForm::showNext },
    { "cancelAuto", &SettingsForm::cancelAuto },
    { "gridcheck", &SettingsForm::gridcheck },
    { "showExpBold", &SettingsForm::showExpBold },
    { "checkAltBackColour", &SettingsForm::checkAltBackColour },
    { "checkDarkTheme", &SettingsForm::checkDarkTheme },
    { "useWin2K", &SettingsForm::useWin2K },
    { "smoothStop", &SettingsForm::smoothStop },
    { "forceplayer", &SettingsForm::forceplayer },
    { "canplay", &SettingsForm::canplay },
    { "audsearch", &SettingsForm::audsearch },
    { "joyEnable", &SettingsForm::joyEnable },
    { "joyEnableEx", &SettingsForm::joyEnableEx },
    { "highPriority", &SettingsForm::highPriority },
    { "filtercue", &SettingsForm::filtercue },
    { "filtermessage", &SettingsForm::filtermessage },
    { "filtercall", &SettingsForm::filtercall },
    { "filterTList", &SettingsForm::filterTList },
    { "filterupdate", &SettingsForm::filterupdate },
    { "remoteEnable", &SettingsForm::remoteEnable },
    { "remotePing", &SettingsForm::remotePing },
    { "checkEnableOsc", &SettingsForm::checkEnableOsc },
    { "checkEnableMixerControl", &SettingsForm::checkEnableMixerControl },
    { "checkAllowResponse", &SettingsForm::checkAllowResponse },
    { "checkOscAutoIp", &SettingsForm::checkOscAutoIp },
};

struct TextField
{
    const char *name;
    QString SettingsForm::*field;
};
// Like kCheckFields, this serves setForm and form alike. The text travels as typed; correcting and
// converting it to numbers is left to the handlers and to settingsform.
const TextField kTextFields[] = {
    { "debounceTime", &SettingsForm::debounceTime },
    { "networkPort", &SettingsForm::networkPort },
    { "setRemotePort", &SettingsForm::setRemotePort },
    { "setRemoteListenAddress", &SettingsForm::setRemoteListenAddress },
    { "networkListenAddress", &SettingsForm::networkListenAddress },
    { "masterAddress", &SettingsForm::masterAddress },
    { "setRemotePassword", &SettingsForm::setRemotePassword },
    { "remotePingInterval", &SettingsForm::remotePingInterval },
    { "remotePingTimeout", &SettingsForm::remotePingTimeout },
    { "textOscPort", &SettingsForm::textOscPort },
    { "textOscAddress", &SettingsForm::textOscAddress },
    { "textOscRemoteHost", &SettingsForm::textOscRemoteHost },
    { "textOscPortResponse", &SettingsForm::textOscPortResponse },
};

// The font settings of one window: name, size, bold, italic.
struct FontSettings
{
    // These point into settings().appearance, so a write through them changes the live setting at
    // once.
    QString *name;
    qint32 *size;
    qint16 *bold;
    qint16 *italic;
};

// Maps the number that connectHandlers gives each font button to its settings: 0 is the cue list,
// 1 the notepad, and any other value falls to the message font.
FontSettings fontSettings(int which)
{
    AppearanceSettings &a = settings().appearance;
    switch (which) {
    case 0:
        return { &a.cuelistfont, &a.cuelistsize, &a.cuelistbold, &a.cuelistitalic };
    case 1:
        return { &a.notepadfont, &a.notepadsize, &a.notepadbold, &a.notepaditalic };
    default:
        return { &a.messagefont, &a.messagesize, &a.messagebold, &a.messageitalic };
    }
}

} // namespace

void SettingsDialog::setColourPicker(ColourPicker picker)
{
    // The picker is a static shared by all dialogs, so the replacement stays in force until
    // another is set, not just for one dialog's lifetime.
    colourPicker() = std::move(picker);
}

void SettingsDialog::setFontPicker(FontPicker picker)
{
    fontPicker() = std::move(picker);
}

// Wires the controls to their handlers. It needs the controls to exist already and should run once
// per dialog, since a second run would make each click act twice. The buttons use clicked, which
// setChecked does not emit; that is why setForm has to call the handlers itself after filling the
// boxes.
void SettingsDialog::connectHandlers()
{
    // Passing this as the context object ends the connection when the dialog is destroyed. The
    // handlers take no argument, so the checked state that clicked carries is dropped and they
    // read the control instead.
    auto onClick = [this](const char *name, auto handler) {
        auto *button = control<QAbstractButton>(QLatin1String(name));
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick("master", [this] { roleClicked(NetworkRole::Master); });
    onClick("slave", [this] { roleClicked(NetworkRole::Slave); });
    onClick("nonetwork", [this] { roleClicked(NetworkRole::NoNetwork); });
    onClick("checkEnableOsc", [this] { checkEnableOscClicked(); });
    onClick("checkEnableMixerControl", [this] { applyMixerRule(); });
    onClick("checkOscAutoIp", [this] { applyAutoIpRule(); });
    onClick("remoteEnable", [this] { remoteEnableClicked(); });
    onClick("joyEnable", [this] { joyEnableClicked(); });
    onClick("joyEnableEx", [this] { joyEnableExClicked(); });
    // These boxes share one handler because optionBoxClicked copies the whole group on each click
    // and need not know which box was hit.
    for (const char *name :
         { "loadshow", "loadwork", "forceplayer", "canplay", "audsearch", "gridcheck" })
        onClick(name, [this] { optionBoxClicked(); });
    onClick("clistBground", [this] { pickColour(true); });
    onClick("notesBground", [this] { pickColour(false); });
    onClick("cuelistfont", [this] { pickFont(0); });
    onClick("notesfont", [this] { pickFont(1); });
    onClick("messagefont", [this] { pickFont(2); });
    onClick("calibrate", [] { callIfSet(settingsServices().calibrateEx); });
    onClick("joyReset", [] { callIfSet(settingsServices().resetCalib); });

    auto *port = control<QLineEdit>(QStringLiteral("networkPort"));
    // editingFinished comes on Return or when focus leaves, so a half-typed port is not rewritten
    // under the operator's fingers.
    connect(port, &QLineEdit::editingFinished, this, [this] { networkPortLeft(); });
    auto *debounce = control<QLineEdit>(QStringLiteral("debounceTime"));
    // textChanged also fires for setText, so debounceChanged runs while setForm fills this box as
    // well as on each key press. The other corrected boxes wait for editingFinished.
    connect(debounce, &QLineEdit::textChanged, this, [this] { debounceChanged(); });
    connect(debounce, &QLineEdit::editingFinished, this, [this] { debounceChanged(); });
    auto *interval = control<QLineEdit>(QStringLiteral("remotePingInterval"));
    connect(interval, &QLineEdit::editingFinished, this, [interval] {
        interval->setText(settingsform::correctedPingInterval(interval->text()));
    });
    auto *timeout = control<QLineEdit>(QStringLiteral("remotePingTimeout"));
    connect(timeout, &QLineEdit::editingFinished, this,
            [timeout] { timeout->setText(settingsform::correctedPingTimeout(timeout->text())); });
}

// Sets every control as refreshsettings does, then runs what setting their values would
// have run: the handlers and enabling rules, in the order the controls are filled.
void SettingsDialog::setForm(const SettingsForm &f)
{
    for (const CheckField &c : kCheckFields)
        control<QAbstractButton>(QLatin1String(c.name))->setChecked(f.*c.field);
    // Clearing the checked button of an exclusive group with setChecked(false) has no effect in
    // Qt. Checking the opposite button is what moves the choice away from highPriority.
    if (!f.highPriority)
        control<QRadioButton>(QStringLiteral("lowPriority"))->setChecked(true);
    for (const TextField &t : kTextFields)
        control<QLineEdit>(QLatin1String(t.name))->setText(f.*t.field);
    // A role that is neither Master nor Slave shows as "nonetwork", matching the fallback in
    // form().
    const char *roleName = f.role == NetworkRole::Master ? "master"
        : f.role == NetworkRole::Slave                   ? "slave"
                                                         : "nonetwork";
    control<QRadioButton>(QLatin1String(roleName))->setChecked(true);
    // bAction is counted from 1 like the names bAction1 to bAction8, so element 0 is not used here
    // or in form().
    for (int i = 1; i <= 8; ++i)
        control<QComboBox>(QStringLiteral("bAction%1").arg(i))->setCurrentIndex(f.bAction[i]);
    control<QComboBox>(QStringLiteral("comboTimelineColour"))
        ->setCurrentIndex(f.comboTimelineColour);

    // From here on the handlers read the controls set above, so filling must be finished first.
    // They also write some values back to settings(). While m_refreshing is set, roleClicked and
    // remoteEnableClicked apply their enabling rules but leave the connections alone.
    optionBoxClicked();
    roleClicked(f.role);
    // A ticked box restarts game-port polling, as the operator's tick would; an unticked
    // one only darkens the indicators (its box did not change).
    if (f.joyEnable)
        joyEnableClicked();
    else
        disableButtonLEDs();
    // Runs after the joyEnable step because it relies on that box. With joyEnable clear and
    // joyEnableEx ticked it lights nothing, so lamps 5 to 8 stay dark as disableButtonLEDs left
    // them.
    joyEnableExClicked();
    remoteEnableClicked();
    // The rule is applied directly because checkEnableOscClicked returns before reaching it while
    // m_refreshing is set.
    applyOscRule(f.checkEnableOsc);
    applyMixerRule();
}

// Reads the controls back into a form, the reverse of setForm. It checks and corrects nothing, and
// disabled controls are read like enabled ones, so greyed-out values survive a round trip.
SettingsForm SettingsDialog::form() const
{
    SettingsForm f;
    for (const CheckField &c : kCheckFields)
        f.*c.field = control<QAbstractButton>(QLatin1String(c.name))->isChecked();
    for (const TextField &t : kTextFields)
        f.*t.field = control<QLineEdit>(QLatin1String(t.name))->text();
    auto checked = [this](const char *name) {
        return control<QAbstractButton>(QLatin1String(name))->isChecked();
    };
    // With neither button checked the answer is NoNetwork, so a role always results.
    f.role = checked("master") ? NetworkRole::Master
        : checked("slave")     ? NetworkRole::Slave
                               : NetworkRole::NoNetwork;
    for (int i = 1; i <= 8; ++i)
        f.bAction[i] = control<QComboBox>(QStringLiteral("bAction%1").arg(i))->currentIndex();
    f.comboTimelineColour
        = control<QComboBox>(QStringLiteral("comboTimelineColour"))->currentIndex();
    return f;
}

// Checks, applies and saves the form, and returns true only once the dialog has been accepted.
// Both failure paths return false and leave it open for correction. They do not take back what the
// handlers wrote to settings() while the dialog was in use.
bool SettingsDialog::okClick()
{
    SettingsForm f = form();
    // The password is tested before applyForm runs, so a refused one leaves the settings as they
    // were before OK. An empty answer means there is no objection.
    const QString refused = settingsform::passwordProblem(f.setRemotePassword);
    if (!refused.isEmpty()) {
        showMessage(PromptIcon::Warning, QStringLiteral("KVX Settings"), refused);
        // The tab page is found as the parent of frIDevice. It is brought forward before the focus
        // is set, so that the password box is on the visible page when it receives it.
        m_pages->setCurrentWidget(control<QWidget>(QStringLiteral("frIDevice"))->parentWidget());
        control<QLineEdit>(QStringLiteral("setRemotePassword"))->setFocus();
        return false;
    }
    const bool ok = settingsform::applyForm(f, settings(), shellState());
    // The text comes from f after applyForm has had it, and is written before ok is tested, so the
    // box shows the value held in the form on failure too.
    control<QLineEdit>(QStringLiteral("debounceTime"))->setText(f.debounceTime);
    if (!ok) {
        declarations::showErrorBox(QStringLiteral("Settings OK_click"),
                                   QStringLiteral("Part of Settings initialisation failed"),
                                   QStringLiteral("Settings"));
        return false;
    }
    // Reached only when applyForm succeeded, so a partly applied form is not saved from here.
    registrycontrols::saveAllSettings();
    // The closing steps belong to the success path alone. After a refusal the dialog is still
    // open, so m_timer1 keeps running and settingsShown is left as it is.
    m_timer1->stop();
    openSettingsDialog().settingsShown = 0;
    callIfSet(settingsServices().updateColours);
    accept();
    return true;
}

// --- Enabling rules -------------------------------------------------------------------

void SettingsDialog::applyRoleRule(NetworkRole role)
{
    const bool master = role == NetworkRole::Master;
    const bool slave = role == NetworkRole::Slave;
    for (const char *name : { "filter", "Lblallow", "filtercue", "filtermessage", "filtercall",
                              "filterTList", "filterupdate" })
        control<QWidget>(QLatin1String(name))->setEnabled(slave);
    for (const char *name : { "priority", "lowPriority", "highPriority" })
        control<QWidget>(QLatin1String(name))->setEnabled(master);
    // The list of connected machines is hidden rather than greyed for other roles.
    control<QWidget>(QStringLiteral("connectedto"))->setVisible(master);
    const bool none = role == NetworkRole::NoNetwork;
    for (const char *name : { "networkPort", "lblallowin", "networkListenAddress",
                              "lblNetListenAddress", "masterAddress", "lblMasterAddress" })
        control<QWidget>(QLatin1String(name))->setEnabled(none);
    // Only this role has a fixed text. For master and slave the label depends on the link state
    // and is left to timer1Tick.
    if (none)
        control<QLabel>(QStringLiteral("connected"))
            ->setText(QStringLiteral("No KVX Network configured"));
}

// Splits the remote controls into two groups that are enabled in turn. Ping and password can be
// edited while remote access is on; port and address need it switched off first, because
// remoteEnableClicked reads them only when the box is ticked.
void SettingsDialog::applyRemoteRule(bool on)
{
    for (const char *name :
         { "remotePing", "remotePingInterval", "remotePingTimeout", "setRemotePassword",
           "remotePasswordLabel", "pingIntervalLabel", "pingTimeoutLabel" })
        control<QWidget>(QLatin1String(name))->setEnabled(on);
    // Like the port, the address is taken when the server starts.
    for (const char *name :
         { "setRemotePort", "remotePortLabel", "setRemoteListenAddress", "remoteListenLabel" })
        control<QWidget>(QLatin1String(name))->setEnabled(!on);
}

// Ports and addresses are open for editing only while OSC is off, since checkEnableOscClicked
// copies them to the settings when it switches OSC on. The controls in the second loop follow the
// opposite state.
void SettingsDialog::applyOscRule(bool on)
{
    for (const char *name : { "textOscPort", "textOscAddress", "textOscPortResponse", "lblOscPort",
                              "lblOscAddress", "lblOscPortResponse" })
        control<QWidget>(QLatin1String(name))->setEnabled(!on);
    for (const char *name : { "oscTextBox", "checkEnableMixerControl", "checkAllowResponse" })
        control<QWidget>(QLatin1String(name))->setEnabled(on);
}

// The remote host can be typed only with mixer control on and automatic address off. Mixer off
// greys the host and the automatic box; mixer on with automatic ticked greys the host alone.
void SettingsDialog::applyMixerRule()
{
    const bool on = control<QCheckBox>(QStringLiteral("checkEnableMixerControl"))->isChecked();
    control<QWidget>(QStringLiteral("checkOscAutoIp"))->setEnabled(on);
    control<QWidget>(QStringLiteral("lblOscRemoteHost"))->setEnabled(on);
    const bool autoIp = control<QCheckBox>(QStringLiteral("checkOscAutoIp"))->isChecked();
    control<QWidget>(QStringLiteral("textOscRemoteHost"))->setEnabled(on && !autoIp);
}

// Looks at the automatic box alone. That box is enabled only while mixer control is ticked, so a
// click arriving here implies mixer control is on and the result agrees with applyMixerRule.
void SettingsDialog::applyAutoIpRule()
{
    const bool autoIp = control<QCheckBox>(QStringLiteral("checkOscAutoIp"))->isChecked();
    control<QWidget>(QStringLiteral("textOscRemoteHost"))->setEnabled(!autoIp);
}

// --- Handlers ---------------------------------------------------------------------------

void SettingsDialog::roleClicked(NetworkRole role)
{
    SettingsServices &svc = settingsServices();
    applyRoleRule(role);
    // Puts the corrected port back in its box and stores it with both addresses. The enable
    // callbacks receive no arguments, so these values must be in settings() before they are
    // called.
    auto takePort = [this] {
        auto *port = control<QLineEdit>(QStringLiteral("networkPort"));
        port->setText(settingsform::correctedLinkPortOnRole(port->text()));
        settings().network.netport = qint16(numeric::val(port->text()));
        settings().network.netListenAddress
            = control<QLineEdit>(QStringLiteral("networkListenAddress"))->text().trimmed();
        settings().network.masterAddress
            = control<QLineEdit>(QStringLiteral("masterAddress"))->text().trimmed();
    };
    switch (role) {
    case NetworkRole::Master:
        if (!m_refreshing) {
            takePort();
            callIfSet(svc.enableMaster);
        }
        callIfSet(svc.setMessagingEnabled, true);
        break;
    case NetworkRole::Slave: {
        // Already following one master: keep that link rather than reconnect.
        const bool linked = svc.slaveLinkState && svc.slaveLinkState() == LinkSocketState::Connected
            && svc.connectedMachineCount && svc.connectedMachineCount() == 1;
        // When the link is kept, takePort is skipped as well, so the settings go on describing the
        // connection in use. If either status service is unset, linked is false and a connection
        // is attempted.
        if (!linked && !m_refreshing) {
            takePort();
            callIfSet(svc.enableSlave);
        }
        callIfSet(svc.setMessagingEnabled, true);
        break;
    }
    // Disconnecting needs no port or address, so the boxes are not read. networkPortLeft stores a
    // port typed afterwards.
    case NetworkRole::NoNetwork:
        if (!m_refreshing)
            callIfSet(svc.disableNetwork);
        callIfSet(svc.setMessagingEnabled, false);
        break;
    }
}

// Uses the correction meant for leaving the box, separate from the one roleClicked applies when a
// role is chosen. The result is stored at once, without waiting for a role or for OK.
void SettingsDialog::networkPortLeft()
{
    auto *port = control<QLineEdit>(QStringLiteral("networkPort"));
    port->setText(settingsform::correctedLinkPortOnLeave(port->text()));
    settings().network.netport = qint16(numeric::val(port->text()));
}

// Starts or stops OSC and then locks or unlocks its fields. The early return skips applyOscRule
// too, so a caller that refreshes the dialog has to apply that rule itself, as setForm does.
void SettingsDialog::checkEnableOscClicked()
{
    if (m_refreshing)
        return;
    const bool on = control<QCheckBox>(QStringLiteral("checkEnableOsc"))->isChecked();
    if (on) {
        auto *port = control<QLineEdit>(QStringLiteral("textOscPort"));
        port->setText(settingsform::correctedOscPort(port->text()));
        // The reply port typed is the one replies go to, as the listen port is.
        auto *reply = control<QLineEdit>(QStringLiteral("textOscPortResponse"));
        reply->setText(settingsform::correctedOscResponsePort(reply->text()));
        // The numbers are read from the corrected boxes, so what the operator sees is what is
        // stored. All three values must be in place before enableOscNet runs, because it is given
        // no arguments.
        NetworkSettings &n = settings().network;
        n.oscListenAddress = control<QLineEdit>(QStringLiteral("textOscAddress"))->text();
        n.oscPort = qint32(numeric::val(port->text()));
        n.oscPortResponse = qint32(numeric::val(reply->text()));
        callIfSet(settingsServices().enableOscNet);
    } else {
        callIfSet(settingsServices().disableOscNet);
    }
    applyOscRule(on);
}

// Unlike checkEnableOscClicked, this applies the enabling rule before testing m_refreshing, so
// setForm can call it to grey the right controls without starting or stopping the server.
void SettingsDialog::remoteEnableClicked()
{
    const bool on = control<QCheckBox>(QStringLiteral("remoteEnable"))->isChecked();
    applyRemoteRule(on);
    if (m_refreshing)
        return;
    if (on) {
        auto *port = control<QLineEdit>(QStringLiteral("setRemotePort"));
        port->setText(settingsform::correctedRemotePort(port->text()));
        settings().network.remotePort = qint16(numeric::val(port->text()));
        settings().network.remoteListenAddress
            = control<QLineEdit>(QStringLiteral("setRemoteListenAddress"))->text().trimmed();
        callIfSet(settingsServices().enableRemoteNet);
    } else {
        callIfSet(settingsServices().disableRemoteNet);
    }
}

// Has no m_refreshing test, so a call from setForm with the box ticked really does start polling.
// The lamps are set before the service is called, so that a press it reports is not wiped by the
// reset.
void SettingsDialog::joyEnableClicked()
{
    if (control<QCheckBox>(QStringLiteral("joyEnable"))->isChecked()) {
        resetButtonLEDs();
        callIfSet(settingsServices().joyEnable);
    } else {
        disableButtonLEDs();
        callIfSet(settingsServices().joyDisable);
    }
}

// Ticking this box while joyEnable is clear stores the choice but leaves lamps 5 to 8 dark. They
// turn idle when joyEnable is ticked later, because resetButtonLEDs looks at this box again.
void SettingsDialog::joyEnableExClicked()
{
    const bool on = control<QCheckBox>(QStringLiteral("joyEnableEx"))->isChecked();
    if (on) {
        if (control<QCheckBox>(QStringLiteral("joyEnable"))->isChecked())
            enableExtendedLEDs();
    } else {
        disableExtendedLEDs();
    }
    settings().general.joyControlEx = toSwitch(on);
}

// setText emits textChanged, which leads straight back here. The comparison ends that loop once
// the corrected text is accepted unchanged, and it also keeps the cursor in place for valid input,
// since setText moves it to the end.
void SettingsDialog::debounceChanged()
{
    auto *box = control<QLineEdit>(QStringLiteral("debounceTime"));
    const QString corrected = settingsform::correctedDebounce(box->text());
    if (corrected != box->text())
        box->setText(corrected);
}

// Copies the whole group of boxes to the settings, whichever was clicked, so the choices take
// effect before OK.
void SettingsDialog::optionBoxClicked()
{
    auto on = [this](const char *name) {
        return toSwitch(control<QCheckBox>(QLatin1String(name))->isChecked());
    };
    GeneralSettings &g = settings().general;
    g.optionsLoadStartup = on("loadshow");
    g.optionsLoadSpace = on("loadwork");
    g.optionsForcePlayer = on("forceplayer");
    g.optionsCueStop = on("canplay");
    g.optionsAudioSearch = on("audsearch");
    const qint16 grid = on("gridcheck");
    // The grid is reapplied only when its value differs from the stored one. A click on another
    // box, or a refresh with unchanged settings, therefore does not trigger it.
    if (grid != g.optionsCueGrid) {
        g.optionsCueGrid = grid;
        callIfSet(settingsServices().applyCueGrid);
    }
}

// Asks for a background colour and applies it at once, without waiting for OK. setting is a
// reference into settings(), so cancelling has to return before the assignment.
void SettingsDialog::pickColour(bool cuelist)
{
    AppearanceSettings &a = settings().appearance;
    qint32 &setting = cuelist ? a.cuelistBackground : a.notesBackground;
    const auto chosen = colourPicker()(fromColourRef(setting),
                                       cuelist ? QStringLiteral("Cuelist Background Colour")
                                               : QStringLiteral("Notes Background Colour"));
    if (!chosen)
        return;
    // The test below matches pure black alone: red 1 with green and blue 0 gives 1 and is kept.
    const qint32 ref = toColourRef(*chosen);
    // Black would hide the text; it stands for white.
    setting = ref == 0 ? 0xFFFFFF : ref;
    callIfSet(cuelist ? settingsServices().applyCuelistBackground
                      : settingsServices().applyNotesBackground);
}

// Offers the current font and stores the chosen name, size and styles together; a cancel leaves
// all of them alone. Sizes are whole points in the settings, so a chosen 9.75 is stored as 10.
void SettingsDialog::pickFont(int which)
{
    const FontSettings fs = fontSettings(which);
    // For a stored size of zero or less, QFont falls back to a default size, so the picker still
    // opens with a usable font.
    QFont initial(*fs.name, int(*fs.size));
    initial.setBold(*fs.bold != 0);
    initial.setItalic(*fs.italic != 0);
    const auto chosen = fontPicker()(initial);
    if (!chosen)
        return;
    *fs.bold = toSwitch(chosen->bold());
    *fs.italic = toSwitch(chosen->italic());
    *fs.name = chosen->family().isEmpty() ? QStringLiteral("Arial") : chosen->family();
    *fs.size = qint32(numeric::roundToInt(chosen->pointSizeF()));
    SettingsServices &svc = settingsServices();
    callIfSet(which == 0       ? svc.applyCuelistFont
                  : which == 1 ? svc.applyNotesFont
                               : svc.applyMessageFont);
}

// --- Status texts and the connected machines -------------------------------------------

void SettingsDialog::timer1Tick()
{
    SettingsServices &svc = settingsServices();
    auto *label = control<QLabel>(QStringLiteral("connected"));
    if (control<QRadioButton>(QStringLiteral("nonetwork"))->isChecked()) {
        label->setText(QStringLiteral("No KVX Network Configured"));
    } else if (control<QRadioButton>(QStringLiteral("slave"))->isChecked()) {
        const LinkSocketState state
            = svc.slaveLinkState ? svc.slaveLinkState() : LinkSocketState::Closed;
        const int count = svc.connectedMachineCount ? svc.connectedMachineCount() : 0;
        // A connected link with a machine count of 0 matches no branch, so the previous text, such
        // as "Connecting...", stays until a machine is counted.
        if (state == LinkSocketState::Closed)
            label->setText(QStringLiteral("Current Status: -- Not Connected --"));
        else if (state == LinkSocketState::Connecting)
            label->setText(QStringLiteral("Current Status: Connecting..."));
        else if (state == LinkSocketState::Connected && count != 0)
            label->setText(QStringLiteral("Current Status: -- Connected to ")
                           + (svc.masterAddress ? svc.masterAddress() : QString())
                           + QStringLiteral(" --"));
    } else if (control<QRadioButton>(QStringLiteral("master"))->isChecked()) {
        label->setText(QStringLiteral("Current Local IP: ")
                       + (svc.masterLocalAddress ? svc.masterLocalAddress() : QString()));
    }
}

// Reports where OSC listens, following the check box rather than the state of the socket. With the
// box ticked and no services set it shows an empty address and port 0.
void SettingsDialog::timer2Tick()
{
    SettingsServices &svc = settingsServices();
    auto *label = control<QLabel>(QStringLiteral("oscListenLabel"));
    if (control<QCheckBox>(QStringLiteral("checkEnableOsc"))->isChecked())
        label->setText(QStringLiteral("OSC Listening On: ")
                       + (svc.oscLocalAddress ? svc.oscLocalAddress() : QString())
                       + QStringLiteral(", Port: ")
                       + QString::number(svc.oscLocalPort ? svc.oscLocalPort() : 0));
    else
        label->setText(QStringLiteral("OSC Listening On: Disabled"));
}

// Rebuilds the list from nothing, so an earlier selection is lost and the first machine becomes
// current. Index -1 marks an empty list.
void SettingsDialog::updateconnections()
{
    auto *list = control<QComboBox>(QStringLiteral("connectedto"));
    list->clear();
    if (settingsServices().connectedMachines)
        list->addItems(settingsServices().connectedMachines());
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    update();
}

// --- Game-port indicators -----------------------------------------------------------------

QColor SettingsDialog::ledColour(int button) const
{
    auto *led = control<QWidget>(QStringLiteral("joyLED%1").arg(button));
    return led ? led->property("ledColour").value<QColor>() : QColor();
}

void SettingsDialog::setLed(int button, const QColor &colour)
{
    // Lamps are numbered 1 to 8. Other numbers are dropped here, which lets the public switching
    // methods pass on whatever button number they are given.
    if (button < 1 || button > 8)
        return;
    auto *led = control<QWidget>(QStringLiteral("joyLED%1").arg(button));
    led->setProperty("ledColour", colour);
    // Changing a dynamic property does not repaint a widget by itself, so the repaint is requested
    // explicitly.
    led->update();
}

// Lights any of the eight lamps whatever the check boxes say, unlike joyLEDON.
void SettingsDialog::gameLEDON(int button)
{
    setLed(button, kLedLit);
}

void SettingsDialog::gameLEDOFF(int button)
{
    setLed(button, kLedIdle);
}

// Buttons 5 to 8 count only while joyEnableEx is ticked. With it clear, button 6 is ignored and
// its lamp stays dark, while button 3 still lights.
void SettingsDialog::joyLEDON(int button)
{
    if (button >= 5 && !control<QCheckBox>(QStringLiteral("joyEnableEx"))->isChecked())
        return;
    setLed(button, kLedLit);
}

// Takes no button number: releasing puts all lamps back to their resting colours together.
void SettingsDialog::joyLEDOFF()
{
    resetButtonLEDs();
}

// Gives the resting state of an enabled port: lamps 1 to 4 idle, and 5 to 8 idle or off according
// to joyEnableEx.
void SettingsDialog::resetButtonLEDs()
{
    for (int i = 1; i <= 4; ++i)
        setLed(i, kLedIdle);
    if (control<QCheckBox>(QStringLiteral("joyEnableEx"))->isChecked())
        enableExtendedLEDs();
    else
        disableExtendedLEDs();
}

// Off differs from idle: kLedOff marks a lamp that is out of use, kLedIdle one that is waiting for
// a press.
void SettingsDialog::disableButtonLEDs()
{
    for (int i = 1; i <= 8; ++i)
        setLed(i, kLedOff);
}

void SettingsDialog::enableExtendedLEDs()
{
    for (int i = 5; i <= 8; ++i)
        setLed(i, kLedIdle);
}

void SettingsDialog::disableExtendedLEDs()
{
    for (int i = 5; i <= 8; ++i)
        setLed(i, kLedOff);
}

} // namespace kvx

/*
 * Moves the options between the settings and a form of plain check box, list and text values, and
 * corrects or converts the numbers typed there. formFromSettings fills the form and applyForm
 * copies it back, calling the joystick and debounce services on the way. The corrected...
 * functions work on one box's text each and give back the text to show. Of these applyForm calls
 * only correctedDebounce, so the others have to run on the boxes beforehand. The remaining number
 * boxes go through take, which refuses text that does not convert and so ends applyForm early.
 */
#include "shell/settings_form.h"

#include "platform/numeric/numeric.h"
#include "platform/text/windows_1252.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"

#include <QLocale>
#include <cmath>

namespace kvx::settingsform {

using numeric::isOn;
using numeric::toSwitch;
using numeric::val;

const QStringList &buttonActionNames()
{
    static const QStringList names {
        QStringLiteral("<No Action>"),
        QStringLiteral("GO NEXT CUE"),
        QStringLiteral("STOP"),
        QStringLiteral("STANDBY -"),
        QStringLiteral("STANDBY +"),
        QStringLiteral("RESTART SHOW"),
        QStringLiteral("CUE BACK"),
        QStringLiteral("GO SELECTED CUE"),
        QStringLiteral("PREVIEW -"),
        QStringLiteral("PREVIEW +"),
        QStringLiteral("GO NEXT ACT"),
        QStringLiteral("PAUSE ALL AUDIO"),
        QStringLiteral("RESUME ALL AUDIO"),
        QStringLiteral("RWD ALL PLAYERS"),
        QStringLiteral("FWD ALL PLAYERS"),
        QStringLiteral("FADE ALL AUDIO"),
        QStringLiteral("GO TRIGLIST 1"),
        QStringLiteral("GO TRIGLIST 2"),
        QStringLiteral("GO TRIGLIST 3"),
        QStringLiteral("GO TRIGLIST 4"),
        QStringLiteral("STOP ALL AUDIO"),
    };
    return names;
}

const QStringList &timelineThemeNames()
{
    static const QStringList names { QStringLiteral("Default"), QStringLiteral("High Contrast"),
                                     QStringLiteral("Soft") };
    return names;
}

const QStringList &oscCommandReference()
{
    // The lambda runs once, on the first call, and the finished list is kept, so callers can hold
    // on to the returned reference.
    static const QStringList lines = [] {
        const char *const text[] = {
            "Cuelist",
            "=======",
            "/cuelist/go",
            "/cuelist/stop",
            "/cuelist/prev",
            "/cuelist/next",
            "/cuelist/restart",
            "/cuelist/back",
            "/cuelist/highlightPrev",
            "/cuelist/highlightNext",
            "/cuelist/goSelected",
            "/cuelist/sendSelected",
            "/cuelist/goNextAct",
            "/cuelist/goCue <cueNum>",
            "/cuelist/sendCue <cueNum>",
            "/cuelist/getCurrentName",
            "/cuelist/getNextName",
            "where <cueNum> is an integer or float argument",
            "",
            "Status Update:",
            "/cuelist/currentName <name> where <name> is string",
            "/cuelist/nextName <name> where <name> is string",
            "",
            "Trigger Lists",
            "==========",
            "/triggerlist/go/{id}",
            "/triggerlist/prev/{id}",
            "/triggerlist/next/{id}",
            "/triggerlist/findMarker/{id} <marker>",
            "/triggerlist/restart",
            "where {id} is the list 1-4, integer",
            "",
            "WavPlayers",
            "==========",
            "/player/stop/{id}",
            "/player/pause/{id}",
            "/player/resume/{id}",
            "/player/cancelLoop/{id}",
            "where {id} is the player number 1-64, integer",
            "",
            "WavPlayer Live Mixer",
            "==================",
            "/mixer/setLevel/{chan} <level> where <level> is level in dB, float",
            "/mixer/chanfader/{chan} <position< where <position> is 0...1, float (R/W)",
            "/mixer/setPan/{chan} <pan> where <pan> is pan, -100 to 100, float",
            "/mixer/chanPan/{chan} <position> where <position> is -1...1, float (R/W)",
            "/mixer/setMute/{chan} <state> where <state> is bool, 0=false, else true",
            "/mixer/chanMute/{chan} <state> where <state> is 0 or 1, float (R/W)",
            "/mixer/setSolo/{chan} <state> where <state> is bool, 0=false, else true",
            "/mixer/chanSolo/{chan} <state> where <state> is 0 or 1, float (R/W)",
            "/mixer/fadeOut/{chan}",
            "/mixer/clearMasterMute",
            "/mixer/masterMute <state> where <state> is 0 or 1, float (R/W)",
            "/mixer/clearMasterSolo",
            "/mixer/masterSolo <state> where <state> is 0 or 1, float (R/W)",
            "/mixer/setLink <state> where <state> is bool, 0=false, else true",
            "/mixer/masterLink <state> where <state> is 0 or 1, float (R/W)",
            "/mixer/restore",
            "/mixer/save",
            "/mixer/createCue",
            "where {chan} is the channel number 1-64, integer",
            "",
            "System",
            "======",
            "/system/stopAllPlayers",
            "/system/pauseAllPlayers",
            "/system/resumeAllPlayers",
            "/system/fadeAllPlayers <time> where <time> is in secs, integer",
            "/system/completeActiveFades",
            "/system/muteAudio",
            "/system/unmuteAudio",
            "/system/disableMidiTriggers",
            "/system/enableMidiTriggers",
            "/system/stopEverything",
            "/system/stopCuelistAutolink",
            "/system/stopMidiSequence",
            "/system/allNotesOff",
            "/system/setMasterLevel <level> where <level> is level in dB, float",
            "/system/masterFader <position> where position is 0...1, float (R/W)",
            "/system/audioOutputMute <state> where <state> is 0 or 1, float",
            "/system/disableMidiOutput",
            "/system/enableMidiOutput",
            "/system/disableSerialNetworkOutput",
            "/system/enableSerialNetworkOutput",
            "",
            "*All methods marked R/W can be read and written to",
        };
        QStringList out;
        for (const char *line : text)
            out << QString::fromLatin1(line);
        return out;
    }();
    return lines;
}

// The order decides when both flags are set: netmaster wins over nonet. Slave is the remaining
// case, so any nonet value other than kOn gives Slave when netmaster is off.
NetworkRole roleOf(const Settings &s)
{
    if (isOn(s.network.netmaster))
        return NetworkRole::Master;
    if (s.network.nonet == numeric::kOn)
        return NetworkRole::NoNetwork;
    return NetworkRole::Slave;
}

// The settings are not const because out-of-range OSC ports are repaired in place while the form
// is filled.
SettingsForm formFromSettings(Settings &s, const ShellState &state)
{
    const GeneralSettings &g = s.general;
    const AppearanceSettings &a = s.appearance;
    NetworkSettings &n = s.network;
    SettingsForm f;
    f.useDefaultTemplate = isOn(g.useDefaultTemplate);
    f.allowMultipleInstances = isOn(g.allowMultipleInstances);
    f.loadshow = isOn(g.optionsLoadStartup);
    f.loadwork = isOn(g.optionsLoadSpace);
    f.linkJumpover = isOn(g.linkJumped);
    f.shiftodrag = isOn(g.optionsHoldShift);
    f.disableSpacebar = isOn(g.disableSpacebar);
    f.fadeshowprog = isOn(g.dsUseProgress);
    f.cancelLink = isOn(g.cancelGo);
    f.fireNextCue = isOn(g.fireNext);
    f.showNext = isOn(g.showNextCue);
    f.cancelAuto = isOn(g.cancelAuto);
    f.gridcheck = isOn(g.optionsCueGrid);
    f.showExpBold = isOn(g.showBoldExpanded);
    // Comes from the shell state instead of the settings, and applyForm writes it back there.
    f.checkAltBackColour = isOn(state.altBackColour);
    f.checkDarkTheme = isOn(a.darkTheme);
    f.comboTimelineColour = a.timelineColourTheme;
    f.useWin2K = isOn(g.use2kTheme);
    f.smoothStop = isOn(g.smoothStop);
    f.forceplayer = isOn(g.optionsForcePlayer);
    f.canplay = isOn(g.optionsCueStop);
    f.audsearch = isOn(g.optionsAudioSearch);

    f.joyEnable = isOn(g.joyControl);
    f.joyEnableEx = isOn(g.joyControlEx);
    f.debounceTime = QString::number(g.goDebounce);
    // Button slots count from 1 to 8 on both sides, so index 0 is left alone here and in
    // applyForm.
    for (int i = 1; i <= 8; ++i)
        f.bAction[i] = g.button[i];

    f.role = roleOf(s);
    f.networkPort = QString::number(n.netport);
    f.networkListenAddress = n.netListenAddress;
    f.masterAddress = n.masterAddress;
    f.highPriority = isOn(n.highPriority);
    f.filtercue = isOn(n.netfiltercue);
    f.filtermessage = isOn(n.netfiltermessage);
    f.filtercall = isOn(n.netfiltercall);
    f.filterTList = isOn(n.netfilterTList);
    f.filterupdate = isOn(n.netfilterupdate);

    f.remoteEnable = isOn(n.remoteEnable);
    f.setRemotePort = QString::number(n.remotePort);
    f.setRemoteListenAddress = n.remoteListenAddress;
    f.setRemotePassword = n.remotePassword;
    f.remotePing = isOn(n.remotePingEnable);
    f.remotePingInterval = QString::number(n.remotePingInterval);
    f.remotePingTimeout = QString::number(n.remotePingTimeout);

    f.checkEnableOsc = isOn(n.oscEnable);
    f.checkEnableMixerControl = isOn(n.oscFullMixerControl);
    f.checkOscAutoIp = isOn(n.oscAutoDestinationIp);
    f.checkAllowResponse = isOn(n.oscAllowResponse);
    // The repair is made in the settings themselves, before the text is taken from them, so it
    // stays even when the form is never applied. Both limits are valid ports: 1024 and 65535 are
    // kept, 1023 becomes kDefaultOscPort.
    if (n.oscPort < 1024 || n.oscPort > 65535)
        n.oscPort = kDefaultOscPort;
    if (n.oscPortResponse < 1024 || n.oscPortResponse > 65535)
        n.oscPortResponse = kDefaultOscPortResponse;
    f.textOscPort = QString::number(n.oscPort);
    f.textOscPortResponse = QString::number(n.oscPortResponse);
    f.textOscAddress = n.oscListenAddress;
    f.textOscRemoteHost = n.oscDestinationIp;
    return f;
}

namespace {

// The value of a box that a range check reads: its leading number, truncated to the
// integer type the check uses (an empty box is 0).
double boxValue(const QString &text)
{
    return val(text);
}

QString correctedOutside(const QString &text, double low, double high, const QString &fallback)
{
    // Both limits count as inside, and accepted text is returned exactly as typed, not
    // reformatted. The separate test for an empty box makes it fall back whatever the lower limit
    // is.
    const double v = boxValue(text);
    return (text.isEmpty() || v < low || v > high) ? fallback : text;
}

// Stricter than val: the whole text must be a number, apart from blanks at the ends, so "80abc"
// and an empty box give nothing. The C locale keeps the point as decimal sign whatever the user's
// regional settings are.
std::optional<double> numberOf(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // "inf" and "nan" can parse as numbers, so the finite test is needed to keep them away from
    // the integer conversions.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

QString correctedDebounce(const QString &text)
{
    // An empty box reads as 0 and so becomes "200" without a test of its own; 1 and 999 are both
    // accepted.
    const double v = boxValue(text);
    return (v < 1 || v > 999) ? QStringLiteral("200") : text;
}

QString correctedLinkPortOnRole(const QString &text)
{
    // Anything outside 1 to 9999 is replaced by the default: "12000" becomes "680", and so does an
    // empty box.
    return correctedOutside(text, 1, 9999, QStringLiteral("680"));
}

QString correctedLinkPortOnLeave(const QString &text)
{
    // Clamps to the nearest limit where correctedLinkPortOnRole would put in the default: "12000"
    // becomes "9999" here, not "680". Zero is allowed, and an empty box becomes "0".
    const double v = boxValue(text);
    if (v <= 0)
        return QStringLiteral("0");
    if (v > 9999)
        return QStringLiteral("9999");
    return text;
}

QString correctedOscPort(const QString &text)
{
    return correctedOutside(text, 1024, 65535, QStringLiteral("51000"));
}

QString correctedOscResponsePort(const QString &text)
{
    return correctedOutside(text, 1024, 65535, QString::number(kDefaultOscPortResponse));
}

QString correctedRemotePort(const QString &text)
{
    // The upper limit is the largest signed 16-bit number, lower than the 65535 allowed for the
    // OSC ports.
    return correctedOutside(text, 1, 32767, QStringLiteral("690"));
}

QString correctedPingInterval(const QString &text)
{
    // "2" and "60" stay as typed, while "1", "61" and an empty box become "10".
    return correctedOutside(text, 2, 60, QStringLiteral("10"));
}

QString correctedPingTimeout(const QString &text)
{
    // "12" stays as typed, while "13" and "0" become "6".
    return correctedOutside(text, 1, 12, QStringLiteral("6"));
}

// An empty result means the password can be used; otherwise the result is the message for the
// user. applyForm does not call this and stores the password as it is, so the check belongs before
// it.
QString passwordProblem(const QString &password)
{
    if (text::isWindows1252(password))
        return {};
    return QStringLiteral("The remote app cannot send this password: it sends only the "
                          "characters of the Windows-1252 code page (Western European letters, "
                          "digits and signs). Please type a password made of those.");
}

std::optional<qint16> toInt16Setting(const QString &text)
{
    const auto v = numberOf(text);
    // numeric::toInt16 returns an optional itself, so a number it refuses and text that is no
    // number end in the same empty result.
    return v ? numeric::toInt16(*v) : std::nullopt;
}

std::optional<qint32> toInt32Setting(const QString &text)
{
    const auto v = numberOf(text);
    return v ? numeric::toInt32(*v) : std::nullopt;
}

namespace {

// Converts a number box into its setting; false (the setting untouched) when it cannot.
template<typename T> bool take(T &setting, const QString &text)
{
    // T is deduced from the setting, so changing a field between 16 and 32 bits picks the matching
    // converter without a change at the call. Any type that is not two bytes wide takes the 32-bit
    // path.
    std::optional<T> v;
    if constexpr (sizeof(T) == sizeof(qint16))
        v = toInt16Setting(text);
    else
        v = toInt32Setting(text);
    if (v)
        setting = *v;
    return v.has_value();
}

} // namespace

// A false result does not mean that nothing changed: values are stored as the function goes and
// are not put back. With a bad remote port, for example, the link port, filters, joystick and
// debounce values are already new, while the password, ping times and OSC values are still the old
// ones. The form is not const because the debounce text may be corrected in it.
bool applyForm(SettingsForm &f, Settings &s, ShellState &state)
{
    GeneralSettings &g = s.general;
    AppearanceSettings &a = s.appearance;
    NetworkSettings &n = s.network;
    SettingsServices &services = settingsServices();

    // Runs before the first conversion, so the joystick service is called even when a number box
    // then makes the function return false. joyControl itself is stored further down.
    callIfSet(f.joyEnable ? services.joyEnable : services.joyDisable);

    // The first conversion comes before any setting is written, so a bad link port leaves the
    // settings as they were.
    if (!take(n.netport, f.networkPort))
        return false;
    // Only the master part of the role is stored here; nonet, which roleOf also reads, is left as
    // it is.
    n.netmaster = toSwitch(f.role == NetworkRole::Master);
    n.netListenAddress = f.networkListenAddress.trimmed();
    n.masterAddress = f.masterAddress.trimmed();

    n.netfiltercue = toSwitch(f.filtercue);
    n.netfiltermessage = toSwitch(f.filtermessage);
    n.netfilterTList = toSwitch(f.filterTList);
    n.netfilterupdate = toSwitch(f.filterupdate);
    n.netfiltercall = toSwitch(f.filtercall);
    n.highPriority = toSwitch(f.highPriority);

    g.joyControl = toSwitch(f.joyEnable);
    g.joyControlEx = toSwitch(f.joyEnableEx);
    g.optionsHoldShift = toSwitch(f.shiftodrag);
    g.dsUseProgress = toSwitch(f.fadeshowprog);
    for (int i = 1; i <= 8; ++i)
        g.button[i] = qint16(f.bAction[i]);

    // The corrected text goes back into the form so that it agrees with what is stored: "1500"
    // becomes "200" and 200 is saved. The correction also keeps the value within 1 to 999, so the
    // cast to 16 bits cannot overflow.
    f.debounceTime = correctedDebounce(f.debounceTime);
    g.goDebounce = qint16(numeric::roundToInt(val(f.debounceTime)));
    // Comes after goDebounce is stored, because the callback gets no argument and can only find
    // the new time in the setting.
    callIfSet(services.updateDebounceTime);

    a.timelineColourTheme = qint16(f.comboTimelineColour);

    g.cancelGo = toSwitch(f.cancelLink);
    g.fireNext = toSwitch(f.fireNextCue);
    g.showNextCue = toSwitch(f.showNext);
    g.showBoldExpanded = toSwitch(f.showExpBold);
    g.cancelAuto = toSwitch(f.cancelAuto);
    g.smoothStop = toSwitch(f.smoothStop);
    g.use2kTheme = toSwitch(f.useWin2K);
    a.darkTheme = toSwitch(f.checkDarkTheme);
    g.allowMultipleInstances = toSwitch(f.allowMultipleInstances);
    g.disableSpacebar = toSwitch(f.disableSpacebar);
    state.altBackColour = toSwitch(f.checkAltBackColour);
    g.linkJumped = toSwitch(f.linkJumpover);
    g.useDefaultTemplate = toSwitch(f.useDefaultTemplate);
    n.remoteEnable = toSwitch(f.remoteEnable);
    n.remotePingEnable = toSwitch(f.remotePing);

    if (!take(n.remotePort, f.setRemotePort))
        return false;
    // Not trimmed, unlike the listen address below, so blanks at either end stay part of the
    // password.
    n.remotePassword = f.setRemotePassword;
    n.remoteListenAddress = f.setRemoteListenAddress.trimmed();
    // The || stops at the first failure: a bad interval leaves both ping times unchanged, while a
    // bad timeout leaves the new interval stored.
    if (!take(n.remotePingInterval, f.remotePingInterval)
        || !take(n.remotePingTimeout, f.remotePingTimeout))
        return false;

    n.oscEnable = toSwitch(f.checkEnableOsc);
    n.oscFullMixerControl = toSwitch(f.checkEnableMixerControl);
    n.oscAutoDestinationIp = toSwitch(f.checkOscAutoIp);
    n.oscAllowResponse = toSwitch(f.checkAllowResponse);

    // Only the conversion is checked here, not the range of 1024 to 65535. A port outside it that
    // does convert is stored, and formFromSettings replaces it with the default the next time the
    // form is filled.
    if (!take(n.oscPort, f.textOscPort))
        return false;
    n.oscListenAddress = f.textOscAddress;
    // A failure here comes after oscPort and the OSC listen address have been stored; only the
    // response port and the destination address keep their old values.
    if (!take(n.oscPortResponse, f.textOscPortResponse))
        return false;
    n.oscDestinationIp = f.textOscRemoteHost;
    // Reached only when every number box passed through take has converted.
    return true;
}

} // namespace kvx::settingsform

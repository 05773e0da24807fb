#pragma once
// The contents of the settings dialog's controls as plain values, and the rules that move
// them between the controls and the settings: filling, the corrections of the number
// boxes, and what OK writes. The dialog only shows these; tests drive them directly.
// UI thread only.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kvx {

struct Settings;
struct ShellState;

enum class NetworkRole { NoNetwork, Slave, Master };

struct SettingsForm
{
    // General page.
    bool useDefaultTemplate = false;
    bool allowMultipleInstances = false;
    bool loadshow = false;
    bool loadwork = false;
    bool linkJumpover = false;
    bool shiftodrag = false;
    bool disableSpacebar = false;
    bool fadeshowprog = false;
    bool cancelLink = false;
    bool fireNextCue = false;
    bool showNext = false;
    bool cancelAuto = false;
    bool gridcheck = false;
    bool showExpBold = false;
    bool checkAltBackColour = false;
    bool checkDarkTheme = false;
    int comboTimelineColour = 0;
    // Controls that are never visible but still carry their settings.
    bool useWin2K = false;
    bool smoothStop = false;
    bool forceplayer = false;
    bool canplay = false;
    bool audsearch = false;

    // Gameport page.
    bool joyEnable = false;
    bool joyEnableEx = false;
    QString debounceTime;
    std::array<int, 9> bAction {}; // bAction[1]..bAction[8]

    // Network Tracking page.
    NetworkRole role = NetworkRole::NoNetwork;
    QString networkPort;
    bool highPriority = false;
    bool filtercue = false;
    bool filtermessage = false;
    bool filtercall = false;
    bool filterTList = false;
    bool filterupdate = false;
    QString networkListenAddress;
    QString masterAddress; // the only master a slave follows; empty: any

    // iDevice Remote page.
    bool remoteEnable = false;
    QString setRemotePort;
    QString setRemoteListenAddress;
    QString setRemotePassword;
    bool remotePing = false;
    QString remotePingInterval;
    QString remotePingTimeout;

    // OSC Control page.
    bool checkEnableOsc = false;
    QString textOscPort;
    QString textOscAddress;
    bool checkEnableMixerControl = false;
    bool checkAllowResponse = false;
    QString textOscRemoteHost;
    bool checkOscAutoIp = false;
    QString textOscPortResponse;

    bool operator==(const SettingsForm &) const = default;
};

namespace settingsform {

inline constexpr int kDefaultOscPort = 51000;
inline constexpr int kDefaultOscPortResponse = 51001;

// The 21 game-port button actions, index = action code.
const QStringList &buttonActionNames();
// The timeline colour themes, index = timelineColourTheme.
const QStringList &timelineThemeNames();
// The OSC command reference, line by line.
const QStringList &oscCommandReference();

// The network role the stored settings select: master wins over no-network.
NetworkRole roleOf(const Settings &s);

// Fills the form from the settings. An OSC port outside 1024..65535 is first corrected in
// the settings themselves (51000, and 51001 for the reply port).
SettingsForm formFromSettings(Settings &s, const ShellState &state);

// The corrections of the number boxes; each returns the text the box shows afterwards.
// Debounce: a leading number below 1 or above 999 (no number counts as 0) gives "200".
QString correctedDebounce(const QString &text);
// Link port when a role is chosen: empty, below 1 or above 9999 gives "680".
QString correctedLinkPortOnRole(const QString &text);
// Link port on leaving its box: 0 or less gives "0", above 9999 gives "9999".
QString correctedLinkPortOnLeave(const QString &text);
// OSC listen port when OSC is switched on: empty or outside 1024..65535 gives "51000".
QString correctedOscPort(const QString &text);
// OSC reply port when OSC is switched on: empty or outside 1024..65535 gives "51001".
QString correctedOscResponsePort(const QString &text);
// Remote port when the remote app is switched on: empty or outside 1..65535 gives "690",
// and so does a port above 32767, which the 16-bit setting cannot hold.
QString correctedRemotePort(const QString &text);
// Ping interval outside 2..60 gives "10"; ping timeout outside 1..12 gives "6".
QString correctedPingInterval(const QString &text);
QString correctedPingTimeout(const QString &text);

// Why OK cannot store this remote-app password (empty when it can): the app sends it in
// the Windows-1252 code page, so a character outside it could never match.
QString passwordProblem(const QString &password);

// A number box's text as its setting's type, the way an assignment converts it: blanks
// around a number are allowed, halves round to even; an empty or non-numeric text, or a
// value that does not fit, gives nothing.
std::optional<qint16> toInt16Setting(const QString &text);
std::optional<qint32> toInt32Setting(const QString &text);

// OK's writing of the settings, in the dialog's order (the alternative background is a
// run-time flag of the shell, never stored). The debounce box is corrected in
// `form`. Stops at the first box whose text cannot be converted and returns false: the
// settings written before it keep their new values. Starts or stops game-port polling and
// applies the debounce time through the settings services.
bool applyForm(SettingsForm &form, Settings &s, ShellState &state);

} // namespace settingsform
} // namespace kvx

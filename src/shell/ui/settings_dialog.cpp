/*
 * Builds the pages of the settings dialog, fills them from the settings and the shell state, and
 * announces the open dialog to the rest of the program. Controls are tied together by object name:
 * the name given while a page is built is the one control() looks up later, so renaming one means
 * changing its lookups too. The constructor builds the pages, connects the handlers and then runs
 * showSettings, which registers callbacks in openSettingsDialog() and marks the window as loaded
 * in the show's workspace layout. done() takes both back exactly once, however the dialog ends.
 */
#include "shell/ui/settings_dialog.h"

#include "platform/timer/periodic_timer.h"
#include "shell/settings_services.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "widgets/contrast.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kvx {

// Dark green for idle, dark red for off and pale green for lit. A new indicator starts in the off
// colour.
const QColor SettingsDialog::kLedIdle(0, 128, 0);
const QColor SettingsDialog::kLedOff(128, 0, 0);
const QColor SettingsDialog::kLedLit(128, 255, 128);

namespace {

// A round game-port indicator; its colour is the "ledColour" property.
class JoyLed : public QWidget
{
public:
    // The class has no Q_OBJECT, so an indicator is looked up as a plain QWidget by its name.
    // Setting the property does not schedule a repaint by itself; code that changes the colour
    // must also call update().
    explicit JoyLed(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(16, 16);
        setProperty("ledColour", SettingsDialog::kLedOff);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(property("ledColour").value<QColor>());
        // The inset keeps the outline inside the widget: in 16 pixels the ellipse runs from 1 to
        // 15, and half of the one-pixel pen lies outside that.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

QCheckBox *checkBox(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// A null name leaves the object name empty, for captions that need no lookup.
QLabel *label(QWidget *parent, const char *name, const char *caption)
{
    auto *l = new QLabel(QString::fromLatin1(caption), parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// A box that passes only the characters `allowed` matches (Backspace always works).
QLineEdit *textBox(QWidget *parent, const char *name, int maxLength, const char *allowed)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // Zero means that no limit is set here and QLineEdit's own default applies.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    // The validator is a child of the box and is freed with it. It filters what is typed or
    // pasted, but not what code puts in with setText.
    if (allowed)
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(allowed)), box));
    return box;
}

QGroupBox *frame(QWidget *parent, const char *name, const char *caption)
{
    auto *f = new QGroupBox(QString::fromLatin1(caption), parent);
    if (name)
        f->setObjectName(QLatin1String(name));
    return f;
}

// The star also accepts an empty box, so whoever converts the text to a number has to handle an
// empty string. Only characters are filtered, not ranges: the box captioned 2 - 60 secs takes 99
// as well.
const char *const kDigits = "[0-9]*";

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
    , m_timer1(std::make_unique<PeriodicTimer>())
    , m_timer2(std::make_unique<PeriodicTimer>())
{
    setObjectName(QStringLiteral("Settings"));
    setWindowTitle(QStringLiteral("KVX Settings"));
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    m_reading = new QLabel(QStringLiteral("Reading Application Settings..."), this);
    m_reading->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_reading);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(m_pages, 1);
    buildGeneralPage();
    buildGameportPage();
    buildNetworkPage();
    buildRemotePage();
    buildOscPage();
    buildHiddenControls();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    // Only the reading notice is visible until showSettings has filled the controls; it then hides
    // the notice and brings these back.
    m_pages->hide();
    m_ok->hide();
    m_cancel->hide();

    // This timer is only prepared here and is started by showSettings, while the second one runs
    // from here on. Both handlers capture this, and done() stops both timers.
    m_timer1->setIntervalMs(500);
    m_timer1->setTimeoutHandler([this] { timer1Tick(); });
    m_timer2->setIntervalMs(500);
    m_timer2->setTimeoutHandler([this] { timer2Tick(); });
    m_timer2->start();

    // The handlers are connected before showSettings, so they are already in place while the
    // controls are being filled; m_refreshing marks that phase.
    connectHandlers();
    connect(m_ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Override cursors form a stack, so this call needs exactly one matching restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    showSettings();
    QGuiApplication::restoreOverrideCursor();
}

// A dialog can be destroyed without having been closed, for example together with its parent. The
// callbacks in openSettingsDialog() would then still point to it, so the unloading is done here.
// Inside a destructor the call reaches this class's own done().
SettingsDialog::~SettingsDialog()
{
    if (!m_unloaded)
        done(QDialog::Rejected);
}

void SettingsDialog::buildGeneralPage()
{
    // The page has no parent until addTab hands it to the tab widget, which then owns it and,
    // through it, the controls on it. The other pages are built the same way.
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);

    auto *startUp = frame(page, nullptr, "Start Up");
    auto *s = new QVBoxLayout(startUp);
    s->addWidget(checkBox(startUp, "useDefaultTemplate", "Use Default Layout Template"));
    s->addWidget(checkBox(startUp, "allowMultipleInstances", "Allow Multiple Instances"));
    s->addWidget(checkBox(startUp, "loadshow", "Load Previous Show at Startup"));
    s->addWidget(checkBox(startUp, "loadwork", "Load Workspace with Show"));

    auto *options = frame(page, nullptr, "General Options");
    auto *o = new QVBoxLayout(options);
    o->addWidget(checkBox(options, "linkJumpover", "AutoLink includes Jump Over Cues"));
    o->addWidget(checkBox(options, "shiftodrag", "Hold SHIFT to drag in Cuelist"));
    o->addWidget(checkBox(options, "disableSpacebar", "Disable Spacebar GO!"));
    o->addWidget(checkBox(options, "fadeshowprog", "Fade shows progress"));
    o->addWidget(checkBox(options, "cancelLink", "Manual Go Cancels Link"));
    o->addWidget(checkBox(options, "fireNextCue", "Manual Fire Next Cue when AutoLink active"));
    o->addWidget(checkBox(options, "showNext", "Highlight Next Cue"));
    o->addWidget(checkBox(options, "cancelAuto", "Manual Go Cancels Autofollow"));

    auto *look = frame(page, nullptr, "Window Appearance");
    auto *w = new QGridLayout(look);
    w->addWidget(checkBox(look, "gridcheck", "Show Grid in Cuelist"), 0, 0, 1, 2);
    w->addWidget(checkBox(look, "showExpBold", "Show Bold Cue in Cuelist Expanded View"), 1, 0, 1,
                 2);
    w->addWidget(checkBox(look, "checkAltBackColour", "Alt. Back Colour"), 2, 0);
    w->addWidget(checkBox(look, "checkDarkTheme", "Dark Theme"), 2, 1);
    w->addWidget(label(look, nullptr, "Timeline Colour Theme:"), 3, 0);
    auto *themes = new QComboBox(look);
    themes->setObjectName(QStringLiteral("comboTimelineColour"));
    w->addWidget(themes, 3, 1);
    // Each pair is the object name followed by the caption.
    const char *const buttons[][2] = {
        { "clistBground", "Cuelist Back Colour..." }, { "notesBground", "Notes Back Colour..." },
        { "cuelistfont", "Cuelist Font..." },         { "notesfont", "Notes Font..." },
        { "messagefont", "Message Font..." },
    };
    int row = 4;
    int col = 0;
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b[1]), look);
        button->setObjectName(QLatin1String(b[0]));
        w->addWidget(button, row, col);
        // Fills two columns from row 4 down: the five buttons land at (4,0), (4,1), (5,0), (5,1)
        // and (6,0).
        if (++col == 2) {
            col = 0;
            ++row;
        }
    }

    grid->addWidget(startUp, 0, 0);
    grid->addWidget(look, 1, 0);
    grid->addWidget(options, 0, 1, 2, 1);
    m_pages->addTab(page, QStringLiteral("General"));
}

void SettingsDialog::buildGameportPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(checkBox(page, "joyEnable", "Enable Gameport Control"));
    top->addWidget(checkBox(page, "joyEnableEx", "Enable Extended Button Support"));
    v->addLayout(top);

    // Adds four rows, each with a caption, an action list and an indicator. The number goes into
    // the names and the row is counted separately: first = 5 with row = 1 makes bAction5 to
    // bAction8 and joyLED5 to joyLED8 in rows 1 to 4 of their own frame. Row 0 is taken by the
    // debounce time in one frame and by the calibration buttons in the other.
    auto addButtons = [this](QGroupBox *box, QGridLayout *g, int first, int row) {
        for (int i = first; i < first + 4; ++i, ++row) {
            g->addWidget(new QLabel(QStringLiteral("Button %1:").arg(i), box), row, 0);
            auto *list = new QComboBox(box);
            list->setObjectName(QStringLiteral("bAction%1").arg(i));
            g->addWidget(list, row, 1);
            auto *led = new JoyLed(box);
            led->setObjectName(QStringLiteral("joyLED%1").arg(i));
            g->addWidget(led, row, 2);
        }
    };

    auto *basic = frame(page, nullptr, "Buttons 1-4");
    auto *b = new QGridLayout(basic);
    b->addWidget(label(basic, nullptr, "Debounce Time (GO, SEND) ms:"), 0, 0);
    b->addWidget(textBox(basic, "debounceTime", 3, nullptr), 0, 1);
    addButtons(basic, b, 1, 1);

    auto *extended = frame(page, nullptr, "Extended Buttons 5-8");
    auto *e = new QGridLayout(extended);
    e->addWidget(label(extended, nullptr, "To set, hold button 5 and press Calibrate:"), 0, 0);
    auto *calib = new QPushButton(QStringLiteral("Calib"), extended);
    calib->setObjectName(QStringLiteral("calibrate"));
    auto *reset = new QPushButton(QStringLiteral("Rst"), extended);
    reset->setObjectName(QStringLiteral("joyReset"));
    auto *cal = new QHBoxLayout;
    cal->addWidget(calib);
    cal->addWidget(reset);
    e->addLayout(cal, 0, 1, 1, 2);
    addButtons(extended, e, 5, 1);

    auto *frames = new QHBoxLayout;
    frames->addWidget(basic);
    frames->addWidget(extended);
    v->addLayout(frames);
    auto *warning = new QLabel(
        QStringLiteral(
            "IF NO CONTROLLERS ARE CONNECTED TO THE GAMEPORT LEAVE THESE SETTINGS DISABLED TO "
            "PREVENT AUDIO STUTTER ON SOME SYSTEMS!!"),
        page);
    warning->setWordWrap(true);
    // Red as deep or as light as reads on the page in either theme. The style draws the page
    // a shade lighter than the window: on a dark theme that shade is the harder face.
    const QColor window = page->palette().color(QPalette::Window);
    // lighter(150) raises the brightness by half, so a dark grey of 40 is judged as 60. The result
    // is worked out once, while the page is built, so a theme changed later does not recolour this
    // warning.
    const QColor face = isDarkFace(window) ? window.lighter(150) : window;
    warning->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;")
                               .arg(readableTextColour(face, QColor(0xc0, 0, 0)).name()));
    v->addWidget(warning);
    v->addStretch(1);
    m_pages->addTab(page, QStringLiteral("Gameport"));
}

void SettingsDialog::buildNetworkPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *config = frame(page, nullptr, "Network Configuration");
    auto *c = new QGridLayout(config);
    // Radio buttons with the same parent exclude one another. These three share the configuration
    // frame and form one choice; the two priority buttons further down have their own frame and
    // form another. Moving a button to a different parent would take it out of its group.
    auto option = [config](const char *name, const char *caption) {
        auto *r = new QRadioButton(QString::fromLatin1(caption), config);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    c->addWidget(
        option("nonetwork", "No networking - Disables all KVX LAN networking on this machine"), 0,
        0, 1, 2);
    c->addWidget(option("slave", "Slave - Allow this machine to track a network master"), 1, 0, 1,
                 2);
    c->addWidget(option("master", "Master - Set this machine as a KVX Master device"), 2, 0, 1, 2);
    c->addWidget(label(config, "lblallowin", "Transmit/Receive KVX Network Data on Port:"), 3, 0);
    c->addWidget(textBox(config, "networkPort", 0, kDigits), 3, 1);
    c->addWidget(label(config, "connected", "Connected to: --Not Connected--"), 4, 0);
    auto *machines = new QComboBox(config);
    machines->setObjectName(QStringLiteral("connectedto"));
    c->addWidget(machines, 4, 1);
    c->addWidget(label(config, "lblNetListenAddress",
                       "Master Listen Address (Leave blank for all adapters):"),
                 5, 0);
    c->addWidget(textBox(config, "networkListenAddress", 0, nullptr), 5, 1);
    // A slave given its master's address follows no other host that answers for itself.
    c->addWidget(label(config, "lblMasterAddress",
                       "Slave follows only the Master at (Leave blank for any master):"),
                 6, 0);
    c->addWidget(textBox(config, "masterAddress", 0, nullptr), 6, 1);
    v->addWidget(config);

    auto *row = new QHBoxLayout;
    auto *priority = frame(page, "priority", "Network Priority");
    auto *p = new QVBoxLayout(priority);
    auto *low = new QRadioButton(QStringLiteral("Low (Cue Events first)"), priority);
    low->setObjectName(QStringLiteral("lowPriority"));
    auto *high = new QRadioButton(QStringLiteral("High"), priority);
    high->setObjectName(QStringLiteral("highPriority"));
    p->addWidget(low);
    p->addWidget(high);
    p->addStretch(1);
    row->addWidget(priority);

    auto *filter = frame(page, "filter", "Filter");
    auto *f = new QVBoxLayout(filter);
    f->addWidget(label(filter, "Lblallow", "Allow Incoming messages of type:"));
    f->addWidget(checkBox(filter, "filtercue", "Cuelist Position"));
    f->addWidget(checkBox(filter, "filtermessage", "Messaging Text"));
    f->addWidget(checkBox(filter, "filtercall", "Call Alerts"));
    f->addWidget(checkBox(filter, "filterTList", "Trigger List Position"));
    f->addWidget(checkBox(filter, "filterupdate", "Network File Update"));
    row->addWidget(filter);
    v->addLayout(row);
    v->addStretch(1);
    m_pages->addTab(page, QStringLiteral("Network Tracking"));
}

void SettingsDialog::buildRemotePage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *box = frame(page, "frIDevice", "iDevice Remote");
    auto *g = new QGridLayout(box);
    g->addWidget(checkBox(box, "remoteEnable", "Enable iDevice Remote Connection"), 0, 0, 1, 2);
    g->addWidget(label(box, "remotePortLabel", "Port:"), 1, 0);
    g->addWidget(textBox(box, "setRemotePort", 6, kDigits), 1, 1);
    // The row number, not the order of the calls, sets the place: the listen address comes last,
    // below the ping timeout in row 5.
    g->addWidget(label(box, "remoteListenLabel", "Listen Address (Leave blank for all adapters):"),
                 6, 0);
    g->addWidget(textBox(box, "setRemoteListenAddress", 0, nullptr), 6, 1);
    g->addWidget(label(box, "remotePasswordLabel", "Connection Password:"), 2, 0);
    auto *password = textBox(box, "setRemotePassword", 0, nullptr);
    // The password never shows in clear, not even to whoever stands at the desk.
    password->setEchoMode(QLineEdit::Password);
    g->addWidget(password, 2, 1);
    g->addWidget(checkBox(box, "remotePing",
                          "Ping remote to verify connection (reset connection to take effect)"),
                 3, 0, 1, 2);
    g->addWidget(label(box, "pingIntervalLabel", "Interval (2 - 60 secs):"), 4, 0);
    g->addWidget(textBox(box, "remotePingInterval", 0, kDigits), 4, 1);
    g->addWidget(label(box, "pingTimeoutLabel", "Timeout (1 - 12) secs):"), 5, 0);
    g->addWidget(textBox(box, "remotePingTimeout", 0, kDigits), 5, 1);
    v->addWidget(box);
    v->addStretch(1);
    m_pages->addTab(page, QStringLiteral("iDevice Remote"));
}

void SettingsDialog::buildOscPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *box = frame(page, nullptr, "OSC Network Control");
    auto *g = new QGridLayout(box);
    g->addWidget(checkBox(box, "checkEnableOsc", "Enable OSC Control"), 0, 0, 1, 2);
    g->addWidget(label(box, "lblOscPort", "Listen on UDP Port:"), 1, 0);
    g->addWidget(textBox(box, "textOscPort", 6, kDigits), 1, 1);
    g->addWidget(
        label(box, "lblOscAddress", "OSC Listen Address (Leave blank for default adapter):"), 2, 0);
    g->addWidget(textBox(box, "textOscAddress", 0, nullptr), 2, 1);
    g->addWidget(label(box, "oscListenLabel", "OSC Listening on:"), 3, 0, 1, 2);
    g->addWidget(checkBox(box, "checkEnableMixerControl", "Enable Full Mixer Control"), 4, 0);
    g->addWidget(checkBox(box, "checkAllowResponse", "Send Status Updates"), 4, 1);
    g->addWidget(label(box, "lblOscRemoteHost", "Destination Address:"), 5, 0);
    // Only digits and dots can be typed, so the destination has to be a numeric IPv4 address and
    // not a host name. The pattern does not check the form, and 1.2 passes too.
    auto *host = textBox(box, "textOscRemoteHost", 0, "[0-9.]*");
    host->setText(QStringLiteral("0.0.0.0"));
    g->addWidget(host, 5, 1);
    g->addWidget(checkBox(box, "checkOscAutoIp", "Auto (send to last received)"), 6, 0, 1, 2);
    g->addWidget(label(box, "lblOscPortResponse", "Send on UDP Port:"), 7, 0);
    g->addWidget(textBox(box, "textOscPortResponse", 6, kDigits), 7, 1);
    g->addWidget(label(box, nullptr, "OSC Command Reference:"), 0, 2);
    auto *reference = new QTextEdit(box);
    reference->setObjectName(QStringLiteral("oscTextBox"));
    reference->setReadOnly(true);
    reference->setFont(QFont(QStringLiteral("Arial Narrow"), 10));
    reference->setPlainText(settingsform::oscCommandReference().join(u'\n'));
    // The reference covers rows 1 to 8 of the third column. Row 8 holds nothing else and is the
    // only row with a stretch, so extra height goes there and the controls on the left stay close
    // together.
    g->addWidget(reference, 1, 2, 8, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(8, 1);
    v->addWidget(box);
    m_pages->addTab(page, QStringLiteral("OSC Control"));
}

void SettingsDialog::buildHiddenControls()
{
    // Never shown, yet they carry their settings through every OK.
    const char *const boxes[][2] = {
        { "useWin2K", "Use Win2K" },
        { "smoothStop", "Use Smooth Audio Stop" },
        { "forceplayer", "Force Player to surface on Cue" },
        { "canplay", "Cancel Play on Next Cue" },
        { "audsearch", "Audible Search" },
    };
    // The boxes are in no layout, so without hide() they would appear in the dialog's top left
    // corner when it is shown. Having the dialog as parent is what lets control() find them by
    // name and frees them with it.
    for (const auto &b : boxes)
        checkBox(this, b[0], b[1])->hide();
}

// Fills the lists, registers the dialog, loads the values and only then reveals the pages. The
// lists come before refreshsettings because a combo box can select only an entry it already holds.
// They are cleared first, so a second call does not double the entries.
void SettingsDialog::showSettings()
{
    for (int i = 1; i <= 8; ++i) {
        auto *list = control<QComboBox>(QStringLiteral("bAction%1").arg(i));
        list->clear();
        list->addItems(settingsform::buttonActionNames());
    }
    auto *themes = control<QComboBox>(QStringLiteral("comboTimelineColour"));
    themes->clear();
    themes->addItems(settingsform::timelineThemeNames());

    m_timer1->start();
    // This record is shared with the rest of the program, and the three functions stored in it
    // capture this. They may be called only while the dialog exists, which is why done() replaces
    // the whole record.
    OpenSettingsDialog &open = openSettingsDialog();
    open.settingsShown = -1;
    open.gameLEDON = [this](int b) {
        gameLEDON(b);
    };
    open.gameLEDOFF = [this](int b) {
        gameLEDOFF(b);
    };
    open.updateconnections = [this] {
        updateconnections();
    };
    WorkspaceLayout &layout = showData().workspaceLayout;
    // These flags use -1 for yes and 0 for no; done() writes the zeros.
    layout.Settings.loaded = -1;
    layout.Settings.visible = -1;
    layout.modalOpen = -1;

    refreshsettings();
    updateconnections();

    m_reading->hide();
    m_pages->show();
    m_cancel->show();
    m_ok->show();
}

// Reads the settings and the shell state afresh at each call. The flag is a plain bool and not a
// counter, so a refreshsettings started from within setForm would clear it while the outer fill is
// still running.
void SettingsDialog::refreshsettings()
{
    m_refreshing = true;
    setForm(settingsform::formFromSettings(settings(), shellState()));
    m_refreshing = false;
}

// OK, Cancel, Escape and the window's close button end here, since QDialog's accept and reject
// both call done; the destructor calls it too if none of them did. The first call does the
// unloading, and later ones only pass the result on. Nothing here sets m_unloaded back, so a
// dialog that has ended must not be filled again with showSettings: the callbacks registered then
// would not be removed. Each opening needs a new object.
void SettingsDialog::done(int result)
{
    if (!m_unloaded) {
        m_unloaded = true;
        WorkspaceLayout &layout = showData().workspaceLayout;
        layout.Settings.loaded = 0;
        layout.Settings.visible = 0;
        layout.modalOpen = 0;
        // Assigning a fresh record drops the callbacks that capture this and resets settingsShown.
        // It comes before QDialog::done, so a slot connected to finished already finds the dialog
        // unregistered.
        openSettingsDialog() = OpenSettingsDialog {};
        m_timer1->stop();
        m_timer2->stop();
    }
    QDialog::done(result);
}

} // namespace kvx

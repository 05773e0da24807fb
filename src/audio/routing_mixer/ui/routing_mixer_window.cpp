/*
 * Shows the mixer's strips and passes the operator's input to RoutingMixer, which holds the
 * levels, groups and meter heights. Input goes one way, through widget signals and the event
 * filter into mixer calls; changes come back through callbacks the constructor installs, which
 * lead to refresh(), refreshStrip() or refreshMeters(). The output strips lie on one wide canvas
 * that slides inside a clipping viewport, and strips out of view are marked stale until they
 * scroll in. rebuild() has to run whenever the number of buses changes, because refresh() does
 * nothing while canvas and mixer disagree on the output count.
 */
#include "audio/routing_mixer/ui/routing_mixer_window.h"

#include "audio/routing_mixer/routing_mixer.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "audio/routing_mixer/ui/routing_mixer_art.h"
#include "audio/routing_mixer/ui/routing_strips_canvas.h"
#include "widgets/contrast.h"
#include "widgets/knob_canvas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QTimer>
#include <QToolButton>

namespace kvx {

namespace rs = routingstrips;

namespace {

constexpr int kPanelWidth = 104;
constexpr int kStripHeight = 270;
// The horizontal scroll bar sits at y 272 and is 17 px high, which makes up the 289.
constexpr int kClientHeight = 289;
const QColor kBack(40, 40, 48);
const QColor kLightGreen(128, 255, 128);
const QColor kGrey(192, 192, 192);

// The master strip's meter, two bars (its outputs' meters are drawn on the panels).
class MeterBar : public QWidget
{
public:
    explicit MeterBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(9, 169);
        // Qt no longer clears the background before a paint, so paintMeter has to cover the whole
        // rectangle.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void set(int left, int right)
    {
        // Meters are refreshed far more often than their bars move; equal heights cost no repaint.
        if (left == m_left && right == m_right)
            return;
        m_left = left;
        m_right = right;
        update();
    }
    int left() const { return m_left; }
    int right() const { return m_right; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        RoutingStripsCanvas::paintMeter(p, rect(), m_left, m_right, true, false);
    }

private:
    int m_left = 0;
    int m_right = 0;
};

// A label's colour names what it shows; on the window's dark face it is kept, or moved in
// lightness with its hue kept until it reads. The labels are small, so they aim higher.
void colour(QLabel *l, QColor c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, readableTextColour(kBack, c, kSmallTextContrast));
    l->setPalette(pal);
}

QLabel *text(const QString &name, const QString &caption, QRect at, QColor c, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    QFont f = l->font();
    f.setPixelSize(10);
    l->setFont(f);
    colour(l, c);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QToolButton *pictureButton(const QString &name, const QString &caption, QRect at, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setGeometry(at);
    QFont f = b->font();
    f.setPixelSize(9);
    b->setFont(f);
    b->setAutoRaise(false);
    return b;
}

void lightButton(QToolButton *b, bool lit, QColor on = QColor(255, 160, 0))
{
    // A style sheet costs a restyle: only a change of face sets it.
    const QVariant was = b->property("lit");
    // An unset property means the button has no face yet, so the first call sets one even for
    // unlit. The test does not look at `on`: a button has to be given the same lit colour every
    // time, as a new colour alone would not show.
    if (was.isValid() && was.toBool() == lit)
        return;
    b->setProperty("lit", lit);
    // A flat face of its own (a border makes the style paint exactly this colour, without a
    // lighter bevel under the small white caption).
    b->setStyleSheet(QStringLiteral("background:%1;color:%2;border:1px solid #303036;")
                         .arg(lit ? on.name() : QStringLiteral("#505058"),
                              lit ? QStringLiteral("black") : QStringLiteral("white")));
}

} // namespace

RoutingMixerWindow::RoutingMixerWindow(RoutingMixer &mixer, QWidget *parent)
    : QWidget(parent)
    , m_mixer(mixer)
{
    setObjectName(QStringLiteral("routingMixer"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);
    setFixedHeight(kClientHeight);
    m_noRouting = text(QStringLiteral("noRoutingLabel"),
                       QStringLiteral("Routing Type does not use Routing Mixer or empty Player"),
                       QRect(0, 115, 169, 52), kGrey, this);
    m_noRouting->setWordWrap(true);
    buildMaster();
    buildGroupControls();
    // The viewport clips the canvas, its child. Scrolling moves the canvas to a negative x, and
    // the link buttons and level boxes travel along because they are children of the canvas.
    m_viewport = new QWidget(this);
    m_viewport->setObjectName(QStringLiteral("slideCanvas"));
    m_canvas
        = new RoutingStripsCanvas(routingart::fader(), QPoint(4, 0), rs::kFaderTravel, m_viewport);
    m_canvas->setObjectName(QStringLiteral("routingCanvas"));
    connect(m_canvas, &RoutingStripsCanvas::knobPressed, this,
            [this](int k, bool shift) { m_mixer.pressOutput(k, shift); });
    connect(m_canvas, &RoutingStripsCanvas::knobDragged, this,
            [this](int k, int y) { m_mixer.moveOutput(k, y); });
    connect(m_canvas, &RoutingStripsCanvas::faderReleased, this,
            [this](int k) { m_mixer.releaseOutput(k); });
    connect(m_canvas, &RoutingStripsCanvas::levelDoubleClicked, this,
            [this](int k) { openLevelBox(k); });
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(QStringLiteral("hscroll1"));
    m_scroll->setSingleStep(kPanelWidth);
    m_scroll->setPageStep(4 * kPanelWidth);
    connect(m_scroll, &QScrollBar::valueChanged, this, &RoutingMixerWindow::scrollTo);
    // The meter test bar lies below the client area, out of sight; it drives the meters
    // without a player.
    m_testBar = new QScrollBar(Qt::Horizontal, this);
    m_testBar->setObjectName(QStringLiteral("HScroll2"));
    m_testBar->setRange(0, 3300);
    m_testBar->setTracking(false); // the value changes when the thumb is let go
    connect(m_testBar, &QScrollBar::valueChanged, this,
            [this](int value) { m_mixer.testMeterChanged(value); });
    // sliderMoved reports the thumb while it is dragged; valueChanged above, with tracking off,
    // follows when it is let go. The mixer gets the two as different calls.
    connect(m_testBar, &QScrollBar::sliderMoved, this,
            [this](int value) { m_mixer.testMeterScrolled(value); });
    m_nameTimer = new QTimer(this);
    m_nameTimer->setInterval(300);
    connect(m_nameTimer, &QTimer::timeout, this, [this] { m_mixer.nameTimerTick(); });
    // A resize ends in sizeViewport(), which uses the viewport, the canvas and both scroll bars,
    // so all of them are created before this point.
    resize(1040, kClientHeight);
    // The mixer tells this window of its changes while the window exists.
    m_mixer.view = this;
    // These closures hold `this`, so the destructor has to clear every one set here. A callback
    // added to this list needs its line there too.
    m_mixer.changed = [this] {
        refresh();
    };
    m_mixer.stripChanged = [this](int k) {
        refreshStrip(k);
    };
    m_mixer.metersChanged = [this] {
        refreshMeters();
    };
    m_mixer.revertChanged = [this] {
        lightButton(button(QStringLiteral("revertButton")), m_mixer.revertLit());
    };
    m_mixer.nameBoxRequested = [this] {
        openNameBox();
    };
    m_mixer.blinkTimerChanged = [this](bool on) {
        setBlinking(on);
    };
}

RoutingMixerWindow::~RoutingMixerWindow()
{
    // If another window has since attached itself to the mixer, the callbacks belong to that one
    // and must stay.
    if (m_mixer.view != this)
        return;
    m_mixer.view = nullptr;
    m_mixer.changed = nullptr;
    m_mixer.stripChanged = nullptr;
    m_mixer.metersChanged = nullptr;
    m_mixer.revertChanged = nullptr;
    m_mixer.nameBoxRequested = nullptr;
    m_mixer.blinkTimerChanged = nullptr;
}

void RoutingMixerWindow::buildMaster()
{
    m_master = new QWidget(this);
    m_master->setObjectName(QStringLiteral("routingChannel"));
    m_master->setGeometry(0, 0, kPanelWidth, kStripHeight);
    text(QStringLiteral("playerNameLabel"), QString(), QRect(3, 2, 98, 15), kGrey, m_master);
    // The canvas counts knob pixels from 0 to 66, the mixer from 8 to 74. The offset kPanLeft is
    // added on the way to the mixer and taken off again in refreshStrip(): canvas pixel 33 is
    // mixer x 41, the centre.
    m_pan = new KnobCanvas(routingart::pan(), KnobCanvas::Axis::Horizontal, QPoint(rs::kPanLeft, 1),
                           rs::kPanRight - rs::kPanLeft, m_master);
    m_pan->setObjectName(QStringLiteral("chanPanMask"));
    m_pan->move(5, 35);
    connect(m_pan, &KnobCanvas::knobMoved, this,
            [this](int x) { m_mixer.moveMasterPan(x + rs::kPanLeft); });
    m_panText = text(QStringLiteral("chanPanLabel"), QStringLiteral("<C>"), QRect(30, 18, 44, 14),
                     kLightGreen, m_master);
    m_panText->setToolTip(QStringLiteral("Pan Position (Double Click to Centre)"));
    m_panText->installEventFilter(this);
    auto *mute = pictureButton(QStringLiteral("chanMute"), QStringLiteral("MUTE"),
                               QRect(4, 88, 34, 17), m_master);
    mute->setToolTip(QStringLiteral("Mute this Player"));
    // Mute and solo act on the press, while the UP> button below acts on a completed click, so it
    // can still be abandoned by moving off it before release.
    connect(mute, &QToolButton::pressed, this, [this] { m_mixer.toggleMute(); });
    auto *solo = pictureButton(QStringLiteral("chanSolo"), QStringLiteral("SOLO"),
                               QRect(4, 108, 34, 17), m_master);
    solo->setToolTip(QStringLiteral("Solo this Player"));
    connect(solo, &QToolButton::pressed, this, [this] { m_mixer.toggleSolo(); });
    auto *up = pictureButton(QStringLiteral("updLabel"), QStringLiteral("UP>"),
                             QRect(4, 140, 34, 17), m_master);
    up->setToolTip(QStringLiteral("Update all Output Levels"));
    connect(up, &QToolButton::clicked, this, [this] { m_mixer.updateLive(); });
    m_masterLevel = text(QStringLiteral("chanDBLevel"), QString(), QRect(50, 24, 44, 13),
                         kLightGreen, m_master);
    m_masterLevel->setToolTip(QStringLiteral("Stored dB Level"));
    m_masterFader = new KnobCanvas(routingart::fader(), KnobCanvas::Axis::Vertical, QPoint(4, 0),
                                   rs::kFaderTravel, m_master);
    m_masterFader->setObjectName(QStringLiteral("ChanFaderMask"));
    m_masterFader->move(56, 69);
    // knobMoved tells of movement alone. The filter adds the grab and the release, which the mixer
    // gets as pressMaster() and releaseMaster().
    m_masterFader->installEventFilter(this);
    connect(m_masterFader, &KnobCanvas::knobMoved, this, [this](int y) { m_mixer.moveMaster(y); });
    m_masterMeter = new MeterBar(m_master);
    m_masterMeter->setObjectName(QStringLiteral("chanMeterMask"));
    m_masterMeter->move(89, 71);
    auto *cue = text(QStringLiteral("cueNumber"), QStringLiteral("---"), QRect(7, 224, 36, 14),
                     kLightGreen, m_master);
    cue->setToolTip(QStringLiteral("Cue holding last Level Change"));
    text(QStringLiteral("chanFilePlaying"), QStringLiteral("<No File Playing>"),
         QRect(7, 249, 90, 14), QColor(0, 128, 0), m_master);
}

void RoutingMixerWindow::buildGroupControls()
{
    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("routingControls"));
    m_controls->setGeometry(kPanelWidth, 0, kPanelWidth, kStripHeight);
    text(QStringLiteral("groupHeading"), QStringLiteral("Routing Group"), QRect(2, 2, 100, 14),
         kGrey, m_controls);
    m_groupName = text(QStringLiteral("groupName"), QStringLiteral("<No Group>"),
                       QRect(2, 20, 100, 18), kLightGreen, m_controls);
    m_groupName->setFrameShape(QFrame::Box);
    m_groupName->installEventFilter(this);
    // The box covers the group label exactly and stays hidden until openNameBox() shows it.
    m_nameBox = new QLineEdit(m_controls);
    m_nameBox->setObjectName(QStringLiteral("groupNameChange"));
    m_nameBox->setGeometry(2, 20, 100, 18);
    m_nameBox->hide();
    connect(m_nameBox, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Return and on loss of focus, and hiding the box can raise it a
        // second time. The visibility test drops that repeat, so a name is committed once; edit
        // mode 0 means that no name is awaited.
        if (!m_nameBox->isVisible() || m_mixer.nameEditMode() == 0)
            return;
        const QString name = m_nameBox->text();
        m_nameBox->hide();
        m_mixer.commitGroupName(name);
    });
    // One row per button: object name, caption, top edge and the mixer method run on the press.
    // refresh() looks up some of these buttons by object name, so a name changed here must be
    // changed there as well.
    const struct
    {
        const char *name;
        const char *caption;
        int y;
        void (RoutingMixer::*action)();
    } buttons[] = {
        { "createButton", "Create Group", 70, &RoutingMixer::beginCreateGroup },
        { "recallButton", "Recall Group", 93, &RoutingMixer::recallShownGroup },
        { "saveButton", "Overwrite", 116, &RoutingMixer::overwriteGroup },
        { "revertButton", "Revert", 139, &RoutingMixer::revertGroup },
        { "renameButton", "Rename", 162, &RoutingMixer::beginRenameGroup },
        { "deleteButton", "Delete", 185, &RoutingMixer::deleteGroup },
        { "normalizeButton", "Norm Levels", 215, &RoutingMixer::normaliseOutputs },
        { "resetButton", "Reset Faders", 238, &RoutingMixer::resetOutputs },
    };
    for (const auto &b : buttons) {
        QToolButton *button
            = pictureButton(QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                            QRect(6, b.y, 92, 20), m_controls);
        lightButton(button, false);
        // Not `this` beside the member pointer: GCC 12's vptr check miscompiles that closure.
        const auto action = b.action;
        // The closure keeps a plain pointer, as m_mixer is a plain reference: the mixer has to
        // outlive this window.
        RoutingMixer *mixer = &m_mixer;
        connect(button, &QToolButton::pressed, this, [mixer, action] { (mixer->*action)(); });
    }
}

// Adds the child widgets of one bus to the canvas. It needs setBuses() to have run, for
// panelRect(), and m_links and m_boxes to be sized already, since it stores into them by index.
void RoutingMixerWindow::buildPanel(int bus)
{
    const QPoint at = m_canvas->panelRect(bus).topLeft();
    auto *link = pictureButton(QStringLiteral("buttonLink"), QStringLiteral("LINK"),
                               QRect(at + QPoint(35, 45), QSize(34, 17)), m_canvas);
    lightButton(link, false);
    // A child added to a parent that is already visible stays hidden until it is shown. The level
    // boxes below are meant to stay hidden, so they get no such call.
    link->show();
    connect(link, &QToolButton::pressed, this, [this, bus] { m_mixer.toggleLink(bus); });
    m_links[size_t(bus)] = link;
    for (int side = 0; side < 2; ++side) {
        // Bus 3 has output 5 on the left (side 0) and output 6 on the right (side 1).
        const int k = 2 * bus - 1 + side;
        auto *box = new QLineEdit(m_canvas);
        box->setObjectName(QStringLiteral("dbEdit"));
        box->setGeometry(QRect(at + QPoint(8 + side * 48, 24), QSize(40, 19)));
        box->hide();
        connect(box, &QLineEdit::editingFinished, this, [this, k] { takeTypedLevel(k); });
        m_boxes[size_t(k)] = box;
    }
}

// Replaces all per-bus widgets to match the mixer's current bus count. The old widgets go first,
// then the canvas and the index tables take their new size, and the panels are built last, before
// any layout or refresh can reach them.
void RoutingMixerWindow::rebuild()
{
    for (QToolButton *link : m_links)
        delete link;
    for (QLineEdit *box : m_boxes)
        delete box;
    const int buses = m_mixer.busPanelCount();
    // outputNames is indexed by output number, with element 0 left empty; busNames starts at 0, so
    // bus 1 is its first element.
    std::vector<QString> busNames, outputNames(size_t(2 * buses + 1));
    for (int b = 1; b <= buses; ++b)
        busNames.push_back(m_mixer.strip(2 * b - 1).label);
    for (int k = 1; k <= 2 * buses; ++k)
        outputNames[size_t(k)] = m_mixer.strip(k).outputName;
    m_canvas->setBuses(busNames, outputNames);
    m_links.assign(size_t(buses + 1), nullptr);
    // False matches the unlit face buildPanel() gives a link button, so refreshStrip() restyles
    // just the linked ones.
    m_linkShown.assign(size_t(buses + 1), false);
    m_boxes.assign(size_t(2 * buses + 1), nullptr);
    // Every strip starts stale, so one that is out of view now is filled in when scrollTo() first
    // reaches it.
    m_stale.assign(size_t(2 * buses + 1), true);
    for (int b = 1; b <= buses; ++b)
        buildPanel(b);
    // A new width limit can resize the window and so lead to scrollTo() and refreshStrip(); the
    // tables above have to be complete by now.
    setMinimumWidth(m_mixer.leftSectionWidth());
    setMaximumWidth(m_mixer.totalWidth());
    layoutSections();
    refresh();
}

void RoutingMixerWindow::layoutSections()
{
    m_master->setVisible(!m_mixer.groupsOnly());
    m_controls->move(m_mixer.groupControlsLeft(), 0);
    m_viewport->move(m_mixer.leftSectionWidth(), 0);
    sizeViewport();
}

void RoutingMixerWindow::sizeViewport()
{
    // A window narrower than its left section would give a negative width; it is held at 0.
    const int viewport = std::max(width() - m_mixer.leftSectionWidth(), 0);
    m_viewport->resize(viewport, kStripHeight);
    m_scroll->setGeometry(0, 272, width(), 17);
    m_testBar->setGeometry(0, kClientHeight, width(), 17);
    // A canvas of 832 px in a viewport of 624 px leaves a range of 0 to 208; one that fits leaves
    // 0, and the bar cannot move.
    m_scroll->setRange(0, std::max(m_canvas->width() - viewport, 0));
    // setRange() emits valueChanged only if it had to alter the value. The direct call covers the
    // other case, where the same position now shows more or fewer panels.
    scrollTo(m_scroll->value());
    if (!m_mixer.stripsShown()) {
        // Centred in the space right of the master strip.
        const int inner = kPanelWidth;
        // At a width of 1040 the free space is centred on 468 + 104 = 572, and the 169 px label
        // starts at 572 - 84 = 488.
        m_noRouting->move((width() - inner) / 2 + inner - m_noRouting->width() / 2, 115);
    }
}

void RoutingMixerWindow::scrollTo(int value)
{
    m_canvas->move(-value, 0);
    const rs::PanelRange r = rs::visiblePanels(-value, m_viewport->width());
    m_mixer.setVisiblePanels(r.first, r.last);
    // The panels that show at least a pixel (the meters' range above counts one more when
    // the viewport ends on a panel's edge).
    m_firstInView = r.first;
    // With a 416 px viewport at value 0 this gives (416 - 1) / 104 + 1 = 4, where visiblePanels()
    // gives 5. An empty viewport gives 0, so the loop below has nothing to do.
    m_lastInView
        = m_viewport->width() > 0 ? (m_viewport->width() + value - 1) / kPanelWidth + 1 : 0;
    // The size test also covers the time before the first rebuild(), when m_stale is still empty.
    for (int k = 2 * m_firstInView - 1; k <= 2 * m_lastInView && size_t(k) < m_stale.size(); ++k)
        if (k > 0 && m_stale[size_t(k)])
            refreshStrip(k);
    // The group page refreshes no meters: panels scrolled into view get their face now.
    if (m_mixer.noMeters())
        refreshMeters();
}

void RoutingMixerWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeViewport();
}

void RoutingMixerWindow::refresh()
{
    // The mixer can report a change when its bus count is already new but rebuild() has not run.
    // Strip numbers would then not fit the canvas and the tables, so the call is dropped;
    // rebuild() ends with a refresh of its own.
    if (m_canvas->outputCount() != m_mixer.outputCount())
        return;
    m_filling = true;
    setWindowTitle(m_mixer.title());
    const bool shown = m_mixer.stripsShown() || m_mixer.groupsOnly();
    m_controls->setVisible(shown);
    m_viewport->setVisible(shown);
    m_noRouting->setVisible(!shown);
    // Section positions and widths come from the mixer and may differ from one page to the next,
    // so they are set again on every refresh.
    layoutSections();
    label(QStringLiteral("playerNameLabel"))->setText(m_mixer.strip(0).label);
    label(QStringLiteral("cueNumber"))->setText(m_mixer.cueNumberText());
    QLabel *file = label(QStringLiteral("chanFilePlaying"));
    file->setText(m_mixer.fileLabel());
    colour(file, QColor::fromRgb(m_mixer.fileLabelColour()));
    m_groupName->setText(m_mixer.groupLabel());
    colour(m_groupName, m_mixer.groupLabelBright() ? kLightGreen : QColor(0, 128, 0));
    lightButton(button(QStringLiteral("recallButton")), m_mixer.recallLit());
    lightButton(button(QStringLiteral("saveButton")), m_mixer.overwriteLit());
    lightButton(button(QStringLiteral("revertButton")), m_mixer.revertLit());
    for (int k = 0; k <= m_mixer.outputCount(); ++k)
        refreshStrip(k);
    refreshMeters();
    m_filling = false;
}

// Brings one strip up to date: 0 is the master, 1 and up are outputs. Numbers outside the canvas
// are ignored. Meter bars are not touched here, they belong to refreshMeters().
void RoutingMixerWindow::refreshStrip(int k)
{
    if (k < 0 || k > m_canvas->outputCount())
        return;
    const RoutingStrip &s = m_mixer.strip(k);
    if (k == 0) {
        // A locked master loses its fader and pan from view altogether; level, pan text and
        // buttons still follow the strip.
        const bool locked = m_mixer.masterLocked();
        m_masterFader->setLocked(locked);
        m_pan->setLocked(locked);
        m_masterFader->setVisible(!locked);
        m_pan->setVisible(!locked);
        m_masterFader->setKnobPixel(s.knobY);
        m_pan->setKnobPixel(s.panKnobX - rs::kPanLeft);
        m_masterLevel->setText(rs::levelText(s.level));
        m_panText->setText(rs::panText(int(s.pan)));
        lightButton(button(QStringLiteral("chanMute")), s.muted != 0, QColor(255, 60, 60));
        lightButton(button(QStringLiteral("chanSolo")), s.soloed != 0, QColor(255, 220, 0));
        return;
    }
    // A Shift move over 64 outputs touches 48 out of view in a window of 8 panels: they cost
    // nothing until they scroll in.
    if (!inView(k)) {
        m_stale[size_t(k)] = true;
        return;
    }
    m_stale[size_t(k)] = false;
    m_canvas->setKnob(k, s.knobY);
    m_canvas->setLevel(k, s.level);
    // The right output, with the even number, decides the look of the bus's link button. Any
    // nonzero value, -1 included, counts as linked, and m_linkShown spares a style change when the
    // state is the same.
    if (k % 2 == 0 && m_linkShown[size_t(k / 2)] != (s.linked != 0)) {
        m_linkShown[size_t(k / 2)] = s.linked != 0;
        lightButton(m_links[size_t(k / 2)], s.linked != 0, QColor(90, 200, 255));
    }
}

bool RoutingMixerWindow::inView(int k) const
{
    // Outputs 5 and 6 both give bus 3.
    const int bus = (k + 1) / 2;
    return bus >= m_firstInView && bus <= m_lastInView;
}

void RoutingMixerWindow::refreshMeters()
{
    if (m_canvas->outputCount() != m_mixer.outputCount())
        return;
    const RoutingStrip &m = m_mixer.strip(0);
    static_cast<MeterBar *>(m_masterMeter)->set(m.meterHeight, m.meterHeightRight);
    const bool none = m_mixer.noMeters();
    // The visible range may run past the last bus (panel 5 of 4 on an exact edge) or be empty, so
    // it is cut to panels that exist.
    const int first = std::max(m_mixer.firstVisiblePanel(), 1);
    const int last = std::min(m_mixer.lastVisiblePanel(), m_mixer.busPanelCount());
    for (int b = first; b <= last; ++b)
        for (int k : { 2 * b - 1, 2 * b })
            m_canvas->setMeter(k, m_mixer.strip(k).meterHeight, none);
}

void RoutingMixerWindow::openNameBox()
{
    // In mode 2 the box starts from the stored name of the shown group, otherwise from the text on
    // the label. The mode has to be set before the mixer asks for the box, or the editingFinished
    // handler throws the name away.
    m_nameBox->setText(m_mixer.nameEditMode() == 2 ? m_mixer.groupList().name(m_mixer.shownGroup())
                                                   : m_mixer.groupLabel());
    m_nameBox->selectAll();
    m_nameBox->show();
    m_nameBox->setFocus();
}

void RoutingMixerWindow::setBlinking(bool running)
{
    if (running)
        m_nameTimer->start();
    else
        m_nameTimer->stop();
}

void RoutingMixerWindow::takeTypedLevel(int k)
{
    QLineEdit *box = levelBox(k);
    // As with the name box, hiding can bring editingFinished back; the hidden box then ends the
    // second call, and the level is taken once.
    if (!box || !box->isVisible())
        return;
    const QString typed = box->text();
    box->hide();
    m_mixer.typeOutputLevel(k, typed);
}

void RoutingMixerWindow::openLevelBox(int k)
{
    QLineEdit *box = levelBox(k);
    if (!box)
        return;
    box->setText(m_canvas->levelText(k));
    box->selectAll();
    // Shown before it gets the focus, since a hidden widget cannot take keyboard input.
    box->show();
    box->setFocus();
}

void RoutingMixerWindow::showGroupMenu(QPoint at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuAvailRoutingGroups"));
    menu.addAction(QStringLiteral("Available Groups"))->setEnabled(false);
    menu.addSeparator();
    for (const QString &name : m_mixer.groupMenu())
        menu.addAction(name);
    // exec() runs its own event loop until the menu closes and returns null when nothing was
    // picked. The disabled heading cannot be picked, and the mixer recognises the group by the
    // text of the entry.
    if (QAction *picked = menu.exec(at))
        m_mixer.groupMenuClick(picked->text());
}

bool RoutingMixerWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only presses, releases and double clicks are looked at: the master fader's paint
    // events of a drag pass here too.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    if (watched == m_masterFader && type == QEvent::MouseButtonPress) {
        // The filter sees the press before the fader does, so pressMaster() comes ahead of the
        // first knobMoved. A press beside the knob is no grab. The event is not consumed here, or
        // the fader could not start its drag.
        if (m_masterFader->onKnob(static_cast<QMouseEvent *>(event)->position().toPoint()))
            m_mixer.pressMaster();
    } else if (watched == m_masterFader && type == QEvent::MouseButtonRelease) {
        m_mixer.releaseMaster();
    } else if (watched == m_panText && type == QEvent::MouseButtonDblClick) {
        m_mixer.centreMasterPan();
        return true;
    } else if (watched == m_groupName && type == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            showGroupMenu(mouse->globalPosition().toPoint());
        // Releases of the other buttons are consumed too, though they open no menu.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RoutingMixerWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The callback is optional and runs last, after the base class has dealt with the event.
    if (m_closed)
        m_closed();
}

QLineEdit *RoutingMixerWindow::levelBox(int k) const
{
    // Element 0 exists but stays null, as the master has no level box; callers have to test the
    // result.
    return k > 0 && size_t(k) < m_boxes.size() ? m_boxes[size_t(k)] : nullptr;
}

QToolButton *RoutingMixerWindow::button(const QString &name) const
{
    // Finds by object name, and callers use the result without a null test, so names here and in
    // the build methods must agree. The link buttons all share one name and are therefore reached
    // through m_links.
    return findChild<QToolButton *>(name);
}

QLabel *RoutingMixerWindow::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

int RoutingMixerWindow::meterHeight(int k) const
{
    // -1 is the master's left bar and any lower number its right one; from 0 up the canvas
    // answers.
    if (k < 0)
        return k == -1 ? static_cast<MeterBar *>(m_masterMeter)->left()
                       : static_cast<MeterBar *>(m_masterMeter)->right();
    return m_canvas->meterHeight(k);
}

} // namespace kvx

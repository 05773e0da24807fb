#include "audio/routing_mixer/ui/routing_mixer_window.h"

#include "audio/routing_mixer/routing_mixer.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "audio/routing_mixer/ui/routing_mixer_art.h"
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
constexpr int kClientHeight = 289;
const QColor kBack(40, 40, 48);
const QColor kLightGreen(128, 255, 128);
const QColor kGrey(192, 192, 192);

// One meter: the bar grows up from the bottom row, red at the top, yellow, then green; on
// the group page it shows no meter at all.
class MeterBar : public QWidget
{
public:
    MeterBar(int bars, QWidget *parent)
        : QWidget(parent)
        , m_bars(bars)
    {
        setFixedSize(bars == 2 ? 9 : 5, 169);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void set(int left, int right, bool none)
    {
        if (left == m_left && right == m_right && none == m_none)
            return;
        m_left = left;
        m_right = right;
        m_none = none;
        update();
    }
    int left() const { return m_left; }
    int right() const { return m_right; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_none) {
            // No player on the group page: a greyed, hatched face instead of a meter.
            p.fillRect(rect(), QColor(72, 72, 80));
            p.fillRect(rect(), QBrush(QColor(100, 100, 108), Qt::BDiagPattern));
            return;
        }
        p.fillRect(rect(), Qt::black);
        bar(p, 1, m_left);
        if (m_bars == 2)
            bar(p, 5, m_right);
    }

private:
    static void bar(QPainter &p, int x, int h)
    {
        // Rows 167 - h .. 166 show the bottom h rows of the lit bar (rows 1-3 red, 4-50
        // yellow, 51-166 green), one band of each colour the bar reaches.
        const int top = 167 - h;
        const struct
        {
            int first, last;
            QColor colour;
        } bands[] = { { 1, 3, Qt::red }, { 4, 50, Qt::yellow }, { 51, 166, Qt::green } };
        for (const auto &b : bands) {
            const int from = std::max(b.first, top);
            if (from <= b.last)
                p.fillRect(x, from, 3, b.last - from + 1, b.colour);
        }
    }
    int m_bars;
    int m_left = 0;
    int m_right = 0;
    bool m_none = false;
};

// An output's level text: opaque on its panel's face, so that the panel is not painted again
// under it, and laid out once per text, as a Shift drag rewrites 64 of them at each move.
class LevelLabel : public QLabel
{
public:
    LevelLabel(QColor face, QWidget *parent)
        : QLabel(parent)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, face);
        setPalette(pal);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Every output's label has the same font: one layout per level text serves them all.
        static QHash<QString, QStaticText> laidOut;
        auto it = laidOut.find(text());
        if (it == laidOut.end()) {
            if (laidOut.size() > 4096)
                laidOut.clear();
            QStaticText laid(text());
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), font());
            it = laidOut.insert(text(), laid);
        }
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QSizeF size = it->size();
        p.drawStaticText(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                         *it);
    }
};

// A label's colour names what it shows; on the window's dark face it is kept, or moved in
// lightness with its hue kept until it reads. The labels are small: thin strokes
// anti-aliased into the face never reach their full colour, so they aim higher.
void colour(QLabel *l, QColor c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, readableTextColour(kBack, c, kReadableContrast + 1.5));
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
    if (was.isValid() && was.toBool() == lit)
        return;
    b->setProperty("lit", lit);
    b->setStyleSheet(lit ? QStringLiteral("background:%1;color:black;").arg(on.name())
                         : QStringLiteral("background:#707078;color:white;"));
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
    m_viewport = new QWidget(this);
    m_viewport->setObjectName(QStringLiteral("slideCanvas"));
    m_canvas = new QWidget(m_viewport);
    m_canvas->setObjectName(QStringLiteral("routingCanvas"));
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(QStringLiteral("hscroll1"));
    m_scroll->setSingleStep(kPanelWidth);
    m_scroll->setPageStep(4 * kPanelWidth);
    connect(m_scroll, &QScrollBar::valueChanged, this, &RoutingMixerWindow::scrollTo);
    m_nameTimer = new QTimer(this);
    m_nameTimer->setInterval(300);
    connect(m_nameTimer, &QTimer::timeout, this, [this] { m_mixer.nameTimerTick(); });
    resize(1040, kClientHeight);
    // The mixer tells this window of its changes while the window exists.
    m_mixer.view = this;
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
    m_masterFader->installEventFilter(this);
    connect(m_masterFader, &KnobCanvas::knobMoved, this, [this](int y) { m_mixer.moveMaster(y); });
    m_masterMeter = new MeterBar(2, m_master);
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
    m_nameBox = new QLineEdit(m_controls);
    m_nameBox->setObjectName(QStringLiteral("groupNameChange"));
    m_nameBox->setGeometry(2, 20, 100, 18);
    m_nameBox->hide();
    connect(m_nameBox, &QLineEdit::editingFinished, this, [this] {
        if (!m_nameBox->isVisible() || m_mixer.nameEditMode() == 0)
            return;
        const QString name = m_nameBox->text();
        m_nameBox->hide();
        m_mixer.commitGroupName(name);
    });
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
        RoutingMixer *mixer = &m_mixer;
        connect(button, &QToolButton::pressed, this, [mixer, action] { (mixer->*action)(); });
    }
}

QWidget *RoutingMixerWindow::buildPanel(int bus)
{
    auto *panel = new QWidget(m_canvas);
    panel->setObjectName(QStringLiteral("routingPanel%1").arg(bus));
    panel->setGeometry((bus - 1) * kPanelWidth, 0, kPanelWidth, kStripHeight);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, bus % 2 ? QColor(52, 52, 60) : QColor(46, 46, 54));
    panel->setPalette(pal);
    text(QStringLiteral("busName"), m_mixer.strip(2 * bus - 1).label, QRect(3, 2, 98, 18), kGrey,
         panel);
    auto *link = pictureButton(QStringLiteral("buttonLink"), QStringLiteral("LINK"),
                               QRect(35, 45, 34, 17), panel);
    lightButton(link, false);
    connect(link, &QToolButton::pressed, this, [this, bus] { m_mixer.toggleLink(bus); });
    m_links[size_t(bus)] = link;
    for (int side = 0; side < 2; ++side) {
        const int k = 2 * bus - 1 + side;
        const int dx = side * 48;
        text(QStringLiteral("outNameLabel"), m_mixer.strip(k).outputName,
             QRect(5 + dx - side, 248, 45, 17), kGrey, panel);
        OutputStrip &o = m_outputs[size_t(k)];
        o.level = new LevelLabel(pal.color(QPalette::Window), panel);
        o.level->setObjectName(QStringLiteral("dbLevelLabel"));
        // A fixed size: a new text then asks the panel for no new layout.
        o.level->setFixedSize(35, 13);
        o.level->move(10 + dx, 24);
        QFont small = o.level->font();
        small.setPixelSize(10);
        o.level->setFont(small);
        colour(o.level, kLightGreen);
        o.level->installEventFilter(this);
        o.box = new QLineEdit(panel);
        o.box->setObjectName(QStringLiteral("dbEdit"));
        o.box->setGeometry(8 + dx, 24, 40, 19);
        o.box->hide();
        connect(o.box, &QLineEdit::editingFinished, this, [this, k] { takeTypedLevel(k); });
        o.fader = new KnobCanvas(routingart::fader(), KnobCanvas::Axis::Vertical, QPoint(4, 0),
                                 rs::kFaderTravel, panel);
        o.fader->setObjectName(QStringLiteral("fadermask"));
        o.fader->setAttribute(Qt::WA_OpaquePaintEvent); // its picture covers it
        o.fader->move(14 + dx, 69);
        o.fader->setProperty("strip", k);
        o.fader->installEventFilter(this);
        connect(o.fader, &KnobCanvas::knobMoved, this,
                [this, k](int y) { m_mixer.moveOutput(k, y); });
        o.meter = new MeterBar(1, panel);
        o.meter->setObjectName(QStringLiteral("levelMeterMask"));
        o.meter->move(44 + dx, 71);
    }
    return panel;
}

void RoutingMixerWindow::rebuild()
{
    for (QWidget *p : m_panels)
        delete p;
    const int buses = m_mixer.busPanelCount();
    m_panels.assign(size_t(buses + 1), nullptr);
    m_links.assign(size_t(buses + 1), nullptr);
    m_linkShown.assign(size_t(buses + 1), false);
    m_outputs.assign(size_t(2 * buses + 1), OutputStrip {});
    for (int b = 1; b <= buses; ++b)
        m_panels[size_t(b)] = buildPanel(b);
    m_canvas->setGeometry(0, 0, buses * kPanelWidth, kStripHeight);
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
    const int viewport = std::max(width() - m_mixer.leftSectionWidth(), 0);
    m_viewport->resize(viewport, kStripHeight);
    m_scroll->setGeometry(0, 272, width(), 17);
    m_scroll->setRange(0, std::max(m_canvas->width() - viewport, 0));
    scrollTo(m_scroll->value());
    if (!m_mixer.stripsShown()) {
        // Centred in the space right of the master strip.
        const int inner = kPanelWidth;
        m_noRouting->move((width() - inner) / 2 + inner - m_noRouting->width() / 2, 115);
    }
}

void RoutingMixerWindow::scrollTo(int value)
{
    m_canvas->move(-value, 0);
    const rs::PanelRange r = rs::visiblePanels(-value, m_viewport->width());
    m_mixer.setVisiblePanels(r.first, r.last);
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
    if (int(m_outputs.size()) != m_mixer.outputCount() + 1)
        return;
    m_filling = true;
    setWindowTitle(m_mixer.title());
    const bool shown = m_mixer.stripsShown() || m_mixer.groupsOnly();
    m_controls->setVisible(shown);
    m_viewport->setVisible(shown);
    m_noRouting->setVisible(!shown);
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

void RoutingMixerWindow::refreshStrip(int k)
{
    if (k < 0 || k >= int(m_outputs.size()))
        return;
    const RoutingStrip &s = m_mixer.strip(k);
    if (k == 0) {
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
    OutputStrip &o = m_outputs[size_t(k)];
    if (o.fader->knobPixel() != s.knobY)
        o.fader->setKnobPixel(s.knobY);
    const QString t = rs::levelText(s.level);
    if (o.level->text() != t)
        o.level->setText(t);
    if (k % 2 == 0 && m_linkShown[size_t(k / 2)] != (s.linked != 0)) {
        m_linkShown[size_t(k / 2)] = s.linked != 0;
        lightButton(m_links[size_t(k / 2)], s.linked != 0, QColor(90, 200, 255));
    }
}

void RoutingMixerWindow::refreshMeters()
{
    if (int(m_outputs.size()) != m_mixer.outputCount() + 1)
        return;
    const RoutingStrip &m = m_mixer.strip(0);
    static_cast<MeterBar *>(m_masterMeter)->set(m.meterHeight, m.meterHeightRight, false);
    const bool none = m_mixer.noMeters();
    const int first = std::max(m_mixer.firstVisiblePanel(), 1);
    const int last = std::min(m_mixer.lastVisiblePanel(), m_mixer.busPanelCount());
    for (int b = first; b <= last; ++b)
        for (int k : { 2 * b - 1, 2 * b })
            static_cast<MeterBar *>(m_outputs[size_t(k)].meter)
                ->set(m_mixer.strip(k).meterHeight, 0, none);
}

void RoutingMixerWindow::openNameBox()
{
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
    OutputStrip &o = m_outputs[size_t(k)];
    if (!o.box->isVisible())
        return;
    const QString typed = o.box->text();
    o.box->hide();
    m_mixer.typeOutputLevel(k, typed);
}

void RoutingMixerWindow::showGroupMenu(QPoint at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuAvailRoutingGroups"));
    menu.addAction(QStringLiteral("Available Groups"))->setEnabled(false);
    menu.addSeparator();
    for (const QString &name : m_mixer.groupMenu())
        menu.addAction(name);
    if (QAction *picked = menu.exec(at))
        m_mixer.groupMenuClick(picked->text());
}

bool RoutingMixerWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only presses, releases and double clicks are looked at: the faders' and labels' paint
    // events of a drag over every output pass here too.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    if (watched == m_masterFader && type == QEvent::MouseButtonPress) {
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
        return true;
    } else if (auto *canvas = qobject_cast<KnobCanvas *>(watched);
               canvas && canvas->property("strip").isValid()) {
        const int k = canvas->property("strip").toInt();
        auto *mouse = dynamic_cast<QMouseEvent *>(event);
        if (!mouse)
            return false;
        if (type == QEvent::MouseButtonPress && canvas->onKnob(mouse->position().toPoint()))
            m_mixer.pressOutput(k, mouse->modifiers() == Qt::ShiftModifier);
        else if (type == QEvent::MouseButtonRelease)
            m_mixer.releaseOutput(k);
    } else if (type == QEvent::MouseButtonDblClick) {
        for (size_t k = 1; k < m_outputs.size(); ++k) {
            if (m_outputs[k].level != watched)
                continue;
            QLineEdit *box = m_outputs[k].box;
            box->setText(m_outputs[k].level->text());
            box->selectAll();
            box->show();
            box->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RoutingMixerWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (m_closed)
        m_closed();
}

KnobCanvas *RoutingMixerWindow::fader(int k) const
{
    if (k == 0)
        return m_masterFader;
    return k > 0 && size_t(k) < m_outputs.size() ? m_outputs[size_t(k)].fader : nullptr;
}

QLabel *RoutingMixerWindow::levelLabel(int k) const
{
    if (k == 0)
        return m_masterLevel;
    return k > 0 && size_t(k) < m_outputs.size() ? m_outputs[size_t(k)].level : nullptr;
}

QLineEdit *RoutingMixerWindow::levelBox(int k) const
{
    return k > 0 && size_t(k) < m_outputs.size() ? m_outputs[size_t(k)].box : nullptr;
}

QToolButton *RoutingMixerWindow::button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

QLabel *RoutingMixerWindow::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

QWidget *RoutingMixerWindow::panel(int bus) const
{
    return bus > 0 && size_t(bus) < m_panels.size() ? m_panels[size_t(bus)] : nullptr;
}

int RoutingMixerWindow::meterHeight(int k) const
{
    if (k < 0)
        return k == -1 ? static_cast<MeterBar *>(m_masterMeter)->left()
                       : static_cast<MeterBar *>(m_masterMeter)->right();
    return k > 0 && size_t(k) < m_outputs.size()
        ? static_cast<MeterBar *>(m_outputs[size_t(k)].meter)->left()
        : 0;
}

} // namespace kvx

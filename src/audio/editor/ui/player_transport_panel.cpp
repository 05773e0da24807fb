/*
 * Draws four transport buttons, a file label, a time label and a progress bar over a
 * PlayerAudition, and keeps no playback state of its own. Input goes one way: button presses and
 * mouse events on the bar become calls on the audition. Display goes the other way: refresh()
 * reads the audition's view and copies it into the widgets, so a change shows only after the next
 * refresh(). The audition is held by reference and must outlive the panel's use of it.
 */
#include "audio/editor/ui/player_transport_panel.h"

#include "audio/editor/player_audition.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

namespace kvx {

namespace {

// The order matters: transportPicture() uses the value as an index into its colour table, so a new
// shape needs a colour at the same position.
enum class Shape { Play, Pause, Stop, Loop };

// The transport pictures: a lit one in its colour, an idle one grey.
QIcon transportPicture(Shape shape, bool lit)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[]
        = { QColor(0, 200, 0), QColor(255, 200, 0), QColor(220, 0, 0), QColor(0, 140, 255) };
    const QColor c = lit ? colours[int(shape)] : QColor(150, 150, 150);
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(c);
    switch (shape) {
    case Shape::Play: {
        QPainterPath path;
        path.moveTo(6, 4);
        path.lineTo(20, 12);
        path.lineTo(6, 20);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Shape::Pause:
        p.drawRect(5, 4, 5, 16);
        p.drawRect(14, 4, 5, 16);
        break;
    case Shape::Stop:
        p.drawRect(5, 5, 14, 14);
        break;
    case Shape::Loop:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 3));
        // Qt counts arc angles in sixteenths of a degree: the arc starts at 60 degrees and runs
        // 300 counter-clockwise, leaving a gap between 0 and 60.
        p.drawArc(4, 4, 16, 16, 60 * 16, 300 * 16);
        break;
    }
    return QIcon(pm);
}

void showPicture(QToolButton *b, Shape shape, bool lit)
{
    // The button's "lit" property remembers what was last drawn. It is not set before the first
    // call, so that call draws even an idle picture; later calls draw only on a change.
    if (b->property("lit").isValid() && b->property("lit").toBool() == lit)
        return;
    b->setProperty("lit", lit);
    b->setIcon(transportPicture(shape, lit));
}

} // namespace

PlayerTransportPanel::PlayerTransportPanel(PlayerAudition &audition, QWidget *parent)
    : QWidget(parent)
    , m_audition(audition)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_play = addButton(QStringLiteral("playButton"), QStringLiteral("Play"));
    m_pause = addButton(QStringLiteral("pauseButton"), QStringLiteral("Pause"));
    m_stop = addButton(QStringLiteral("stopButton"), QStringLiteral("Stop"));
    m_loop = addButton(QStringLiteral("loopButton"), QStringLiteral("Cancel Loops"));
    int column = 0;
    for (QToolButton *b : { m_play, m_pause, m_stop, m_loop })
        grid->addWidget(b, 0, column++);
    connect(m_play, &QToolButton::pressed, this, [this] { m_audition.playPlayer(); });
    connect(m_pause, &QToolButton::pressed, this, [this] { m_audition.pausePlayer(); });
    connect(m_stop, &QToolButton::pressed, this, [this] { m_audition.stopAudition(); });
    connect(m_loop, &QToolButton::pressed, this, [this] { m_audition.cancelAuditionLoops(); });

    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("playerFilePlaying"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("playerTime"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("fileprogress"));
    m_bar->setTextVisible(false);
    m_bar->setMinimum(0);
    m_bar->installEventFilter(this);
    grid->addWidget(m_file, 0, column, 1, 1);
    grid->addWidget(m_time, 0, column + 1);
    // After the loop column is 4, so the labels take columns 4 and 5 and the bar spans all 6 below
    // them.
    grid->addWidget(m_bar, 1, 0, 1, column + 2);
    refresh();
}

QToolButton *PlayerTransportPanel::addButton(const QString &name, const QString &tip)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    return b;
}

QToolButton *PlayerTransportPanel::button(const QString &name) const
{
    // Searches the panel's children by the object name given in addButton(); an unknown name gives
    // null.
    return findChild<QToolButton *>(name);
}

void PlayerTransportPanel::refresh()
{
    const TransportView &v = m_audition.view();
    showPicture(m_play, Shape::Play, v.playLit);
    showPicture(m_pause, Shape::Pause, v.pauseLit);
    showPicture(m_stop, Shape::Stop, v.stopLit);
    showPicture(m_loop, Shape::Loop, v.loopLit);
    if (m_file->text() != v.filePlaying)
        m_file->setText(v.filePlaying);
    m_time->setText(v.timeText);
    // The bar counts in frames; a long file is scaled into the bar's int range.
    const int64_t maximum = std::max<int64_t>(v.barMaximum, 0);
    // Example: 5,000,000,000 frames give 2 + 1 = 3, so the bar's maximum becomes 1,666,666,666.
    const int64_t scale = maximum > INT32_MAX ? maximum / INT32_MAX + 1 : 1;
    // A maximum of 0 would turn the bar into a busy indicator: an empty bar instead.
    const int barMaximum = std::max(1, int(maximum / scale));
    // The maximum goes in before the value, because QProgressBar ignores a value outside its
    // current range.
    if (m_bar->maximum() != barMaximum)
        m_bar->setMaximum(barMaximum);
    // Clamped in frames first, then divided by the same scale, so the result cannot exceed the
    // bar's maximum.
    m_bar->setValue(int(std::clamp<int64_t>(v.barValue, 0, maximum) / scale));
}

bool PlayerTransportPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bar) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove
            || type == QEvent::MouseButtonRelease) {
            // The position is relative to the bar, and a drag can carry it below 0 or past the
            // width; it is passed on unclamped.
            const double x = static_cast<QMouseEvent *>(event)->position().x();
            const double width = m_bar->width();
            if (type == QEvent::MouseButtonPress)
                m_audition.seekPressed(x, width);
            else if (type == QEvent::MouseMove)
                m_audition.seekMoved(x, width);
            else
                m_audition.seekReleased();
            // Consumes the event, so the bar itself does not handle it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kvx

/*
 * Shows the master level on a vertical fader with a decibel scale and as text. A move by the user
 * goes through faderMoved to SystemLevel, and the text is written from the level that comes back.
 * Changes from elsewhere come in through updateSysLevel, which moves the fader with its signals
 * blocked so that nothing is sent back. The scale marks are placed again whenever the fader is
 * shown or resized.
 */
#include "audio/overview/ui/system_level_window.h"

#include "audio/overview/system_level.h"
#include "show/conversions.h"
#include "widgets/fader_direction.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

namespace kvx {

SystemLevelWindow::SystemLevelWindow(SystemLevel &level, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_level(level)
{
    setWindowTitle(QStringLiteral(" System Level"));
    setObjectName(QStringLiteral("systemLevel"));
    QFont tahoma(QStringLiteral("Tahoma"));

    auto *frame = new QGroupBox(QStringLiteral("dBFS"), this);
    frame->setFont(tahoma);
    auto *grid = new QGridLayout(frame);
    m_fader = new QSlider(Qt::Vertical, frame);
    m_fader->setObjectName(QStringLiteral("sysLevel"));
    m_fader->setRange(0, 100);
    // Position 0 is the top of the fader (0 dB).
    setMinimumAtTop(m_fader, true);
    m_fader->setMinimumHeight(220);
    grid->addWidget(m_fader, 0, 0);
    // The scale follows the fader law, so its marks are not evenly spaced: -40 sits at
    // position 79.5, -80 near 94.6. They are placed beside the handle's centre for each.
    m_scale = new QWidget(frame);
    m_scale->setMinimumWidth(36);
    grid->addWidget(m_scale, 0, 1);
    // The label text is also the data: placeMarks parses it as a number to find the mark's height.
    for (const char *mark : { "0", "-10", "-20", "-30", "-40", "-80" }) {
        auto *l = new QLabel(QString::fromLatin1(mark), m_scale);
        l->setFont(tahoma);
        l->adjustSize();
        m_marks.push_back(l);
    }
    auto *unit = new QLabel(QStringLiteral("dB"), frame);
    unit->setFont(tahoma);
    grid->addWidget(unit, 1, 1);
    // The fader's height is settled by the layout, so the marks wait for its show and resize
    // events.
    m_fader->installEventFilter(this);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("outLevel"));
    m_text->setReadOnly(true);
    m_text->setAlignment(Qt::AlignCenter);

    auto *box = new QVBoxLayout(this);
    box->addWidget(frame);
    box->addWidget(m_text);

    // A drag reports every position it passes; setting the value from code does not.
    connect(m_fader, &QSlider::valueChanged, this, &SystemLevelWindow::faderMoved);
    // Takes the starting level without writing to it, although valueChanged is already connected.
    updateSysLevel();
    // The keys move the fader as soon as the window is active.
    setFocusProxy(m_fader);
    m_fader->setFocus();
}

bool SystemLevelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fader && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeMarks();
    // The event is only observed; the fader still receives it.
    return QWidget::eventFilter(watched, event);
}

void SystemLevelWindow::placeMarks()
{
    QStyleOptionSlider opt;
    opt.initFrom(m_fader);
    opt.orientation = Qt::Vertical;
    opt.minimum = m_fader->minimum();
    opt.maximum = m_fader->maximum();
    const QRect handle = m_fader->style()->subControlRect(QStyle::CC_Slider, &opt,
                                                          QStyle::SC_SliderHandle, m_fader);
    // The handle's centre travels the fader's height less one handle.
    const int span = m_fader->height() - handle.height();
    for (QLabel *l : m_marks) {
        // dbToFader gives positions as negative numbers, hence the sign change. With a 220 pixel
        // fader and a 20 pixel handle, -40 at position 79.5 lands about 10 + 159 = 169 pixels
        // down, and 0 lands at 10.
        const double position = -double(conversions::dbToFader(l->text().toFloat()));
        const int y = int(handle.height() / 2 + position / 100.0 * span);
        // Fader and scale are siblings, so the point is mapped through the window they share.
        const QPoint at = m_scale->mapFrom(this, m_fader->mapTo(this, QPoint(0, y)));
        l->move(0, at.y() - l->height() / 2);
    }
}

void SystemLevelWindow::updateSysLevel()
{
    const float db = m_level.level();
    // Without the blocker setValue would call faderMoved, and a level between two whole positions
    // could be overwritten by a rounded one.
    const QSignalBlocker quiet(m_fader);
    m_fader->setValue(SystemLevel::levelPosition(db));
    m_text->setText(SystemLevel::levelText(db));
}

void SystemLevelWindow::faderMoved(int position)
{
    m_text->setText(SystemLevel::levelText(m_level.moveFader(position)));
}

void SystemLevelWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace kvx

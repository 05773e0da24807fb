#include "audio/overview/ui/system_level_window.h"

#include "audio/overview/system_level.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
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
    m_fader->setInvertedAppearance(true);
    m_fader->setMinimumHeight(220);
    grid->addWidget(m_fader, 0, 0, 6, 1);
    // The scale follows the fader law: -40 sits at position 80, -80 near 94.6.
    const char *marks[] = { "0", "-10", "-20", "-30", "-40", "-80" };
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(QString::fromLatin1(marks[i]), frame);
        l->setFont(tahoma);
        grid->addWidget(l, i, 1, Qt::AlignTop);
    }
    auto *unit = new QLabel(QStringLiteral("dB"), frame);
    unit->setFont(tahoma);
    grid->addWidget(unit, 6, 1);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("outLevel"));
    m_text->setReadOnly(true);
    m_text->setAlignment(Qt::AlignCenter);

    auto *box = new QVBoxLayout(this);
    box->addWidget(frame);
    box->addWidget(m_text);

    // A drag reports every position it passes; setting the value from code does not.
    connect(m_fader, &QSlider::valueChanged, this, &SystemLevelWindow::faderMoved);
    updateSysLevel();
    // The keys move the fader as soon as the window is active.
    setFocusProxy(m_fader);
    m_fader->setFocus();
}

void SystemLevelWindow::updateSysLevel()
{
    const float db = m_level.level();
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

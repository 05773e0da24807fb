/*
 * Builds the mixer window and links it to LiveMixer in both directions: callbacks set in the mixer
 * repaint the strips, the master section and the caption, while the scroll bar and the Esc key
 * call into the mixer. relayout() runs at construction, on a resize and when the mixer's mode has
 * changed. The mixer must outlive the window, because the destructor still writes to it.
 */
#include "audio/live_mixer/ui/live_mixer_window.h"

#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/ui/live_mixer_master.h"
#include "audio/live_mixer/ui/live_mixer_strip_area.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace kvx {

LiveMixerWindow::LiveMixerWindow(LiveMixer &mixer, QWidget *parent)
    : QWidget(parent)
    , m_mixer(mixer)
    , m_master(new LiveMixerMaster(mixer, this))
    , m_area(new LiveMixerStripArea(mixer, this))
    , m_scroll(new QScrollBar(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("playerMixer"));
    setWindowTitle(mixer.caption());
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(livemixer::kClientHeight);
    setMinimumWidth(livemixer::kMasterWidth + livemixer::kNarrowStrip);
    resize(1000, livemixer::kClientHeight);
    m_master->move(0, 0);
    m_mixer.view = this;
    // For strip 0 the layout is redone first if the mode differs from the one last laid out, so
    // the strips are then painted at the new width.
    m_mixer.stripChanged = [area = m_area, this](int s) {
        if (s == 0 && m_narrowShown != m_mixer.narrowMode())
            relayout();
        area->updateStrip(s);
    };
    m_mixer.metersChanged = [area = m_area] {
        area->updateMeters();
    };
    m_mixer.masterChanged = [master = m_master] {
        master->update();
    };
    m_mixer.captionChanged = [this] {
        showCaption();
    };
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_mixer.scrollMixerStrips(value);
        m_area->updateAll();
    });
    relayout();
}

LiveMixerWindow::~LiveMixerWindow()
{
    // If another view has registered since, the callbacks belong to it and must stay.
    if (m_mixer.view == this) {
        m_mixer.stripChanged = nullptr;
        m_mixer.metersChanged = m_mixer.masterChanged = m_mixer.captionChanged = nullptr;
        m_mixer.view = nullptr;
    }
}

void LiveMixerWindow::relayout()
{
    m_narrowShown = m_mixer.narrowMode();
    m_mixer.layoutMixer(width());
    m_area->setGeometry(livemixer::kMasterWidth, 0, m_mixer.viewportWidth(),
                        livemixer::kStripHeight);
    m_scroll->setGeometry(0, livemixer::kStripHeight, width(),
                          livemixer::kClientHeight - livemixer::kStripHeight);
    const int w = livemixer::stripWidth(m_mixer.narrowMode());
    // Without this, setRange() and setValue() could emit valueChanged and send a scroll back into
    // the mixer halfway through the layout.
    const QSignalBlocker block(m_scroll);
    m_scroll->setRange(0, m_mixer.scrollMaximum());
    m_scroll->setSingleStep(w);
    m_scroll->setPageStep(8 * w);
    m_scroll->setValue(m_mixer.scrollValue());
    m_master->update();
    m_area->updateAll();
}

void LiveMixerWindow::showCaption()
{
    setWindowTitle(m_mixer.caption());
    if (parentWidget())
        parentWidget()->setWindowTitle(m_mixer.caption());
}

void LiveMixerWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void LiveMixerWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        m_mixer.stopEverything();
    else
        QWidget::keyPressEvent(event);
}

void LiveMixerWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (m_closed)
        m_closed();
}

} // namespace kvx

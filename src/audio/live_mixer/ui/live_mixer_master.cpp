/*
 * Paints the master buttons from the mixer's state and turns mouse presses into calls on the
 * mixer. A button is known by its MasterButton value, which also indexes the captions, the
 * rectangles, the tips and the lit states. A press stores the button in m_held and acts at once,
 * except Restore, which waits for the release. The release clears m_held and tells the mixer to
 * drop its pressed indicator. The widget keeps no on/off state of its own.
 */
#include "audio/live_mixer/ui/live_mixer_master.h"

#include "audio/live_mixer/live_mixer.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace kvx {

using livemixer::MasterButton;

namespace {

// One caption per MasterButton value, in the enum's order.
const char *const kCaptions[livemixer::kMasterButtons] = {
    "W", "N", "LINK", "SAVE", "REST", "CUE", "M", "S", "+",
};

} // namespace

LiveMixerMaster::LiveMixerMaster(LiveMixer &mixer, QWidget *parent)
    : QWidget(parent)
    , m_mixer(mixer)
{
    setFixedSize(livemixer::kMasterWidth, livemixer::kStripHeight);
}

int LiveMixerMaster::buttonAt(QPoint point) const
{
    for (int b = 0; b < livemixer::kMasterButtons; ++b)
        if (livemixer::masterButtonRect(MasterButton(b)).contains(point))
            return b;
    return -1;
}

void LiveMixerMaster::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(64, 64, 72));
    // Also in enum order. Save, Restore and Create Cue have no lasting state, so they light only
    // through pressedShown.
    const bool on[livemixer::kMasterButtons] = {
        !m_mixer.narrowMode(),
        m_mixer.narrowMode(),
        m_mixer.linkOn(),
        false,
        false,
        false,
        m_mixer.masterMuteShown(),
        m_mixer.masterSoloShown(),
        m_mixer.soloAddShown(),
    };
    for (int b = 0; b < livemixer::kMasterButtons; ++b) {
        const QRect r = livemixer::masterButtonRect(MasterButton(b));
        const bool lit = on[b] || m_mixer.pressedShown(MasterButton(b));
        p.fillRect(r, lit ? QColor(255, 200, 60) : QColor(110, 110, 120));
        p.setPen(lit ? Qt::black : Qt::white);
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(b == int(MasterButton::Mute) || b == int(MasterButton::Solo) ? 9.75 : 6);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(kCaptions[b]));
    }
}

void LiveMixerMaster::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_held = buttonAt(event->position().toPoint());
    // A press between the buttons gives -1, which matches no case, so nothing happens beyond the
    // repaint.
    switch (MasterButton(m_held)) {
    case MasterButton::Wide:
        m_mixer.showWide();
        break;
    case MasterButton::Narrow:
        m_mixer.showNarrow();
        break;
    case MasterButton::Link:
        m_mixer.toggleLink();
        break;
    case MasterButton::Save:
        // The indicator set here stays on until the mouse release calls releaseMaster.
        m_mixer.pressMaster(MasterButton::Save);
        m_mixer.saveMixerChanges();
        break;
    case MasterButton::Restore:
        // Only lights the button; sliding off it before letting go cancels the restore.
        m_mixer.pressMaster(MasterButton::Restore);
        break;
    case MasterButton::CreateCue:
        m_mixer.pressMaster(MasterButton::CreateCue);
        m_mixer.createMixerCue();
        break;
    case MasterButton::Mute:
        m_mixer.resetAllMutes();
        break;
    case MasterButton::Solo:
        m_mixer.resetAllSolos();
        break;
    case MasterButton::Add:
        m_mixer.toggleSoloAddMode();
        break;
    }
    update();
}

void LiveMixerMaster::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Restore acts on a completed click only.
    if (m_held == int(MasterButton::Restore) && buttonAt(event->position().toPoint()) == m_held)
        m_mixer.restoreMixerAll();
    // Runs for a left release wherever the pointer is, so a press that ended off its button does
    // not leave the indicator lit.
    m_held = -1;
    m_mixer.releaseMaster();
    update();
}

bool LiveMixerMaster::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = dynamic_cast<QHelpEvent *>(event);
        const int b = help ? buttonAt(help->pos()) : -1;
        if (b >= 0)
            QToolTip::showText(help->globalPos(),
                               QString::fromLatin1(livemixer::masterButtonTip(MasterButton(b))),
                               this);
        else
            QToolTip::hideText();
        // Reported as handled even between buttons, so QWidget's own tool tip handling does not
        // run.
        return true;
    }
    return QWidget::event(event);
}

} // namespace kvx

#include "audio/timeline/ui/timeline_strip_column.h"

#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/ui/track_strip_widget.h"
#include "platform/call_hook.h"
#include "widgets/contrast.h"

#include <QEvent>
#include <QLabel>

namespace kvx {

TimelineStripColumn::TimelineStripColumn(TimelineModel &model, TimelineEditing &editing,
                                         QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_editing(editing)
    , m_strips(size_t(model.trackCount()) + 1, nullptr)
{
    setFixedWidth(TrackStripWidget::kWidth);
    for (int n = 1; n <= model.trackCount(); ++n) {
        auto *s = new TrackStripWidget(n, this);
        s->hide();
        m_strips[size_t(n)] = s;
        connect(s, &TrackStripWidget::knobMoved, this, [this](int track, int knobX) {
            m_editing.strips.knobDragged(track, knobX);
            TrackStripWidget *w = strip(track);
            w->setLevel(TrackStrips::levelText(m_editing.strips.state(track).level),
                        m_editing.strips.state(track).knobX);
        });
        connect(s, &TrackStripWidget::mutePressed, this,
                [this](int t) { callHook(audio.toggleMute, t); });
        connect(s, &TrackStripWidget::soloPressed, this,
                [this](int t) { callHook(audio.toggleSolo, t); });
        connect(s, &TrackStripWidget::patchPressed, this, &TimelineStripColumn::patchPressed);
        connect(s, &TrackStripWidget::routingPressed, this, &TimelineStripColumn::routingPressed);
    }

    m_master = new QWidget;
    m_master->setFixedSize(166, 25);
    m_master->setObjectName(QStringLiteral("resetTracks"));
    // The strips' grey in both themes: its captions are white.
    m_master->setAutoFillBackground(true);
    QPalette back = m_master->palette();
    back.setColor(QPalette::Window, QColor(102, 102, 102));
    m_master->setPalette(back);
    auto *word = new QLabel(QStringLiteral("RESET"), m_master);
    word->setGeometry(4, 5, 40, 15);
    word->setStyleSheet(QStringLiteral("color: white; font: bold 8pt 'Arial';"));
    m_resetMute = new QLabel(QStringLiteral("M"), m_master);
    m_resetMute->setGeometry(44, 4, 34, 17);
    m_resetSolo = new QLabel(QStringLiteral("S"), m_master);
    m_resetSolo->setGeometry(79, 4, 34, 17);
    auto *add = new QLabel(QStringLiteral("Add"), m_master);
    add->setGeometry(118, 5, 25, 15);
    add->setStyleSheet(QStringLiteral("color: white; font: bold 8pt 'Arial';"));
    m_soloAdd = new QLabel(QStringLiteral("+"), m_master);
    m_soloAdd->setGeometry(144, 4, 20, 17);
    for (QLabel *l : { m_resetMute, m_resetSolo, m_soloAdd }) {
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
    }
    setMasterButton(m_resetMute, false, QStringLiteral("#ff0000"), QStringLiteral("#600000"));
    setMasterButton(m_resetSolo, false, QStringLiteral("#00ff00"), QStringLiteral("#006000"));
    setMasterButton(m_soloAdd, false, QStringLiteral("#ff9000"), QStringLiteral("#808080"));
}

TrackStripWidget *TimelineStripColumn::strip(int track) const
{
    return track >= 1 && size_t(track) < m_strips.size() ? m_strips[size_t(track)] : nullptr;
}

void TimelineStripColumn::layoutStrips()
{
    const TimelineView &v = m_model.view;
    for (int n = 1; n <= m_model.trackCount(); ++n) {
        TrackStripWidget *s = m_strips[size_t(n)];
        const bool inView = n >= v.firstVisibleTrack && n <= v.lastVisibleTrack;
        // Every redraw of the view comes here: only what changed is touched.
        const QPoint at(0, v.trackTop(n) + (v.trackPitch - TrackStripWidget::kHeight) / 2);
        if (inView && s->pos() != at)
            s->move(at);
        if (s->isHidden() == inView)
            s->setVisible(inView);
        const TimelineTrack *t = m_model.track(n);
        s->setNameColour(t && t->hasData, n == m_model.selectedTrack());
    }
}

void TimelineStripColumn::showDelay(int track)
{
    const TimelineTrack *t = m_model.track(track);
    if (TrackStripWidget *s = strip(track); s && t)
        s->setDelay(TrackStrips::delayText(t->clipStart), t->hasData);
}

void TimelineStripColumn::refreshTrackStrip(int track)
{
    const TimelineTrack *t = m_model.track(track);
    TrackStripWidget *s = strip(track);
    if (!t || !s)
        return;
    showDelay(track);
    m_editing.strips.setFaderLevel(track, t->level);
    const StripState &st = m_editing.strips.state(track);
    s->setLevel(TrackStrips::levelText(st.level), st.knobX);
}

void TimelineStripColumn::refreshCueStrips()
{
    for (int n = 1; n <= m_model.trackCount(); ++n)
        refreshTrackStrip(n);
    layoutStrips();
    updateMuteState();
    updateSoloState();
    updateSoloAddState();
}

void TimelineStripColumn::setMasterButton(QLabel *label, bool on, const QString &onColour,
                                          const QString &offColour)
{
    const QColor face(on ? onColour : offColour);
    label->setStyleSheet(QStringLiteral("font: bold 8pt 'Arial'; color: %1; background: %2;")
                             .arg(readableTextColour(face, Qt::white).name(), face.name()));
}

void TimelineStripColumn::updateMuteState()
{
    bool any = false;
    for (int n = 1; n <= m_model.trackCount(); ++n) {
        const bool on = audio.muted && audio.muted(n);
        any = any || on;
        m_strips[size_t(n)]->setMute(on);
    }
    m_masterMuteOn = any;
    setMasterButton(m_resetMute, any, QStringLiteral("#ff0000"), QStringLiteral("#600000"));
}

void TimelineStripColumn::updateSoloState()
{
    for (int n = 1; n <= m_model.trackCount(); ++n)
        m_strips[size_t(n)]->setSolo(audio.soloed && audio.soloed(n));
    m_masterSoloOn = askHook(audio.soloActive);
    setMasterButton(m_resetSolo, m_masterSoloOn, QStringLiteral("#00ff00"),
                    QStringLiteral("#006000"));
}

void TimelineStripColumn::updateSoloAddState()
{
    m_soloAddOn = askHook(audio.soloAddMode);
    setMasterButton(m_soloAdd, m_soloAddOn, QStringLiteral("#ff9000"), QStringLiteral("#808080"));
}

void TimelineStripColumn::refreshAllMeters()
{
    const TimelineView &v = m_model.view;
    for (int n = v.firstVisibleTrack; n <= v.lastVisibleTrack && n <= m_model.trackCount(); ++n) {
        int left = 0, right = 0;
        const bool playing = audio.meterPeaks && audio.meterPeaks(n, left, right);
        m_editing.strips.meterReading(n, left, right, playing);
        const StripState &s = m_editing.strips.state(n);
        m_strips[size_t(n)]->setMeter(s.meterLeft, s.meterRight);
    }
}

void TimelineStripColumn::resetMeters()
{
    for (int n = 1; n <= m_model.trackCount(); ++n) {
        m_editing.strips.resetMeter(n);
        m_strips[size_t(n)]->setMeter(0, 0);
    }
}

void TimelineStripColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutStrips();
}

bool TimelineStripColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    if (watched == m_resetMute)
        callHook(audio.resetMutes);
    else if (watched == m_resetSolo)
        callHook(audio.resetSolos);
    else if (watched == m_soloAdd)
        callHook(audio.toggleSoloAdd);
    else
        return QWidget::eventFilter(watched, event);
    return true;
}

} // namespace kvx

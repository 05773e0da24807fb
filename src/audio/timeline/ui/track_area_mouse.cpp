/*
 * Translates the track area's mouse events into calls on the clip editor, with points counted from
 * the corner of the clip picture. hitAt() decides whether a press or a hover meets a picture or
 * the bare row. Once a drag runs, moves and the release go to the dragged track, wherever the
 * pointer is; without a drag, the release goes to the track remembered from the press.
 */
#include "audio/timeline/ui/track_area_mouse.h"

#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/timeline_mouse.h"
#include "platform/call_hook.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

namespace kvx {

namespace {

class SystemMouse : public TimelineMouse
{
public:
    bool leftButtonDown() const override
    {
        return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    }
};

} // namespace

TimelineMouse &TrackAreaMouse::systemMouse()
{
    static SystemMouse mouse;
    return mouse;
}

TrackAreaMouse::TrackAreaMouse(TimelineModel &model, TimelineEditing &editing, QWidget *area)
    : QObject(area)
    , m_model(model)
    , m_editing(editing)
    , m_area(area)
{
    // Without tracking Qt reports moves only while a button is held, and the pointer shape could
    // not follow a hover.
    area->setMouseTracking(true);
    area->installEventFilter(this);
}

// The track is filled in even when it has no visible picture; the point and size then stay 0 and
// onPicture false.
TrackAreaMouse::Hit TrackAreaMouse::hitAt(QPoint p) const
{
    Hit hit;
    const TimelineView &v = m_model.view;
    hit.track = v.trackAt(p.y());
    const TimelineTrack *t = m_model.track(hit.track);
    if (!t || !t->hasData || !t->imageVisible)
        return hit;
    // The picture is drawn one pixel in from the row's corner.
    hit.x = p.x() - t->imageLeft - 1;
    hit.y = p.y() - v.trackTop(hit.track) - 1;
    hit.w = t->imageWidth;
    // Until pictureHeight is set, the view's row height stands in for it.
    hit.h = pictureHeight ? pictureHeight(hit.track) : v.trackHeight;
    hit.onPicture = hit.x >= 0 && hit.x < hit.w && hit.y >= 0 && hit.y < hit.h;
    return hit;
}

int TrackAreaMouse::shiftState(Qt::KeyboardModifiers m)
{
    return (m.testFlag(Qt::ShiftModifier) ? ClipEditor::kShift : 0)
        | (m.testFlag(Qt::ControlModifier) ? ClipEditor::kCtrl : 0)
        | (m.testFlag(Qt::AltModifier) ? ClipEditor::kAlt : 0);
}

void TrackAreaMouse::pressed(QMouseEvent *e)
{
    if (!m_model.cueShown())
        return;
    const QPoint p = e->position().toPoint();
    const Hit hit = hitAt(p);
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 0;
    // 0 means the press met no picture, so its release is not passed on unless a drag is running.
    m_pressTrack = hit.onPicture ? hit.track : 0;
    if (hit.onPicture) {
        m_editing.editor.press(hit.track, button, shiftState(e->modifiers()), hit.x, hit.y, hit.w,
                               hit.h, int(e->globalPosition().x()));
    } else {
        m_editing.editor.rowPress(p.x());
    }
    // Runs after the editor has handled the press, for any button and for pictures and bare rows
    // alike.
    callHook(cursorPlaced);
}

void TrackAreaMouse::moved(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    ClipEditor &ed = m_editing.editor;
    // A drag keeps its own track even when the pointer strays over another row.
    const int n = ed.drag() != ClipEditor::Drag::None ? ed.dragTrack() : hitAt(p).track;
    const TimelineTrack *t = m_model.track(n);
    if (!t) {
        ed.rowMove(p.x(), m_area->width());
        return;
    }
    // Not clamped: with imageLeft 100, a pointer at 80 gives -21, so a drag can run past the
    // picture's edges.
    const int x = p.x() - t->imageLeft - 1;
    const int y = p.y() - m_model.view.trackTop(n) - 1;
    // Plain hovering, with neither a drag nor auto-scroll, only sets the pointer shape and, off
    // the picture, reports the row move.
    if (ed.autoScrollDirection() == 0 && ed.drag() == ClipEditor::Drag::None) {
        const Hit hit = hitAt(p);
        const auto pointer
            = hit.onPicture ? ed.pointerAt(n, x, y, hit.w, hit.h) : ClipEditor::Pointer::Default;
        m_area->setCursor(pointer == ClipEditor::Pointer::SizeWE     ? Qt::SizeHorCursor
                              : pointer == ClipEditor::Pointer::Hand ? Qt::OpenHandCursor
                                                                     : Qt::ArrowCursor);
        if (!hit.onPicture)
            ed.rowMove(p.x(), m_area->width());
        return;
    }
    ed.move(n, x, y, int(e->globalPosition().x()));
}

void TrackAreaMouse::released(QMouseEvent *e)
{
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 0;
    const int n = m_editing.editor.drag() != ClipEditor::Drag::None ? m_editing.editor.dragTrack()
                                                                    : m_pressTrack;
    if (n > 0)
        m_editing.editor.release(n, button);
    // Cleared so that a later release without a press on a picture does not reach this track
    // again.
    m_pressTrack = 0;
}

bool TrackAreaMouse::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (auto *e = dynamic_cast<QMouseEvent *>(event))
            pressed(e);
        return true;
    case QEvent::MouseMove:
        if (auto *e = dynamic_cast<QMouseEvent *>(event))
            moved(e);
        return true;
    case QEvent::MouseButtonRelease:
        if (auto *e = dynamic_cast<QMouseEvent *>(event))
            released(e);
        return true;
    // Qt sends this in place of the second press, so pressed() does not run for it, and the
    // release that follows finds m_pressTrack already cleared by the first.
    case QEvent::MouseButtonDblClick:
        if (auto *e = dynamic_cast<QMouseEvent *>(event)) {
            const Hit hit = hitAt(e->position().toPoint());
            if (hit.onPicture)
                m_editing.commands.openTrackInWaveEditor(hit.track);
        }
        return true;
    default:
        return false;
    }
}

} // namespace kvx

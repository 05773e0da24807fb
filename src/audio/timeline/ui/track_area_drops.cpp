/*
 * Watches the track area's events and turns drags into edits: while something hovers, acceptable()
 * only answers whether the row below would take it, and on the drop dropped() passes the clip or
 * the files to the editing's drop handler. Clip drags begin on the other side, when the clip
 * editor calls startPlayerDrag. The track number then travels as decimal text in the mime data and
 * is read back on the drop.
 */
#include "audio/timeline/ui/track_area_drops.h"

#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/timeline_model.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace kvx {

namespace {

// Keeps the order of the URLs; one that is not a local file becomes an empty string.
QStringList localFiles(const QMimeData *mime)
{
    QStringList out;
    if (!mime || !mime->hasUrls())
        return out;
    for (const QUrl &u : mime->urls())
        out << u.toLocalFile();
    return out;
}

} // namespace

TrackAreaDrops::TrackAreaDrops(TimelineModel &model, TimelineEditing &editing, QWidget *area)
    : QObject(area)
    , m_model(model)
    , m_editing(editing)
    , m_area(area)
{
    area->setAcceptDrops(true);
    area->installEventFilter(this);
    m_editing.editor.startPlayerDrag = [this](int track) {
        startClipDrag(track);
    };
}

void TrackAreaDrops::startClipDrag(int track)
{
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kClipMime), QByteArray::number(track));
    auto *drag = new QDrag(m_area);
    drag->setMimeData(mime);
    // exec() returns only when the drag is over, so dropped() has already run by the time the
    // marks are cleared.
    drag->exec(Qt::MoveAction | Qt::CopyAction);
    // However the drag ended (dropped, refused, cancelled) its marks go.
    m_editing.editor.playerDragFinished();
    m_area->update();
}

bool TrackAreaDrops::acceptable(const QDropEvent *e) const
{
    const QMimeData *mime = e->mimeData();
    const int track = m_model.view.trackAt(int(e->position().y()));
    const TimelineTrack *t = m_model.track(track);
    if (!t || !m_model.cueShown())
        return false;
    if (mime->hasFormat(QLatin1String(kClipMime)))
        return !t->hasData;
    // A drag from the explorer pane passes without a look at its file names.
    return m_editing.drops.explorerDragActive() || TrackDropHandler::acceptsFiles(localFiles(mime));
}

void TrackAreaDrops::dropped(QDropEvent *e)
{
    const QMimeData *mime = e->mimeData();
    const QPoint p = e->position().toPoint();
    const int track = m_model.view.trackAt(p.y());
    const TimelineTrack *t = m_model.track(track);
    if (!t)
        return;
    if (mime->hasFormat(QLatin1String(kClipMime))) {
        m_editing.drops.dropClipOnTrack(track, mime->data(QLatin1String(kClipMime)).toInt());
        e->acceptProposedAction();
        return;
    }
    const Qt::KeyboardModifiers m = e->modifiers();
    const int shift = (m.testFlag(Qt::ShiftModifier) ? 1 : 0)
        | (m.testFlag(Qt::ControlModifier) ? 2 : 0) | (m.testFlag(Qt::AltModifier) ? 4 : 0);
    // On a clip picture the point counts from the picture's left edge.
    const bool onPicture = t->hasData && t->imageVisible && p.x() > t->imageLeft
        && p.x() <= t->imageLeft + t->imageWidth;
    // With imageLeft 100 and imageWidth 50, area x 101 becomes 0 and 150 becomes 49; 151 is off
    // the picture and stays 151, counted from the area's edge.
    const double x = onPicture ? p.x() - t->imageLeft - 1 : p.x();
    if (m_editing.drops.dropFiles(track, localFiles(mime), shift, x, onPicture))
        e->acceptProposedAction();
    else
        e->ignore();
}

bool TrackAreaDrops::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event derives from the drag-move event, so one cast serves both.
        auto *e = dynamic_cast<QDragMoveEvent *>(event);
        if (!e)
            return false;
        if (acceptable(e))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop:
        if (auto *e = dynamic_cast<QDropEvent *>(event))
            dropped(e);
        return true;
    default:
        return false;
    }
}

} // namespace kvx

/*
 * Turns the mouse and drag events of the list's viewport into calls on two helpers. A left press
 * followed by enough movement starts a cue drag; while it is active, enter, move and drop events
 * in the cue format go to m_drag. Other drags are reduced to their local files and offered to
 * m_files, which decides whether they are accepted. Rows passed on count from 1, and distances are
 * in twips.
 */
#include "cuelist/ui/cue_list_drag_handler.h"

#include "cuelist/cue_list_drag.h"
#include "cuelist/cue_list_file_drop.h"
#include "cuelist/ui/cue_list_window.h"
#include "show/settings/settings.h"
#include "widgets/drag_runner.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>

namespace kvx {

CueListDragHandler::CueListDragHandler(CueListWindow &window, CueListDrag &drag,
                                       CueListFileDrop &files)
    : QObject(&window)
    , m_window(window)
    , m_drag(drag)
    , m_files(files)
{
    // An item view receives its mouse and drop events on its viewport, so a filter on the table
    // itself would miss them.
    QWidget *viewport = window.listView()->viewport();
    viewport->setAcceptDrops(true);
    viewport->installEventFilter(this);
}

int CueListDragHandler::rowAt(const QPoint &pos) const
{
    // Model row 4 becomes 5, which leaves 0 free for "no row".
    const QModelIndex index = m_window.listView()->indexAt(pos);
    return index.isValid() ? index.row() + 1 : 0;
}

QStringList CueListDragHandler::filesOf(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

int CueListDragHandler::shiftState(const QDropEvent *event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    // The bits add up: Shift with Alt gives 1 + 4 = 5.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0)
        | (m & Qt::AltModifier ? 4 : 0);
}

void CueListDragHandler::startCueDrag()
{
    QTableView *view = m_window.listView();
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !m_drag.startDrag(current.row() + 1))
        return;
    // Nothing reads the drag's data: other windows know a cue drag by the cue list's state.
    auto *data = new QMimeData;
    data->setData(QLatin1String(kCueMime), QByteArray::number(m_drag.dragCueIndex()));
    auto *drag = new QDrag(view);
    drag->setMimeData(data);
    runDrag(*drag, Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    // Must follow runDrag(): the filter recognises the cue drag by m_drag.active().
    m_drag.endDrag();
}

void CueListDragHandler::autoScroll(const QPoint &pos)
{
    // With a height of 6000 twips the list scrolls down for y from 5601 to 5699; with font size 10
    // it scrolls up from 101 to 249.
    const int y = m_window.toTwips(pos.y());
    const int height = m_window.toTwips(m_window.listView()->height());
    const int font = std::max<int>(settings().appearance.cuelistsize, 1);
    if (y > height - 400 && y < height - 300)
        m_window.requestDragScroll(false);
    else if (y > 100 && y < 25 * font)
        m_window.requestDragScroll(true);
}

void CueListDragHandler::fileDragOver(const QPoint &pos)
{
    QTableView *view = m_window.listView();
    const int row = rowAt(pos);
    int bottom = 0;
    bool below = false;
    if (row > 0) {
        // QRect::bottom() is the last pixel inside: a row at 40 with height 20 has bottom 59, so
        // its edge is 60.
        const QRect r = view->visualRect(view->model()->index(row - 1, 0));
        bottom = m_window.toTwips(r.bottom() + 1);
    } else if (const int rows = view->model()->rowCount(); rows > 0) {
        const QRect last = view->visualRect(view->model()->index(rows - 1, 0));
        // Beside the rows but not under the last one gives row 0 with below false; an empty list
        // counts as below.
        below = pos.y() > last.bottom();
    } else {
        below = true;
    }
    m_files.dragOver(row, m_window.toTwips(pos.y()), bottom, below);
}

bool CueListDragHandler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_pressed = e->button() == Qt::LeftButton;
        m_pressPos = e->position().toPoint();
        // The press goes on to the table, which makes the pressed row current; startCueDrag()
        // takes its cue from there.
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_pressed && (e->buttons() & Qt::LeftButton)
            && (e->position().toPoint() - m_pressPos).manhattanLength()
                >= QApplication::startDragDistance()) {
            // Cleared first, as the drag can swallow the button release and a later move would
            // then start another drag.
            m_pressed = false;
            startCueDrag();
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        const QPoint pos = e->position().toPoint();
        if (m_drag.active() && e->mimeData()->hasFormat(QLatin1String(kCueMime))) {
            const int row = rowAt(pos);
            e->setAccepted(m_drag.dragOver(row));
            if (e->isAccepted())
                e->setDropAction(Qt::MoveAction);
            autoScroll(pos);
            return true;
        }
        const QStringList files = filesOf(e->mimeData());
        if (!m_files.accepts(files)) {
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        fileDragOver(pos);
        return true;
    }
    case QEvent::DragLeave:
        // A leave event carries no data to tell the kinds of drag apart, so this runs for a cue
        // drag too.
        m_files.winEndDrag();
        return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (m_drag.active() && e->mimeData()->hasFormat(QLatin1String(kCueMime))) {
            m_drag.drop();
            e->acceptProposedAction();
            return true;
        }
        const QStringList files = filesOf(e->mimeData());
        if (m_files.accepts(files)) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
            m_files.drop(files, shiftState(e));
        }
        // Refused drops are consumed as well, which keeps the table's own drop handling out.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kvx

#pragma once
// The cue list window's drag and drop: a cue row dragged within the list moves the cue,
// audio files dragged in from the file manager go to a cue or a new one. Watches the
// list's viewport and feeds CueListDrag and CueListFileDrop. UI thread only.
#include "cuelist/cue_list_drag.h"

#include <QObject>
#include <QPoint>

class QDropEvent;
class QMimeData;

namespace kvx {

class CueListDrag;
class CueListFileDrop;
class CueListWindow;

class CueListDragHandler : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kCueMime = kCueDragMime;

    CueListDragHandler(CueListWindow &window, CueListDrag &drag, CueListFileDrop &files);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startCueDrag();
    // The 1-based row at a viewport position; 0 over no row.
    int rowAt(const QPoint &pos) const;
    void fileDragOver(const QPoint &pos);
    void autoScroll(const QPoint &pos);
    static QStringList filesOf(const QMimeData *data);
    static int shiftState(const QDropEvent *event);

    CueListWindow &m_window;
    CueListDrag &m_drag;
    CueListFileDrop &m_files;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace kvx

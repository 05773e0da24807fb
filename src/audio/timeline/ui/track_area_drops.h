#pragma once
// Drops on the timeline's track rows: files (text/uri-list) from the explorer pane or the
// file manager, refused while dragged when the first is not audio; and a clip dragged
// with Shift or Alt from its picture, taken only by an empty track. Starts that clip drag
// too, and ends it however Qt's drag loop returns. UI thread only.
#include <QObject>

class QDropEvent;
class QWidget;

namespace kvx {

class TimelineEditing;
class TimelineModel;

class TrackAreaDrops : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kClipMime = "application/x-kvx-timeline-clip";

    TrackAreaDrops(TimelineModel &model, TimelineEditing &editing, QWidget *area);

    // The clip of `track` is dragged (Shift or Alt was held at the press).
    void startClipDrag(int track);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the drop at the event's position would be taken.
    bool acceptable(const QDropEvent *e) const;
    void dropped(QDropEvent *e);

    TimelineModel &m_model;
    TimelineEditing &m_editing;
    QWidget *m_area;
};

} // namespace kvx

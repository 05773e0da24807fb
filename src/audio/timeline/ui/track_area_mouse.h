#pragma once
// The mouse over the timeline's track rows: finds the track and the point on its clip
// picture under the pointer and hands presses, moves, releases and double-clicks to the
// clip editor, the cursor and the wave editor; sets the resize and hand pointers over the
// picture's zones. UI thread only.
#include <QObject>
#include <QPoint>

#include <functional>

class QMouseEvent;
class QWidget;

namespace kvx {

class TimelineEditing;
class TimelineModel;
class TimelineMouse;

class TrackAreaMouse : public QObject
{
    Q_OBJECT

public:
    TrackAreaMouse(TimelineModel &model, TimelineEditing &editing, QWidget *area);

    // The height of a track's clip picture as painted.
    std::function<int(int track)> pictureHeight;
    // The cursor moved by a click.
    std::function<void()> cursorPlaced;

    struct Hit
    {
        int track = 0;
        bool onPicture = false;
        int x = 0, y = 0; // on the picture
        int w = 0, h = 0;
    };
    Hit hitAt(QPoint areaPoint) const;

    // The real button state, read from the pointer device.
    static TimelineMouse &systemMouse();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressed(QMouseEvent *e);
    void moved(QMouseEvent *e);
    void released(QMouseEvent *e);
    static int shiftState(Qt::KeyboardModifiers m);

    TimelineModel &m_model;
    TimelineEditing &m_editing;
    QWidget *m_area;
    int m_pressTrack = 0;
};

} // namespace kvx

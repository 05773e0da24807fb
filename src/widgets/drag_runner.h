#pragma once
// Runs the program's drags: every QDrag a window starts goes through runDrag(), so that a
// test can carry it to a drop target of its choice, as a prompter answers the boxes (the
// offscreen platform the tests run on ends every drag at once, before any target saw it).
// Without a runner installed a drag runs as Qt runs it. UI thread only.
#include <Qt>

class QDrag;

namespace kvx {

class DragRunner
{
public:
    virtual ~DragRunner() = default;
    // Carries `drag` and returns the action its target took (Qt::IgnoreAction: none).
    virtual Qt::DropAction run(QDrag &drag, Qt::DropActions supported, Qt::DropAction defaultAction)
        = 0;
};

// Installs `runner` (not owned); nullptr restores Qt's own drag.
void setDragRunner(DragRunner *runner);

// QDrag::exec, or the installed runner.
Qt::DropAction runDrag(QDrag &drag, Qt::DropActions supported,
                       Qt::DropAction defaultAction = Qt::IgnoreAction);

} // namespace kvx

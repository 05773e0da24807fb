/*
 * Holds one borrowed pointer that diverts each drag while it is set, so whoever installs a runner
 * must reset it before destroying it.
 */
#include "widgets/drag_runner.h"

#include <QDrag>

namespace kvx {

namespace {

DragRunner *g_runner = nullptr;

} // namespace

void setDragRunner(DragRunner *runner)
{
    g_runner = runner;
}

Qt::DropAction runDrag(QDrag &drag, Qt::DropActions supported, Qt::DropAction defaultAction)
{
    if (g_runner)
        return g_runner->run(drag, supported, defaultAction);
    return drag.exec(supported, defaultAction);
}

} // namespace kvx

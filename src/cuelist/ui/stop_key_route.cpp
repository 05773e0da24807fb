#include "cuelist/ui/stop_key_route.h"

#include "cuelist/control_operations.h"
#include "cuelist/cue_list_operator.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kvx {

StopKeyRoute::StopKeyRoute(CueListOperator &op, QObject *parent)
    : QObject(parent)
    , m_op(op)
{
}

bool StopKeyRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || event == m_delivering || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape)
        return false;
    // The key goes its usual way first, from the focused widget up to its window; whatever
    // is left over is the stop. A held key stops once, as in the cue list.
    const QEvent *outer = m_delivering;
    m_delivering = event;
    QCoreApplication::sendEvent(watched, event);
    m_delivering = outer;
    if (!event->isAccepted() && !key->isAutoRepeat())
        m_op.control().stopStage();
    event->accept();
    return true;
}

} // namespace kvx

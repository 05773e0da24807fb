/*
 * Holds the one drag state, which callers change through the reference.
 */
#include "triggers/trigger_drag.h"

namespace kvx {

TriggerDragState &triggerDrag()
{
    static TriggerDragState state;
    return state;
}

} // namespace kvx

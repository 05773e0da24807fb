#include "widgets/fader_direction.h"

#include <QScrollBar>

namespace kvx {

void setMinimumAtTop(QAbstractSlider *fader, bool minimumAtTop)
{
    // A scroll bar is drawn with its minimum at the top and steps down with Up; a slider
    // the other way round on both counts.
    const bool scrollBar = qobject_cast<QScrollBar *>(fader) != nullptr;
    const bool inverted = minimumAtTop != scrollBar;
    fader->setInvertedAppearance(inverted);
    fader->setInvertedControls(inverted != scrollBar);
}

} // namespace kvx

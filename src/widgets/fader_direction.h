#pragma once
// Which end of a vertical fader (a slider or a scroll bar used as one) holds its minimum,
// set together with its keys and wheel: Up, Page Up and the wheel turned up always move the
// handle up. A slider's look alone can be turned upside down, which leaves its keys moving
// the handle the other way. UI thread only.
class QAbstractSlider;

namespace kvx {

void setMinimumAtTop(QAbstractSlider *fader, bool minimumAtTop);

} // namespace kvx

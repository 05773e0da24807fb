#pragma once
// The state of the mouse button as the timeline's timers poll it during a drag: the real
// one reads the pointer device, tests script it. UI thread only.

namespace kvx {

class TimelineMouse
{
public:
    virtual ~TimelineMouse() = default;
    virtual bool leftButtonDown() const = 0;
};

} // namespace kvx

#pragma once
// What the show commands ask of the running order when a show is new, opened or closed.
// The cue list sits above the shell, so the shell knows it only through this. UI thread.
namespace kvx {

class RunningOrderReset
{
public:
    virtual ~RunningOrderReset() = default;
    // Current and selected cue back to the header, markers and standby cleared.
    virtual void resetForNewShow() = 0;
};

} // namespace kvx

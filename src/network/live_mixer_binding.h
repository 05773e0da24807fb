#pragma once
// Ties the live mixer to its control surfaces and OSC clients: the surface's and OSC's
// mixer commands call the mixer's remote operations (which check the strip numbers), and
// every change the mixer reports goes back through the bridge as controller and OSC
// feedback. The surface passes strip and master commands on only while `mixerVisible`
// says the window shows. UI thread only.
#include <functional>

namespace kvx {

class ControlSurfaceBridge;
class LiveMixer;
class OscDispatch;

void bindLiveMixerRemote(LiveMixer &mixer, ControlSurfaceBridge &bridge, OscDispatch &dispatch,
                         std::function<bool()> mixerVisible);

} // namespace kvx

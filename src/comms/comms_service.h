#pragma once
// The program's one set of output ports and its serial event logic, bound to the open
// show; the `serial` window and the cue list reach them here. UI thread only.
#include "comms/comms_ports.h"
#include "comms/serial_events.h"

namespace kvx {

class CommsService
{
public:
    CommsService();
    CommsPorts &ports() { return m_ports; }
    SerialEvents &events() { return m_events; }

private:
    CommsPorts m_ports;
    SerialEvents m_events;
};

// Created on first use over showData(); the selected cue is the cue list's.
CommsService &comms();

} // namespace kvx

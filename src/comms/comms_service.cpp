#include "comms/comms_service.h"

#include "cuelist/cue_list.h"
#include "show/show_data.h"

namespace kvx {

CommsService::CommsService()
    : m_ports(&showData().serialPortTable, &showData().netConnectionTable)
    , m_events(&showData(), &m_ports)
{
    m_events.setSelectedCue([] { return clist().state().selectedCueIndex; });
}

CommsService &comms()
{
    // Never destroyed: its sockets must not outlive the application object in a static
    // destructor. The program closes the ports when it quits.
    static CommsService *instance = new CommsService;
    return *instance;
}

} // namespace kvx

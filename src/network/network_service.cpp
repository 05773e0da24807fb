/*
 * Each accessor builds its service on the first call and keeps it in a static pointer that is not
 * deleted here. Some pull in others: the bridge needs the OSC link, the chat console the machine
 * link. The key lookup at the end follows the cue chain instead of the array order.
 */
#include "network/network_service.h"

#include "cuelist/cue_list.h"
#include "network/link/chat_console.h"
#include "network/link/machine_link.h"
#include "network/osc/control_surface_bridge.h"
#include "network/osc/osc_link.h"
#include "network/remote/remote_server.h"
#include "triggers/triggers_service.h"

namespace kvx {

MachineLink &machineLink()
{
    // Lives until the program ends, like the other service windows.
    static MachineLink *link = new MachineLink;
    return *link;
}

OscLink &oscLink()
{
    static OscLink *osc = new OscLink;
    return *osc;
}

RemoteServer &remoteServer()
{
    static RemoteServer *server = new RemoteServer(triggerLists());
    return *server;
}

ControlSurfaceBridge &remoteControl()
{
    static ControlSurfaceBridge *bridge = new ControlSurfaceBridge(oscLink());
    return *bridge;
}

ChatConsole &chatConsole()
{
    // Runs once. Until the first call the link's two chat hooks are not set here, and the link
    // passes over empty hooks.
    static ChatConsole *chat = [] {
        auto *c = new ChatConsole(machineLink());
        machineLink().hooks().appendChatLine = [c](const QString &l) {
            c->appendChatLine(l);
        };
        machineLink().hooks().startCallFlash = [c] {
            c->startCallFlash();
        };
        return c;
    }();
    return *chat;
}

int cueIndexForLinkKey(const CueList &list, const QString &key)
{
    const std::vector<CueRecord> *cues = list.cueArray();
    if (!cues || !key.startsWith(QLatin1Char('Q')))
        return -1;
    // Walk the running order, as the rows show it; the guard ends a damaged chain.
    int i = 0;
    for (size_t guard = 0; guard <= cues->size(); ++guard) {
        if (i < 0 || size_t(i) >= cues->size())
            return -1;
        const CueRecord &c = (*cues)[size_t(i)];
        // Record 0 only starts the chain and never matches. With the chain 0, 3, 1 and number 5.00
        // in record 3, "Q5.00" gives 3.
        if (i > 0 && QStringLiteral("Q") + c.cueNumber == key)
            return i;
        if (c.nextCue == NO_NEXT_CUE)
            return -1;
        i = c.nextCue;
    }
    return -1;
}

} // namespace kvx

#pragma once
// Show machines for link and OSC tests: each has its own show, cue list, operator,
// trigger lists, machine link and OSC input, bound the way the program binds them, and
// notes which cues fired. Ports come from this module's test range on loopback.
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "network/link/machine_link.h"
#include "network/network_binding.h"
#include "network/osc/osc_link.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/trigger_lists.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QUdpSocket>

#include <functional>
#include <memory>

namespace kvx::test {

// Runs the event loop until `done` holds or `ms` pass; true when it held.
inline bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A port of the test range that TCP and UDP can take on the loopback addresses used here.
inline quint16 freeLinkPort()
{
    static quint16 next = quint16(23000 + (QCoreApplication::applicationPid() % 40) * 20);
    for (int tries = 0; tries < 1000; ++tries) {
        const quint16 port = next;
        next = next >= 23999 ? 23000 : quint16(next + 1);
        QTcpServer tcp;
        QUdpSocket a, b;
        if (tcp.listen(QHostAddress(QStringLiteral("127.0.0.1")), port)
            && a.bind(QHostAddress(QStringLiteral("127.0.0.1")), port)
            && b.bind(QHostAddress(QStringLiteral("127.0.0.2")), port))
            return port;
    }
    return 0;
}

struct Machine
{
    explicit Machine(int cueCount)
    {
        CueRecord header;
        header.cueNumber = QStringLiteral("0.00");
        show.cueArray.push_back(header);
        for (int i = 1; i <= cueCount; ++i) {
            CueRecord c;
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.description = QStringLiteral("Cue %1").arg(i);
            c.midiEvent = 1;
            show.cueArray.push_back(c);
        }
        int row = 1;
        show.cueArray[0].listRow = 1;
        for (int i = 1; i <= cueCount; ++i) {
            show.cueArray[size_t(i - 1)].nextCue = int16_t(i);
            show.cueArray[size_t(i)].prevCue = int16_t(i - 1);
            show.cueArray[size_t(i)].listRow = int16_t(++row);
        }
        show.cueArray.back().nextCue = NO_NEXT_CUE;
        list.setCueArray(&show.cueArray);
        list.resetForNewShow();
        triggers.setControl(&control);
        bindNetworkToCueList(link, osc, list, control, triggers);
        list.hooks().cueMidi = [this] {
            fired.push_back(list.state().selectedCueIndex);
            return true;
        };
        link.setSearchIntervals(50, 300);
    }

    // Discovery between two loopback addresses: the master on 127.0.0.1, slaves on .2.
    void onLoopback(quint16 port, bool master)
    {
        link.setFixedPort(port);
        const QHostAddress one(QStringLiteral("127.0.0.1"));
        const QHostAddress two(QStringLiteral("127.0.0.2"));
        link.setDiscoveryAddresses(master ? one : two, master ? two : one);
    }

    ShowData show;
    CueList list;
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListControl control { list, op };
    TriggerLists triggers { &show, &list };
    MachineLink link;
    OscLink osc;
    std::vector<int> fired;
};

class NetworkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings() = Settings {};
        NetworkSettings &n = settings().network;
        n.netfiltercue = n.netfiltermessage = n.netfiltercall = n.netfilterTList = -1;
        n.netfilterupdate = -1;
        setPrompter(&prompter);
    }
    void TearDown() override
    {
        setPrompter(nullptr);
        settings() = Settings {};
    }

    VirtualTimerClock clock; // first: the cue lists' countdowns bind to it
    RecordingPrompter prompter;
};

} // namespace kvx::test

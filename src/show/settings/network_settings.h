#pragma once
// The settings variables of the Network section: machine link, remote app and OSC (names as
// the registry values; flags are -1/0). Plain data, owned by the settings object; UI thread.
#include <QString>

namespace kvx {

struct NetworkSettings
{
    qint16 netport = 0;
    qint16 remotePort = 0;
    qint16 remotePingInterval = 0;
    qint16 remotePingTimeout = 0;
    qint32 oscPort = 0;
    qint32 oscPortResponse = 0;
    qint16 netfiltercall = 0;
    qint16 netfiltercue = 0;
    qint16 netfiltermessage = 0;
    qint16 netfilterTList = 0;
    qint16 netfilterupdate = 0;
    qint16 nonet = 0;
    qint16 netmaster = 0;
    qint16 highPriority = 0;
    qint16 remoteEnable = 0;
    qint16 remotePingEnable = 0;
    qint16 oscEnable = 0;
    qint16 oscFullMixerControl = 0;
    qint16 oscAutoDestinationIp = 0;
    qint16 oscAllowResponse = 0;
    QString remotePassword; // never logged or shown
    QString oscDestinationIp;
    QString oscListenAddress;
    // The local addresses the link's master and the remote-app server listen on; empty
    // listens on every interface.
    QString netListenAddress;
    QString remoteListenAddress;
    // Kept and written back without other use.
    QString masterAddress;
    QString remoteAddress;

    bool operator==(const NetworkSettings &) const = default;
};

} // namespace kvx

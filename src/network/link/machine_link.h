#pragma once
// The machine link: one master and any number of slaves on TCP, found by UDP discovery on
// the same port. Owns the sockets, tracks connected machines, sends the master's messages
// and acts on what arrives through the hooks. UI thread only: every socket event comes
// through the event loop, timers from the timer service, and no send ever waits for a peer
// (each connection's messages queue and leave one at a time, see PacedWriter).
#include "network/link/link_message.h"
#include "network/paced_writer.h"
#include "network/peer_inbox.h"
#include "platform/timer/periodic_timer.h"

#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

namespace kvx {

class MachineLink : public QObject
{
    Q_OBJECT
public:
    enum class Role { None, Master, Slave };
    // The main window's link indicator.
    enum class Indicator { Hidden, MasterIdle, Connected, Offline, Error };

    static constexpr int kDefaultPort = 680;
    // A slave that takes no data lets its queue grow; past this the connection is dropped
    // so that a dead slave costs the master nothing.
    static constexpr qint64 kMaxQueuedBytes = 64 * 1024;
    // Chat lines and call alerts past this much queued are not sent: a peer that floods the
    // chat delays no command and gets no slave dropped.
    static constexpr qint64 kMaxQueuedChatBytes = 16 * 1024;
    // What one read takes from a connection at most: a peer that sends faster than the
    // program reads waits in TCP, not in this program's memory.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    // What a received message does; an empty member is passed over.
    struct Hooks
    {
        std::function<int(const QString &key)> cueForKey; // -1: no row has the key
        std::function<void(int cueIndex)> goCue; // GO of this cue
        std::function<void()> back;
        std::function<void()> escapePress; // one press and release of Esc
        std::function<void()> restartShow;
        std::function<void(int cueIndex)> sendOnly;
        std::function<void(int list, int position)> netSetTrigger;
        std::function<void(const QString &line)> appendChatLine;
        std::function<void()> startCallFlash;
        std::function<void()> reloadShow; // reopen the current show path, if any
        // The show holds changes not saved: a reload would throw them away.
        std::function<bool()> unsavedChanges;
        std::function<void()> unlock;
        std::function<void()> connectionsChanged; // the settings dialog's list
        std::function<void(const QString &title, const QString &text)> showError;
        // A line for the operations log: what a peer tried that the link did not do.
        std::function<void(const QString &line)> log;
    };

    // The discovery timer binds to `timers` (null: the program's service).
    explicit MachineLink(TimerService *timers = nullptr, QObject *parent = nullptr);
    ~MachineLink() override;

    Hooks &hooks() { return m_hooks; }

    // Discovery broadcasts from any local address by default. Tests and machines with
    // several links name the local address to bind and the address to send to.
    void setDiscoveryAddresses(const QHostAddress &bindAddress, const QHostAddress &target);
    // The master's answer delay and the slave's search period.
    void setSearchIntervals(int answerMs, int searchMs);
    // Runs the link on this port whatever the setting says (0: use the setting).
    void setFixedPort(quint16 port) { m_fixedPort = port; }

    // --- roles ------------------------------------------------------------------------------
    void enableMaster();
    void enableSlave();
    void disableNetwork();
    void slaveconnect(const QString &connectaddress);
    void closemasterconnections();
    Role role() const { return m_role; }

    // --- the master's messages (callers check that this machine is the master) ---------
    void advance(const QString &key);
    void advanceDataOnly(const QString &key);
    void backcue();
    void stopcue();
    void restartcue();
    void triggerSend(int tList, int pos);
    void sendUnlock();
    void mastersendupdate();
    void masterforceupdate();
    void sendChat(const QString &line); // either side
    void callAlert(); // either side
    void sendnetworkdata(const QByteArray &dataout);
    void slavenetworksend(const QByteArray &dataout);

    // --- state ----------------------------------------------------------------------------------
    int connectedMachineCount() const { return m_connectedMachineCount; }
    // The header "Connected machines", then the address of each connected slave.
    QStringList connectedMachines() const;
    QString masterAddressText() const { return m_masterAddressText; }
    Indicator indicator() const { return m_indicator; }
    int nextSlaveIndex() const { return m_nextSlaveIndex; }
    QList<int> slaveIndexList() const { return m_slaveOrder; }
    quint16 linkPort();
    // The slave connection: 0 closed, 1 connecting, 2 connected; and its master.
    int slaveState() const;
    QString slaveMasterAddress() const;

signals:
    void indicatorChanged(Indicator indicator);
    void connectionsChanged();
    // Every message acted on or passed over, after its handling (tests, the log).
    void messageReceived(const QByteArray &message, bool atMaster);
    // The master asked for a reload that unsaved changes here held back (already logged).
    void reloadDeclined();

private:
    // One slave's connection at the master.
    struct SlaveConnection
    {
        QPointer<QTcpSocket> socket;
        QPointer<PacedWriter> writer;
        QString address;
        link::LinkReadState readState; // what its last read left open
    };

    // Closes the slave-side socket without running its lost-connection handlers.
    void dropSlaveSocket();
    void openDiscoveryListener();
    void closeDiscovery();
    void searchOnce();
    void answerSearch();
    void onDiscoveryData();
    void onNewConnection();
    void onSlaveSocketGone(int index);
    void onSlaveData();
    void onMasterSideData(int index);
    void handleAtSlave(const QByteArray &message);
    void handleAtMaster(const QByteArray &message);
    void reloadUnlessUnsaved();
    // To every slave; past `limit` queued bytes a chat is passed over, a command drops the
    // slave.
    void sendToSlaves(const QByteArray &message, qint64 limit);
    // The master the settings pin this slave to: nothing when any may be followed, a null
    // address when the setting names none that can be.
    std::optional<QHostAddress> pinnedMaster() const;
    void log(const QString &line);
    void setIndicator(Indicator indicator);
    // Where the master listens: the operator's address, else what the discovery binds to
    // (every interface by default). Null when the setting names no address.
    QHostAddress listenAddress() const;
    void updateMasterStatus();
    void slaveLost(bool wasClosedByMaster);
    void report(const QString &title, const QString &text);

    Hooks m_hooks;
    Role m_role = Role::None;
    Indicator m_indicator = Indicator::Hidden;
    QTcpServer *m_server = nullptr;
    QMap<int, SlaveConnection> m_slaves;
    QList<int> m_slaveOrder;
    QTcpSocket *m_slaveSocket = nullptr;
    QPointer<PacedWriter> m_slaveWriter;
    link::LinkReadState m_masterReadState;
    QHostAddress m_followedMaster;
    // A second master has been noted in the log since the link came up.
    bool m_secondMasterLogged = false;
    // An answer from another host than the pinned master has been noted since the last
    // connect.
    bool m_strangerLogged = false;
    TimerService &m_clock;
    PeerInbox m_inbox;
    QUdpSocket *m_discovery = nullptr;
    // The slave's search period, or the master's wait before it answers.
    PeriodicTimer m_searchTimer;
    QHostAddress m_bindAddress = QHostAddress::AnyIPv4;
    QHostAddress m_target = QHostAddress::Broadcast;
    int m_answerMs = 500;
    int m_searchMs = 4000;
    quint16 m_fixedPort = 0;
    int m_nextSlaveIndex = 0;
    int m_connectedMachineCount = 0;
    QString m_masterAddressText;
};

} // namespace kvx

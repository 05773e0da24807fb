#pragma once
// The twenty output ports of the show: four serial ports (Qt SerialPort on the device that
// the COM map names), eight telnet connections (TCP clients) and eight UDP destinations.
// Opens, closes, keeps alive and sends; passes what telnet devices send to the terminal.
// Every write is queued in Qt's buffers and leaves from the event loop, so no send blocks.
// UI thread only; socket events arrive through the event loop.
#include "comms/net_connection.h"
#include "comms/serial_port_settings.h"
#include "platform/timer/periodic_timer.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QSerialPort;
class QTcpSocket;
class QUdpSocket;

namespace kvx {

class CommsPorts : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSerialPorts = 4;
    static constexpr int kTelnetConnections = 8;
    static constexpr int kUdpDestinations = 8;
    static constexpr int kOutputPorts = 20; // event port numbers 0..19
    static constexpr int kFirstTelnetPort = 4;
    static constexpr int kFirstUdpPort = 12;
    static constexpr int64_t kUpkeepIntervalMs = 10000;

    // Message types of events and favourites.
    enum MessageType : int { Hex = 0, Ascii = 1, Osc = 2 };

    // Socket state numbers as the set-up window reads them.
    enum TelnetState : int {
        StateClosed = 0,
        StateOpen = 1,
        StateListening = 2,
        StatePending = 3,
        StateResolving = 4,
        StateResolved = 5,
        StateConnecting = 6,
        StateConnected = 7,
        StateClosing = 8,
        StateError = 9
    };

    // The tables live in the show (not owned); the upkeep timer binds to `timers`.
    CommsPorts(std::vector<SerialPortSettings> *serialTable, std::vector<NetConnection> *netTable,
               TimerService *timers = nullptr, QObject *parent = nullptr);
    ~CommsPorts() override;

    void setTables(std::vector<SerialPortSettings> *serialTable,
                   std::vector<NetConnection> *netTable);

    // The global "Disable Serial/Network Output" switch.
    void setNetOutputDisabled(bool disabled) { m_netOutputDisabled = disabled; }
    bool netOutputDisabled() const { return m_netOutputDisabled; }

    // Where lost sends are reported (the operations log in the program).
    void setLogSink(std::function<void(const QString &)> sink) { m_log = std::move(sink); }
    // Set while the telnet terminal is loaded: only then is received text passed on.
    void setTerminalOpen(bool open) { m_terminalOpen = open; }
    bool terminalOpen() const { return m_terminalOpen; }

    // --- serial ports ------------------------------------------------------------------------
    int32_t openSerial();
    void closeSerial();
    // Opens (with a settings text such as "9600,N,8,1") or closes one port; 0 done, 2 failed.
    int32_t testSerial(int index, int commPort, const QString &commSettings, bool actionOpen);
    bool serialIsOpen(int index) const;
    // Bytes written to a serial port that the device has not taken yet.
    qint64 serialBytesPending(int index) const;
    static QString settingsText(const SerialPortSettings &port);
    static QChar parityLetter(int parity);

    // --- sending -----------------------------------------------------------------------------
    // One message to output port `kvxport`: raw bytes for HEX and ASCII, the event's text
    // (Windows-1252) for OSC, which is encoded here.
    void sendSerial(const QByteArray &data, int kvxport, bool cr, int messageType);

    // --- telnet and UDP ----------------------------------------------------------------------
    int32_t openTelnet();
    void closeTelnet(int connection);
    void closeTelnetAll();
    int32_t testTelnet(int connection, int32_t port, const QString &address);
    int getTelnetState(int connection) const;
    void sendTelnetChar(int tChar, int connection);
    // Close every port and connection and open them again from the tables.
    void restartComms();

    // The 10 s connection upkeep; started by start(). A connection set to reconnect that is
    // still being made a whole period after it was dialled (at a tick 10 to 20 s after) is
    // given up and dialled again, every 10 s from then: a device that drops the call (one
    // still booting) would otherwise hold it in the making for the system's own time-out,
    // over two minutes on Linux.
    void start();
    void upkeepTick();
    PeriodicTimer &upkeepTimer() { return m_upkeep; }

signals:
    // Text a telnet device sent, or a notice that its connection failed or closed.
    void telnetDataArrived(const QString &text, int connection);

private:
    SerialPortSettings *serialEntry(int index) const;
    NetConnection *netEntry(int index) const;
    bool applySerialSettings(QSerialPort &port, const QString &commSettings);
    void applyHandshake(QSerialPort &port, int handshaking);
    bool selectDevice(int index, int commPort);
    void connectTelnet(int connection, bool reportFailure);
    void reconnectTelnet(int connection);
    // Dialled a whole upkeep period ago or more and not connected yet.
    bool stillDialling(int connection) const;
    void noteDialled(int connection);
    void aimUdp(int destination);
    void writeTelnet(int connection, const QByteArray &bytes);
    void writeUdp(int destination, const QByteArray &bytes);
    bool udpEntryUsable(int destination) const;
    void sendOscMessage(const QByteArray &text, int kvxport);
    void onTelnetError(int connection);
    void onTelnetData(int connection);
    void log(const QString &text) const;

    std::vector<SerialPortSettings> *m_serialTable = nullptr;
    std::vector<NetConnection> *m_netTable = nullptr;
    std::array<QSerialPort *, kSerialPorts> m_serial {};
    std::array<QTcpSocket *, kTelnetConnections> m_telnet {};
    std::array<int64_t, kTelnetConnections> m_dialledAtTick {}; // see noteDialled()
    std::array<bool, kTelnetConnections> m_noAnswerSaid {}; // once until it connects
    std::array<QUdpSocket *, kUdpDestinations> m_udp {};
    std::array<QHostAddress, kUdpDestinations> m_udpHost {};
    std::array<quint16, kUdpDestinations> m_udpPort {};
    std::array<int, kUdpDestinations> m_udpLookup {};
    PeriodicTimer m_upkeep;
    int64_t m_upkeepTicks = 0;
    bool m_inUpkeep = false;
    std::function<void(const QString &)> m_log;
    bool m_netOutputDisabled = false;
    bool m_terminalOpen = false;
};

} // namespace kvx

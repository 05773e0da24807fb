#pragma once
// What the comms set-up window holds for the twenty ports, as the operator typed it, and
// the rules that turn it back into the show's port tables: every field is checked before
// any is stored, so a bad field never leaves the tables half written. UI thread.
#include "comms/net_connection.h"
#include "comms/serial_port_settings.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kvx {

class CommsPorts;

struct CommsSetupForm
{
    struct Serial
    {
        bool enabled = false;
        int portPosition = 0; // 0..15 = COM1..COM16; -1 when the typed text matches none
        QString name;
        QString baud;
        int parity = 0; // list position, -1 none
        QString dataBits;
        QString stopBits;
        int handshake = 0; // list position, -1 none
        bool rts = false;
        bool dtr = false;
        bool nullDiscard = false;
    };
    struct Telnet
    {
        bool enabled = false;
        bool reconnect = false;
        QString name;
        QString address;
        QString port;
    };
    struct Udp
    {
        QString name;
        QString host;
        QString port;
    };

    std::array<Serial, 4> serial;
    std::array<Telnet, 8> telnet;
    std::array<Udp, 8> udp;

    // The form as the tables stand.
    static CommsSetupForm fromTables(const std::vector<SerialPortSettings> &serialTable,
                                     const std::vector<NetConnection> &netTable);

    // The first field that cannot be stored, as a message for the operator; nothing when
    // every field is good.
    std::optional<QString> validate() const;

    // Writes every field into the tables (the form must have passed validate()). The run-time
    // open flags are left alone.
    void store(std::vector<SerialPortSettings> &serialTable,
               std::vector<NetConnection> &netTable) const;

    // OK of the window: validates, then closes the open serial ports, stores the serial
    // fields, opens the enabled ports, stores the connections and opens them. Returns the
    // validation message and changes nothing when a field is bad.
    std::optional<QString> apply(std::vector<SerialPortSettings> &serialTable,
                                 std::vector<NetConnection> &netTable, CommsPorts &ports) const;

    // The group captions the messages name ("Comm 1 (Serial 1)", "Comm 5 (Telnet 1)",
    // "Comm 13 (UDP 1)").
    static QString serialCaption(int index);
    static QString telnetCaption(int index);
    static QString udpCaption(int index);
};

} // namespace kvx

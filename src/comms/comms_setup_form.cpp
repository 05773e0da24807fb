/*
 * Moves the settings of the output ports between the show's tables and an editable form in which
 * numbers are held as text. fromTables() fills the form, validate() looks for the first field that
 * cannot be stored, and store() writes the fields back. apply() runs the whole sequence and drives
 * CommsPorts: validate, close the open serial ports, store, then open again. The order matters
 * because store() reads the number fields without checking them, so it depends on validate()
 * having passed.
 */
#include "comms/comms_setup_form.h"

#include "comms/comms_ports.h"
#include "platform/numeric/numeric.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace kvx {

namespace {

// Checked for names only, in validate(); store() copies them without cutting.
constexpr int kMaxTextLength = 32767; // 16-bit length in the show file

// A whole number in plain decimal digits, or nothing.
std::optional<qint64> wholeNumber(const QString &text)
{
    // Blanks around the digits are accepted, so " 9600 " gives 9600. A sign, a point or an inner
    // blank gives nothing, which means a result is never negative and callers may leave out that
    // test.
    const QString t = text.trimmed();
    // Ten digits are enough for any 32-bit value and cannot overflow toLongLong(); callers still
    // check the range before they narrow the number.
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (QChar c : t) {
        // isDigit() is also true for digits of other scripts, so the code limit keeps only 0 to 9.
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    }
    return t.toLongLong();
}

// Accepts an empty text, a numeric IP address or something shaped like a host name. No lookup is
// made here, so a well-formed name that does not exist passes.
bool validAddress(const QString &text)
{
    if (text.isEmpty()
        || QHostAddress(text).protocol() != QAbstractSocket::UnknownNetworkLayerProtocol)
        return true;
    // A pasted host name is resolved when the destination is aimed.
    static const QRegularExpression hostName(QStringLiteral(
        "^[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,62}))*$"));
    return text.size() <= 253 && hostName.match(text).hasMatch()
        && !QRegularExpression(QStringLiteral("^[0-9.]+$")).match(text).hasMatch();
}

} // namespace

// Index is 0-based and both places take the same number: index 2 gives "Comm 3 (Serial 3)".
QString CommsSetupForm::serialCaption(int index)
{
    return QStringLiteral("Comm %1 (Serial %1)").arg(index + 1);
}

// Telnet follows the four serial ports, so index 3 gives "Comm 8 (Telnet 4)".
QString CommsSetupForm::telnetCaption(int index)
{
    return QStringLiteral("Comm %1 (Telnet %2)").arg(index + 5).arg(index + 1);
}

// UDP follows four serial and eight telnet ports, so index 2 gives "Comm 15 (UDP 3)".
QString CommsSetupForm::udpCaption(int index)
{
    return QStringLiteral("Comm %1 (UDP %2)").arg(index + 13).arg(index + 1);
}

// A table shorter than the form leaves the remaining entries at their defaults. Their number texts
// are empty, which validate() refuses until they are filled in.
CommsSetupForm CommsSetupForm::fromTables(const std::vector<SerialPortSettings> &serialTable,
                                          const std::vector<NetConnection> &netTable)
{
    CommsSetupForm form;
    for (size_t i = 0; i < form.serial.size() && i < serialTable.size(); ++i) {
        const SerialPortSettings &p = serialTable[i];
        Serial &s = form.serial[i];
        s.enabled = p.enabled != 0;
        s.portPosition = p.portNumber;
        s.name = p.name;
        s.baud = QString::number(p.baud);
        s.parity = p.parity;
        s.dataBits = QString::number(p.dataBits);
        s.stopBits = QString::number(p.stopBits);
        s.handshake = p.handshaking;
        s.rts = p.rtsEnable != 0;
        s.dtr = p.dtrEnable != 0;
        s.nullDiscard = p.nullDiscard != 0;
    }
    for (size_t i = 0; i < form.telnet.size() && i < netTable.size(); ++i) {
        const NetConnection &c = netTable[i];
        form.telnet[i]
            = { c.enabled != 0, c.reconnect != 0, c.name, c.address, QString::number(c.port) };
    }
    // Both kinds share one table: entries 0 to 7 are telnet and 8 to 15 UDP, so UDP destination 2
    // is read from entry 10. store() uses the same layout.
    for (size_t i = 0; i < form.udp.size() && i + 8 < netTable.size(); ++i) {
        const NetConnection &c = netTable[i + 8];
        form.udp[i] = { c.name, c.address, QString::number(c.port) };
    }
    return form;
}

// Ports are checked in caption order and the first problem ends the search. Entries that are not
// enabled are checked too, because store() converts the numbers of every entry.
std::optional<QString> CommsSetupForm::validate() const
{
    const auto bad = [](const QString &caption, const QString &what) {
        return std::optional<QString>(caption + QStringLiteral(": ") + what);
    };
    for (int i = 0; i < int(serial.size()); ++i) {
        const Serial &s = serial[size_t(i)];
        const QString caption = serialCaption(i);
        // Also catches -1, the position for a typed port that matches none in the list.
        if (s.portPosition < 0 || s.portPosition > 15)
            return bad(caption, QStringLiteral("choose a port from 1 to 16."));
        const auto baud = wholeNumber(s.baud);
        // The upper limit keeps the value well inside the int32_t that store() casts to.
        if (!baud || *baud < 1 || *baud > 4000000)
            return bad(caption, QStringLiteral("the baud rate must be a whole number."));
        if (s.parity < 0 || s.parity > 4)
            return bad(caption, QStringLiteral("choose a parity from the list."));
        const auto data = wholeNumber(s.dataBits);
        if (!data || *data < 5 || *data > 8)
            return bad(caption, QStringLiteral("data bits must be 5, 6, 7 or 8."));
        const auto stop = wholeNumber(s.stopBits);
        if (!stop || (*stop != 1 && *stop != 2))
            return bad(caption, QStringLiteral("stop bits must be 1 or 2."));
        if (s.handshake < 0 || s.handshake > 3)
            return bad(caption, QStringLiteral("choose a handshake from the list."));
        if (s.name.size() > kMaxTextLength)
            return bad(caption, QStringLiteral("the name is too long."));
    }
    // Telnet connections and UDP destinations take the same three checks.
    const auto checkConnection = [&](const QString &caption, const QString &address,
                                     const QString &portText, const QString &name) {
        if (!validAddress(address))
            return bad(caption, QStringLiteral("the host address is not valid."));
        const auto port = wholeNumber(portText);
        // Only the upper limit needs a test, as wholeNumber() takes no sign. Port 0 is accepted.
        if (!port || *port > 65535)
            return bad(caption, QStringLiteral("the port must be a number from 0 to 65535."));
        if (name.size() > kMaxTextLength)
            return bad(caption, QStringLiteral("the name is too long."));
        return std::optional<QString>();
    };
    for (int i = 0; i < int(telnet.size()); ++i) {
        const Telnet &t = telnet[size_t(i)];
        if (auto problem = checkConnection(telnetCaption(i), t.address, t.port, t.name))
            return problem;
    }
    for (int i = 0; i < int(udp.size()); ++i) {
        const Udp &u = udp[size_t(i)];
        if (auto problem = checkConnection(udpCaption(i), u.host, u.port, u.name))
            return problem;
    }
    return std::nullopt;
}

// Each wholeNumber() result is dereferenced untested, which is undefined behaviour for a text that
// is not a number; the ranges enforced by validate() also keep the casts from losing digits.
void CommsSetupForm::store(std::vector<SerialPortSettings> &serialTable,
                           std::vector<NetConnection> &netTable) const
{
    // Tables are only ever grown, so entries beyond those the form covers keep their contents.
    if (serialTable.size() < serial.size())
        serialTable.resize(serial.size());
    if (netTable.size() < telnet.size() + udp.size())
        netTable.resize(telnet.size() + udp.size());
    for (size_t i = 0; i < serial.size(); ++i) {
        const Serial &s = serial[i];
        SerialPortSettings &p = serialTable[i];
        p.baud = int32_t(*wholeNumber(s.baud));
        p.dataBits = int16_t(*wholeNumber(s.dataBits));
        p.stopBits = int16_t(*wholeNumber(s.stopBits));
        p.dtrEnable = numeric::toSwitch(s.dtr);
        p.handshaking = int16_t(s.handshake);
        p.name = s.name;
        p.nullDiscard = numeric::toSwitch(s.nullDiscard);
        p.parity = int16_t(s.parity);
        p.portNumber = int16_t(s.portPosition);
        p.rtsEnable = numeric::toSwitch(s.rts);
        p.enabled = numeric::toSwitch(s.enabled);
    }
    for (size_t i = 0; i < telnet.size(); ++i) {
        const Telnet &t = telnet[i];
        NetConnection &c = netTable[i];
        c.address = t.address;
        c.enabled = numeric::toSwitch(t.enabled);
        c.reconnect = numeric::toSwitch(t.reconnect);
        c.name = t.name;
        c.port = int32_t(*wholeNumber(t.port));
    }
    for (size_t i = 0; i < udp.size(); ++i) {
        const Udp &u = udp[i];
        NetConnection &c = netTable[i + telnet.size()];
        c.address = u.host;
        // The form has no such boxes for UDP, so both flags are cleared whatever the table held
        // before.
        c.enabled = 0;
        c.reconnect = 0;
        c.name = u.name;
        c.port = int32_t(*wholeNumber(u.port));
    }
}

// An empty result means the form was valid and stored; what the two open calls return is not
// passed on.
std::optional<QString> CommsSetupForm::apply(std::vector<SerialPortSettings> &serialTable,
                                             std::vector<NetConnection> &netTable,
                                             CommsPorts &ports) const
{
    if (std::optional<QString> problem = validate())
        return problem;
    // Runs before store(), so the ports are closed before their entries are overwritten. The table
    // may still be shorter than four entries here, hence the second bound.
    for (int i = 0; i < CommsPorts::kSerialPorts && size_t(i) < serialTable.size(); ++i) {
        if (serialTable[size_t(i)].isOpen == 1)
            ports.testSerial(i, 0, QStringLiteral("close"), false);
    }
    // Both tables are written before either open runs, so the serial open cannot see
    // connection fields half stored; the order of the opens is kept.
    store(serialTable, netTable);
    ports.openSerial();
    ports.openTelnet();
    return std::nullopt;
}

} // namespace kvx

#pragma once
// The comms set-up window ("Comms Setup"): the four serial ports, eight telnet connections
// and eight UDP destinations of the show on four tabs. "Enabled" boxes open and close at
// once; a 500 ms timer shows each telnet connection's state; OK checks every field, stores
// them and re-opens the ports. UI thread only.
#include "comms/comms_setup_form.h"
#include "platform/timer/periodic_timer.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace kvx {

class CommsPorts;
struct ShowData;

class CommsSetupWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int64_t kStateIntervalMs = 500;

    CommsSetupWindow(ShowData &show, CommsPorts &ports, QWidget *parent = nullptr);
    ~CommsSetupWindow() override;

    // Called after OK stored the fields (port lists of the other windows).
    void setNamesChanged(std::function<void()> f) { m_namesChanged = std::move(f); }

    CommsSetupForm form() const;
    void showForm(const CommsSetupForm &form);

    // Handlers, callable from tests.
    void commEnabledClick(int index);
    void commPortClick(int index);
    void telnetEnabledClick(int index);
    void telnetReconnectClick(int index);
    void refreshTelnetStates();
    // OK: false (window stays open) when a field is bad.
    bool okClick();

    struct SerialGroup
    {
        QCheckBox *enabled;
        QLabel *lamp;
        QComboBox *port, *baud, *parity, *dataBits, *stopBits, *handshake;
        QLineEdit *name;
        QCheckBox *rts, *dtr, *nullDiscard;
    };
    struct TelnetGroup
    {
        QCheckBox *enabled;
        QLabel *lamp;
        QLineEdit *name, *address, *port, *state;
        QCheckBox *reconnect;
    };
    struct UdpRow
    {
        QLineEdit *name, *host, *port;
    };
    SerialGroup &serialGroup(int i) { return m_serial[size_t(i)]; }
    TelnetGroup &telnetGroup(int i) { return m_telnet[size_t(i)]; }
    UdpRow &udpRow(int i) { return m_udp[size_t(i)]; }
    QTabWidget *tabs() const { return m_tabs; }
    PeriodicTimer &stateTimer() { return m_stateTimer; }
    static bool lampIsGreen(const QLabel *lamp);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildSerialTab();
    QWidget *buildTelnetTab(int first);
    QWidget *buildUdpTab();
    static void setLamp(QLabel *lamp, bool green);
    void setTelnetBoxesEnabled(int i, bool enabled);

    ShowData &m_show;
    CommsPorts &m_ports;
    QTabWidget *m_tabs = nullptr;
    std::array<SerialGroup, 4> m_serial {};
    std::array<TelnetGroup, 8> m_telnet {};
    std::array<UdpRow, 8> m_udp {};
    PeriodicTimer m_stateTimer;
    std::function<void()> m_namesChanged;
    bool m_loadingSettings = false;
};

} // namespace kvx

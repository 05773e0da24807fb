#pragma once
// The telnet terminal ("Telnet Port Monitor (Terminal)"): shows what the telnet devices
// send and sends each key typed to one chosen connection. Received text is inserted as
// plain text, in batches, and only the newest text is kept, so a chatty device cannot
// flood or freeze the window. UI thread only.
#include <QString>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace kvx {

class CommsPorts;

class TelnetTerminalWindow : public QWidget
{
    Q_OBJECT
public:
    // Characters kept in the terminal; older text is dropped from the top.
    static constexpr int kKeptCharacters = 200000;

    explicit TelnetTerminalWindow(CommsPorts &ports, QWidget *parent = nullptr);
    ~TelnetTerminalWindow() override;

    // The load: flags, names, colours, the name option and the stored geometry.
    void load();
    void fillTelnetNames();
    void updateColours();
    // Text from connection `kvxport`; shown at the next batch.
    void dataArrival(const QString &telnetData, int kvxport);
    // Appends what is waiting now (the batch timer calls it).
    void flushPending();

    // The Windows virtual-key code of a key, as the terminal sends it.
    static int virtualKeyCode(int qtKey, const QString &text);

    QPlainTextEdit *output() const { return m_output; }
    QComboBox *names() const { return m_names; }
    QCheckBox *echo() const { return m_echo; }
    QCheckBox *includeComm() const { return m_includeComm; }
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyStoredGeometry();

    CommsPorts &m_ports;
    QPlainTextEdit *m_output = nullptr;
    QComboBox *m_names = nullptr;
    QCheckBox *m_echo = nullptr;
    QCheckBox *m_includeComm = nullptr;
    QString m_pending;
    QTimer m_batch;
    bool m_applyingGeometry = false;
};

} // namespace kvx

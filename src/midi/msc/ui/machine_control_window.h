#pragma once
// The "Machine Control" panel: five transport buttons, each sending one MMC command to
// all devices on every open MIDI output port. Keeps no data; its layout flags live in
// the show's window layout. UI thread only.
#include <QWidget>
#include <functional>

class QToolButton;

namespace kvx {

class MidiOut;

class MachineControlWindow : public QWidget
{
    Q_OBJECT

public:
    // Sends through `out` (the program's MIDI outputs when null).
    explicit MachineControlWindow(MidiOut *out = nullptr, QWidget *parent = nullptr);

    QToolButton *button(const QString &name) const; // "mmcStop", "mmcPlay", ...
    // Called after the panel closed (the menu item loses its tick).
    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void send(int command);

    MidiOut *m_out;
    std::function<void()> m_closed;
};

} // namespace kvx

#pragma once
// The MIDI Input Monitor (`midiMonitor`): lists what the cue-control input receives, one
// coloured row per message, with its filters, Clear and Copy SysEx. While it is open the
// input hands it every message after acting on it. UI thread only.
#include "midi/ports/midi_monitor_rows.h"

#include <QWidget>

class QCheckBox;
class QTreeWidget;

namespace kvx {

class MidiIn;
struct ShowData;

class MidiMonitorWindow : public QWidget
{
    Q_OBJECT
public:
    // `in` and `show`: the program's own when null.
    explicit MidiMonitorWindow(MidiIn *in = nullptr, ShowData *show = nullptr,
                               QWidget *parent = nullptr);
    ~MidiMonitorWindow() override;

    // One message from the cue-control input.
    void receiveInput(int status, int data1, int data2, const QString &sysexText,
                      const QString &timestampText);

    QTreeWidget *list() const { return m_list; }
    const MidiMonitorFilters &filters() const { return m_filters; }
    void Check1_Click(); // "Filter Active Sensing"
    void Check2_Click(); // "Filter MTC Q-Frame"
    void Check3_Click(); // "Filter SysEx"
    void Command1_Click(); // "Clear"
    void buttonCopySysEx_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void formLoad();
    void formUnload();
    MidiIn &input() const;
    ShowData &document() const;

    MidiIn *m_in;
    ShowData *m_show;
    QTreeWidget *m_list = nullptr;
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QCheckBox *m_check3 = nullptr;
    MidiMonitorFilters m_filters;
    bool m_loaded = false;
};

// The program's one monitor, created on first use.
MidiMonitorWindow &midiMonitor();

} // namespace kvx

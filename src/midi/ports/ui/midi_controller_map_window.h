#pragma once
// The MIDI Control Mapping window (`MIDIControllerMap`): the cue-control, timecode and
// live-mixer inputs, the live-mixer output, listen channel, MSC ID, thru, debounce,
// program numbering, the system-command map (typed or captured from MIDI) and the
// live-mixer controller map. OK and Apply check, store, save and reopen the ports.
// UI thread only.
#include "midi/ports/midi_control_mapping.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kvx {

class MidiIn;
class MidiOut;
struct ShowData;
struct MidiSettings;

class MidiControllerMapWindow : public QDialog
{
    Q_OBJECT
public:
    // The program's own inputs, outputs, show and settings when null.
    explicit MidiControllerMapWindow(MidiIn *in = nullptr, MidiOut *out = nullptr,
                                     ShowData *show = nullptr, MidiSettings *midiSettings = nullptr,
                                     QWidget *parent = nullptr);
    ~MidiControllerMapWindow() override;

    void Form_Load();
    bool buttonAccept_Click(); // "OK": true when stored and closed
    bool buttonApply_Click();
    void buttonCancel_Click();

    // MIDI learn: a received note on (kind 2) or program change (kind 3) for the row
    // being captured.
    void captureMidiControl(int kind, int number);
    void cueEdit_CellDoubleClick(int row, int column); // rows and columns from 1
    void cancelCapture_Click();
    void systemPC_Click();
    bool capturing() const;

    QTableWidget *commandGrid() const { return m_cueEdit; }
    MidiControlMapping values() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildCueControlTab(QWidget *tab);
    void buildLiveMixerTab(QWidget *tab);
    void showValues(const MidiControlMapping &m);
    bool applyAndReopen();
    void commitCell(int row, int column);
    void stopCommandCapture();
    MidiIn &input() const;
    MidiOut &output() const;
    ShowData &document() const;
    MidiSettings &midiSettings() const;

    MidiIn *m_in;
    MidiOut *m_out;
    ShowData *m_show;
    MidiSettings *m_midi;
    QComboBox *m_midiinCombo = nullptr, *m_midiinTCCombo = nullptr, *m_listencombo = nullptr;
    QComboBox *m_mscID = nullptr, *m_mixerIn = nullptr, *m_mixerOut = nullptr,
              *m_mixerMode = nullptr;
    QRadioButton *m_thruOff = nullptr, *m_thruRecord = nullptr, *m_thruAll = nullptr;
    QLineEdit *m_debounce = nullptr;
    QCheckBox *m_useDebounceTrigger = nullptr, *m_systemPC = nullptr, *m_cuePC = nullptr;
    QCheckBox *m_respondAllInputs = nullptr, *m_usePortA = nullptr;
    QCheckBox *m_sendFader = nullptr, *m_sendPan = nullptr, *m_sendMute = nullptr,
              *m_sendSolo = nullptr;
    QTableWidget *m_cueEdit = nullptr, *m_plyrEdit = nullptr, *m_masterEdit = nullptr;
    QLabel *m_label8 = nullptr, *m_label9 = nullptr;
    QPushButton *m_cancelCapture = nullptr;
    QStringList m_deviceLists[4]; // cue, mtc, mixer in, mixer out as listed
    int m_pcDisplayOffset = 1;
    int m_captureRow = 0;
    bool m_formLoading = false;
    bool m_committing = false;
};

} // namespace kvx

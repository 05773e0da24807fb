#pragma once
// The MIDI Output Setup window (`MIDIMapper`): the devices of ports A and B, the names
// and display flags of their 32 channels, the mixer snapshot options and MMC on stop.
// Accept checks and stores them and reopens the ports. UI thread only.
#include "midi/ports/midi_output_setup.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kvx {

class MidiOut;
struct ShowData;
struct MidiSettings;

class MidiMapperWindow : public QDialog
{
    Q_OBJECT
public:
    // The program's outputs, show and settings when null.
    explicit MidiMapperWindow(MidiOut *out = nullptr, ShowData *show = nullptr,
                              MidiSettings *midiSettings = nullptr, QWidget *parent = nullptr);

    // Fills the lists and loads the current values.
    void Form_Load();
    // True when the values were stored and the window closed.
    bool Accept_Click();
    void Cancel_Click();

    // What the controls hold now.
    MidiOutputSetup values() const;

private:
    void show(const MidiOutputSetup &s);
    QComboBox *m_portA = nullptr;
    QComboBox *m_portB = nullptr;
    std::array<QLineEdit *, 32> m_names {}; // port A channels 1..16, then port B
    std::array<QCheckBox *, 16> m_pcBaseA {}, m_pcBaseB {}, m_notesA {}, m_notesB {};
    QCheckBox *m_mixerCC = nullptr;
    QComboBox *m_ccMode = nullptr;
    QComboBox *m_mmChan = nullptr;
    QComboBox *m_mmPort = nullptr;
    QCheckBox *m_mmcStop = nullptr;
    MidiOut *m_out;
    ShowData *m_show;
    MidiSettings *m_midi;
};

} // namespace kvx

#include "midi/ports/ui/midi_mapper_window.h"

#include "midi/ports/midi_out.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx {

MidiMapperWindow::MidiMapperWindow(MidiOut *out, ShowData *show, MidiSettings *midiSettings,
                                   QWidget *parent)
    : QDialog(parent)
    , m_out(out)
    , m_show(show)
    , m_midi(midiSettings)
{
    setObjectName(QStringLiteral("MIDIMapper"));
    setWindowTitle(QStringLiteral("MIDI Output Setup"));
    auto *ports = new QHBoxLayout;
    const auto portFrame = [this, ports](bool b) {
        auto *frame = new QGroupBox(b ? QStringLiteral("Port B") : QStringLiteral("Port A"), this);
        if (b)
            frame->setObjectName(QStringLiteral("portBFrame"));
        auto *grid = new QGridLayout(frame);
        grid->addWidget(new QLabel(QStringLiteral("Output Device:"), frame), 0, 0);
        auto *combo = new QComboBox(frame);
        combo->setObjectName(b ? QStringLiteral("portbCombo") : QStringLiteral("portaCombo"));
        grid->addWidget(combo, 0, 1, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Description of MIDI Device"), frame), 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("PC0"), frame), 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Notes"), frame), 1, 3);
        for (int ch = 0; ch < 16; ++ch) {
            grid->addWidget(new QLabel(QStringLiteral("Channel %1:").arg(ch + 1), frame), ch + 2,
                            0);
            auto *text = new QLineEdit(frame);
            // Port B's boxes run Text32 (channel 1) down to Text17 (channel 16).
            text->setObjectName(QStringLiteral("Text%1").arg(b ? 32 - ch : ch + 1));
            auto *pc = new QCheckBox(frame);
            auto *notes = new QCheckBox(frame);
            grid->addWidget(text, ch + 2, 1);
            grid->addWidget(pc, ch + 2, 2);
            grid->addWidget(notes, ch + 2, 3);
            m_names[size_t((b ? 16 : 0) + ch)] = text;
            (b ? m_pcBaseB : m_pcBaseA)[size_t(ch)] = pc;
            (b ? m_notesB : m_notesA)[size_t(ch)] = notes;
        }
        ports->addWidget(frame);
        return combo;
    };
    m_portA = portFrame(false);
    m_portB = portFrame(true);

    auto *mixer = new QGroupBox(QStringLiteral("Mixer Conversion"), this);
    auto *mixerGrid = new QGridLayout(mixer);
    m_mixerCC = new QCheckBox(QStringLiteral("Use Mixer Snapshot Conversion:"), mixer);
    m_ccMode = new QComboBox(mixer);
    m_mmChan = new QComboBox(mixer);
    m_mmPort = new QComboBox(mixer);
    mixerGrid->addWidget(m_mixerCC, 0, 0);
    mixerGrid->addWidget(m_ccMode, 0, 1);
    mixerGrid->addWidget(
        new QLabel(QStringLiteral("Display Mixer Memory Snapshots in Cuelist on Channel:"), mixer),
        1, 0);
    mixerGrid->addWidget(m_mmChan, 1, 1);
    mixerGrid->addWidget(new QLabel(QStringLiteral("MIDI Port:"), mixer), 2, 0);
    mixerGrid->addWidget(m_mmPort, 2, 1);
    m_mmcStop = new QCheckBox(QStringLiteral("Stop All Sends MMC STOP"), this);
    m_mixerCC->setObjectName(QStringLiteral("mixerCC"));
    m_ccMode->setObjectName(QStringLiteral("ccMode"));
    m_mmChan->setObjectName(QStringLiteral("mmChan"));
    m_mmPort->setObjectName(QStringLiteral("mmPort"));
    m_mmcStop->setObjectName(QStringLiteral("mmcStop"));

    auto *accept = new QPushButton(QStringLiteral("Accept"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(accept, &QPushButton::clicked, this, [this] { Accept_Click(); });
    connect(cancel, &QPushButton::clicked, this, &MidiMapperWindow::Cancel_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_mmcStop);
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ports);
    layout->addWidget(mixer);
    layout->addLayout(buttons);
}

void MidiMapperWindow::Form_Load()
{
    MidiOut &out = m_out ? *m_out : midiout();
    const MidiOutputSetup s = loadMidiOutputSetup(out, m_show ? *m_show : showData(),
                                                  m_midi ? *m_midi : settings().midi);
    m_portA->clear();
    m_portA->addItems(s.portAList);
    m_portB->clear();
    m_portB->addItems(s.portBList);
    m_mmPort->clear();
    m_mmPort->addItems({ QStringLiteral("A"), QStringLiteral("B") });
    m_mmChan->clear();
    for (int ch = 1; ch <= 16; ++ch)
        m_mmChan->addItem(QString::number(ch));
    m_ccMode->clear();
    m_ccMode->addItems(mixerConversionModes());
    show(s);
}

void MidiMapperWindow::show(const MidiOutputSetup &s)
{
    m_portA->setCurrentIndex(s.portA);
    m_portB->setCurrentIndex(s.portB);
    for (int i = 0; i < 16; ++i) {
        m_names[size_t(i)]->setText(s.namesA[size_t(i)]);
        m_names[size_t(16 + i)]->setText(s.namesB[size_t(i)]);
        m_pcBaseA[size_t(i)]->setChecked(s.pcBaseA[size_t(i)]);
        m_pcBaseB[size_t(i)]->setChecked(s.pcBaseB[size_t(i)]);
        m_notesA[size_t(i)]->setChecked(s.notesA[size_t(i)]);
        m_notesB[size_t(i)]->setChecked(s.notesB[size_t(i)]);
    }
    m_mmChan->setCurrentIndex(s.mmChan);
    m_mmPort->setCurrentIndex(s.mmPort);
    m_mixerCC->setChecked(s.mixerCC);
    m_ccMode->setCurrentIndex(s.ccMode);
    m_mmcStop->setChecked(s.mmcStop);
}

MidiOutputSetup MidiMapperWindow::values() const
{
    MidiOutputSetup s;
    for (int i = 0; i < m_portA->count(); ++i)
        s.portAList << m_portA->itemText(i);
    for (int i = 0; i < m_portB->count(); ++i)
        s.portBList << m_portB->itemText(i);
    s.portA = m_portA->currentIndex();
    s.portB = m_portB->currentIndex();
    for (int i = 0; i < 16; ++i) {
        s.namesA[size_t(i)] = m_names[size_t(i)]->text();
        s.namesB[size_t(i)] = m_names[size_t(16 + i)]->text();
        s.pcBaseA[size_t(i)] = m_pcBaseA[size_t(i)]->isChecked();
        s.pcBaseB[size_t(i)] = m_pcBaseB[size_t(i)]->isChecked();
        s.notesA[size_t(i)] = m_notesA[size_t(i)]->isChecked();
        s.notesB[size_t(i)] = m_notesB[size_t(i)]->isChecked();
    }
    s.mmChan = m_mmChan->currentIndex();
    s.mmPort = m_mmPort->currentIndex();
    s.mixerCC = m_mixerCC->isChecked();
    s.ccMode = m_ccMode->currentIndex();
    s.mmcStop = m_mmcStop->isChecked();
    return s;
}

bool MidiMapperWindow::Accept_Click()
{
    if (!acceptMidiOutputSetup(values(), m_out ? *m_out : midiout(), m_show ? *m_show : showData(),
                               m_midi ? *m_midi : settings().midi))
        return false;
    accept();
    return true;
}

void MidiMapperWindow::Cancel_Click()
{
    reject();
}

} // namespace kvx

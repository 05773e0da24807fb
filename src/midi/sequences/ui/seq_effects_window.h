#pragma once
// "MIDI Sequence Functions": the channels to treat, the chain of channel operations and
// the time operation, mirroring SeqEffects; Process runs it on the editor's grid and closes.
// Modal over the main window. UI thread only.
#include "midi/sequences/seq_effects.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace kvx {

class SeqEditor;

class SeqEffectsWindow : public QDialog
{
    Q_OBJECT

public:
    SeqEffectsWindow(SeqEditor &editor, QWidget *parent = nullptr);

    void filldetails(int first, int last);
    SeqEffects &effects() { return m_fx; }
    QCheckBox *channelBox(int i) const { return m_channels[std::size_t(i)]; }
    QSlider *slider() const { return m_slider; }
    void process();

private:
    void readForm();
    void showTimes();

    SeqEditor &m_editor;
    SeqEffects m_fx;
    std::array<QCheckBox *, 16> m_channels {};
    std::array<QLineEdit *, 4> m_left {};
    std::array<QLineEdit *, 4> m_end {};
    QSlider *m_slider = nullptr;
    QRadioButton *m_startZero = nullptr;
    QRadioButton *m_stretch = nullptr;
    QCheckBox *m_processSelect = nullptr;
    QComboBox *m_filterType = nullptr;
    QRadioButton *m_keep = nullptr;
    bool m_filling = false;
};

} // namespace kvx

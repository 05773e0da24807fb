#pragma once
// The "MIDI Channel Mixer" window: sixteen channel strips of a level slider and a box that
// shows 127 minus the slider's position. A display only: it sends nothing and stores
// nothing. UI thread only.
#include <QWidget>

#include <array>

class QLineEdit;
class QSlider;

namespace kvx {

class MidiMixerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MidiMixerWindow(QWidget *parent = nullptr);

    QSlider *chanLevel(int index) const { return m_sliders.at(std::size_t(index)); }
    QLineEdit *text1(int index) const { return m_boxes.at(std::size_t(index)); }

private:
    std::array<QSlider *, 16> m_sliders {};
    std::array<QLineEdit *, 16> m_boxes {};
};

} // namespace kvx

/*
 * Lays out sixteen equal strips in a row and connects each slider to the box below it. The slider
 * and box pointers are stored under an index from 0, while the visible labels count from 1.
 */
#include "midi/events/ui/midi_mixer_window.h"

#include "widgets/fader_direction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace kvx {

MidiMixerWindow::MidiMixerWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("midiMixer"));
    setWindowTitle(QStringLiteral("MIDI Channel Mixer"));
    auto *row = new QHBoxLayout(this);
    for (int i = 0; i < 16; ++i) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("sliderFrame"));
        frame->setFrameShape(QFrame::StyledPanel);
        auto *strip = new QVBoxLayout(frame);
        strip->setContentsMargins(2, 4, 2, 4);
        auto *label = new QLabel(QString::number(i + 1), frame);
        label->setAlignment(Qt::AlignCenter);
        auto *slider = new QSlider(Qt::Vertical, frame);
        // The name uses the index from 0, so the strip labelled 1 holds chanLevel(0) and Text1(0).
        slider->setObjectName(QStringLiteral("chanLevel(%1)").arg(i));
        slider->setMinimum(0);
        slider->setMaximum(127);
        slider->setSingleStep(1);
        slider->setTickInterval(10);
        slider->setTickPosition(QSlider::TicksBothSides);
        // Position 0 sits at the top, where the level reads 127.
        setMinimumAtTop(slider, true);
        slider->setMinimumHeight(160);
        // A new slider stands at 0 and sends no signal until it moves, so the matching 127 is
        // written by hand.
        auto *box = new QLineEdit(QStringLiteral("127"), frame);
        box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(34);
        strip->addWidget(label);
        strip->addWidget(slider, 1, Qt::AlignHCenter);
        strip->addWidget(box, 0, Qt::AlignHCenter);
        row->addWidget(frame);
        // Position 27 shows 100. The connection runs one way: text typed into the box does not
        // move the slider.
        connect(slider, &QSlider::valueChanged, box,
                [box](int position) { box->setText(QString::number(127 - position)); });
        m_sliders[std::size_t(i)] = slider;
        m_boxes[std::size_t(i)] = box;
    }
}

} // namespace kvx

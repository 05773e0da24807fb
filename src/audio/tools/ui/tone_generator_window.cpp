/*
 * Lays out the tone generator's controls and keeps them in step with a ToneGenerator. A click only
 * calls a setter on the generator; the generator then calls its changed callback, and refresh()
 * reads the whole state back into the controls. The controls therefore show what the generator
 * accepted, not what was clicked. The callback is installed at the end of the constructor, when
 * the controls refresh() touches exist, and removed in the destructor.
 */
#include "audio/tools/ui/tone_generator_window.h"

#include "audio/tools/tone_generator.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvx {

namespace {

// The owner-drawn buttons' colours: light green while the tone runs, light yellow while
// SLATE is on, amber and sunk in while Cycle Output is pressed in, else the button face.
void paintButton(QPushButton *b, const char *colour, bool sunk = false)
{
    // The border counts only together with a colour: with a null colour the whole style sheet is
    // emptied and the button gets its normal face back, whatever sunk says.
    const QString border
        = sunk ? QStringLiteral(" border: 2px inset #806020; padding: 4px;") : QString();
    b->setStyleSheet(colour
                         ? QStringLiteral("QPushButton { background-color: %1; color: black;%2 }")
                               .arg(QLatin1String(colour), border)
                         : QString());
}

} // namespace

ToneGeneratorWindow::ToneGeneratorWindow(ToneGenerator &generator, QWidget *parent)
    : QWidget(parent)
    , m_gen(generator)
{
    setWindowTitle(QStringLiteral("Line-Up Tone Generator"));
    setObjectName(QStringLiteral("toneGenerator"));

    // Captions stand in the order of kFrequencies, since the button's position is the index handed
    // to setFrequency(). The attenuation captions follow kAttenuations in the same way, so "-15dB"
    // at position 2 selects -1500.
    auto *freq
        = optionFrame(QStringLiteral("Frequency"), { "100Hz", "500Hz", "1kHz", "5kHz", "10kHz" },
                      m_freq, [this](int i) { m_gen.setFrequency(i); });
    auto *atten = optionFrame(QStringLiteral("Attenuation"),
                              { "0dB FS", "-10dB", "-15dB", "-20dB", "-30dB" }, m_atten,
                              [this](int i) { m_gen.setAttenuation(i); });

    m_outputFrame = new QGroupBox(QStringLiteral("Output To:"));
    auto *outGrid = new QGridLayout(m_outputFrame);
    m_displayLabel = new QLabel(QStringLiteral("Display By:"));
    m_byBus = new QRadioButton(QStringLiteral("Stereo Bus"));
    m_byOutput = new QRadioButton(QStringLiteral("Mono Output"));
    m_outputs = new QComboBox;
    m_outputs->setMinimumWidth(220);
    outGrid->addWidget(m_displayLabel, 0, 0);
    outGrid->addWidget(m_byBus, 0, 1);
    outGrid->addWidget(m_byOutput, 0, 2);
    outGrid->addWidget(m_outputs, 1, 0, 1, 3);
    // clicked and activated come from the operator's input and not from setChecked() or
    // setCurrentIndex(), so refresh() can set these controls without calling back into the
    // generator.
    connect(m_byBus, &QRadioButton::clicked, this, [this] { m_gen.setDisplayByOutput(false); });
    connect(m_byOutput, &QRadioButton::clicked, this, [this] { m_gen.setDisplayByOutput(true); });
    connect(m_outputs, &QComboBox::activated, this, [this](int i) { m_gen.selectOutput(i); });

    auto *check = new QGroupBox(QStringLiteral("Sound Check"));
    auto *checkRow = new QHBoxLayout(check);
    m_cycle = new QPushButton(QStringLiteral("Cycle Output"));
    m_cycle->setCheckable(true);
    m_cycle->setToolTip(QStringLiteral("Cycle tone across available outputs"));
    m_duration = new QComboBox;
    m_duration->addItems({ "1", "2", "5", "10" });
    checkRow->addWidget(m_cycle);
    checkRow->addWidget(new QLabel(QStringLiteral("Duration (sec):")));
    checkRow->addWidget(m_duration);
    // The button is checkable, so the signal carries the state after the click: true when it has
    // just been pressed in.
    connect(m_cycle, &QPushButton::clicked, this, [this](bool on) { m_gen.setCycling(on); });
    connect(m_duration, &QComboBox::textActivated, this,
            [this](const QString &t) { m_gen.setDuration(t); });

    m_slate = new QPushButton(QStringLiteral("SLATE"));
    m_slate->setToolTip(QStringLiteral("Route tone to all available outputs"));
    m_activate = new QPushButton(QStringLiteral("ACTIVATE"));
    m_activate->setToolTip(QStringLiteral("Toggle Tone Generator On/Off"));
    for (QPushButton *b : { m_slate, m_activate })
        b->setMinimumHeight(40);
    connect(m_slate, &QPushButton::clicked, this, [this] { m_gen.slate(); });
    connect(m_activate, &QPushButton::clicked, this, [this] { m_gen.activate(); });

    auto *top = new QHBoxLayout;
    top->addWidget(freq);
    top->addWidget(atten);
    auto *right = new QVBoxLayout;
    right->addWidget(m_outputFrame);
    right->addWidget(check);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_slate);
    buttons->addWidget(m_activate);
    right->addLayout(buttons);
    right->addStretch();
    top->addLayout(right);
    setLayout(top);

    // The generator has a single callback slot, so this replaces any listener set before. The
    // direct refresh() shows the present state without waiting for a change.
    m_gen.changed = [this] {
        refresh();
    };
    refresh();
}

ToneGeneratorWindow::~ToneGeneratorWindow()
{
    // The generator is only referenced and may outlive the window; a callback left behind would
    // call refresh() on a destroyed object.
    m_gen.changed = nullptr;
}

QGroupBox *ToneGeneratorWindow::optionFrame(const QString &title, const QStringList &captions,
                                            std::array<QRadioButton *, 5> &buttons,
                                            const std::function<void(int)> &set)
{
    auto *frame = new QGroupBox(title);
    auto *column = new QVBoxLayout(frame);
    auto *group = new QButtonGroup(frame);
    for (int i = 0; i < 5; ++i) {
        buttons[size_t(i)] = new QRadioButton(captions[i]);
        // The group id equals the loop index, and idClicked hands it to set unchanged. The group
        // also makes the five buttons exclusive. Captions must hold at least five entries.
        group->addButton(buttons[size_t(i)], i);
        column->addWidget(buttons[size_t(i)]);
    }
    column->addStretch();
    connect(group, &QButtonGroup::idClicked, this, set);
    return frame;
}

void ToneGeneratorWindow::refresh()
{
    if (m_filling)
        return;
    // Marks the update as in progress, so a nested call returns at once instead of starting over
    // halfway.
    m_filling = true;
    for (size_t i = 0; i < 5; ++i) {
        // Qt ignores unchecking the checked button of an exclusive group; checking the matching
        // one releases it. A value outside the table therefore leaves the previous choice
        // standing.
        m_freq[i]->setChecked(ToneGenerator::kFrequencies[i] == m_gen.toneFrequency);
        m_atten[i]->setChecked(ToneGenerator::kAttenuations[i] == m_gen.toneAttenuation);
    }
    (m_gen.displayByOutput ? m_byOutput : m_byBus)->setChecked(true);
    QStringList shown;
    for (int i = 0; i < m_outputs->count(); ++i)
        shown << m_outputs->itemText(i);
    // The list is rebuilt only when its texts differ, so a change of level or frequency leaves the
    // items alone. Filling it selects an entry by itself, hence the index is set afterwards; -1
    // shows none.
    if (shown != m_gen.outputs()) {
        m_outputs->clear();
        m_outputs->addItems(m_gen.outputs());
    }
    m_outputs->setCurrentIndex(m_gen.selectedOutput());
    const bool free = !m_gen.slateMode;
    for (QWidget *w : std::initializer_list<QWidget *> { m_outputs, m_outputFrame, m_displayLabel,
                                                         m_byBus, m_byOutput })
        w->setEnabled(free);
    m_cycle->setChecked(m_gen.cycling());
    paintButton(m_cycle, m_gen.cycling() ? "#FFC860" : nullptr, true);
    // 2000 ms gives "2", which is in the list; 2500 ms gives "2.5", which is not, and the shown
    // choice stays as it was.
    const QString seconds = QString::number(m_gen.cycleIntervalMs() / 1000.0);
    if (const int i = m_duration->findText(seconds); i >= 0)
        m_duration->setCurrentIndex(i);
    paintButton(m_activate, m_gen.toneRunning ? "#80FF80" : nullptr);
    paintButton(m_slate, m_gen.slateMode ? "#FFFFC0" : nullptr);
    m_filling = false;
}

void ToneGeneratorWindow::closeEvent(QCloseEvent *event)
{
    // The tone and cycling end before closed() is emitted, so its receivers find the generator
    // already stopped.
    m_gen.unload();
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace kvx

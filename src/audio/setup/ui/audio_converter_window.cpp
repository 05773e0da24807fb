/*
 * Shows the progress of an import in a dialog window that the converter drives through the view
 * interface. The converter sets the texts, the maximum and then the values; the Cancel click goes
 * back to it. Byte counts are 64-bit while the bar takes int, so setProgressMaximum() picks a
 * shift that setProgressValue() reuses, and it has to be called first. wireAudioConverter()
 * installs the factory that makes the window.
 */
#include "audio/setup/ui/audio_converter_window.h"

#include "audio/setup/add_audio_file.h"
#include "audio/setup/audio_converter.h"
#include "audio/setup/audio_converter_import.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace kvx {

AudioConverterWindow::AudioConverterWindow(AudioConverter &converter, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_converter(converter)
{
    setObjectName(QStringLiteral("audioConverterBass"));
    setWindowTitle(QStringLiteral("Import/Convert Audio File..."));
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    // Plain text keeps a file name that contains markup characters from being drawn as rich text.
    m_label1->setTextFormat(Qt::PlainText);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setTextFormat(Qt::PlainText);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgCurrent"));
    m_progress->setTextVisible(false);
    // A range of 0..1 shows an empty bar; 0..0 would show a busy one before any import has
    // started.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("butCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_converter.butCancelClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label1);
    layout->addWidget(m_label2);
    layout->addWidget(m_progress);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    // A long source path must not stretch the window off the screen.
    m_label1->setMinimumWidth(1);
    m_label1->setWordWrap(true);
}

void AudioConverterWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the first show only, so a window the user has moved stays there when it is shown
    // again.
    if (!m_placed) {
        m_placed = true;
        declarations::centreForm(this);
    }
}

void AudioConverterWindow::showModeless()
{
    show();
    raise();
}

void AudioConverterWindow::giveFocus()
{
    // A hidden window stays hidden; only showModeless() brings it up.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void AudioConverterWindow::setStatus(const QString &line1, const QString &line2)
{
    m_label1->setText(line1);
    m_label2->setText(line2);
}

void AudioConverterWindow::setProgressVisible(bool visible)
{
    m_progress->setVisible(visible);
}

void AudioConverterWindow::setProgressMaximum(int64_t maximum)
{
    m_maximum = maximum > 0 ? maximum : 0;
    m_shift = 0;
    // Halves the maximum until it fits an int: 5,000,000,000 needs a shift of 2 and gives
    // 1,250,000,000.
    while ((m_maximum >> m_shift) > INT_MAX)
        ++m_shift;
    // An unknown length shows a busy bar rather than one stuck at zero.
    m_progress->setRange(0, int(m_maximum >> m_shift));
}

void AudioConverterWindow::setProgressValue(int64_t value)
{
    if (value < 0)
        value = 0;
    // QProgressBar ignores a value outside its range, so an overshoot is held at the maximum to
    // fill the bar. With the shift of 2, 2,500,000,000 becomes 625,000,000, which is half.
    if (m_maximum > 0 && value > m_maximum)
        value = m_maximum;
    m_progress->setValue(m_maximum > 0 ? int(value >> m_shift) : 0);
}

void wireAudioConverter()
{
    AudioConverter &converter = audioConverterBass();
    // The parent is looked up when the converter asks for a window, not when this wiring runs.
    converter.makeWindow = [](AudioConverter &c) -> std::unique_ptr<AudioConverterView> {
        return std::make_unique<AudioConverterWindow>(c, declarations::mainWindowForDialogs());
    };
    attachAudioImport(audioFileAdder(), showData(), converter);
}

} // namespace kvx

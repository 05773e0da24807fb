/*
 * Builds a dialog of caption and value labels over an AudioDriverInfo and keeps one load meter
 * live. The constructor creates the rows, then fills the driver texts through showDriverInfo(),
 * and finally starts a timer that passes a new meter reading to showMeter() every 500 ms. Driver
 * texts and counts are read once, at construction. Rows are kept in m_rows in creation order, and
 * both showDriverInfo() and valueOf() depend on that list.
 */
#include "audio/tools/ui/audio_driver_info_window.h"

#include "platform/timer/periodic_timer.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx {

namespace {

// The order must match the values array in showDriverInfo(), which pairs captions and texts by
// position.
const char *const kAsioCaptions[]
    = { "Device Name:",      "Driver File:", "Min Buffer Size:", "Max Buffer Size:",
        "Pref Buffer Size:", "Sample Rate:", "Output Latency:" };

} // namespace

AudioDriverInfoWindow::AudioDriverInfoWindow(AudioDriverInfo &info, QWidget *parent,
                                             TimerService *timers)
    : QDialog(parent)
    , m_info(info)
    , m_timer(std::make_unique<PeriodicTimer>(timers))
{
    setWindowTitle(QStringLiteral("Audio Engine Info"));
    setObjectName(QStringLiteral("audioDriverInfo"));
    auto *column = new QVBoxLayout(this);

    auto *top = new QFormLayout;
    m_driver = new QLabel;
    top->addRow(QStringLiteral("Audio System:"), m_driver);
    column->addLayout(top);

    m_frame = new QGroupBox(QStringLiteral("ASIO Configuration"));
    auto *form = new QFormLayout(m_frame);
    for (const char *caption : kAsioCaptions) {
        auto *label = new QLabel(QString::fromLatin1(caption));
        auto *value = new QLabel;
        value->setMinimumWidth(200);
        form->addRow(label, value);
        m_rows.append(qMakePair(label, value));
    }
    m_panel = new QPushButton(QStringLiteral("Launch ASIO Control Panel..."));
    form->addRow(m_panel);
    column->addWidget(m_frame);
    connect(m_panel, &QPushButton::clicked, this, [this] { m_info.showControlPanel(); });

    auto *engine = new QGroupBox(QStringLiteral("Engine"));
    auto *engineForm = new QFormLayout(engine);
    auto *meterRow = new QHBoxLayout;
    m_bar = new QProgressBar;
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_cpu = new QLabel;
    m_cpu->setMinimumWidth(40);
    meterRow->addWidget(m_bar);
    meterRow->addWidget(m_cpu);
    engineForm->addRow(QStringLiteral("Engine Utilisation:"), meterRow);
    // These three rows follow the seven ASIO rows in m_rows, at indices 7 to 9, so
    // showDriverInfo() never touches them. valueOf() still finds them by caption.
    const DeviceCountTexts counts = m_info.counts();
    for (const auto &[caption, text] :
         { std::pair { "Xruns:", counts.xruns }, std::pair { "Dropped Events:", counts.dropped },
           std::pair { "Device Failure:", counts.failure } }) {
        auto *label = new QLabel(QString::fromLatin1(caption));
        auto *value = new QLabel(text);
        engineForm->addRow(label, value);
        m_rows.append(qMakePair(label, value));
    }
    column->addWidget(engine);

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    column->addLayout(buttons);

    // Has to come after the rows exist, because it writes to the first seven by index. The direct
    // showMeter() call fills the meter at once instead of leaving it blank for the first half
    // second.
    showDriverInfo();
    showMeter(m_info.meter());
    m_timer->setIntervalMs(500);
    m_timer->setTimeoutHandler([this] { showMeter(m_info.meter()); });
    m_timer->setEnabled(true);
}

// Defined here because deleting the timer needs the complete PeriodicTimer type. The timer member
// goes before the base class deletes the child widgets, so no tick can reach a deleted bar.
AudioDriverInfoWindow::~AudioDriverInfoWindow() = default;

void AudioDriverInfoWindow::showDriverInfo()
{
    const DriverInfoTexts t = m_info.texts();
    m_driver->setText(t.driverDescription);
    const QString values[] = { t.deviceName, t.deviceFile, t.minBuffer, t.maxBuffer,
                               t.prefBuffer, t.sampleRate, t.latency };
    // Only the ASIO rows. Without ASIO they still get their texts but are greyed, together with
    // the frame and its button.
    for (int i = 0; i < 7; ++i) {
        m_rows[i].second->setText(values[i]);
        m_rows[i].first->setEnabled(t.asioEnabled);
        m_rows[i].second->setEnabled(t.asioEnabled);
    }
    m_frame->setEnabled(t.asioEnabled);
    m_panel->setEnabled(t.asioEnabled);
}

void AudioDriverInfoWindow::showMeter(const EngineMeter &meter)
{
    m_bar->setValue(meter.value);
    // The colour is written as six hex digits padded with zeros, so 0x80 becomes #000080. The
    // padding matters, as a shorter number would not be a valid colour of this form.
    m_bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #%1; }")
                             .arg(meter.rgb, 6, 16, QLatin1Char('0')));
    m_cpu->setText(meter.text);
}

QString AudioDriverInfoWindow::valueOf(const QString &caption) const
{
    // The driver label sits outside m_rows, so it needs its own test.
    if (caption == QLatin1String("Audio System:"))
        return m_driver->text();
    for (const auto &row : m_rows)
        if (row.first->text() == caption)
            return row.second->text();
    return {};
}

} // namespace kvx

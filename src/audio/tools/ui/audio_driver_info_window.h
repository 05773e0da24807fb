#pragma once
// The "Audio Engine Info" window: shows an AudioDriverInfo, refreshes its load meter twice a
// second while open, and runs the control-panel button. Modal over the main window. UI
// thread.
#include "audio/tools/audio_driver_info.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kvx {

class PeriodicTimer;
class TimerService;

class AudioDriverInfoWindow : public QDialog
{
    Q_OBJECT

public:
    // The meter timer binds to `timers` (null: the program's timer service).
    explicit AudioDriverInfoWindow(AudioDriverInfo &info, QWidget *parent = nullptr,
                                   TimerService *timers = nullptr);
    ~AudioDriverInfoWindow() override;

    // The text shown beside the caption `caption` ("Sample Rate:" ...); empty when none.
    QString valueOf(const QString &caption) const;
    QPushButton *controlPanelButton() const { return m_panel; }
    QGroupBox *asioFrame() const { return m_frame; }
    QProgressBar *meterBar() const { return m_bar; }
    QLabel *meterLabel() const { return m_cpu; }
    // Shows `meter` on the bar and beside it.
    void showMeter(const EngineMeter &meter);

private:
    void showDriverInfo();

    AudioDriverInfo &m_info;
    QLabel *m_driver = nullptr;
    QGroupBox *m_frame = nullptr;
    QList<QPair<QLabel *, QLabel *>> m_rows; // caption, value
    QPushButton *m_panel = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_cpu = nullptr;
    std::unique_ptr<PeriodicTimer> m_timer;
};

} // namespace kvx

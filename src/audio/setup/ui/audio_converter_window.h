#pragma once
// The converter's progress window ("Import/Convert Audio File..."): two status lines, a
// progress bar and Cancel, which it forwards to the converter. UI thread only.
#include "audio/setup/audio_converter_view.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kvx {

class AudioConverter;

class AudioConverterWindow : public QWidget, public AudioConverterView
{
    Q_OBJECT
public:
    explicit AudioConverterWindow(AudioConverter &converter, QWidget *parent = nullptr);

    void showModeless() override;
    void giveFocus() override;
    void setStatus(const QString &line1, const QString &line2) override;
    void setProgressVisible(bool visible) override;
    void setProgressMaximum(int64_t maximum) override;
    void setProgressValue(int64_t value) override;

    QLabel *label1() const { return m_label1; }
    QLabel *label2() const { return m_label2; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    AudioConverter &m_converter;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    int64_t m_maximum = 0;
    int m_shift = 0; // byte counts are scaled down by 2^m_shift to fit the bar's int range
    bool m_placed = false;
};

// The program's converter shows this window while it imports.
void wireAudioConverter();

} // namespace kvx

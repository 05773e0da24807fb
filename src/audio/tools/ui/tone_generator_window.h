#pragma once
// The "Line-Up Tone Generator" window: shows a ToneGenerator and forwards the operator's
// clicks to it; everything it shows is read back from the generator after each change.
// Modeless. UI thread.
#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kvx {

class ToneGenerator;

class ToneGeneratorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ToneGeneratorWindow(ToneGenerator &generator, QWidget *parent = nullptr);
    ~ToneGeneratorWindow() override;

    QPushButton *activateButton() const { return m_activate; }
    QPushButton *slateButton() const { return m_slate; }
    QPushButton *cycleButton() const { return m_cycle; }
    QComboBox *outputList() const { return m_outputs; }
    QComboBox *durationList() const { return m_duration; }
    QRadioButton *frequencyButton(int i) const { return m_freq[size_t(i)]; }
    QRadioButton *attenuationButton(int i) const { return m_atten[size_t(i)]; }
    QRadioButton *monoOutputButton() const { return m_byOutput; }
    // Reads every control's state back from the generator.
    void refresh();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QGroupBox *optionFrame(const QString &title, const QStringList &captions,
                           std::array<QRadioButton *, 5> &buttons,
                           const std::function<void(int)> &set);

    ToneGenerator &m_gen;
    std::array<QRadioButton *, 5> m_freq {};
    std::array<QRadioButton *, 5> m_atten {};
    QGroupBox *m_outputFrame = nullptr;
    QLabel *m_displayLabel = nullptr;
    QRadioButton *m_byBus = nullptr;
    QRadioButton *m_byOutput = nullptr;
    QComboBox *m_outputs = nullptr;
    QPushButton *m_cycle = nullptr;
    QComboBox *m_duration = nullptr;
    QPushButton *m_slate = nullptr;
    QPushButton *m_activate = nullptr;
    bool m_filling = false;
};

} // namespace kvx

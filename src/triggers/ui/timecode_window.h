#pragma once
// The timecode display ("Timecode") and the timecode capture window ("Timecode Capture").
// Both are views of the single clock and capture list; the clock keeps running while the
// display is hidden. UI thread only.
#include <QWidget>

#include <array>

class QLabel;
class QRadioButton;
class QTreeWidget;
class QPushButton;

namespace kvx {

class TimecodeClock;
class TimecodeCapture;

class TimecodeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TimecodeWindow(TimecodeClock &clock, QWidget *parent = nullptr);

    QString fieldText(int i) const; // 0 hours .. 3 frames
    QRadioButton *sourceButton(int source) const { return m_sources[size_t(source)]; }
    QRadioButton *rateIndicator(int code) const { return m_rates[size_t(code)]; }

signals:
    void closedByOperator();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refresh();

    TimecodeClock &m_clock;
    std::array<QLabel *, 4> m_fields {};
    std::array<QRadioButton *, 3> m_sources {};
    std::array<QRadioButton *, 4> m_rates {}; // by rate code
};

class TimecodeCaptureWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TimecodeCaptureWindow(TimecodeCapture &capture, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    QPushButton *captureButton() const { return m_capture; }
    QString currentText() const;
    void copyClick();

signals:
    void closedByOperator();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refreshRows();
    void takeTicks();

    TimecodeCapture &m_model;
    QLabel *m_time = nullptr;
    QPushButton *m_capture = nullptr;
    QTreeWidget *m_list = nullptr;
};

} // namespace kvx

/*
 * Both windows tell their owner about closing through signals, and the display is steered from
 * outside by callbacks and mode calls. A mode switch sets the flag that decides whether tick() or
 * updateLink() supplies the text.
 */
#pragma once
// The clock display ("Clock Display" / "Link Time") and the clock-trigger window
// (" Clock Triggers"), views of the clock-trigger list. UI thread only.
#include "platform/timer/periodic_timer.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace kvx {

class ClockTriggers;

class ClockWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ClockWindow(QWidget *parent = nullptr);

    void showClock(); // time-of-day mode
    void showLinkTime(); // link-time mode
    void updateLink(const QString &text);
    bool linkMode() const { return m_linkMode; }
    QString displayText() const;
    // The function is called without a test for emptiness, so it must be callable; the label
    // changes at the next tick().
    void setTimeOfDay(std::function<QTime()> now) { m_timeOfDay = std::move(now); }
    // May be left unset, in which case the display updates whether or not the main window is
    // minimised.
    void setMainMinimised(std::function<bool()> query) { m_minimised = std::move(query); }
    void tick();

signals:
    void closedByOperator();
    // Emitted for a choice in the context menu, before the matching modeShown().
    void modeChosen(bool linkTime);
    // The window now shows this mode; the main window ticks its menu item.
    void modeShown(bool linkTime);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString timeOfDayText() const;

    QLabel *m_display = nullptr;
    bool m_linkMode = false;
    PeriodicTimer m_timer;
    std::function<QTime()> m_timeOfDay;
    std::function<bool()> m_minimised;
};

class ClockTriggerWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ClockTriggerWindow(ClockTriggers &triggers, QWidget *parent = nullptr);

    QLineEdit *hourField() const { return m_hour; }
    QLineEdit *minuteField() const { return m_minute; }
    QComboBox *actionList() const { return m_action; }
    QTreeWidget *list() const { return m_list; }
    // Callable without the button; it normalizes both fields before passing them on.
    void addClick();
    void deleteClick();
    void updateColourTheme();

signals:
    void closedByOperator();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshRows();
    void paintStandby();

    // Held by reference, so the model must outlive the window, whose closeEvent() still calls it.
    ClockTriggers &m_model;
    QLineEdit *m_hour = nullptr;
    QLineEdit *m_minute = nullptr;
    QComboBox *m_action = nullptr;
    QLineEdit *m_clock = nullptr;
    QTreeWidget *m_list = nullptr;
};

} // namespace kvx

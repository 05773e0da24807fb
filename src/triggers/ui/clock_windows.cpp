/*
 * Shows the time of day or a link time in one window, and edits the clock-trigger list in another.
 * The display polls its time source from a timer while in clock mode; in link mode the text comes
 * from updateLink() instead. Resizing feeds the outer size through clockResizeRule(), which may
 * correct the window and pick the digit size. The trigger window keeps no triggers of its own:
 * buttons call the ClockTriggers model, whose signals bring back the rows, the standby mark and
 * the clock text. Closing either window emits closedByOperator(), and closing the trigger window
 * also unloads the model.
 */
#include "triggers/ui/clock_windows.h"

#include "triggers/clock_resize_rule.h"
#include "triggers/clock_triggers.h"
#include "triggers/ui/window_look.h"
#include "widgets/contrast.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace kvx {

// --- Clock display ---------------------------------------------------------------------------

ClockWindow::ClockWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("clock"));
    // The time source must be in place before the first timeOfDayText() call at the end of this
    // constructor; setTimeOfDay() can replace it later.
    m_timeOfDay = [] {
        return QTime::currentTime();
    };
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("timeDisplay"));
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setFont(QFont(QStringLiteral("Arial"), 36, QFont::Bold));
    // The digits follow the window, never the other way round.
    m_display->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_display);
    // 855 twips of display below the title bar; the width follows from the resize rule.
    resize(300, int(std::nearbyint(855.0 * std::max(1, logicalDpiY()) / 1440.0)));
    // Two polls a second keep the shown time about half a second behind at worst, and tick()
    // leaves the label alone when the text is the same.
    m_timer.setIntervalMs(500);
    m_timer.setTimeoutHandler([this] { tick(); });
    m_timer.start();
    m_display->setText(timeOfDayText());
}

QString ClockWindow::timeOfDayText() const
{
    // The long format may end in a time zone, so the text is cut at its first space: "14:05:09
    // CET" becomes "14:05:09".
    return QLocale().toString(m_timeOfDay(), QLocale::LongFormat).section(QLatin1Char(' '), 0, 0);
}

QString ClockWindow::displayText() const
{
    return m_display->text();
}

void ClockWindow::showClock()
{
    // The text is set here at once, so the switch does not wait for the next tick.
    m_linkMode = false;
    m_display->setText(timeOfDayText());
    setWindowTitle(QStringLiteral("Clock Display"));
    emit modeShown(false);
}

void ClockWindow::showLinkTime()
{
    // With the flag set, tick() leaves the label alone, and the "0" stands until updateLink()
    // brings a value.
    m_linkMode = true;
    m_display->setText(QStringLiteral("0"));
    setWindowTitle(QStringLiteral("Link Time"));
    emit modeShown(true);
}

void ClockWindow::updateLink(const QString &text)
{
    // The mode is not looked at here: in clock mode, a later tick() puts the time of day back over
    // this text.
    m_display->setText(text);
}

void ClockWindow::tick()
{
    // The minimised query is optional, and it is tested before the call because calling an empty
    // std::function throws.
    if (m_linkMode || (m_minimised && m_minimised()))
        return;
    const QString now = timeOfDayText();
    if (m_display->text() != now)
        m_display->setText(now);
}

void ClockWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The rule speaks of the outer size in twips; Qt sizes the inner area in pixels.
    const double twipsPerPixel = 1440.0 / std::max(1, logicalDpiY());
    // Title bar and borders are the difference between the outer and inner size. With an outer
    // height of 87 pixels and an inner one of 57, the frame takes 30.
    const int frameHeight = frameGeometry().height() - height();
    const int frameWidth = frameGeometry().width() - width();
    const auto toTwips = [twipsPerPixel](int px) {
        return int(std::nearbyint(px * twipsPerPixel));
    };
    const auto toPixels = [twipsPerPixel](int tw) {
        return int(std::nearbyint(tw / twipsPerPixel));
    };
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so an outer height of 87 pixels goes into the
    // rule as 1305 twips and a 30 pixel frame as 450.
    const ClockResize r = clockResizeRule(toTwips(frameGeometry().height()), toTwips(frameHeight));
    // A dimension the rule leaves empty keeps its present value. Otherwise the outer size goes
    // back to pixels and loses the frame, so 1305 twips give 87 - 30 = 57; the floor of 1 covers a
    // frame larger than the result.
    const int h = r.heightTwips ? std::max(1, toPixels(*r.heightTwips) - frameHeight) : height();
    const int w = r.widthTwips ? std::max(1, toPixels(*r.widthTwips) - frameWidth) : width();
    if (r.fontPoints) {
        // The digits are never cut off: where the window is too narrow for the size its
        // height asks for (a short title bar), they shrink to fit its width.
        QFont f = m_display->font();
        f.setPointSizeF(*r.fontPoints);
        const QFontMetricsF metrics(f);
        // Both the shown text and the time of day are measured, so in link mode a short text such
        // as "0" does not pick a font too wide for the clock when the mode changes back.
        const double needed = std::max(metrics.horizontalAdvance(m_display->text()),
                                       metrics.horizontalAdvance(timeOfDayText()));
        // Width grows about in step with point size: 36 points needing 400 pixels in a width of
        // 300 become 36 * 300 / 400 = 27 points, and the size stops at 1 point.
        if (needed > w)
            f.setPointSizeF(std::max(1.0, *r.fontPoints * w / needed));
        m_display->setFont(f);
    }
    // A new size raises another resize, which the same rule leaves as it is.
    if (h != height() || w != width())
        resize(w, h);
}

void ClockWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *clock = menu.addAction(QStringLiteral("Show Clock Display"));
    QAction *link = menu.addAction(QStringLiteral("Show Link Time"));
    clock->setCheckable(true);
    link->setCheckable(true);
    clock->setChecked(!m_linkMode);
    link->setChecked(m_linkMode);
    // exec() blocks until the menu closes and returns null when it is dismissed, which matches
    // neither action and leaves the mode as it was.
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == clock) {
        // modeChosen() comes from this menu, ahead of the modeShown() that showClock() emits, so a
        // listener can tell the operator's choice from a switch made by a direct call.
        emit modeChosen(false);
        showClock();
    } else if (chosen == link) {
        emit modeChosen(true);
        showLinkTime();
    }
}

void ClockWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closedByOperator();
}

// --- Clock triggers ------------------------------------------------------------------------

ClockTriggerWindow::ClockTriggerWindow(ClockTriggers &triggers, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_model(triggers)
{
    setObjectName(QStringLiteral("clockTrigger"));
    setWindowTitle(QStringLiteral(" Clock Triggers"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Hour (24hr):"), this), 0, 0);
    m_hour = new QLineEdit(QStringLiteral("00"), this);
    m_hour->setObjectName(QStringLiteral("clockHr"));
    grid->addWidget(m_hour, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Min:"), this), 0, 2);
    m_minute = new QLineEdit(QStringLiteral("00"), this);
    m_minute->setObjectName(QStringLiteral("clockMin"));
    grid->addWidget(m_minute, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Action:"), this), 0, 4);
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("clockAction"));
    m_action->addItems({ QStringLiteral("GO"), QStringLiteral("STOP") });
    grid->addWidget(m_action, 0, 5);
    m_clock = new QLineEdit(QStringLiteral("00:00"), this);
    m_clock->setObjectName(QStringLiteral("showClock"));
    m_clock->setReadOnly(true);
    grid->addWidget(m_clock, 0, 6);

    // Builds a button in the second grid row. The window is the connection's context object, so
    // the action is not run once the window is gone.
    const auto button
        = [this, grid](const char *name, const char *text, int col, std::function<void()> action) {
              auto *b = new QPushButton(QLatin1String(text), this);
              b->setObjectName(QLatin1String(name));
              grid->addWidget(b, 1, col);
              connect(b, &QPushButton::clicked, this, std::move(action));
          };
    // Adding and deleting go through the window because they need its fields and its current row;
    // the other four act on the model directly.
    button("addTrig", "Add Trigger", 0, [this] { addClick(); });
    button("delTrig", "Delete Trigger", 1, [this] { deleteClick(); });
    button("findNext", "FIND", 2, [this] { m_model.findNext(); });
    button("stopall", "STOP ", 3, [this] { m_model.stopAll(); });
    button("standbyPrev", "STANDBY -", 4, [this] { m_model.standbyPrev(); });
    button("standbyNext", "STANDBY +", 5, [this] { m_model.standbyNext(); });

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("trigList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("System Clock Time"), QStringLiteral("Action"),
                              QStringLiteral("timedecimal") });
    // The hidden third column carries the entry's day fraction.
    m_list->setColumnHidden(2, true);
    grid->addWidget(m_list, 2, 0, 1, 7);

    // Leaving a field puts its value in range; entering selects it.
    m_hour->installEventFilter(this);
    m_minute->installEventFilter(this);

    // The signals report later changes only, so the constructor fills the list itself once they
    // are connected.
    connect(&m_model, &ClockTriggers::rowsChanged, this, &ClockTriggerWindow::refreshRows);
    connect(&m_model, &ClockTriggers::standbyChanged, this, &ClockTriggerWindow::paintStandby);
    connect(&m_model, &ClockTriggers::clockTextChanged, m_clock, &QLineEdit::setText);
    updateColourTheme();
    refreshRows();
}

bool ClockTriggerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Selecting waits for the event loop, because the mouse press that gave the focus would clear
    // the selection. The field is the timer's context, so nothing runs if it is destroyed first.
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
    // The upper limit is 23 for the hour field and 59 for the minute field.
    if (field && event->type() == QEvent::FocusOut)
        field->setText(ClockTriggers::normalizeField(field->text(), field == m_hour ? 23 : 59));
    // The focus event is watched, not consumed, so the field still handles it.
    return QWidget::eventFilter(watched, event);
}

void ClockTriggerWindow::addClick()
{
    // addClick() can be called with no focus change before it, so the fields are put in range here
    // too and show the same values the model receives.
    m_hour->setText(ClockTriggers::normalizeField(m_hour->text(), 23));
    m_minute->setText(ClockTriggers::normalizeField(m_minute->text(), 59));
    m_model.add(m_hour->text(), m_minute->text(), m_action->currentText());
    m_list->setFocus();
}

void ClockTriggerWindow::deleteClick()
{
    // With no current item nothing is removed. The model counts rows from 1, so the top row, index
    // 0 in the list, is passed as 1.
    QTreeWidgetItem *item = m_list->currentItem();
    if (item)
        m_model.remove(m_list->indexOfTopLevelItem(item) + 1);
    m_list->setFocus();
}

void ClockTriggerWindow::updateColourTheme()
{
    // The theme goes first because paintStandby() takes its normal colour and its contrast from
    // the list's palette.
    triggerui::applyListTheme(m_list, Qt::white);
    paintStandby();
}

void ClockTriggerWindow::refreshRows()
{
    m_list->clear();
    // An item constructed with the list as parent is appended to it and owned by it. New items
    // carry no colours, hence the repaint below.
    for (const ClockTriggerEntry &e : m_model.rows())
        new QTreeWidgetItem(m_list, { e.time, e.action, e.dayFraction });
    paintStandby();
}

void ClockTriggerWindow::paintStandby()
{
    const QColor normal = m_list->palette().color(QPalette::Text);
    // The standby row's red, as deep or as light as reads on the list's face.
    const QColor red = readableTextColour(m_list->palette().color(QPalette::Base), Qt::red);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        // standbyIndex() counts from 1: a value of 2 marks the item at i = 1, and 0 marks none.
        // The other rows are set back to normal, which clears an earlier mark.
        const QColor c = i + 1 == m_model.standbyIndex() ? red : normal;
        item->setForeground(0, c);
        item->setForeground(1, c);
    }
}

void ClockTriggerWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    m_model.unload(); // closing the window stops the triggers
    emit closedByOperator();
}

} // namespace kvx

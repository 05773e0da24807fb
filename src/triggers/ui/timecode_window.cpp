/*
 * Presents a TimecodeClock as four digit fields with source and rate buttons, and a
 * TimecodeCapture as a list of captured rows that can be ticked and copied to cues. State lives in
 * the two models: their signals refresh the windows, and the operator's clicks call back into
 * them. The ticks are the exception, as they stay in the list until takeTicks() stores them in the
 * rows. Both windows read the model once while being built, since signals bring only later
 * changes. Closing the capture window clears its rows and stops capturing.
 */
#include "triggers/ui/timecode_window.h"

#include "triggers/timecode_capture.h"
#include "triggers/timecode_clock.h"
#include "triggers/ui/window_look.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvx {

TimecodeWindow::TimecodeWindow(TimecodeClock &clock, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("timecode"));
    setWindowTitle(QStringLiteral("Timecode"));
    auto *layout = new QVBoxLayout(this);
    auto *digits = new QHBoxLayout;
    // The order is hours, minutes, seconds, frames, the same as the values array in refresh(),
    // which fills the labels by index.
    static const char *const names[4] = { "hors", "mins", "secs", "fras" };
    QFont font(QStringLiteral("Arial"), 28, QFont::Bold);
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0)
            digits->addWidget(new QLabel(QStringLiteral(":"), this));
        m_fields[i] = new QLabel(QStringLiteral("00"), this);
        m_fields[i]->setObjectName(QLatin1String(names[i]));
        m_fields[i]->setFont(font);
        digits->addWidget(m_fields[i]);
    }
    layout->addLayout(digits);

    auto *row = new QHBoxLayout;
    auto *source = new QGroupBox(QStringLiteral("Source"), this);
    auto *sourceLayout = new QHBoxLayout(source);
    static const char *const sourceNames[3][2]
        = { { "sourceMTC", "MTC" }, { "sourceINT", "INT" }, { "sourceCLK", "CLK" } };
    // Each set of option buttons is a group of its own: Qt's automatic exclusivity spans
    // every button under one parent, grandchildren included, so without groups checking a
    // rate indicator would clear the source instead of the indicator checked before.
    auto *sourceGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QLatin1String(sourceNames[i][1]), source);
        b->setObjectName(QLatin1String(sourceNames[i][0]));
        sourceGroup->addButton(b);
        sourceLayout->addWidget(b);
        m_sources[size_t(i)] = b;
        // The index doubles as the source number: 0 for MTC, 1 for INT, 2 for CLK. clicked() is
        // not raised by setChecked(), so a source reported by the clock does not come back to it
        // as a new choice.
        connect(b, &QRadioButton::clicked, this, [this, i] { m_clock.setSource(i); });
    }
    row->addWidget(source);
    // Indicators by rate code: 24fps, 25fps, 30drp, 30fps. Choosing one by hand changes
    // nothing; only incoming MTC sets the rate.
    static const char *const rateNames[4][2] = { { "Option1", "24fps" },
                                                 { "Option2", "25fps" },
                                                 { "Option4", "30drp" },
                                                 { "Option3", "30fps" } };
    auto *rates = new QHBoxLayout;
    auto *rateGroup = new QButtonGroup(this);
    for (size_t i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QLatin1String(rateNames[i][1]), this);
        b->setObjectName(QLatin1String(rateNames[i][0]));
        rateGroup->addButton(b);
        rates->addWidget(b);
        // The array index is the rate code, so 2 lights 30drp and 3 lights 30fps even though their
        // object names run the other way.
        m_rates[i] = b;
    }
    row->addLayout(rates);
    layout->addLayout(row);

    connect(&m_clock, &TimecodeClock::displayChanged, this, &TimecodeWindow::refresh);
    // Masking with 3 keeps the index within the four indicators: a code of 7 gives 3.
    connect(&m_clock, &TimecodeClock::rateCodeChanged, this,
            [this](int code) { m_rates[size_t(code & 3)]->setChecked(true); });
    // A source number outside 0 to 2 has no button and leaves the present one checked.
    connect(&m_clock, &TimecodeClock::sourceChanged, this, [this](int s) {
        if (s >= 0 && s < 3)
            m_sources[size_t(s)]->setChecked(true);
    });
    // A source outside the three is shown as the first button. The clock's own setting is not
    // touched, because setChecked() raises no clicked().
    m_sources[size_t(m_clock.source() >= 0 && m_clock.source() < 3 ? m_clock.source() : 0)]
        ->setChecked(true);
    m_rates[size_t(m_clock.rateCode() & 3)]->setChecked(true);
    refresh();
}

QString TimecodeWindow::fieldText(int i) const
{
    // Fields count from 0 for hours to 3 for frames, and i must lie in that range.
    return m_fields[size_t(i)]->text();
}

void TimecodeWindow::refresh()
{
    // The time is read once, so all four fields belong to the same moment.
    const TimecodeTime t = m_clock.shownTime();
    const int values[4] = { t.hours, t.minutes, t.seconds, t.frames };
    for (size_t i = 0; i < 4; ++i) {
        // Pads to two digits: 7 becomes "07", while a longer number is kept whole.
        const QString text = QStringLiteral("%1").arg(values[i], 2, 10, QLatin1Char('0'));
        if (m_fields[i]->text() != text) // rewritten only when it changes
            m_fields[i]->setText(text);
    }
}

void TimecodeWindow::closeEvent(QCloseEvent *event)
{
    // Unlike the capture window, closing here leaves the model alone: neither the source nor the
    // rate changes.
    event->accept();
    emit closedByOperator();
}

// --- Capture -------------------------------------------------------------------------------

TimecodeCaptureWindow::TimecodeCaptureWindow(TimecodeCapture &capture, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_model(capture)
{
    setObjectName(QStringLiteral("timecodeCapture"));
    setWindowTitle(QStringLiteral("Timecode Capture"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    // Starts with the model's present text; timeChanged() replaces it from then on.
    m_time = new QLabel(m_model.currentText(), this);
    m_time->setObjectName(QStringLiteral("currentTimeCode"));
    m_time->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    top->addWidget(m_time);
    m_capture = new QPushButton(QStringLiteral("Capture Timecode Events"), this);
    m_capture->setObjectName(QStringLiteral("captureEvents"));
    m_capture->setCheckable(true);
    top->addWidget(m_capture);
    auto *copy = new QPushButton(QStringLiteral("-> Copy to Cuelist"), this);
    copy->setObjectName(QStringLiteral("buttonCopyToCuelist"));
    top->addWidget(copy);
    auto *clear = triggerui::pictureButton(this, QStyle::SP_DialogResetButton,
                                           QStringLiteral("Clear Captured Events"));
    clear->setObjectName(QStringLiteral("buttonClear"));
    top->addWidget(clear);
    layout->addLayout(top);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("Timecode"), QStringLiteral("Cue"),
                              QStringLiteral("Description"), QStringLiteral("hours"),
                              QStringLiteral("mins"), QStringLiteral("secs"),
                              QStringLiteral("frames"), QStringLiteral("sysCue") });
    layout->addWidget(m_list);
    resize(620, 320);

    // The new button is unchecked too, so button and model agree before they are connected.
    m_model.setCapturing(false); // off whenever the window opens
    // toggled() fires for setChecked() as well as for a click, which lets closeEvent() stop the
    // capture and reset the colour through this same handler.
    connect(m_capture, &QPushButton::toggled, this, [this](bool on) {
        m_model.setCapturing(on);
        triggerui::setButtonBack(m_capture, on ? QColor(192, 255, 192) : triggerui::buttonFace());
    });
    // Copying goes through the window because the ticks must be collected first; clearing needs
    // nothing from the list and goes straight to the model.
    connect(copy, &QPushButton::clicked, this, &TimecodeCaptureWindow::copyClick);
    connect(clear, &QPushButton::clicked, &m_model, &TimecodeCapture::clear);
    connect(&m_model, &TimecodeCapture::timeChanged, m_time, &QLabel::setText);
    connect(&m_model, &TimecodeCapture::rowsChanged, this, &TimecodeCaptureWindow::refreshRows);
    refreshRows();
}

QString TimecodeCaptureWindow::currentText() const
{
    return m_time->text();
}

void TimecodeCaptureWindow::takeTicks()
{
    // The rows are taken by reference, so the ticks are written into the model itself. Item i
    // belongs to row i because refreshRows() adds them in order, and the loop ends at the shorter
    // of the two.
    auto &rows = m_model.rows();
    for (int i = 0; i < m_list->topLevelItemCount() && size_t(i) < rows.size(); ++i)
        rows[size_t(i)].checked = m_list->topLevelItem(i)->checkState(0) == Qt::Checked;
}

void TimecodeCaptureWindow::copyClick()
{
    // Must come before the copy, or copyToCues() would work from the checked flags stored earlier
    // instead of the ticks on screen.
    takeTicks();
    m_model.copyToCues();
}

void TimecodeCaptureWindow::refreshRows()
{
    // The list is rebuilt from the model, check states included, so a tick changed by the operator
    // survives a rebuild only if takeTicks() has stored it.
    m_list->clear();
    for (const CaptureRow &r : m_model.rows()) {
        // The values follow the order of the header labels: first the three readable texts, then
        // the time's parts as plain numbers, and last the cue index.
        auto *item = new QTreeWidgetItem(
            m_list,
            { r.timecode, r.cueNumber, r.description, QString::number(r.time.hours),
              QString::number(r.time.minutes), QString::number(r.time.seconds),
              QString::number(r.time.frames), QString::number(r.cueIndex) });
        // Setting a check state is also what gives the item its check box.
        item->setCheckState(0, r.checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TimecodeCaptureWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    m_model.clear(); // the rows go with the window
    // If the button was down, this raises toggled(), which turns capturing off in the model; if it
    // was up, nothing is raised and capturing is already off.
    m_capture->setChecked(false);
    emit closedByOperator();
}

} // namespace kvx

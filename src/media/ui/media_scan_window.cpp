/*
 * Shows a running media check in a modal window and sends the operator's answers back to it. A
 * click goes straight to the MediaScan; the scan reports through its changed callback, which only
 * schedules a refresh(), and refresh() redraws the window from the scan's current state. begin()
 * loads the check, fills the window and starts the timer that sets off the walk once the event
 * loop runs. refresh() also ends the window, at once on Closed and after a delay on DoneClean or
 * Failed.
 */
#include "media/ui/media_scan_window.h"

#include "media/media_scan.h"
#include "media/ui/scan_log_view.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace kvx {

namespace {

// refresh() reads the close delay when it arms the timer, so a change still reaches an open
// window; begin() reads the start delay, so that one must be set beforehand.
int g_closeDelayMs = 2000;
int g_startDelayMs = 200;
bool g_unattended = false;

QPushButton *button(const char *name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}

} // namespace

void MediaScanWindow::setCloseDelayMs(int ms)
{
    g_closeDelayMs = ms;
}

void MediaScanWindow::setStartDelayMs(int ms)
{
    g_startDelayMs = ms;
}

int MediaScanWindow::closeDelayMs()
{
    return g_closeDelayMs;
}

int MediaScanWindow::startDelayMs()
{
    return g_startDelayMs;
}

void MediaScanWindow::setUnattended(bool on)
{
    g_unattended = on;
}

// The scan is kept by reference and asked for its line count already in here, so it must be ready
// before the window and outlive it.
MediaScanWindow::MediaScanWindow(MediaScan &scan, QWidget *parent)
    : QDialog(parent)
    , m_scan(scan)
{
    setObjectName(QStringLiteral("validatemedia"));
    setWindowTitle(QStringLiteral("Validate Show Integrity..."));
    setModal(true);
    resize(620, 420);
    m_heading = new QLabel(
        QStringLiteral("KVX is now checking the validity of all Media Files used in the show..."),
        this);
    m_status = new QLabel(this);
    m_path = new QLabel(this);
    // A QLabel guesses by default whether its text is rich; plain text shows a file name with
    // markup-like characters as it stands.
    m_path->setTextFormat(Qt::PlainText);
    m_requiredBy = new QLabel(this);
    m_question = new QLabel(this);
    for (QLabel *l : { m_status, m_requiredBy, m_question })
        l->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);
    m_list = new ScanLogView(this);
    m_list->setObjectName(QStringLiteral("checkedlist"));
    m_list->setLines([this] { return m_scan.logCount(); },
                     [this](qsizetype i) { return m_scan.logLine(i); });
    m_progress = new QProgressBar(this);
    m_search = button("Search", QStringLiteral("Manually &Search..."),
                      QStringLiteral("Auto-Search the Computer for the File"), this);
    m_folder = button("sFolder", QStringLiteral("Auto Search &Folder..."),
                      QStringLiteral("Specifiy a folder to find the File in"), this);
    m_ignore = button("Ignore", QStringLiteral("&Ignore This File"),
                      QStringLiteral("Ignore This File from the Show"), this);
    m_remove = button("Remove", QStringLiteral("&Remove From Show"),
                      QStringLiteral("Remove this File from the Show"), this);
    m_cancel = button("Cancel", QStringLiteral("&Cancel Integrity Check"),
                      QStringLiteral("Cancel Searching For Missing Files"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_path);
    layout->addWidget(m_requiredBy);
    layout->addWidget(m_question);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { m_search, m_folder, m_ignore, m_remove, m_cancel })
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(m_search, &QPushButton::clicked, this, [this] { m_scan.searchClicked(); });
    connect(m_folder, &QPushButton::clicked, this, [this] { m_scan.searchFolderClicked(); });
    connect(m_ignore, &QPushButton::clicked, this, [this] { m_scan.ignoreClicked(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_scan.removeClicked(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_scan.cancelClicked(); });

    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(g_startDelayMs);
    // The window's two waits are its design: a coarse timer may fire 5 % early or late.
    m_startTimer->setTimerType(Qt::PreciseTimer);
    connect(m_startTimer, &QTimer::timeout, this, [this] { m_scan.start(); });
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    connect(m_refreshTimer, &QTimer::timeout, this, &MediaScanWindow::refresh);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setTimerType(Qt::PreciseTimer);
    connect(m_closeTimer, &QTimer::timeout, this, &QDialog::accept);
    m_scan.changed = [this] {
        scheduleRefresh();
    };
}

MediaScanWindow::~MediaScanWindow()
{
    // The callback captures this; a scan that lives on would otherwise call into a destroyed
    // window.
    m_scan.changed = nullptr;
}

void MediaScanWindow::scheduleRefresh()
{
    constexpr qint64 kWalkingRefreshMs = 100;
    // start() on a running timer restarts it, so a prompt that comes 20 ms into a 100 ms wait
    // still shows on the next pass of the event loop.
    if (m_scan.state() != MediaScan::State::Walking) {
        m_refreshTimer->start(0);
    } else if (!m_refreshTimer->isActive()) {
        // Counted from the last refresh, not from this report: 30 ms after it the timer gets 70,
        // 250 ms after it 0. Before the first refresh the clock is invalid and the full 100 stands
        // in, which also gives 0.
        const qint64 since
            = m_sinceRefresh.isValid() ? m_sinceRefresh.elapsed() : kWalkingRefreshMs;
        m_refreshTimer->start(int(std::max<qint64>(0, kWalkingRefreshMs - since)));
    }
}

void MediaScanWindow::refresh()
{
    m_sinceRefresh.start();
    m_refreshTimer->stop();
    const MediaScan::State state = m_scan.state();
    m_list->linesChanged();
    m_status->setText(m_scan.statusText());
    m_path->setText(m_scan.pathText());
    m_requiredBy->setText(m_scan.requiredByText());
    m_requiredBy->setVisible(!m_scan.requiredByText().isEmpty());
    m_question->setText(m_scan.questionText());
    m_question->setVisible(!m_scan.questionText().isEmpty());
    // A maximum of 0 would switch QProgressBar to its busy display, so an empty check gets 1. The
    // value is capped because the bar ignores one above its maximum: 12 of 10 shows as 10.
    m_progress->setMaximum(std::max(1, m_scan.progressMaximum()));
    m_progress->setValue(std::min(m_scan.progressValue(), m_progress->maximum()));
    const bool prompt = state == MediaScan::State::Prompt;
    const bool errors = state == MediaScan::State::DoneErrors;
    m_search->setText(m_scan.searchCaption());
    // After errors this is the one answer button left visible, with its caption supplied by the
    // scan, so it must stay enabled there.
    m_search->setEnabled(prompt || errors);
    for (QPushButton *b : { m_folder, m_ignore, m_remove }) {
        b->setEnabled(prompt);
        b->setVisible(!errors);
    }
    m_cancel->setEnabled(m_scan.cancelLive());
    m_cancel->setVisible(!errors);
    if (g_unattended && (prompt || errors)) {
        std::fprintf(stderr, "[Validate Show Integrity] %s %s %s -> %s\n",
                     qPrintable(m_scan.statusText()), qPrintable(m_scan.pathText()),
                     qPrintable(m_scan.requiredByText()), prompt ? "Ignore" : "OK");
        // After this refresh, not inside the walk that asked.
        QTimer::singleShot(0, this, [this, prompt] {
            // The state is tested again because it may have changed since this was queued. After
            // errors the Search button is the one that stands for "OK".
            if (prompt && m_scan.state() == MediaScan::State::Prompt)
                m_scan.ignoreClicked();
            else if (!prompt && m_scan.state() == MediaScan::State::DoneErrors)
                m_scan.searchClicked();
        });
    }
    if (state == MediaScan::State::Closed) {
        accept();
    } else if ((state == MediaScan::State::DoneClean || state == MediaScan::State::Failed)
               && !m_closeTimer->isActive()) {
        // Armed once: a further refresh in the same end state finds the timer active and does not
        // start the wait again.
        m_closeTimer->start(g_closeDelayMs);
    }
}

void MediaScanWindow::reject()
{
    // Escape or the close box during the walk or a prompt would leave it half done: the
    // prompt's own Cancel is the way out.
    const MediaScan::State state = m_scan.state();
    // Loaded is the short wait before the start timer fires. After the walk has ended the call
    // goes through, so Escape can close the window without waiting for the close timer.
    if (state == MediaScan::State::Walking || state == MediaScan::State::Prompt
        || state == MediaScan::State::Loaded)
        return;
    QDialog::reject();
}

void MediaScanWindow::begin(bool searchShowFolder, const QString &showFilePath,
                            const QElapsedTimer &made)
{
    m_scan.load(searchShowFolder, showFilePath);
    // Half its height above the centre of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // With 1080 usable rows and a height of 420 the top lands at (1080 - 840) / 2 = 120; plain
        // centring would give 330, which is 210 lower.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - 2 * height()) / 2);
    }
    refresh();
    // Time already spent on making and loading counts: with a delay of 200, 60 ms spent leaves
    // 140, and 200 or more leaves 0.
    m_startTimer->start(int(std::max<qint64>(0, g_startDelayMs - made.elapsed())));
}

void MediaScanWindow::scanShow(MediaScan &scan, bool searchShowFolder, const QString &showFilePath,
                               QWidget *parent)
{
    // The start timer runs from the window's creation: making the window is part of its wait.
    QElapsedTimer made;
    made.start();
    MediaScanWindow window(scan, parent);
    window.begin(searchShowFolder, showFilePath, made);
    window.exec();
}

MediaScanWindow *MediaScanWindow::openScan(MediaScan &scan, bool searchShowFolder,
                                           const QString &showFilePath, QWidget *parent)
{
    QElapsedTimer made;
    made.start();
    auto *window = new MediaScanWindow(scan, parent);
    // The returned pointer is good only until the window closes, and the scan must stay alive
    // until the destructor has cleared its callback.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->begin(searchShowFolder, showFilePath, made);
    window->open();
    return window;
}

} // namespace kvx

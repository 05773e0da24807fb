/*
 * Shows the start-up splash and keeps the program's busy cursor state. One shared future carries
 * the picture from the worker to the constructor, which takes it if there is one and otherwise
 * draws the picture itself. Destruction goes through unload(), so the cursor is reset even if
 * nobody unloaded the window.
 */
#include "shell/ui/splash_window.h"

#include "shell/ui/shell_icons.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include <future>

namespace kvx {

namespace {
const QSize kSplashSize(480, 300);

std::future<QImage> &preparedPicture()
{
    // valid() doubles as the state: false before a start and again after get(), true while a
    // picture is being drawn or waits to be taken.
    static std::future<QImage> picture;
    return picture;
}
} // namespace

void SplashWindow::preparePicture()
{
    // A second call while a picture is pending starts no second worker.
    if (!preparedPicture().valid())
        preparedPicture()
            = std::async(std::launch::async, [] { return ShellIcons::splashPicture(kSplashSize); });
}

void SplashWindow::discardPreparedPicture()
{
    if (preparedPicture().valid())
        preparedPicture().get();
}

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(kSplashSize);
    // First, so the labels lie above it; its picture is set last, as the worker may still
    // be drawing it.
    m_picture = new QLabel(this);
    m_picture->setGeometry(rect());

    m_version = new QLabel(QStringLiteral("v3.5"), this);
    m_version->setObjectName(QStringLiteral("Label2"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    for (QLabel *l : { m_version, m_status }) {
        l->setPalette(pal);
        l->setTextFormat(Qt::PlainText);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(12);
        l->setFont(f);
    }
    // At a width of 480 the version starts at x = 410 and the status ends at 401, so a long status
    // cannot run into it.
    m_version->setGeometry(width() - 70, height() - 28, 60, 18);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_status->setGeometry(12, height() - 28, width() - 90, 18);
    std::future<QImage> &prepared = preparedPicture();
    // get() blocks until the worker is done. The worker hands over a QImage because the QPixmap
    // has to be made on the UI thread.
    m_picture->setPixmap(QPixmap::fromImage(
        prepared.valid() ? prepared.get() : ShellIcons::splashPicture(kSplashSize)));
}

SplashWindow::~SplashWindow()
{
    unload();
}

void SplashWindow::loadAndShow()
{
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    setStatus(QStringLiteral("Status: Starting Audio Engine...."));
}

void SplashWindow::unload()
{
    hide();
    setBusyCursor(false);
}

namespace {
bool g_busy = false;
}

void SplashWindow::setBusyCursor(bool busy)
{
    // Qt stacks override cursors; this check keeps at most one of ours there, so busy set twice
    // still ends with a single false.
    if (busy == g_busy)
        return;
    g_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool SplashWindow::busyCursor()
{
    return g_busy;
}

void SplashWindow::setStatus(const QString &text)
{
    m_status->setText(text);
}

QString SplashWindow::status() const
{
    return m_status->text();
}

QString SplashWindow::version() const
{
    return m_version->text();
}

} // namespace kvx

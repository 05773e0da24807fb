#include "shell/ui/lock_window.h"

#include "platform/numeric/numeric.h"
#include "shell/system_lock.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kvx {

LockWindow::LockWindow(SystemLock &lock, QWidget *parent)
    : QDialog(parent)
    , m_lock(lock)
{
    setObjectName(QStringLiteral("systemLock"));
    setWindowTitle(QStringLiteral("KVX SHOW CONTROL IS LOCKED"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *v = new QVBoxLayout(this);
    m_label1 = new QLabel(QStringLiteral(">>>  SYSTEM IS LOCKED. ENTER PASSCODE  <<<"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignCenter);
    QFont f = m_label1->font();
    f.setBold(true);
    m_label1->setFont(f);
    // The window is a light blue ramp in either theme: its text stays dark navy.
    QPalette ink = m_label1->palette();
    ink.setColor(QPalette::WindowText, QColor(0, 0, 96));
    m_label1->setPalette(ink);
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setEchoMode(QLineEdit::Password);
    m_text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    m_text1->setMaxLength(SystemLock::kMaxPasscodeLength);
    m_text1->setAlignment(Qt::AlignCenter);
    // The window sees Enter before its box does.
    m_text1->installEventFilter(this);
    v->addWidget(m_label1);
    v->addWidget(m_text1);
    resize(420, 110);

    // The lock closes whichever window it has now: one left by the passcode and deleted
    // later must not take the handler away from the window of a lock that followed it.
    m_lock.setCloseHandler([window = QPointer<LockWindow>(this)] {
        if (window)
            window->close();
    });
    m_lock.lockTriggers();
}

LockWindow::~LockWindow() = default;

QColor LockWindow::rowColour(int y, int height)
{
    const double t = height > 0 ? double(y) / height : 0.0;
    return QColor(numeric::roundToInt(135 + 65 * t), numeric::roundToInt(135 + 85 * t), 255);
}

void LockWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    const int h = height();
    const int w = width();
    for (int y = 0; y <= h; ++y)
        p.fillRect(QRect(QPoint(-1, y - 1), QPoint(w, y + 1)), rowColour(y, h));
}

void LockWindow::checkLockPasscode()
{
    m_lock.checkLockPasscode(m_text1->text());
}

void LockWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        checkLockPasscode();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool LockWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            checkLockPasscode();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LockWindow::closeEvent(QCloseEvent *event)
{
    if (m_lock.isLocked())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void LockWindow::reject()
{
    // Escape does not leave the lock; only the passcode or the master's unlock do.
    if (!m_lock.isLocked())
        QDialog::reject();
}

} // namespace kvx

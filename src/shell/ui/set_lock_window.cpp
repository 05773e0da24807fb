/*
 * Collects three masked entries and hands them to SystemLock, which decides whether the passcode
 * changes; the only limit kept here is the length. The captions and boxes are built in one loop,
 * so caption, box, object name and grid row share one index. OK closes the dialog only when
 * SystemLock accepts the change, and Cancel closes it without calling SystemLock.
 */
#include "shell/ui/set_lock_window.h"

#include "shell/system_lock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvx {

SetLockWindow::SetLockWindow(SystemLock &lock, QWidget *parent)
    : QDialog(parent)
    , m_lock(lock)
{
    setObjectName(QStringLiteral("setLock"));
    setWindowTitle(QStringLiteral("Set Lock Passcode"));
    auto *g = new QGridLayout(this);
    auto *intro
        = new QLabel(QStringLiteral("Use this dialogue to set the System Lock Passcode. "), this);
    intro->setObjectName(QStringLiteral("Label4"));
    g->addWidget(intro, 0, 0, 1, 2);
    const char *const captions[] = { "Current Passcode:", "New Passcode:", "Confirm Passcode:" };
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QString::fromLatin1(captions[i]), this);
        // Names count from one and the array from zero: i = 1 gives Label2, Text2 and grid row 2,
        // as row 0 holds the introduction.
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        m_text[i]->setEchoMode(QLineEdit::Password);
        m_text[i]->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
        m_text[i]->setMaxLength(SystemLock::kMaxPasscodeLength);
        g->addWidget(l, i + 1, 0);
        g->addWidget(m_text[i], i + 1, 1);
    }
    // The 8 is fixed text, so it has to change together with kMaxPasscodeLength.
    auto *hint = new QLabel(QStringLiteral("Passcode is up to 8 alphanumeric characters."), this);
    hint->setObjectName(QStringLiteral("Label5"));
    g->addWidget(hint, 4, 0, 1, 2);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    g->addLayout(buttons, 5, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, [this] { command1Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes the number in the object name, so box(1) is m_text[0]; a number outside 1 to 3 gives null.
QLineEdit *SetLockWindow::box(int n) const
{
    return (n >= 1 && n <= 3) ? m_text[n - 1] : nullptr;
}

void SetLockWindow::command1Click()
{
    if (m_lock.setPasscode(m_text[0]->text(), m_text[1]->text(), m_text[2]->text()))
        accept();
}

} // namespace kvx

#pragma once
// The window "setLock" that changes the lock passcode: current, new and confirmation,
// all masked and at most eight characters. The checks are SystemLock's. UI thread only.
#include <QDialog>

class QLineEdit;

namespace kvx {

class SystemLock;

class SetLockWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SetLockWindow(SystemLock &lock, QWidget *parent = nullptr);

    QLineEdit *box(int n) const; // Text1..Text3
    // OK: changes the passcode and closes, or shows why not and stays.
    void command1Click();

private:
    SystemLock &m_lock;
    QLineEdit *m_text[3] {};
};

} // namespace kvx

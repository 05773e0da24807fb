#pragma once
// The lock window "systemLock": shown application-modal over the main window while the
// system is locked, it takes the passcode (Enter checks it) and refuses every other way
// out. The logic is SystemLock's. UI thread only.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace kvx {

class SystemLock;

class LockWindow : public QDialog
{
    Q_OBJECT

public:
    // Loading the window locks: incoming triggers go off.
    explicit LockWindow(SystemLock &lock, QWidget *parent = nullptr);
    ~LockWindow() override;

    QLineEdit *passcodeBox() const { return m_text1; }
    // The gradient colour of row y of a client area of the given height.
    static QColor rowColour(int y, int height);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void reject() override;

private:
    void checkLockPasscode();

    SystemLock &m_lock;
    QLabel *m_label1 = nullptr;
    QLineEdit *m_text1 = nullptr;
};

} // namespace kvx

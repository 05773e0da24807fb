#pragma once
// "Goto Cue...": type a cue number, then GO it or put it in standby. UI thread only.
#include <QDialog>

class QLineEdit;

namespace kvx {

class CueListOperator;
class PkButtonMod;

class GoToCueDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GoToCueDialog(CueListOperator &op, QWidget *parent = nullptr);

    QLineEdit *numberBox() const { return m_number; }
    PkButtonMod *goButton() const { return m_go; }
    PkButtonMod *standbyButton() const { return m_standby; }
    PkButtonMod *cancelButton() const { return m_cancel; }

    void go();
    void standby();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    CueListOperator &m_op;
    QLineEdit *m_number = nullptr;
    PkButtonMod *m_go = nullptr;
    PkButtonMod *m_standby = nullptr;
    PkButtonMod *m_cancel = nullptr;
};

} // namespace kvx

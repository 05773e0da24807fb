#pragma once
// The about box frmAbout: fixed texts over a grey gradient; shown modally over the main
// window. UI thread only.
#include <QDialog>

class QLabel;
class QPushButton;

namespace kvx {

class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *owner = nullptr);

    // Grey level of pixel row y in a client area h pixels high.
    static int gradientLevel(int y, int height);

    QPushButton *okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_ok = nullptr;
};

} // namespace kvx

#pragma once
// The " System Level" tool window: the master level on a vertical fader and as a number.
// It forwards fader moves to SystemLevel and follows level changes made elsewhere through
// updateSysLevel. Modeless. UI thread.
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QSlider;

namespace kvx {

class SystemLevel;

class SystemLevelWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SystemLevelWindow(SystemLevel &level, QWidget *parent = nullptr);

    QSlider *fader() const { return m_fader; }
    QLineEdit *levelBox() const { return m_text; }
    // Slider and text from the level held now; changes nothing else.
    void updateSysLevel();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void faderMoved(int position);
    void placeMarks();

    SystemLevel &m_level;
    QSlider *m_fader = nullptr;
    QLineEdit *m_text = nullptr;
    QWidget *m_scale = nullptr;
    std::vector<QLabel *> m_marks;
};

} // namespace kvx

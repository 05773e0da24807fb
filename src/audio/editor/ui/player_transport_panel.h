#pragma once
// The player editor's transport row: play, pause, stop and loop pictures that act on mouse
// down, the file that plays, the progress bar (press, drag and release seek) and the time.
// Shows the audition's view and forwards the operator's input to it. UI thread only.
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace kvx {

class PlayerAudition;

class PlayerTransportPanel : public QWidget
{
    Q_OBJECT
public:
    PlayerTransportPanel(PlayerAudition &audition, QWidget *parent = nullptr);

    void refresh();

    QToolButton *
    button(const QString &name) const; // playButton, pauseButton, stopButton, loopButton
    QProgressBar *bar() const { return m_bar; }
    QLabel *fileLabel() const { return m_file; }
    QLabel *timeLabel() const { return m_time; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addButton(const QString &name, const QString &tip);

    PlayerAudition &m_audition;
    QToolButton *m_play = nullptr, *m_pause = nullptr, *m_stop = nullptr, *m_loop = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_file = nullptr;
    QLabel *m_time = nullptr;
};

} // namespace kvx

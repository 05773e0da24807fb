#pragma once
// The live mixer's master section (54 x 270): the wide and narrow, link, save, restore,
// create cue, reset mute, reset solo and solo-add buttons, painted from the mixer's
// indicator states, with their tool tips. UI thread only.
#include <QWidget>

namespace kvx {

class LiveMixer;

class LiveMixerMaster : public QWidget
{
    Q_OBJECT
public:
    explicit LiveMixerMaster(LiveMixer &mixer, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    int buttonAt(QPoint point) const; // -1 none

    LiveMixer &m_mixer;
    int m_held = -1;
};

} // namespace kvx

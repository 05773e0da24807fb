#pragma once
// One strip at the head of a timeline track: the player's name, level and delay captions,
// the level fader on the shared knob canvas, the mute and solo buttons, the routing and
// patch buttons and the two-bar meter. It shows what it is given and reports presses;
// the window turns them into the strips' and the audio control's operations. UI thread.
#include <QColor>
#include <QWidget>

class QLabel;

namespace kvx {

class KnobCanvas;

class TrackStripWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 165, kHeight = 71;

    TrackStripWidget(int track, QWidget *parent = nullptr);

    int track() const { return m_track; }
    // The name "Player n" in yellow while selected, white with a file, grey without.
    void setNameColour(bool hasData, bool selected);
    // Caption of the level set (the knob stands at `knobX`, 1..95) and of the delay.
    void setLevel(const QString &text, int knobX);
    void setDelay(const QString &text, bool hasData);
    void setMute(bool on);
    void setSolo(bool on);
    void setMeter(int left, int right);

    KnobCanvas *fader() const { return m_fader; }
    QLabel *levelLabel() const { return m_level; }
    QLabel *delayLabel() const { return m_delay; }
    QLabel *muteLabel() const { return m_mute; }
    QLabel *soloLabel() const { return m_solo; }
    QLabel *patchButton() const { return m_patch; }
    QLabel *routingButton() const { return m_routing; }
    bool muteShown() const { return m_muteOn; }
    bool soloShown() const { return m_soloOn; }
    int meterLeft() const { return m_meterLeft; }

signals:
    void knobMoved(int track, int knobX);
    void mutePressed(int track);
    void soloPressed(int track);
    void patchPressed(int track);
    void routingPressed(int track);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_track;
    QLabel *m_name = nullptr;
    QLabel *m_level = nullptr;
    QLabel *m_delay = nullptr;
    QLabel *m_mute = nullptr;
    QLabel *m_solo = nullptr;
    QLabel *m_patch = nullptr;
    QLabel *m_routing = nullptr;
    KnobCanvas *m_fader = nullptr;
    bool m_muteOn = false, m_soloOn = false;
    int m_meterLeft = 0, m_meterRight = 0;
    int m_nameState = -1; // none yet, dim, white or selected
    int m_delayLit = -1;
    bool m_muteStyled = false, m_soloStyled = false;
};

} // namespace kvx

#pragma once
// The "WavPlayer Live Mixer" window: the master section beside the painted strip area,
// over a scroll bar, 289 px high whatever its width. Shows LiveMixer and forwards the
// operator's input; Esc runs one stage of the stop. UI thread only.
#include <QWidget>

#include <functional>

class QScrollBar;

namespace kvx {

class LiveMixer;
class LiveMixerMaster;
class LiveMixerStripArea;

class LiveMixerWindow : public QWidget
{
    Q_OBJECT
public:
    // Takes the mixer's view callbacks for its lifetime.
    explicit LiveMixerWindow(LiveMixer &mixer, QWidget *parent = nullptr);
    ~LiveMixerWindow() override;

    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }
    LiveMixerStripArea *stripArea() const { return m_area; }
    LiveMixerMaster *master() const { return m_master; }
    QScrollBar *scrollBar() const { return m_scroll; }
    // The layout again after a change of mode.
    void relayout();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showCaption();

    LiveMixer &m_mixer;
    LiveMixerMaster *m_master;
    LiveMixerStripArea *m_area;
    QScrollBar *m_scroll;
    std::function<void()> m_closed;
    bool m_narrowShown = false;
};

} // namespace kvx

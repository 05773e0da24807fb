#pragma once
// The "WavPlayer Routing Mixer" window: draws the routing mixer's master strip, group
// controls and one panel per bus with two output strips, and forwards the operator's
// input to RoutingMixer. Only the panels inside the viewport are drawn as they change (their
// faders, level texts, link buttons and meters); a panel out of view is brought up to date
// when it scrolls in. UI thread only.
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;
class QToolButton;

namespace kvx {

class KnobCanvas;
class RoutingMixer;
class RoutingStripsCanvas;

class RoutingMixerWindow : public QWidget
{
    Q_OBJECT
public:
    // Takes the mixer's view callbacks for its lifetime.
    explicit RoutingMixerWindow(RoutingMixer &mixer, QWidget *parent = nullptr);
    ~RoutingMixerWindow() override;

    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }
    // Builds the panels afresh for the mixer's buses and mode.
    void rebuild();
    // Fills every control from the mixer; one strip; the meters.
    void refresh();
    void refreshStrip(int k);
    void refreshMeters();
    void openNameBox();
    void setBlinking(bool running);

    KnobCanvas *masterFader() const { return m_masterFader; }
    KnobCanvas *panControl() const { return m_pan; }
    QLabel *masterLevelLabel() const { return m_masterLevel; }
    // The bus panels with the output strips (faders, level texts, meters).
    RoutingStripsCanvas *strips() const { return m_canvas; }
    QLineEdit *levelBox(int k) const;
    QToolButton *button(const QString &name) const; // by object name
    QLabel *label(const QString &name) const; // by object name
    QLineEdit *nameBox() const { return m_nameBox; }
    QScrollBar *scrollBar() const { return m_scroll; }
    int meterHeight(int k) const; // output strip k, or -1/-2 for the master's left/right

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMaster();
    void buildGroupControls();
    // A bus panel's link button and level boxes (the canvas draws the rest).
    void buildPanel(int bus);
    void layoutSections();
    void sizeViewport();
    void scrollTo(int value);
    bool inView(int k) const; // output strip k's panel lies in the viewport
    void takeTypedLevel(int k);
    void openLevelBox(int k);
    void showGroupMenu(QPoint at);

    RoutingMixer &m_mixer;
    std::function<void()> m_closed;
    QWidget *m_master = nullptr;
    QWidget *m_controls = nullptr;
    QWidget *m_viewport = nullptr;
    RoutingStripsCanvas *m_canvas = nullptr;
    QScrollBar *m_scroll = nullptr;
    QScrollBar *m_testBar = nullptr;
    QLabel *m_noRouting = nullptr;
    KnobCanvas *m_masterFader = nullptr;
    KnobCanvas *m_pan = nullptr;
    QLabel *m_masterLevel = nullptr;
    QLabel *m_panText = nullptr;
    QWidget *m_masterMeter = nullptr;
    QLabel *m_groupName = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QTimer *m_nameTimer = nullptr;
    std::vector<QToolButton *> m_links; // [0] unused
    std::vector<bool> m_linkShown; // the face each link button shows
    std::vector<QLineEdit *> m_boxes; // output k's level entry box; [0] unused
    std::vector<bool> m_stale; // output k changed while its panel was out of view
    int m_firstInView = 1;
    int m_lastInView = 0;
    bool m_filling = false;
};

} // namespace kvx

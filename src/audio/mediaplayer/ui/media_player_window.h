#pragma once
// The "Media Player (Legacy)" window: shows MediaPlayer's display and forwards the
// operator's buttons, keys and the Autoplay box to it. Closing only hides it; playback
// goes on. UI thread only.
#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace kvx {

class MediaPlayer;

class MediaPlayerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MediaPlayerWindow(MediaPlayer &player, QWidget *parent = nullptr);

    // Called when the operator closed (hid) the window.
    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }
    QToolButton *button(const QString &name) const; // "Ply", "stop", "Pause", ...
    QLineEdit *box(const QString &name) const; // "Dispfname", "posit", "fileplay", "cuenum"
    QCheckBox *autoBox() const { return m_auto; }
    QProgressBar *progress() const { return m_prog; }

    void refresh();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    MediaPlayer &m_player;
    std::function<void()> m_closed;
    QCheckBox *m_auto = nullptr;
    QProgressBar *m_prog = nullptr;
};

} // namespace kvx

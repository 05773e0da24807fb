#pragma once
// The "CD Player (Legacy)" window: seven transport buttons, the track, total and time
// read-outs and the three options; it mirrors CdPlayer's display and forwards the
// operator's input. UI thread only.
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;

namespace kvx {

class CdPlayer;

class CdPlayerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CdPlayerWindow(CdPlayer &player, QWidget *parent = nullptr);

    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }
    QToolButton *button(const QString &name) const; // "play1", "stop1", "next1", ...
    QLabel *label(const QString &name) const; // "tracknum", "total", "time", ...
    QCheckBox *option(const QString &name) const; // "playall", "looptrack", "loopcd"

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    CdPlayer &m_player;
    std::function<void()> m_closed;
};

} // namespace kvx

#pragma once
// The transport panel: back, GO, stop, go to cue, GO selected and next act, each on the
// left mouse button going down. Holds no show state. UI thread only.
#include <QWidget>

#include <array>
#include <functional>

namespace kvx {

class CueList;
class CueListOperator;
class PkButtonMod;

class TransportPanel : public QWidget
{
    Q_OBJECT
public:
    TransportPanel(CueList &list, CueListOperator &op, QWidget *parent = nullptr);

    // Opens the go-to-cue dialog (modal, owned by the main window).
    void setGoToCue(std::function<void()> open) { m_goToCue = std::move(open); }
    PkButtonMod *button(int n) const
    {
        return n >= 1 && n <= 6 ? m_buttons[size_t(n - 1)] : nullptr;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CueList &m_list;
    CueListOperator &m_op;
    std::array<PkButtonMod *, 6> m_buttons {};
    std::function<void()> m_goToCue;
};

} // namespace kvx

#pragma once
// "Simple GO! Button": one large button that fires the selected cue; Escape stops one
// stage. UI thread only.
#include <QWidget>

namespace kvx {

class CueListOperator;
class PkButtonMod;

class GoButtonWindow : public QWidget
{
    Q_OBJECT
public:
    explicit GoButtonWindow(CueListOperator &op, QWidget *parent = nullptr);

    // The window's load: offers to switch on "Highlight Next Cue", which the button needs
    // to step through the show.
    void load();
    PkButtonMod *button() const { return m_button; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CueListOperator &m_op;
    PkButtonMod *m_button = nullptr;
};

} // namespace kvx

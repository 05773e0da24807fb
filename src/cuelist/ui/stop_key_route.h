#pragma once
// Escape that no window takes is the cue list's stop: one stage per press, whichever window
// has the focus (a frame clicked on its caption, a button, a text box, a window of its own).
// A window that gives Escape a meaning of its own (a dialog closing, an edit cancelled, a
// scan stopped) takes it first and the stop does not run. Installed once on the
// application. UI thread only.
#include <QObject>

class QEvent;

namespace kvx {

class CueListOperator;

class StopKeyRoute : public QObject
{
public:
    explicit StopKeyRoute(CueListOperator &op, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CueListOperator &m_op;
    const QEvent *m_delivering = nullptr; // the Escape being handed to the windows
};

} // namespace kvx

#pragma once
// The timeline's panel of the selected track: its file, trims, loop, passes and played
// length, and the two fade boxes that write the player's fade times when Enter is pressed
// or the fade-in box loses the focus. UI thread only.
#include <QWidget>

class QLabel;
class QLineEdit;

namespace kvx {

class TimelineModel;

class SelectedPlayerPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SelectedPlayerPanel(TimelineModel &model, QWidget *parent = nullptr);

    // Fills the panel from a track; a track without data, or 0, empties it.
    void showSelectedPlayer(int track);
    QLineEdit *fadeInBox() const { return m_fadeIn; }
    QLineEdit *fadeOutBox() const { return m_fadeOut; }
    QLabel *fileLabel() const { return m_file; }

signals:
    // The fade boxes were written into the selected track's entry.
    void fadesApplied(int track);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applySelectedFades();
    void setBoxColour(const char *colour);

    TimelineModel &m_model;
    QLabel *m_file = nullptr;
    QLabel *m_trimStart = nullptr, *m_trimEnd = nullptr, *m_loopIn = nullptr, *m_loopOut = nullptr,
           *m_playCount = nullptr, *m_total = nullptr;
    QLineEdit *m_fadeIn = nullptr;
    QLineEdit *m_fadeOut = nullptr;
};

} // namespace kvx

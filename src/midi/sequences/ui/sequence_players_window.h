#pragma once
// "MIDI Sequence Players": one row per sequence player showing what the selected cue does
// with it, or what it is playing and for how long. Mirrors SequencePlayers' rows and
// forwards the operator's choices; closing only hides it, since the players run on.
// UI thread only.
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvx {

class SequencePlayers;

class SequencePlayersWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SequencePlayersWindow(SequencePlayers &players, QWidget *parent = nullptr);

    struct RowWidgets
    {
        QLabel *playerNum = nullptr;
        QPushButton *seqAdd = nullptr;
        QLineEdit *seqName = nullptr;
        QPushButton *seqEditBut = nullptr;
        QComboBox *seqAction = nullptr;
        QComboBox *seqPort = nullptr;
        QLineEdit *seqTime = nullptr;
    };
    const RowWidgets &row(int i) const { return m_rows[std::size_t(i)]; }
    int rowCount() const { return int(m_rows.size()); }

    // Called after the operator closed the window (the menu item loses its tick).
    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }
    // While false, closing only hides the window (true once the program is exiting).
    void setExitingQuery(std::function<bool()> exiting) { m_exiting = std::move(exiting); }

    void refresh();
    void refreshTimes();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    SequencePlayers &m_players;
    std::vector<RowWidgets> m_rows;
    std::function<void()> m_closed;
    std::function<bool()> m_exiting;
    bool m_refreshing = false;
};

} // namespace kvx

#pragma once
// "Wave Array Diagnostics": a read-only snapshot of one player's entries in every audio
// column (action, file, routing and levels), refreshed on request. UI thread.
#include <QWidget>

class QComboBox;

namespace kvx {

class EditableGrid;
class PlayerEntryTable;

class WaveArrayWindow : public QWidget
{
public:
    explicit WaveArrayWindow(const PlayerEntryTable &entries, QWidget *parent = nullptr);

    // Rows again for the player chosen in the list ("REFRESH").
    void refresh();
    int shownPlayer() const { return m_player; }
    EditableGrid *grid() const { return m_grid; }

private:
    void fill();

    const PlayerEntryTable &m_entries;
    EditableGrid *m_grid = nullptr;
    QComboBox *m_players = nullptr;
    int m_player = 1;
};

} // namespace kvx

#pragma once
// The in-place editors of the waveform editor's events grid: the position boxes of the
// Samples and Time columns, each with its up/down spin buttons (the only way a position
// changes there: the boxes take no typing), and the drop-down lists of the Action and
// Target columns. They place themselves over the cell the grid asks to edit, and write
// what the operator chose into the editor's working entry. UI thread.
#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kvx {

class EditableGrid;
class WaveEditor;

class WaveEventEditors : public QObject
{
public:
    WaveEventEditors(WaveEditor &editor, EditableGrid &grid, QWidget *parent);

    // A position moved: the old mark's place is repainted (hundredths).
    std::function<void(int32_t oldMark)> markMoved;
    // The grid is to show the stored rows again.
    std::function<void()> rowsChanged;

    // The spin buttons' clicks (+1 up, -1 down), as the arrows give them.
    void spinSamples(int direction);
    void spinTime(int direction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *positionEditor(const QString &boxName, const QString &spinName, QLineEdit *&box,
                            bool timeSpin);
    void editRequested(int row, int column);
    void commit(int row, int column);
    void spin(bool timeSpin, int direction);
    void openList(QComboBox *list, int row, int column);

    WaveEditor &m_editor;
    EditableGrid &m_grid;
    QWidget *m_samplesEditor = nullptr;
    QWidget *m_timeEditor = nullptr;
    QLineEdit *m_samplesBox = nullptr;
    QLineEdit *m_timeBox = nullptr;
    QComboBox *m_action = nullptr;
    QComboBox *m_target = nullptr;
    std::vector<int16_t> m_targetIndexes;
};

} // namespace kvx

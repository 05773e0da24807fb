#pragma once
// The "Cue Array Diagnostics" window: every element of the cue array as one row, refreshed
// on REFRESH; read-only. UI thread only.
#include <QWidget>

#include <vector>

class QTableWidget;

namespace kvx {

struct CueRecord;

class CueArrayGridWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CueArrayGridWindow(const std::vector<CueRecord> &cues, QWidget *parent = nullptr);

    void fillGrid();
    QTableWidget *grid() const { return m_grid; }
    // Opens wide enough for every column.
    QSize sizeHint() const override;

private:
    const std::vector<CueRecord> &m_cues;
    QTableWidget *m_grid = nullptr;
};

} // namespace kvx

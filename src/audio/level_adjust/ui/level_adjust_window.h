#pragma once
// The "WavPlayer Level Adjust" dialog: four tabs over the level adjustment's logic, filled
// by one opening analysis that lets events through between the tabs (and never starts
// twice), forwarding amounts, options, selections and Process to it. UI thread only.
#include "audio/level_adjust/level_adjust.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace kvx {

class LevelAdjustWindow : public QDialog
{
    Q_OBJECT
public:
    // `selectedCue`: the cue the Cue tab adjusts.
    LevelAdjustWindow(LevelAdjust &adjust, int selectedCue, QWidget *parent = nullptr);

    // The opening sequence (run by the window's 100 ms timer); true when it ran.
    bool loadLevelAdjust();
    bool loaded() const { return m_loaded; }

    // The controls of one tab.
    struct TabControls
    {
        QComboBox *selector = nullptr; // player or bus; none on the Cue tab
        QLineEdit *cueNumber = nullptr; // Cue tab
        QLineEdit *amount = nullptr;
        QComboBox *from = nullptr, *to = nullptr;
        QRadioButton *force = nullptr, *restrict = nullptr;
        QLineEdit *maxUp = nullptr, *maxDown = nullptr, *count = nullptr;
        QCheckBox *includeFades = nullptr, *includeGroups = nullptr;
        QTreeWidget *list = nullptr;
        QPushButton *process = nullptr;
    };
    const TabControls &controls(LevelTab t) const { return m_tabs[size_t(t)]; }
    QTabWidget *tabs() const { return m_tabWidget; }
    QCheckBox *ignoreFadeOuts() const { return m_ignoreFadeOuts; }

private:
    QWidget *buildTab(LevelTab t);
    void showTab(LevelTab t);
    void analyse(LevelTab t);
    void preview(LevelTab t);
    void processTab(LevelTab t);
    void letEventsRun();

    LevelAdjust &m_adjust;
    int m_selectedCue;
    bool m_loading = false;
    bool m_loaded = false;
    std::array<TabControls, 4> m_tabs;
    QTabWidget *m_tabWidget = nullptr;
    QLabel *m_analysing = nullptr;
    QCheckBox *m_ignoreFadeOuts = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace kvx

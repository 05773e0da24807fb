#pragma once
// The Media Manager's " Media Management" and "Export Show" tabs: the media folder and
// import options, the copy and export switches, the export-rule grid and custom names,
// the action buttons, and the progress of a running copy with its Cancel. The copy runs
// on a worker thread; this waits for it with the window live. UI thread.
#include "media/media_actions.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QPoint;
class QTableWidget;

namespace kvx {

struct ShowData;

class MediaOptionsTabs : public QObject
{
    Q_OBJECT
public:
    MediaOptionsTabs(ShowData &show, MediaActions &actions, QWidget *owner);

    QWidget *managementTab() const { return m_management; }
    QWidget *exportTab() const { return m_export; }
    QWidget *progressArea() const { return m_progressArea; }

    // The settings into the controls, and back (OK).
    void loadMediaOptions(double systemRate);
    void storeMediaOptions();
    void fillRuleGrid();

    // The three action buttons, and "Change..." and the load.
    void updateFolder_Click();
    void CopyFolder_Click();
    void exportCueFolder_Click();
    void buttonChangeMedia_Click();
    void LoadFolder_Click();
    // Sets the rule of the selected rows.
    void applyRuleToSelection(int rule);

    // The window's list: the distinct paths and a rebuild.
    std::function<QStringList()> usedFiles;
    std::function<int()> selectedCue;

    // For MediaActionHost::runJob.
    void runJob(MediaCopy &job, const QString &status);
    bool copyRunning() const { return m_job != nullptr; }
    // Asks the running job to stop after its current block; false when none runs.
    bool cancelRunning();

    QTableWidget *ruleGrid() const;
    QLineEdit *mediaLocationText() const { return m_location; }
    MediaExportChoice exportChoice() const;

private:
    class RuleGrid;
    // The column "Export Rule" (0-based), where a press opens the rule menu.
    static constexpr int kRuleColumn = 2;

    void showLocation();
    void enableRuleControls(bool on);
    // A mouse button pressed on the cue grid (row and column 0-based, -1 off the cells).
    void gridPressed(int row, int column, const QPoint &global);
    void applyGridColours();

    ShowData &m_show;
    MediaActions &m_actions;
    QWidget *m_owner;
    QWidget *m_management = nullptr;
    QWidget *m_export = nullptr;
    QWidget *m_progressArea = nullptr;
    QComboBox *m_importType = nullptr;
    QLabel *m_sampleRate = nullptr;
    QCheckBox *m_convertNonWave = nullptr;
    QCheckBox *m_convertRate = nullptr;
    QCheckBox *m_hideImport = nullptr;
    QLineEdit *m_location = nullptr;
    QCheckBox *m_convertCopy = nullptr;
    QCheckBox *m_updateCues = nullptr;
    QCheckBox *m_overwrite = nullptr;
    QCheckBox *m_useRules = nullptr;
    RuleGrid *m_grid = nullptr;
    std::array<QLineEdit *, 4> m_custom {};
    QCheckBox *m_updateExport = nullptr;
    QCheckBox *m_convertExport = nullptr;
    QCheckBox *m_overwriteExport = nullptr;
    QCheckBox *m_saveShowExport = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_cueButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_copyStatus = nullptr;
    QLabel *m_currentFile = nullptr;
    MediaCopy *m_job = nullptr;
};

} // namespace kvx

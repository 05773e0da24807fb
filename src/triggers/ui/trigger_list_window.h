#pragma once
// The `extTrig` window ("External Trigger Lists"): shows one trigger list at a time with
// its marker, fires it by hand, resets the lists, deletes entries, switches cue regions
// off for a while, edits the selected entry and takes cues and command entries dropped
// onto the list. The lists' logic is TriggerLists; this window shows it and forwards the
// operator's input. Loaded hidden at start-up; closing only hides it. UI thread only.
#include "triggers/trigger_lists.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kvx {

class PeriodicTimer;

class TriggerListWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 278; // 4165 twips

    explicit TriggerListWindow(TriggerLists &lists, QWidget *parent = nullptr);
    ~TriggerListWindow() override;

    // The load: list 1 shown, markers to 1, region fields off. Runs once.
    void load();
    bool isLoaded() const { return m_loaded; }
    void updateColourTheme();

    // Controls' actions, callable from tests.
    void listClick(int n); // 1..4
    void sendTrigClick() { m_lists.fireTrigger(m_lists.currentList()); }
    void topAllListsClick() { m_lists.resetTrigLists(); }
    void delTrigClick() { m_lists.deleteSelectedEntry(); }
    void defeatRegionsClick();
    void rowClick(int row) { m_lists.itemClick(row); }
    void beginTitleEdit();
    void endTitleEdit();
    // A drag over / a drop on the list view at a point of its viewport.
    void dragOverList(const QPoint &pos);
    bool dropOnList(const QPoint &pos);
    void endDropFeedback();
    // A cue dropped on a region box (0 enabled, 1 disabled).
    void dropOnRegionBox(int box);

    QTreeWidget *listView() const { return m_list; }
    QLineEdit *titleBox() const { return m_title; }
    QCheckBox *dataOnlyBox() const { return m_dataOnly; }
    QCheckBox *useRegionsBox() const { return m_useRegions; }
    QCheckBox *autoAdvanceBox() const { return m_autoAdvance; }
    QLineEdit *regionBox(int box) const { return box == 0 ? m_enabledCue : m_disabledCue; }
    QPushButton *defeatButton() const { return m_defeatRegions; }
    QFrame *insertBar() const { return m_insertBar; }
    QColor ledColour(int list) const;
    int dropTargetRow() const { return m_dropTargetRow; }

signals:
    void closedByOperator();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void renderFields();
    void applyEntryFields();
    void setRegionFieldsEnabled(bool on);
    void setLed(int list, bool lit);
    void showInsertBar(int rowTop);
    void completeDrop();
    int rowAt(const QPoint &pos) const; // 1-based, 0 = none
    QLabel *commandPicture(int16_t code, const QString &tooltip, int left);

    TriggerLists &m_lists;
    bool m_loaded = false;
    bool m_rendering = false;
    QLineEdit *m_title = nullptr;
    QCheckBox *m_dataOnly = nullptr;
    QCheckBox *m_useRegions = nullptr;
    QCheckBox *m_autoAdvance = nullptr;
    QLabel *m_enLabel = nullptr;
    QLabel *m_disLabel = nullptr;
    QLineEdit *m_enabledCue = nullptr;
    QLineEdit *m_disabledCue = nullptr;
    QPushButton *m_defeatRegions = nullptr;
    std::array<QRadioButton *, 4> m_listButtons {};
    std::array<QLabel *, 4> m_leds {};
    std::array<std::unique_ptr<PeriodicTimer>, 4> m_ledTimers;
    std::unique_ptr<PeriodicTimer> m_dropTimer;
    QTreeWidget *m_list = nullptr;
    QFrame *m_insertBar = nullptr;
    int m_dropTargetRow = 0;
    int m_lastDragY = -1;
};

} // namespace kvx

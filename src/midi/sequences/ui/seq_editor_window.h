#pragma once
// "MIDI Sequence List Editor": the grid, the record, stop and test buttons, the position
// display and the tool bar, mirroring SeqEditor and forwarding the commands. The event
// dialog, the generator and the effects window are opened from here. UI thread only.
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;

namespace kvx {

class PeriodicTimer;
class SeqEditor;
class SeqEventDialog;

class SeqEditorWindow : public QWidget
{
    Q_OBJECT

public:
    SeqEditorWindow(SeqEditor &editor, SeqEventDialog &dialog, QWidget *parent = nullptr);
    ~SeqEditorWindow() override;

    QTreeWidget *seqList() const { return m_list; }
    QToolBar *toolBar() const { return m_toolBar; }
    // The generator and the effects window open modal over `owner`.
    void setModalOwner(QWidget *owner) { m_owner = owner; }

    void insertEvent();
    void editSelected();
    void openGenerator();
    void openMidiFunctions();
    void refresh();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPosition();
    void followClock();

    SeqEditor &m_editor;
    SeqEventDialog &m_dialog;
    QWidget *m_owner = nullptr;
    QTreeWidget *m_list = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_position = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_test = nullptr;
    QCheckBox *m_startInput = nullptr;
    QCheckBox *m_syncWav = nullptr;
    QComboBox *m_port = nullptr;
    std::unique_ptr<PeriodicTimer> m_timer;
    bool m_unloading = false;
    bool m_refreshDue = false;
};

} // namespace kvx

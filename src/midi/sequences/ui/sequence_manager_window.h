#pragma once
// "MIDI Sequence Manager": the loaded sequences as a list, the open, remove, edit and record
// buttons and, in cue mode, the panel that gives a sequence to a player of the selected
// cue. Mirrors SequenceManager and forwards the buttons. UI thread only.
#include <QPoint>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kvx {

class SequenceManager;

class SequenceManagerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SequenceManagerWindow(SequenceManager &manager, QWidget *parent = nullptr);

    QTreeWidget *seqList() const { return m_list; }
    QPushButton *button(const QString &name) const; // "openSeq", "addToSeq", ...
    QLabel *label(const QString &name) const; // "Text1", "playerDisp", "CueDisp", "curSeq"
    // Edit and record open the sequence editor, which another window provides.
    void setEditHandlers(std::function<void(int sequence)> edit, std::function<void()> record)
    {
        m_edit = std::move(edit);
        m_record = std::move(record);
    }
    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

    void refreshList();
    void showMode();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int selectedRow() const;

    SequenceManager &m_manager;
    QTreeWidget *m_list = nullptr;
    std::vector<QWidget *> m_cuePanel; // the line and what lies below it, but Cancel
    QPushButton *m_cancel = nullptr;
    int m_panelTop = 0; // pixels
    QPoint m_cancelCuePlace;
    QPoint m_cancelGeneralPlace;
    int m_cueHeight = 0;
    std::function<void(int)> m_edit;
    std::function<void()> m_record;
    std::function<void()> m_closed;
};

} // namespace kvx

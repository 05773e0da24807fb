#pragma once
// The "Cue Management" window: the show's acts as a tree with their cues, moved up and down;
// OK asks and applies the arrangement. Tree items carry cue indexes, never cue numbers, so
// two cues with one number stay apart. UI thread only.
#include "cueedit/tools/act_arrangement.h"

#include <QWidget>

#include <functional>

class QTreeWidget;

namespace kvx {

class ActArrangeWindow : public QWidget
{
    Q_OBJECT
public:
    ActArrangeWindow(std::vector<CueRecord> &cues, const QString &showName,
                     QWidget *parent = nullptr);

    // The one list rebuild after an applied arrangement.
    std::function<void()> arranged;

    void moveUp();
    void moveDown();
    void setCuesShown(bool shown);
    void okClick();
    QTreeWidget *tree() const { return m_tree; }
    const ActArrangement &arrangement() const { return m_arrangement; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildTree(int selectAct);
    int selectedAct() const;
    void move(int to);

    std::vector<CueRecord> &m_cues;
    ActArrangement m_arrangement;
    QString m_showName;
    bool m_cuesShown = false;
    QTreeWidget *m_tree = nullptr;
};

} // namespace kvx

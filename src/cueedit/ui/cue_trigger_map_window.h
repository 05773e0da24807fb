#pragma once
// The "Cue MIDI Trigger Map" window: which cue each program change, note or timecode fires,
// filled when it opens and on an option click or Refresh; read-only. UI thread only.
#include "cueedit/tools/cue_tool_lists.h"

#include <QWidget>

class QRadioButton;
class QTreeWidget;

namespace kvx {

class CueTriggerMapWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CueTriggerMapWindow(const ShowData &show, QWidget *parent = nullptr);

    void fill(TriggerKind kind);
    void refresh();
    QTreeWidget *list() const { return m_list; }
    QRadioButton *option(TriggerKind kind) const;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    const ShowData &m_show;
    QRadioButton *m_options[3] {};
    QTreeWidget *m_list = nullptr;
};

} // namespace kvx

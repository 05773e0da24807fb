#pragma once
// The "Renumber Cues" dialog: start number, increment and the choice between the whole list
// and the selected cue; OK checks and renumbers through renumber_cues. UI thread only.
#include "cuelist/cue_record.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLineEdit;
class QRadioButton;

namespace kvx {

class RenumberDialog : public QDialog
{
    Q_OBJECT
public:
    RenumberDialog(std::vector<CueRecord> &cues, int selectedCue, QWidget *parent = nullptr);

    // Runs once after a renumbering: the list rebuild and the trigger lists.
    std::function<void()> renumbered;

    void okClick();
    QLineEdit *startBox() const { return m_start; }
    QLineEdit *incrementBox() const { return m_increment; }
    QRadioButton *selectedOption() const { return m_fromSelected; }
    // Where the last renumbering's walk stopped (NO_NEXT_CUE after a whole stretch).
    int cueWalkIndex() const { return m_walkIndex; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<CueRecord> &m_cues;
    int m_selected;
    int m_walkIndex = NO_NEXT_CUE;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_increment = nullptr;
    QRadioButton *m_fromSelected = nullptr;
};

} // namespace kvx

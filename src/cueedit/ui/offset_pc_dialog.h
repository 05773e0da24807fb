#pragma once
// The "Offset MIDI Mixer Program Change" dialog: a range of cues, an amount 1..127 and Add
// or Subtract; OK checks the range and hands the cue indexes to the offset. UI thread.
#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QRadioButton;

namespace kvx {

struct CueRecord;

class OffsetPcDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OffsetPcDialog(const std::vector<CueRecord> &cues, QWidget *parent = nullptr);

    // MIDIControl.offsetPC(amount, fromCue, toCue).
    std::function<void(int amount, int fromCue, int toCue)> offsetPC;

    void okClick();
    QComboBox *fromList() const { return m_from; }
    QComboBox *toList() const { return m_to; }
    QComboBox *valueList() const { return m_value; }
    QRadioButton *subtractOption() const { return m_subtract; }

private:
    const std::vector<CueRecord> &m_cues;
    std::vector<int> m_order;
    QComboBox *m_from = nullptr;
    QComboBox *m_to = nullptr;
    QComboBox *m_value = nullptr;
    QRadioButton *m_subtract = nullptr;
};

} // namespace kvx

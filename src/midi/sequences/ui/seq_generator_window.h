#pragma once
// "MIDI Controller Sweep Generator": controller, channel, start and end values, step, sweep
// time and merge; "Generate!" hands them to SeqEditor::seqGenerate and closes. Modal.
// UI thread only.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollBar;

namespace kvx {

class SeqEditor;

class SeqGeneratorWindow : public QDialog
{
    Q_OBJECT

public:
    SeqGeneratorWindow(SeqEditor &editor, QWidget *parent = nullptr);

    QComboBox *box(const QString &name) const; // "ccCombo", "chanCombo", "startVal", ...
    QLineEdit *secondsField() const { return m_sec; }
    QLineEdit *millisField() const { return m_ms; }
    QScrollBar *secondsBar() const { return m_sBar; }
    QCheckBox *mergeBox() const { return m_merge; }
    void generate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SeqEditor &m_editor;
    QLineEdit *m_sec = nullptr;
    QLineEdit *m_ms = nullptr;
    QScrollBar *m_sBar = nullptr;
    QScrollBar *m_mBar = nullptr;
    QCheckBox *m_merge = nullptr;
};

} // namespace kvx

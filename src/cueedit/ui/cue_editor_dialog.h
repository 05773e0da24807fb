#pragma once
// The cue editor window "Add/Edit Cue": shows a CueEditForm for the mode the cue list set,
// takes the operator's changes and hands them to CueEditor on OK. Loaded once and hidden
// between uses; not modal. UI thread only.
#include "cueedit/cue_edit_form.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kvx {

class CueEditor;

class CueEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CueEditorDialog(CueEditor &editor, QWidget *parent = nullptr);

    // Opens the dialog in the cue list's present mode; nothing is shown when refused.
    void showedit();
    // OK and Cancel as their buttons run them.
    void okClick();
    void cancelClick();
    // A Note On (kind 2) or Program Change (kind 3) taken while capturing.
    void midiCapture(int kind, int value);
    bool capturing() const { return m_capturing; }
    void setCapturing(bool on);
    // The program-change list counts from `cuePC0`.
    void updatePC();

    CueEditForm form() const;
    void setForm(const CueEditForm &form);

    QLineEdit *cuenum() const { return m_cuenum; }
    QLineEdit *cuename() const { return m_cuename; }
    QLineEdit *linkto() const { return m_linkto; }
    QLineEdit *linktime() const { return m_linktime; }
    QComboBox *actCombo() const { return m_act; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // The debug panel's button: the cue array diagnostics.
    void cueArrayRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void triggerChosen(int kind);
    void close(bool committed);

    CueEditor &m_editor;
    QLineEdit *m_cuenum = nullptr;
    QLineEdit *m_cuename = nullptr;
    QLineEdit *m_linkto = nullptr;
    QLineEdit *m_linktime = nullptr;
    QLineEdit *m_pagenum = nullptr;
    QComboBox *m_act = nullptr;
    QPushButton *m_colour = nullptr;
    QCheckBox *m_jump = nullptr;
    QCheckBox *m_jumpBack = nullptr;
    QCheckBox *m_dataOnly = nullptr;
    QRadioButton *m_option[4] {};
    QComboBox *m_note = nullptr;
    QComboBox *m_pc = nullptr;
    QComboBox *m_time[4] {};
    QLabel *m_timeLabel[4] {};
    QLabel *m_capture = nullptr;
    QWidget *m_debug = nullptr;
    QLineEdit *m_cueIdPrev = nullptr;
    QLineEdit *m_cueIdThis = nullptr;
    QLineEdit *m_cueIdNext = nullptr;
    QCheckBox *m_changeCueId = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int32_t m_colourValue = 0;
    bool m_capturing = false;
};

} // namespace kvx

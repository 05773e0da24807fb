#pragma once
// The "MIDI Show Control" editor window: three pages (MSC, MMC, SysEx), the shared time
// fields, the output box, the selected cue's event list and the Add, Apply, Delete and
// Test buttons. It mirrors MscControl's form and forwards every input to it; typed keys
// are filtered here. Closing only hides it. UI thread only.
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace kvx {

class MscControl;

class MscWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MscWindow(MscControl &control, QWidget *parent = nullptr);

    MscControl &control() const { return m_control; }
    // Event-list colours of the current theme (dark or tooltip colours).
    void updateColourTheme();
    // Called when the window is closed (hidden): the menu item loses its tick.
    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

    // Controls by their names, for tests and screenshots.
    QComboBox *combo(const QString &name) const;
    QLineEdit *field(const QString &name) const;
    QToolButton *button(const QString &name) const;
    QTabWidget *tabs() const { return m_tabs; }
    QTreeWidget *eventList() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildMscPage();
    QWidget *buildMmcPage();
    QWidget *buildSysexPage();
    QComboBox *makeCombo(const QString &name, const QStringList &rows,
                         void (MscControl::*setter)(int));
    QLineEdit *makeField(const QString &name, void (MscControl::*setter)(const QString &));
    QComboBox *makePortCombo(const QString &name, int tab);
    QToolButton *makeButton(const QString &name, const QString &tip, const QIcon &icon);
    void syncForm();
    void syncList();
    void syncEditMode();
    void setFieldEnabled(QWidget *field, bool enabled);
    static void setText(QLineEdit *edit, const QString &text);

    MscControl &m_control;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_list = nullptr;
    QLineEdit *m_cueNumber = nullptr;
    QLineEdit *m_output = nullptr;
    QLineEdit *m_time[5] = {};
    QLabel *m_hexLabel = nullptr;
    QLabel *m_qLabels[3] = {};
    QLabel *m_contLabel = nullptr;
    QLabel *m_valLabel = nullptr;
    QLabel *m_macLabel = nullptr;
    std::function<void()> m_closed;
    bool m_syncing = false;
};

} // namespace kvx

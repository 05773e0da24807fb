#pragma once
// The `sysCommand` window ("System Command"): lists the selected cue's system commands,
// offers the 40 commands with their parameter fields, and adds, edits, deletes and tests
// events. Loaded hidden at start-up; closing only hides it. UI thread only.
#include "triggers/command_fields.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kvx {

class SystemCommandEditor;

class SysCommandWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SysCommandWindow(SystemCommandEditor &editor, QWidget *parent = nullptr);

    // The load: colours, command list, fields closed. Runs once.
    void load();
    bool isLoaded() const { return m_loaded; }

    // Refresh for the selected cue: the list, then the cue number.
    void updateCommand();
    void updateEvents();
    void updateColourTheme();

    CommandFields fields() const;
    void setFields(const CommandFields &fields);
    // The fields, with a cue reference's data already shown as the number it resolves to.
    CommandFields fieldsShowingCueReference();

    // Controls' actions, callable from tests.
    void addEventClick();
    void applyClick();
    void remEventClick();
    void testEventClick();
    void itemClick(int row); // 1-based
    void doubleClick();
    void commandTypeClick(int pos);
    bool editing() const;

    QComboBox *commandType() const { return m_commandType; }
    QLineEdit *intField(int i) const { return m_ints[size_t(i)]; }
    QLineEdit *dataField() const { return m_data; }
    QLineEdit *cueNumberField() const { return m_cuenum; }
    QTreeWidget *eventList() const { return m_list; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }

signals:
    void closedByOperator();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBrowsing();
    int selectedRow() const;
    static void paintField(QLineEdit *field, bool open);

    SystemCommandEditor &m_editor;
    bool m_loaded = false;
    QLineEdit *m_cuenum = nullptr;
    QComboBox *m_commandType = nullptr;
    std::array<QLineEdit *, 4> m_ints {};
    QLineEdit *m_data = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_test = nullptr;
};

} // namespace kvx

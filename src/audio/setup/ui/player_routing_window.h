#pragma once
// The "Player Default Routing" window: shows a DefaultRoutingEditor in two grids (players,
// keyword rules) with in-cell editors, and writes it back at OK. Modal. UI thread.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kvx {

class DefaultRoutingEditor;
class EditableGrid;

class PlayerRoutingWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PlayerRoutingWindow(DefaultRoutingEditor &editor, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    EditableGrid *routingGrid() const { return m_grid; }
    EditableGrid *rulesGrid() const { return m_rules; }
    QComboBox *typeEditor() const { return m_type; }
    QComboBox *patchEditor() const { return m_patch; }
    QComboBox *playerEditor() const { return m_player; }
    QLineEdit *keywordEditor() const { return m_keyword; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *addRuleButton() const { return m_addRule; }

private:
    void showPlayer(int row);
    void showRule(int row);
    void editRequested(EditableGrid *grid, int row, int column);
    void committed(EditableGrid *grid, int row, int column);
    void placeCombo(EditableGrid *grid, int row, int column, QComboBox *box, int index);

    DefaultRoutingEditor &m_editor;
    QTabWidget *m_tabs = nullptr;
    EditableGrid *m_grid = nullptr;
    EditableGrid *m_rules = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_patch = nullptr;
    QComboBox *m_player = nullptr;
    QLineEdit *m_keyword = nullptr;
    EditableGrid *m_editing = nullptr; // the grid the editors serve
    QPushButton *m_ok = nullptr;
    QPushButton *m_addRule = nullptr;
};

} // namespace kvx

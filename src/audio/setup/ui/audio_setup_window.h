#pragma once
// The "Audio Setup" window: shows an AudioSetup and forwards the operator's input to it.
// Modal; only its CLOSE button closes it (the close box does nothing). UI thread.
#include <QDialog>

class QCheckBox;
class QColor;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kvx {

class AudioSetup;
class EditableGrid;

class AudioSetupWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AudioSetupWindow(AudioSetup &setup, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    EditableGrid *busList() const { return m_busList; }
    EditableGrid *namesGrid() const { return m_names; }
    QComboBox *driverList() const { return m_driver; }
    QComboBox *deviceList() const { return m_device; }
    QComboBox *settingList(int list) const { return m_lists[list]; }
    QLineEdit *fadeTimeBox() const { return m_fadeTime; }
    QPushButton *closeButton() const { return m_close; }
    // The channel menu's items for the selected bus row, as it would show them.
    QStringList channelMenuItems() const;
    // What choosing channel menu item `item` (0 "<No Output>") does for bus row `row`.
    void chooseChannel(int row, int item);

public slots:
    // Escape and the close box do nothing: every opening ends with CLOSE.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *busTab();
    QWidget *playerTab();
    QWidget *advancedTab();
    void showBuses();
    void showNames();
    void showGroupIcons(int player);
    QColor nameColour() const;
    void busEditRequested(int row, int column);
    void namesEditRequested(int row, int column, const QString &typed);
    void openChannelMenu(int row);
    void fillDevices();
    void onClose();

    AudioSetup &m_setup;
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_driver = nullptr;
    QComboBox *m_device = nullptr;
    EditableGrid *m_busList = nullptr;
    EditableGrid *m_names = nullptr;
    QLineEdit *m_editBox = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_lists[7] {};
    QLineEdit *m_fadeTime = nullptr;
    QLineEdit *m_mixerFadeTime = nullptr;
    QCheckBox *m_freeSync = nullptr;
    QCheckBox *m_useSync = nullptr;
    QCheckBox *m_multiThread = nullptr;
    QCheckBox *m_checkSample = nullptr;
    QCheckBox *m_createCopy = nullptr;
    QLineEdit *m_editorPath = nullptr;
    QRadioButton *m_customNames = nullptr;
    QRadioButton *m_defaultNames = nullptr;
    QPushButton *m_close = nullptr;
    bool m_closing = false;
    bool m_filling = false;
};

} // namespace kvx

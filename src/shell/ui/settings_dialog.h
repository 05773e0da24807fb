#pragma once
// The settings dialog "KVX Settings": shows the program-wide options on five pages, acts at
// once for the controls that start or stop a service or restyle a window, and writes the
// rest on OK. Built afresh on every opening. The rules live in settings_form.h; this
// window only shows them. UI thread only.
#include "shell/settings_form.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QGroupBox;

namespace kvx {

class PeriodicTimer;

class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // The system colour and font dialogs; tests replace them. Nothing means cancelled.
    using ColourPicker
        = std::function<std::optional<QColor>(const QColor &initial, const QString &title)>;
    using FontPicker = std::function<std::optional<QFont>(const QFont &initial)>;
    static void setColourPicker(ColourPicker picker);
    static void setFontPicker(FontPicker picker);

    // Loads the dialog: fills it from the settings (showSettings).
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    void showSettings();
    void refreshsettings();
    void updateconnections();
    void joyLEDON(int button);
    void joyLEDOFF();
    void gameLEDON(int button);
    void gameLEDOFF(int button);

    // The controls' contents as plain values.
    SettingsForm form() const;
    // OK: writes the settings, stores them and closes; on a box that cannot be converted
    // it reports the failure and stays open (returns false).
    bool okClick();

    // The status texts' timers (500 ms each), callable directly.
    void timer1Tick();
    void timer2Tick();

    QTabWidget *pages() const { return m_pages; }
    QColor ledColour(int button) const;
    // Controls by their names ("master", "bAction3", "joyLED5" ...).
    template<typename T> T *control(const QString &name) const { return findChild<T *>(name); }

    static const QColor kLedIdle;
    static const QColor kLedOff;
    static const QColor kLedLit;

    void done(int result) override;

private:
    void buildGeneralPage();
    void buildGameportPage();
    void buildNetworkPage();
    void buildRemotePage();
    void buildOscPage();
    void buildHiddenControls();
    void connectHandlers();
    void setForm(const SettingsForm &f);

    // Enabling rules.
    void applyRoleRule(NetworkRole role);
    void applyRemoteRule(bool on);
    void applyOscRule(bool on);
    void applyMixerRule();
    void applyAutoIpRule();

    // Handlers (run on the operator's change, and by refreshsettings).
    void roleClicked(NetworkRole role);
    void networkPortLeft();
    void checkEnableOscClicked();
    void remoteEnableClicked();
    void joyEnableClicked();
    void joyEnableExClicked();
    void debounceChanged();
    void optionBoxClicked();
    void pickColour(bool cuelist);
    void pickFont(int which);

    void resetButtonLEDs();
    void disableButtonLEDs();
    void enableExtendedLEDs();
    void disableExtendedLEDs();
    void setLed(int button, const QColor &colour);

    QTabWidget *m_pages = nullptr;
    QLabel *m_reading = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    std::unique_ptr<PeriodicTimer> m_timer1;
    std::unique_ptr<PeriodicTimer> m_timer2;
    bool m_refreshing = false;
    bool m_unloaded = false;
};

} // namespace kvx

#pragma once
// The "MIDI Command" editor window: device, port, kind and value fields, the selected
// cue's event list and the picture buttons for add, apply, delete, tests, all notes off,
// the key-zone explorer and favourites. It mirrors MidiControl's form and forwards every
// input to it; typed keys are filtered here. Closing only hides it. UI thread only.
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace kvx {

class MidiControl;
class PkButtonMod;

class MidiControlWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MidiControlWindow(MidiControl &control, QWidget *parent = nullptr);

    MidiControl &control() const { return m_control; }
    // Event-list colours of the current theme (dark, or tooltip colours with black text).
    void updateColourTheme();
    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }
    // The key-zone and favourites buttons open windows that live elsewhere.
    void setOpenZoneHandler(std::function<void()> handler) { m_openZone = std::move(handler); }
    void setFavouritesHandler(std::function<void()> handler) { m_favourites = std::move(handler); }

    // Controls by their names, for tests and screenshots.
    QComboBox *combo(const QString &name) const;
    QLineEdit *field(const QString &name) const;
    PkButtonMod *button(const QString &name) const;
    QTreeWidget *eventList() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PkButtonMod *makeButton(const QString &name, const QString &tip, int standardIcon,
                            std::function<void()> action);
    void syncForm();
    void syncList();
    void syncEditMode();

    MidiControl &m_control;
    QComboBox *m_device = nullptr;
    QComboBox *m_port = nullptr;
    QComboBox *m_action = nullptr;
    QComboBox *m_val1 = nullptr;
    QComboBox *m_val2 = nullptr;
    QLineEdit *m_cuenum = nullptr;
    QLineEdit *m_comment = nullptr;
    QTreeWidget *m_list = nullptr;
    std::function<void()> m_closed;
    std::function<void()> m_openZone;
    std::function<void()> m_favourites;
    bool m_syncing = false;
};

} // namespace kvx

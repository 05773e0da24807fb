#pragma once
// The "MIDI Keyzone Explorer" window: the 128 notes with their descriptions for the chosen
// port and channel, the description box, audition velocity, the last auditioned note and
// the stop buttons. It mirrors KeyZoneExplorer and forwards input. UI thread only.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QScrollBar;
class QTreeWidget;

namespace kvx {

class KeyZoneExplorer;
class PkButtonMod;

class KeyZoneWindow : public QWidget
{
    Q_OBJECT

public:
    explicit KeyZoneWindow(KeyZoneExplorer &explorer, QWidget *parent = nullptr);

    QTreeWidget *zoneList() const { return m_list; }
    QComboBox *portCombo() const { return m_port; }
    QComboBox *chanCombo() const { return m_channel; }
    QLineEdit *descriptionBox() const { return m_description; }
    QLineEdit *velocityBox() const { return m_velocity; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A new theme: the list's own colours follow it.
    void changeEvent(QEvent *event) override;

private:
    void sync();

    KeyZoneExplorer &m_explorer;
    QTreeWidget *m_list = nullptr;
    QComboBox *m_port = nullptr;
    QComboBox *m_channel = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_velocity = nullptr;
    QScrollBar *m_scroll = nullptr;
    QLineEdit *m_last = nullptr;
    bool m_syncing = false;
};

} // namespace kvx

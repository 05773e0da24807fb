#pragma once
// The `serial` window ("Serial/Network Command"): lists the selected cue's serial/network
// events and composes, adds, changes, removes and tests them; also the way into the
// favourites. Loaded hidden at start-up; closing only hides it. UI thread only.
#include "comms/serial_event_fields.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kvx {

class SerialEvents;

class SerialWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SerialWindow(SerialEvents &events, QWidget *parent = nullptr);

    // The load: colours, port list, HEX chosen, layout flag. Runs once.
    void load();
    bool isLoaded() const { return m_loaded; }

    // Refresh for the selected cue: the list, then the cue number from the cue list.
    void updateSerial();
    void updateEvents();
    void updateSerialNames();
    void updateRecentList();
    void updateColourTheme();

    // The editor's fields as they stand, and back.
    SerialEventFields fields() const;
    void setFields(const SerialEventFields &fields);

    // Controls' actions, callable from tests.
    void addEventClick();
    void applyClick();
    void remEventClick();
    void testEventClick();
    void addFavouriteClick();
    void showFavouritesClick();
    void itemClick(int row); // 1-based
    void doubleClick();
    void endEditMode();
    bool editMode() const { return m_editMode; }
    void formatHexField();

    QComboBox *portCombo() const { return m_portCombo; }
    QComboBox *eventString() const { return m_eventString; }
    QTreeWidget *eventList() const { return m_list; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QCheckBox *includeCr() const { return m_includeCr; }
    QRadioButton *formatButton(int format) const;

signals:
    void favouritesRequested();
    void closedByOperator();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFormat(int format);
    void leaveEditControls();
    int selectedRow() const;

    SerialEvents &m_events;
    QLineEdit *m_cueNumber = nullptr;
    QComboBox *m_portCombo = nullptr;
    QComboBox *m_eventString = nullptr;
    QRadioButton *m_ascii = nullptr;
    QRadioButton *m_hex = nullptr;
    QRadioButton *m_osc = nullptr;
    QCheckBox *m_includeCr = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_addFavourite = nullptr;
    QPushButton *m_showFavourites = nullptr;
    bool m_loaded = false;
    bool m_editMode = false;
    int m_editEventIndex = 0;
};

} // namespace kvx

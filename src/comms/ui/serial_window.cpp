/*
 * Edits the message events of the selected cue. fields() gathers text, port, format and CRLF
 * choice, the click handlers pass them to SerialEvents, and the text it leaves goes back into the
 * box. A click on a row loads it into the boxes; a double click starts edit mode, in which the
 * list, Add and Remove are disabled until Apply, Enter or the window losing activation ends it.
 * Rows count from 1, with 0 for none. The click handlers do not refill the list themselves;
 * updateEvents() does that.
 */
#include "comms/ui/serial_window.h"

#include "comms/serial_events.h"
#include "comms/ui/message_key_filter.h"
#include "cuelist/cue_list.h"
#include "shell/shell_state.h"
#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidget>

namespace kvx {

namespace {

const QColor kApplyGreen(192, 255, 192);

using declarations::pictureButton;
using declarations::setButtonBack;

} // namespace

SerialWindow::SerialWindow(SerialEvents &events, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_events(events)
{
    setObjectName(QStringLiteral("serial"));
    setWindowTitle(QStringLiteral("Serial/Network Command"));

    m_cueNumber = new QLineEdit(QStringLiteral("0.00"), this);
    m_cueNumber->setReadOnly(true);
    m_cueNumber->setToolTip(QStringLiteral("Cue to be edited"));
    m_cueNumber->setMaximumWidth(80);
    m_portCombo = new QComboBox(this);
    m_portCombo->setToolTip(QStringLiteral("Select Output Port"));
    m_eventString = new QComboBox(this);
    m_eventString->setEditable(true);
    // Enter must not add typed text to the drop-down, whose entries come from updateRecentList().
    m_eventString->setInsertPolicy(QComboBox::NoInsert);
    // Its keys arrive at the combo box, which types them into its line edit itself.
    m_eventString->installEventFilter(this);
    m_ascii = new QRadioButton(QStringLiteral("ASCII"), this);
    m_ascii->setToolTip(QStringLiteral("Choose ASCII Formatting"));
    m_hex = new QRadioButton(QStringLiteral("HEX"), this);
    m_hex->setToolTip(QStringLiteral("Choose Hex Formatting"));
    m_osc = new QRadioButton(QStringLiteral("OSC"), this);
    auto *group = new QButtonGroup(this);
    group->addButton(m_hex, SerialEventFields::Hex);
    group->addButton(m_ascii, SerialEventFields::Ascii);
    group->addButton(m_osc, SerialEventFields::Osc);
    m_includeCr = new QCheckBox(QStringLiteral("Include CRLF"), this);
    m_includeCr->setToolTip(QStringLiteral("Send Carriage Return after Data"));

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({ QStringLiteral("Port"), QStringLiteral("Event") });
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->resizeSection(0, 110);
    m_list->viewport()->installEventFilter(this);

    m_add = pictureButton(this, QStyle::SP_FileDialogNewFolder, QStringLiteral("Add Event to Cue"));
    m_remove = pictureButton(this, QStyle::SP_TrashIcon, QStringLiteral("Remove Event from Cue"));
    m_apply = pictureButton(this, QStyle::SP_DialogApplyButton,
                            QStringLiteral("Apply Changes (Double click to Edit)"));
    // Enabled only in edit mode, so the Enter handling uses this state to tell whether there is
    // anything to apply.
    m_apply->setEnabled(false);
    m_test = pictureButton(this, QStyle::SP_MediaPlay, QStringLiteral("Test Serial Event"));
    m_addFavourite = pictureButton(this, QStyle::SP_DialogSaveButton,
                                   QStringLiteral("Add Event to Favourites"));
    m_showFavourites = pictureButton(this, QStyle::SP_FileDialogContentsView,
                                     QStringLiteral("Add Event to Cue"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Cue:"), this), 0, 0);
    fields->addWidget(m_cueNumber, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Port:"), this), 0, 2);
    fields->addWidget(m_portCombo, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Data:"), this), 1, 0);
    fields->addWidget(m_eventString, 1, 1, 1, 3);
    auto *formats = new QHBoxLayout;
    formats->addWidget(m_ascii);
    formats->addWidget(m_hex);
    formats->addWidget(m_osc);
    formats->addSpacing(12);
    formats->addWidget(m_includeCr);
    formats->addStretch();
    fields->addLayout(formats, 2, 1, 1, 3);
    fields->setColumnStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { m_add, m_remove, m_apply, m_test, m_addFavourite, m_showFavourites })
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(m_list, 1);
    resize(460, 340);

    connect(m_add, &QPushButton::clicked, this, &SerialWindow::addEventClick);
    connect(m_remove, &QPushButton::clicked, this, &SerialWindow::remEventClick);
    connect(m_apply, &QPushButton::clicked, this, &SerialWindow::applyClick);
    connect(m_test, &QPushButton::clicked, this, &SerialWindow::testEventClick);
    connect(m_addFavourite, &QPushButton::clicked, this, &SerialWindow::addFavouriteClick);
    connect(m_showFavourites, &QPushButton::clicked, this, &SerialWindow::showFavouritesClick);
    // clicked comes from the operator only, so the setChecked() inside setFormat() does not lead
    // back here.
    connect(m_ascii, &QRadioButton::clicked, this, [this] { setFormat(SerialEventFields::Ascii); });
    connect(m_hex, &QRadioButton::clicked, this, [this] { setFormat(SerialEventFields::Hex); });
    connect(m_osc, &QRadioButton::clicked, this, [this] { setFormat(SerialEventFields::Osc); });
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { itemClick(m_list->indexOfTopLevelItem(item) + 1); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { doubleClick(); });
}

// Does its set-up once; later calls return at once and keep the port and format chosen meanwhile.
// The constructor checks no format button, so Hex is chosen here.
void SerialWindow::load()
{
    if (m_loaded)
        return;
    updateColourTheme();
    updateSerialNames();
    setFormat(SerialEventFields::Hex);
    showData().workspaceLayout.serial.loaded = -1;
    m_loaded = true;
}

QRadioButton *SerialWindow::formatButton(int format) const
{
    switch (format) {
    case SerialEventFields::Ascii:
        return m_ascii;
    case SerialEventFields::Osc:
        return m_osc;
    default:
        return m_hex;
    }
}

// Choosing an option runs its click handling, as when the operator clicks it.
void SerialWindow::setFormat(int format)
{
    formatButton(format)->setChecked(true);
    // The box is only disabled for OSC: it keeps its tick, and fields() goes on reporting it.
    m_includeCr->setEnabled(format != SerialEventFields::Osc);
    // Switching to Hex rewrites the text at once, so new text for the box must be set before this
    // method is called.
    if (format == SerialEventFields::Hex)
        formatHexField();
}

void SerialWindow::formatHexField()
{
    m_eventString->setEditText(SerialEvents::formatHexPairs(m_eventString->currentText()));
}

// An empty port list gives port -1, and Hex is also the answer when no format button is checked.
SerialEventFields SerialWindow::fields() const
{
    SerialEventFields f;
    f.cueNumber = m_cueNumber->text();
    f.text = m_eventString->currentText();
    f.port = m_portCombo->currentIndex();
    f.format = m_ascii->isChecked() ? SerialEventFields::Ascii
        : m_osc->isChecked()        ? SerialEventFields::Osc
                                    : SerialEventFields::Hex;
    f.includeCr = m_includeCr->isChecked();
    return f;
}

// The format button is checked directly instead of through setFormat(), so Hex text appears as
// given and is not regrouped into pairs.
void SerialWindow::setFields(const SerialEventFields &f)
{
    m_cueNumber->setText(f.cueNumber);
    m_portCombo->setCurrentIndex(f.port);
    m_includeCr->setChecked(f.includeCr);
    formatButton(f.format)->setChecked(true);
    m_includeCr->setEnabled(f.format != SerialEventFields::Osc);
    m_eventString->setEditText(f.text);
}

void SerialWindow::updateSerial()
{
    updateEvents();
    m_cueNumber->setText(clist().view().selectedCue);
}

// clear() deletes the old items and with them the selection, so selectedRow() gives 0 until a row
// is picked again. The new items belong to the tree.
void SerialWindow::updateEvents()
{
    m_list->clear();
    for (const auto &[port, data] : m_events.eventRows())
        new QTreeWidgetItem(m_list, { port, data });
}

void SerialWindow::updateSerialNames()
{
    m_portCombo->clear();
    m_portCombo->addItems(m_events.portNames());
    m_portCombo->setCurrentIndex(0);
}

void SerialWindow::updateRecentList()
{
    const QStringList recent = m_events.recentMessages();
    m_eventString->clear();
    m_eventString->addItems(recent);
    if (!recent.isEmpty())
        m_eventString->setEditText(recent.first());
}

void SerialWindow::updateColourTheme()
{
    QPalette p = m_list->palette();
    if (settings().appearance.darkTheme != 0) {
        p.setColor(QPalette::Base, declarations::storedColour(shellState().darkThemeBackColour));
        p.setColor(QPalette::Text, declarations::storedColour(shellState().darkThemeForeColour));
    } else {
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
        p.setColor(QPalette::Text, Qt::black);
    }
    // Comes after the theme colours so that the button colour wins in both themes. Callers that
    // switch the mode therefore set m_editMode first.
    if (m_editMode)
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    m_list->setPalette(p);
}

int SerialWindow::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? 0 : m_list->indexOfTopLevelItem(selected.first()) + 1;
}

// Whatever text f holds after the call is shown in the box, so any change SerialEvents makes to it
// becomes visible. applyClick(), testEventClick() and addFavouriteClick() do the same.
void SerialWindow::addEventClick()
{
    SerialEventFields f = fields();
    m_events.addEvent(f);
    m_eventString->setEditText(f.text);
}

void SerialWindow::applyClick()
{
    // Leaving edit mode first does not touch m_editEventIndex, so applyEvent() still gets the row
    // that was double-clicked.
    leaveEditControls();
    SerialEventFields f = fields();
    m_events.applyEvent(f, m_editEventIndex);
    m_eventString->setEditText(f.text);
}

void SerialWindow::remEventClick()
{
    const int row = selectedRow();
    if (m_list->topLevelItemCount() == 0 || row == 0)
        return;
    m_events.removeEvent(row);
}

void SerialWindow::testEventClick()
{
    // Tests what the boxes show, which need not be stored in the cue or match the selected row.
    SerialEventFields f = fields();
    m_events.testEvent(f);
    m_eventString->setEditText(f.text);
}

void SerialWindow::addFavouriteClick()
{
    SerialEventFields f = fields();
    m_events.addFavourite(f);
    m_eventString->setEditText(f.text);
}

void SerialWindow::showFavouritesClick()
{
    emit favouritesRequested();
}

// Loads one event of the selected cue into the boxes. The slot's arrays are read from index 1, so
// row 2 takes data[2]; a cue without a slot or a row past its event count changes nothing.
void SerialWindow::itemClick(int row)
{
    const SerialEventSlot *slot = m_events.slotOfCue(m_events.selectedCue());
    if (!slot || row < 1 || row > SerialEvents::eventCount(*slot))
        return;
    m_eventString->setEditText(slot->data[row]);
    m_portCombo->setCurrentIndex(slot->port[row]);
    // OSC is recognised by messageType, the other two formats by asciiFormat. For OSC the CRLF box
    // keeps its earlier tick.
    if (slot->messageType[row] == SerialEventFields::Osc) {
        setFormat(SerialEventFields::Osc);
        return;
    }
    m_includeCr->setChecked(slot->includeCrLf[row] != 0);
    // Comes last, because choosing Hex reformats the text set above.
    setFormat(slot->asciiFormat[row] != 0 ? SerialEventFields::Ascii : SerialEventFields::Hex);
}

// The first click of the pair has already loaded the row through itemClick(), so only the mode
// changes here. Double-clicking the third row keeps 3 in m_editEventIndex, and disabling the list
// stops the operator from picking another row before Apply.
void SerialWindow::doubleClick()
{
    const int row = selectedRow();
    if (m_list->topLevelItemCount() == 0 || row == 0)
        return;
    m_apply->setEnabled(true);
    setButtonBack(m_apply, kApplyGreen);
    m_add->setEnabled(false);
    m_remove->setEnabled(false);
    m_list->setEnabled(false);
    m_editEventIndex = row;
    m_editMode = true;
    updateColourTheme();
}

// Undoes what doubleClick() did to the controls, but stores nothing and keeps the contents of the
// boxes. m_editMode is cleared before updateColourTheme() because that method reads it.
void SerialWindow::leaveEditControls()
{
    m_add->setEnabled(true);
    m_remove->setEnabled(true);
    m_list->setEnabled(true);
    m_apply->setEnabled(false);
    setButtonBack(m_apply, QApplication::palette().color(QPalette::Button));
    m_editMode = false;
    updateColourTheme();
}

void SerialWindow::endEditMode()
{
    leaveEditControls();
}

void SerialWindow::closeEvent(QCloseEvent *event)
{
    WindowLayout &layout = showData().workspaceLayout.serial;
    // loaded drops back to 0 only when closeWhenExiting() returns true; otherwise closedByOperator
    // is emitted. m_loaded is not reset here, so a later load() on this window does not repeat the
    // set-up.
    if (declarations::closeWhenExiting(this, event, layout.visible))
        layout.loaded = 0;
    else
        emit closedByOperator();
}

void SerialWindow::changeEvent(QEvent *event)
{
    // Switching to another window cancels the edit: the event stays as stored, and the changed
    // values remain in the boxes.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_editMode)
        endEditMode();
    QWidget::changeEvent(event);
}

void SerialWindow::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_apply->isEnabled()) {
        applyClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SerialWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::ToolTip) {
        // The tip shows the data of the row under the pointer, which a narrow column may cut off,
        // or "Command" over the empty area. itemAt() expects viewport coordinates, which is why
        // the filter sits on the viewport.
        auto *help = static_cast<QHelpEvent *>(event);
        QTreeWidgetItem *item = m_list->itemAt(help->pos());
        QToolTip::showText(help->globalPos(), item ? item->text(1) : QStringLiteral("Command"),
                           m_list->viewport());
        return true;
    }
    if (watched == m_eventString && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Checked here as well as in keyPressEvent(), because the combo box gets the key before
        // the window does.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_apply->isEnabled()) {
            applyClick();
            return true;
        }
        // ASCII and OSC share one typing rule, so only Hex has to be told apart.
        return filterMessageKey(m_eventString->lineEdit(), key, m_hex->isChecked());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kvx

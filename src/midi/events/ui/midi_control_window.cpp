/*
 * Shows the editor form, event list and edit mode of a MidiControl and forwards input to it. User
 * actions call the control, whose three signals each run a matching sync method that copies state
 * back into the widgets. m_syncing keeps combo choices from being forwarded while the form is
 * being filled. Widgets are found again by object name, so the names given in the constructor are
 * part of the logic. Edit mode locks the list and the add and delete buttons until the changes are
 * applied or the window loses activation. Closing the window hides it and records that in the
 * show's layout.
 */
#include "midi/events/ui/midi_control_window.h"

#include "midi/events/midi_control.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "widgets/pk_button_mod.h"
#include "widgets/typed_key.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>

namespace kvx {

namespace {

// Back colour of the Apply button while edit mode is on.
const ColorRef kEditGreen = rgbColor(192, 255, 192);
const ColorRef kGreyButton = rgbColor(0xE3, 0xE3, 0xE3);

// Sets a combo's items only when they changed, so the open list keeps its place.
void setItems(QComboBox *combo, const QStringList &items)
{
    // A refill changes the current entry and, in an editable box, its text. syncForm therefore
    // sets index and text after calling this.
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current << combo->itemText(i);
    if (current != items) {
        combo->clear();
        combo->addItems(items);
    }
}

} // namespace

MidiControlWindow::MidiControlWindow(MidiControl &control, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_control(control)
{
    setObjectName(QStringLiteral("MIDIControl"));
    setWindowTitle(QStringLiteral("MIDI Command"));

    auto *grid = new QGridLayout;
    const auto label = [this](const char *text) {
        return new QLabel(QLatin1String(text), this);
    };
    // The name is what combo() later searches for. Only the two value boxes are made editable.
    const auto combo = [this](const char *name, bool editable) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        // Enter in a value box must not add what was typed to its list of notes.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(16);
        return c;
    };
    m_device = combo("deviceCombo", false);
    m_port = combo("portCombo", false);
    m_action = combo("actionCombo", false);
    m_val1 = combo("val1Combo", true);
    m_val2 = combo("val2Combo", true);
    m_port->addItems({ QStringLiteral("A"), QStringLiteral("B") });
    // syncForm finds the current kind in this list by its text, so the entries must match the
    // form's kindText.
    m_action->addItems(midiKindNames());
    m_cuenum = new QLineEdit(this);
    m_cuenum->setObjectName(QStringLiteral("cuenum"));
    m_cuenum->setReadOnly(true);
    m_comment = new QLineEdit(this);
    m_comment->setObjectName(QStringLiteral("comment"));

    grid->addWidget(label("Device:"), 0, 0);
    grid->addWidget(m_device, 0, 1, 1, 3);
    grid->addWidget(label("Output Port:"), 0, 4);
    grid->addWidget(m_port, 0, 5);
    grid->addWidget(label("Action:"), 1, 0);
    grid->addWidget(m_action, 1, 1);
    grid->addWidget(label("Val 1:"), 1, 2);
    grid->addWidget(m_val1, 1, 3);
    grid->addWidget(label("Val 2:"), 1, 4);
    grid->addWidget(m_val2, 1, 5);
    grid->addWidget(label("Cue:"), 2, 0);
    grid->addWidget(m_cuenum, 2, 1);
    grid->addWidget(label("Comment:"), 2, 2);
    grid->addWidget(m_comment, 2, 3, 1, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);

    auto *frame
        = new QGroupBox(QStringLiteral("Events for Current Cue (Double Click to Edit)"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_list = new QTreeWidget(frame);
    m_list->setObjectName(QStringLiteral("Eventlist"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({ QString(), QString() });
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The second column only carries the event's index.
    m_list->setColumnHidden(1, true);
    m_list->header()->hide();
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_list);

    auto *buttons = new QHBoxLayout;
    // The button actions refer to the MidiControl object itself, not to this local name, so they
    // stay valid after the constructor as long as the control lives.
    MidiControl &c = m_control;
    buttons->addWidget(makeButton(QStringLiteral("add"), QStringLiteral("Add Event to Current Cue"),
                                  QStyle::SP_FileDialogNewFolder, [&c] { c.add(); }));
    buttons->addWidget(makeButton(QStringLiteral("apply"), QStringLiteral("Apply Changes to Event"),
                                  QStyle::SP_DialogApplyButton, [&c] { c.apply(); }));
    buttons->addWidget(makeButton(QStringLiteral("del"), QStringLiteral("Delete Selected Event"),
                                  QStyle::SP_TrashIcon, [&c] { c.del(); }));
    buttons->addSpacing(12);
    buttons->addWidget(makeButton(QStringLiteral("test"), QStringLiteral("Test Single Event"),
                                  QStyle::SP_MediaPlay, [&c] { c.test(); }));
    buttons->addWidget(makeButton(QStringLiteral("testAll"), QStringLiteral("Test All Events"),
                                  QStyle::SP_MediaSeekForward, [&c] { c.CueMIDI(); }));
    buttons->addWidget(makeButton(QStringLiteral("reset"), QStringLiteral("All Notes Off"),
                                  QStyle::SP_MediaStop, [&c] { c.reset(); }));
    buttons->addSpacing(12);
    buttons->addWidget(makeButton(QStringLiteral("openZone"),
                                  QStringLiteral("Show Keyzone Explorer"),
                                  QStyle::SP_FileDialogDetailedView, [this] {
                                      // The callback is tested at the click, not here, so it may
                                      // be set after construction; without one the button does
                                      // nothing.
                                      if (m_openZone)
                                          m_openZone();
                                  }));
    buttons->addWidget(makeButton(QStringLiteral("addFavourites"),
                                  QStringLiteral("Add Event to Favourites"),
                                  QStyle::SP_DialogSaveButton, [&c] { c.addFavourites(); }));
    buttons->addWidget(makeButton(QStringLiteral("favourites"), QStringLiteral("Show Favourites"),
                                  QStyle::SP_FileDialogContentsView, [this] {
                                      if (m_favourites)
                                          m_favourites();
                                  }));
    buttons->addStretch(1);
    // Looked up by name, so this has to follow the makeButton calls above.
    button(QStringLiteral("testAll"))->setBackcolor(kGreyButton);
    button(QStringLiteral("reset"))->setBackcolor(kGreyButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    resize(560, 380);

    // The device is passed as a position, whereas port and action are passed as the text shown.
    connect(m_device, &QComboBox::activated, this, [this](int i) {
        if (!m_syncing)
            m_control.chooseDevice(i);
    });
    connect(m_port, &QComboBox::activated, this, [this](int i) {
        if (!m_syncing)
            m_control.choosePort(m_port->itemText(i));
    });
    connect(m_action, &QComboBox::activated, this, [this](int i) {
        if (!m_syncing)
            m_control.chooseKind(m_action->itemText(i));
    });
    // Val 1 reports a chosen entry by position and typed input as text, through two different
    // calls. Val 2 below uses setVal2Text for both.
    connect(m_val1, &QComboBox::activated, this, [this](int i) {
        if (!m_syncing)
            m_control.selectVal1(i);
    });
    // textEdited comes from typing, not from setEditText, so no m_syncing test is needed here or
    // for the other text boxes.
    connect(m_val1->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &t) { m_control.setVal1Text(t); });
    connect(m_val2, &QComboBox::activated, this, [this](int i) {
        if (!m_syncing)
            m_control.setVal2Text(m_val2->itemText(i));
    });
    connect(m_val2->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &t) { m_control.setVal2Text(t); });
    connect(m_comment, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_control.setComment(t); });
    // Keys and the focus reach an editable combo box itself, not its inner line edit.
    m_val1->installEventFilter(this);
    m_val2->installEventFilter(this);

    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        m_control.itemClick(m_list->indexOfTopLevelItem(item));
    });
    // Selects the row before doubleClick, which is given none.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        m_control.itemClick(m_list->indexOfTopLevelItem(item));
        m_control.doubleClick();
    });

    connect(&m_control, &MidiControl::formChanged, this, &MidiControlWindow::syncForm);
    connect(&m_control, &MidiControl::listChanged, this, &MidiControlWindow::syncList);
    connect(&m_control, &MidiControl::editModeChanged, this, &MidiControlWindow::syncEditMode);
    // Runs before syncEditMode because edit mode replaces just the list's background; the text
    // colour must already come from the theme. The sync calls then show the state the control has
    // before its first signal.
    updateColourTheme();
    syncForm();
    syncList();
    syncEditMode();
}

// Builds an icon button whose name serves both as its object name and as the name handed to
// PkButtonMod. With no caption, the tooltip is the only text that explains it. The action is moved
// into the click handler and lives as long as the connection.
PkButtonMod *MidiControlWindow::makeButton(const QString &name, const QString &tip,
                                           int standardIcon, std::function<void()> action)
{
    auto *b = new PkButtonMod(this, name);
    b->setObjectName(name);
    b->setCaption(QString());
    // A face that paints its back colour: Apply turns green in edit mode.
    b->setButtonStyle(styleStandard);
    b->setToolTip(tip);
    const QIcon icon = style()->standardIcon(QStyle::StandardPixmap(standardIcon));
    b->setPictureNormal(
        ButtonPicture(icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32)));
    b->setFixedSize(34, 30);
    connect(b, &PkButtonMod::Click, this, [action = std::move(action)] { action(); });
    return b;
}

// Searches this window's children, nested ones included, and gives null for an unknown name.
QComboBox *MidiControlWindow::combo(const QString &name) const
{
    return findChild<QComboBox *>(name);
}

QLineEdit *MidiControlWindow::field(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

// The constructor and syncEditMode use the result without a null test, so renaming a button means
// changing the name there too.
PkButtonMod *MidiControlWindow::button(const QString &name) const
{
    return findChild<PkButtonMod *>(name);
}

// Copies the control's form into the widgets. The lists are filled before their index or text is
// set, since a refill would overwrite both.
void MidiControlWindow::syncForm()
{
    m_syncing = true;
    const MidiEditorForm &f = m_control.form();
    setItems(m_device, f.deviceItems);
    m_device->setCurrentIndex(f.deviceIndex);
    // "B" selects entry 1, an empty text selects nothing (-1) and any other text selects A.
    m_port->setCurrentIndex(f.portText == QLatin1String("B") ? 1 : f.portText.isEmpty() ? -1 : 0);
    // findText gives -1 for a text that is not in the list, which leaves the box without a choice.
    m_action->setCurrentIndex(m_action->findText(f.kindText));
    setItems(m_val1, f.val1Items);
    // Choosing an entry writes its text into the edit box, so the index comes first and the form's
    // own text, which may differ from the entry, has the last word. With index -1 the text alone
    // is set.
    if (f.val1Index >= 0)
        m_val1->setCurrentIndex(f.val1Index);
    if (m_val1->currentText() != f.val1Text)
        m_val1->setEditText(f.val1Text);
    setItems(m_val2, f.val2Items);
    // Setting an equal text would still move the cursor, which would disturb typing in the middle
    // of a value.
    if (m_val2->currentText() != f.val2Text)
        m_val2->setEditText(f.val2Text);
    m_cuenum->setText(f.cuenum);
    if (m_comment->text() != f.comment)
        m_comment->setText(f.comment);
    m_syncing = false;
}

void MidiControlWindow::syncList()
{
    // Rows are rebuilt only when they changed: a click that only selects must leave the
    // clicked item in place, or the second click of a double click lands on a new item and
    // the double click never arrives.
    const std::vector<MidiListRow> &rows = m_control.rows();
    // A different row count settles the matter at once: the loop is then skipped, so it does not
    // ask for items past the end of the list.
    bool same = int(rows.size()) == m_list->topLevelItemCount();
    for (std::size_t i = 0; same && i < rows.size(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(int(i));
        // The hidden event index is compared too. Two events can read the same, and a row whose
        // text stayed while its event changed must still be rebuilt.
        same
            = item->text(0) == rows[i].text && item->text(1) == QString::number(rows[i].eventIndex);
    }
    if (!same) {
        // clear deletes the old items, so no pointer to a row may be kept across this call. The
        // tree owns the new ones.
        m_list->clear();
        for (const MidiListRow &r : rows)
            m_list->addTopLevelItem(new QTreeWidgetItem({ r.text, QString::number(r.eventIndex) }));
    }
    if (m_control.selectedRow() >= 0) {
        m_list->setCurrentItem(m_list->topLevelItem(m_control.selectedRow()));
    } else {
        // The current item and the selection are separate in Qt, so both are cleared when the
        // control has no selected row.
        m_list->setCurrentItem(nullptr);
        m_list->clearSelection();
    }
}

// Switches between choosing events and editing one. Apply works in edit mode only, add and delete
// only outside it, and the list is disabled meanwhile so that a click cannot select another event
// during the edit.
void MidiControlWindow::syncEditMode()
{
    const bool edit = m_control.editMode();
    PkButtonMod *apply = button(QStringLiteral("apply"));
    apply->setEnabled(edit);
    apply->setBackcolor(edit ? kEditGreen : systemColorRef(COLOR_BTNFACE));
    button(QStringLiteral("add"))->setEnabled(!edit);
    button(QStringLiteral("del"))->setEnabled(!edit);
    m_list->setEnabled(!edit);
    if (edit) {
        // Only the background changes, to the button colour, so the list looks inactive. Leaving
        // edit mode calls updateColourTheme, which puts the theme's colours back.
        QPalette p = m_list->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        m_list->setPalette(p);
    } else {
        updateColourTheme();
    }
}

// Sets the list's background and text for the theme chosen in the settings, read anew at each
// call. It starts from the list's present palette, so the other colour roles are kept. Calling it
// during edit mode would remove the inactive look.
void MidiControlWindow::updateColourTheme()
{
    QPalette p = m_list->palette();
    if (settings().appearance.darkTheme != 0) {
        p.setColor(QPalette::Base, QColor(48, 48, 48));
        p.setColor(QPalette::Text, QColor(224, 224, 224));
    } else {
        // The application's palette: this window's own may still hold the theme it leaves.
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
        p.setColor(QPalette::Text, Qt::black);
    }
    m_list->setPalette(p);
}

bool MidiControlWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool val1 = watched == m_val1;
    // Other watched objects are left to the base class.
    if (!val1 && watched != m_val2)
        return QWidget::eventFilter(watched, event);
    QComboBox *box = val1 ? m_val1 : m_val2;
    if (event->type() == QEvent::KeyPress) {
        const QChar c = typedChar(static_cast<QKeyEvent *>(event));
        // The control's rule sees the current text, the length of the selection the key would
        // replace, and the character. A refused key is dropped by returning true, so neither the
        // box nor the control gets it.
        if (!c.isNull()
            && !midiValueKeyAccepted(box->currentText(),
                                     int(box->lineEdit()->selectedText().size()), c))
            return true;
    } else if (leavesBox(event)) {
        // Tells the control that the value box has been left. The event itself still goes on, so
        // the box handles its loss of focus as usual.
        if (val1)
            m_control.val1FocusLost();
        else
            m_control.val2FocusLost();
    }
    return QWidget::eventFilter(watched, event);
}

// Return and the keypad's Enter both apply the changes in edit mode. Outside it they take the
// normal path, as do all other keys. A key gets here only if the focused child did not accept it.
void MidiControlWindow::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_control.editMode()) {
        m_control.apply();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MidiControlWindow::changeEvent(QEvent *event)
{
    // Qt sends this event on gaining as well as on losing activation, hence the second test: edit
    // mode ends when the user turns to another window, not on coming back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_control.endEditMode();
    QWidget::changeEvent(event);
}

void MidiControlWindow::closeEvent(QCloseEvent *event)
{
    // The editor stays loaded for the whole run: closing only hides it.
    event->ignore();
    hide();
    // The layout belongs to the show, so the hidden state is kept with it. The callback runs last,
    // when the window is already hidden and the flag is set.
    m_control.show().workspaceLayout.MIDIControl.visible = 0;
    if (m_closed)
        m_closed();
}

} // namespace kvx

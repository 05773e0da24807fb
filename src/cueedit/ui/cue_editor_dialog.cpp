/*
 * Presents one cue for editing and passes its values to and from a CueEditor as a CueEditForm.
 * showedit() lets the editor fill a form, loads it into the widgets and opens the dialog; OK reads
 * the widgets back and hands them to the editor, which decides whether they are committed. Cancel,
 * Escape and the close box share one path. While the dialog is open it holds the modalOpen flag in
 * the workspace layout, so leaving must go through close(bool), which clears it.
 */
#include "cueedit/ui/cue_editor_dialog.h"

#include "cueedit/cue_editor.h"
#include "shell/shell_state.h"
#include "show/conversions.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace kvx {

namespace {

using conversions::twoDigits;

// The value 0x204080 gives red 128, green 64 and blue 32.
QColor fromRgb(int32_t rgb)
{
    // Colours are stored as the original's RGB long: red in the low byte.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The inverse of fromRgb(): red 128, green 64 and blue 32 give 0x204080. Alpha is dropped.
int32_t toRgb(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// A weighted grey value from 0 to 255, as the weights add up to 1000. Green counts most: pure
// green gives 149, pure red 76 and pure blue 29.
int brightness(const QColor &c)
{
    return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
}

// The description is written in the cue's colour. On the theme's own background when that
// reads (a dark cue colour on a light theme); otherwise on a light or dark grey that does,
// so black text never sits on the dark theme's grey.
void showInColour(QLineEdit *box, const QColor &colour)
{
    QPalette p = box->palette();
    // Read from the application's palette, not the box's own, because an earlier call may have
    // replaced the box's background.
    const QColor base = QApplication::palette(box).color(QPalette::Base);
    p.setColor(QPalette::Text, colour);
    // Black text on a base of brightness 40 differs by only 40, so it gets the light grey. On a
    // white base the difference is 255 and the theme's background stays.
    if (std::abs(brightness(colour) - brightness(base)) >= 110)
        p.setColor(QPalette::Base, base);
    else
        p.setColor(QPalette::Base,
                   brightness(colour) < 128 ? QColor(236, 236, 236) : QColor(40, 40, 40));
    box->setPalette(p);
}

} // namespace

// The editor is kept by reference and must outlive the dialog. The widgets are built once here,
// and showedit() reloads them for each cue.
CueEditorDialog::CueEditorDialog(CueEditor &editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setWindowTitle(QStringLiteral("Add/Edit Cue"));
    setObjectName(QStringLiteral("Edit"));
    // Other windows stay usable while the dialog is open; showedit() sets modalOpen to hold back
    // GO instead.
    setModal(false);
    // The event filter set here is how eventFilter() sees a box gain focus and preselects its
    // text.
    const auto line = [this](const char *name, const char *tip) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setToolTip(QLatin1String(tip));
        e->installEventFilter(this);
        return e;
    };
    m_cuenum = line("cuenum",
                    "Unique number of this cue. This number must lie within the range "
                    "of bounding cues");
    m_cuename = line("cuename", "Description of cue as displayed in the cuelist");
    m_linkto = line("linkto",
                    "Specify a cue to link to after link time has expired. Leave "
                    "blank for Next cue.");
    m_linktime = line("linktime",
                      "Specifiy an auto link time to the next cue of cue specified "
                      "below. 0 = no link.");
    m_pagenum = line("pagenum",
                     "Page number reference of the cue. Appears at the bottom of the "
                     "cuelist and Notes window");
    m_act = new QComboBox(this);
    m_act->setObjectName(QStringLiteral("actCombo"));
    m_act->setEditable(true);
    m_act->setToolTip(QStringLiteral("Assign the cue to an act for grouping and rearranging cues"));
    m_colour = new QPushButton(QStringLiteral("Colour..."), this);
    m_colour->setObjectName(QStringLiteral("CueColour"));
    m_jump = new QCheckBox(QStringLiteral("Jump Over GO!"), this);
    m_jump->setObjectName(QStringLiteral("jump"));
    m_jump->setToolTip(QStringLiteral("Omit this cue from the cuelist running order"));
    m_jumpBack = new QCheckBox(QStringLiteral("Jump Over Back"), this);
    m_jumpBack->setObjectName(QStringLiteral("jumpBack"));
    m_dataOnly = new QCheckBox(QStringLiteral("Data Only"), this);
    m_dataOnly->setObjectName(QStringLiteral("dataOnly"));

    auto *fields = new QGridLayout;
    int r = 0;
    // Label and field share row r, which moves on only after the second of them is placed.
    const auto addRow = [&](const char *label, QWidget *w) {
        fields->addWidget(new QLabel(QLatin1String(label), this), r, 0);
        fields->addWidget(w, r++, 1);
    };
    addRow("Cue Number:", m_cuenum);
    addRow("Change Description:", m_cuename);
    auto *linkBox = new QGroupBox(QStringLiteral("Link"), this);
    auto *linkGrid = new QGridLayout(linkBox);
    linkGrid->addWidget(new QLabel(QStringLiteral("Link to Cue:"), linkBox), 0, 0);
    linkGrid->addWidget(m_linkto, 0, 1);
    linkGrid->addWidget(new QLabel(QStringLiteral("Link time (secs):"), linkBox), 1, 0);
    linkGrid->addWidget(m_linktime, 1, 1);
    fields->addWidget(linkBox, r++, 0, 1, 2);
    addRow("Page:", m_pagenum);
    addRow("Act Membership:", m_act);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_colour);
    flags->addWidget(m_jump);
    flags->addWidget(m_jumpBack);
    fields->addLayout(flags, r++, 0, 1, 2);

    auto *trigger = new QGroupBox(QStringLiteral("MIDI Trigger"), this);
    trigger->setObjectName(QStringLiteral("midiTriggerFrame"));
    auto *tg = new QGridLayout(trigger);
    const char *captions[4] = { "No Trigger", "Note On:", "Prg Chg:", "Timecode:" };
    const char *tips[4]
        = { "Fire Cue on Manual button press", "Fire cue on receipt of a Note On Message",
            "Fire cue on receipt of Program Change Message", "Fire cue based on MIDI Time Code" };
    // The position in m_option is the trigger kind used throughout: 0 none, 1 note, 2 program
    // change, 3 timecode. The object names count from 1, so kind 0 is "Option1".
    for (int i = 0; i < 4; ++i) {
        m_option[i] = new QRadioButton(QLatin1String(captions[i]), trigger);
        m_option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        m_option[i]->setToolTip(QLatin1String(tips[i]));
        // clicked is emitted for the operator's click but not for setChecked(), so triggerChosen()
        // can check a button without calling itself again.
        connect(m_option[i], &QRadioButton::clicked, this, [this, i] { triggerChosen(i); });
    }
    m_note = new QComboBox(trigger);
    m_note->setObjectName(QStringLiteral("noteoncombo"));
    m_note->setToolTip(QStringLiteral("Specify Note On message to listen for to fire cue"));
    // Items are added from 0 upwards, so the position in the list is the note number, and form()
    // can read the index directly.
    for (int i = 0; i < 128; ++i)
        m_note->addItem(QString::number(i));
    m_pc = new QComboBox(trigger);
    m_pc->setObjectName(QStringLiteral("pccombo"));
    m_pc->setToolTip(QStringLiteral("Specify program change to listen for to fire cue"));
    updatePC();
    const char *timeNames[4] = { "hourscombo", "minscombo", "secscombo", "framescombo" };
    const char *timeLabels[4] = { "H:", "M:", "S:", "F:" };
    const char *timeTips[4] = { "Set MTC Hours value", "Set MTC Minutes value",
                                "Set MTC Seconds value", "Set MTC Frames value" };
    const int timeMax[4] = { 23, 59, 59, 99 };
    auto *times = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_time[i] = new QComboBox(trigger);
        m_time[i]->setObjectName(QLatin1String(timeNames[i]));
        m_time[i]->setToolTip(QLatin1String(timeTips[i]));
        // Each list starts at 0 without gaps, so here too the index equals the time value.
        for (int v = 0; v <= timeMax[i]; ++v)
            m_time[i]->addItem(twoDigits(v));
        m_timeLabel[i] = new QLabel(QLatin1String(timeLabels[i]), trigger);
        times->addWidget(m_timeLabel[i]);
        times->addWidget(m_time[i]);
    }
    m_capture = new QLabel(QStringLiteral("Capture..."), trigger);
    m_capture->setObjectName(QStringLiteral("labelCapture"));
    m_capture->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; the release of the mouse button is caught in eventFilter().
    m_capture->installEventFilter(this);
    tg->addWidget(m_option[0], 0, 0);
    tg->addWidget(m_capture, 0, 1);
    tg->addWidget(m_option[1], 1, 0);
    tg->addWidget(m_note, 1, 1);
    tg->addWidget(m_option[2], 2, 0);
    tg->addWidget(m_pc, 2, 1);
    tg->addWidget(m_option[3], 3, 0);
    tg->addLayout(times, 3, 1);
    tg->addWidget(m_dataOnly, 4, 0);

    // Seen in debug view only: the chain links of the loaded cue.
    m_debug = new QWidget(this);
    m_debug->setObjectName(QStringLiteral("Picture3"));
    auto *dg = new QHBoxLayout(m_debug);
    m_cueIdPrev = new QLineEdit(m_debug);
    m_cueIdPrev->setObjectName(QStringLiteral("cueIdPrev"));
    m_cueIdThis = new QLineEdit(m_debug);
    m_cueIdThis->setObjectName(QStringLiteral("cueIdThis"));
    m_cueIdNext = new QLineEdit(m_debug);
    m_cueIdNext->setObjectName(QStringLiteral("cueIdNext"));
    m_changeCueId = new QCheckBox(QStringLiteral("Change Cue ID:"), m_debug);
    m_changeCueId->setObjectName(QStringLiteral("checkChangeCueId"));
    dg->addWidget(new QLabel(QStringLiteral("<- PREV:"), m_debug));
    dg->addWidget(m_cueIdPrev);
    dg->addWidget(new QLabel(QStringLiteral("THIS:"), m_debug));
    dg->addWidget(m_cueIdThis);
    dg->addWidget(new QLabel(QStringLiteral("NEXT ->:"), m_debug));
    dg->addWidget(m_cueIdNext);
    dg->addWidget(m_changeCueId);
    auto *cueGrid = new QPushButton(QStringLiteral("..."), m_debug);
    cueGrid->setObjectName(QStringLiteral("showCueGrid"));
    cueGrid->setAutoDefault(false);
    connect(cueGrid, &QPushButton::clicked, this, &CueEditorDialog::cueArrayRequested);
    dg->addWidget(cueGrid);
    m_debug->setVisible(shellState().debugView != 0);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setToolTip(QStringLiteral("Accept new cue details"));
    // Auto default is off so that this button does not take Return by itself; keyPressEvent()
    // treats Return as OK.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_cancel->setToolTip(QStringLiteral("Cancel All Changes"));
    m_cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(trigger);
    layout->addWidget(m_debug);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CueEditorDialog::okClick);
    connect(m_cancel, &QPushButton::clicked, this, &CueEditorDialog::cancelClick);
    connect(m_colour, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(fromRgb(m_colourValue), this,
                                                QStringLiteral("Set Cue Colour"));
        if (!c.isValid())
            return; // cancelled: nothing changes
        // The button does not hold the chosen colour, so m_colourValue is its only record and
        // form() reads it from there.
        m_colourValue = toRgb(c);
        showInColour(m_cuename, c);
    });
    // Runs when the box loses focus or Return is pressed in it. The editor's answer replaces the
    // typed text, and setText() does not emit editingFinished, so this does not repeat.
    connect(m_cuenum, &QLineEdit::editingFinished, this,
            [this] { m_cuenum->setText(m_editor.checkedCueNumber(m_cuenum->text())); });
    // Must follow the creation of the option buttons, combo boxes and labels, since it enables or
    // disables them.
    triggerChosen(0);
}

// Refills the program list with the numbers as the operator counts them. The position stays the
// raw program 0 to 127: with cuePC0 at 1, position 5 reads "6". Call it again when that setting
// changes, or the texts keep the old base.
void CueEditorDialog::updatePC()
{
    // Taken before clear(), which loses the selection. The first call finds an empty list with
    // index -1 and so selects position 0.
    const int index = std::max(m_pc->currentIndex(), 0);
    m_pc->clear();
    for (int i = 0; i < 128; ++i)
        m_pc->addItem(QString::number(i + settings().midi.cuePC0));
    m_pc->setCurrentIndex(index);
}

// Selects a trigger kind and enables only the fields that belong to it. kind must be 0 to 3, as it
// indexes m_option directly. Clicks, setForm() and midiCapture() all come through here, which
// keeps the buttons and fields in step.
void CueEditorDialog::triggerChosen(int kind)
{
    // The radio buttons share one parent and exclude each other, so checking one clears the
    // previous choice.
    m_option[kind]->setChecked(true);
    for (int i = 0; i < 4; ++i) {
        m_time[i]->setEnabled(kind == 3);
        m_timeLabel[i]->setEnabled(kind == 3);
    }
    m_note->setEnabled(kind == 1);
    m_pc->setEnabled(kind == 2);
    // Without a trigger the box is disabled but keeps its tick, and form() still reports it.
    m_dataOnly->setEnabled(kind != 0);
}

// Copies the widgets into a form without judging the contents; the texts go to the editor as
// typed. Disabled fields are read as well, so triggerKind tells which trigger values apply.
CueEditForm CueEditorDialog::form() const
{
    CueEditForm f;
    f.cueNumber = m_cuenum->text();
    f.description = m_cuename->text();
    f.linkTo = m_linkto->text();
    f.linkTime = m_linktime->text();
    f.page = m_pagenum->text();
    f.act = m_act->currentText();
    f.colour = m_colourValue;
    f.jumpOverGo = m_jump->isChecked();
    f.jumpOverBack = m_jumpBack->isChecked();
    f.dataOnly = m_dataOnly->isChecked();
    for (int i = 0; i < 4; ++i)
        if (m_option[i]->isChecked())
            f.triggerKind = i;
    // A combo box without a selection reports -1; it is raised to 0 so that the form holds a
    // usable value.
    f.note = std::max(m_note->currentIndex(), 0);
    f.program = std::max(m_pc->currentIndex(), 0);
    f.hours = std::max(m_time[0]->currentIndex(), 0);
    f.minutes = std::max(m_time[1]->currentIndex(), 0);
    f.seconds = std::max(m_time[2]->currentIndex(), 0);
    f.frames = std::max(m_time[3]->currentIndex(), 0);
    f.changeCueId = m_changeCueId->isChecked();
    f.cueIdPrev = m_cueIdPrev->text();
    f.cueIdThis = m_cueIdThis->text();
    f.cueIdNext = m_cueIdNext->text();
    return f;
}

// The counterpart of form(). Trigger values are list positions, so f.program is the raw program
// and not the number shown to the operator.
void CueEditorDialog::setForm(const CueEditForm &f)
{
    m_cuenum->setText(f.cueNumber);
    m_cuename->setText(f.description);
    m_linkto->setText(f.linkTo);
    m_linktime->setText(f.linkTime);
    m_pagenum->setText(f.page);
    m_act->setCurrentText(f.act);
    m_colourValue = f.colour;
    showInColour(m_cuename, fromRgb(f.colour));
    m_jump->setChecked(f.jumpOverGo);
    m_jumpBack->setChecked(f.jumpOverBack);
    m_dataOnly->setChecked(f.dataOnly);
    m_note->setCurrentIndex(f.note);
    m_pc->setCurrentIndex(f.program);
    m_time[0]->setCurrentIndex(f.hours);
    m_time[1]->setCurrentIndex(f.minutes);
    m_time[2]->setCurrentIndex(f.seconds);
    m_time[3]->setCurrentIndex(f.frames);
    m_cueIdPrev->setText(f.cueIdPrev);
    m_cueIdThis->setText(f.cueIdThis);
    m_cueIdNext->setText(f.cueIdNext);
    // Cleared on each load, so a tick made for one cue does not carry over to the next.
    m_changeCueId->setChecked(false);
    // Comes last because it sets which of the fields loaded above can be used.
    triggerChosen(f.triggerKind);
}

// Opens the dialog on the cue that the editor supplies. When the editor declines, the method
// returns before the form, the workspace flags or the dialog's visibility are touched.
void CueEditorDialog::showedit()
{
    // The act list offers the show's acts in the order they were added.
    m_act->clear();
    m_act->addItems(showData().actDictionary);
    // The editor receives the current widget contents and changes the form in place; the widgets
    // see the result only at setForm().
    CueEditForm f = form();
    if (!m_editor.showedit(f))
        return;
    const bool editing = m_editor.isEditing();
    // Cancel also while editing: the edit only reaches the cue at OK, and a cancelled edit
    // keeps the cue's own triggers, so the operator always has a way out.
    m_cancel->setEnabled(true);
    // The identity fields concern an existing cue, so the override is not offered while a new one
    // is being added.
    m_changeCueId->setEnabled(editing);
    m_cuenum->setReadOnly(false);
    // Debug view is switched on by the command line, after the editor was made.
    m_debug->setVisible(shellState().debugView != 0);
    setForm(f);
    if (QScreen *screen = this->screen()) {
        // Centred across the screen but placed high: on a 1000 pixel screen a dialog 400 high
        // starts at (1000 - 800) / 2 = 100. One taller than half the screen starts at the top
        // edge, where the negative result is raised to 0.
        const QRect s = screen->availableGeometry();
        move(s.x() + (s.width() - width()) / 2,
             s.y() + std::max((s.height() - 2 * height()) / 2, 0));
    }
    WorkspaceLayout &ws = showData().workspaceLayout;
    // These flags use -1 for on and 0 for off. Both are set before the dialog appears, and
    // close(bool) resets both.
    ws.Edit.visible = -1;
    ws.modalOpen = -1; // GO from keys and remotes waits while a cue is being edited
    show();
    raise();
    m_cuename->setFocus();
    // An existing description is selected in full, so typing replaces it. For a new cue at most
    // the first 32 characters are selected; a shorter text is simply selected to its end.
    m_cuename->setSelection(0, editing ? int(m_cuename->text().size()) : 32);
}

// Ends any capture, then offers the form to the editor. A refusal leaves the dialog open, with the
// other entries as the operator typed them.
void CueEditorDialog::okClick()
{
    setCapturing(false);
    CueEditForm f = form();
    // The editor may alter the link fields of f, which is why they are copied back below when it
    // refuses.
    const bool committed = m_editor.ok(f);
    if (committed) {
        close(true);
        return;
    }
    // A refused link is emptied and waits for a new one.
    m_linkto->setText(f.linkTo);
    m_linktime->setText(f.linkTime);
    if (f.linkTo.isEmpty())
        m_linkto->setFocus();
}

// The way out for the Cancel button, Escape and the close box. The editor drops its edit first,
// and then the dialog is hidden and the workspace flags are reset.
void CueEditorDialog::cancelClick()
{
    setCapturing(false);
    m_editor.cancel();
    close(false);
}

// Hides the dialog instead of calling QWidget::close(), whose closeEvent() would run
// cancelClick(), even after a committed OK. The widgets survive for the next showedit().
void CueEditorDialog::close(bool)
{
    WorkspaceLayout &ws = showData().workspaceLayout;
    ws.Edit.visible = 0;
    // Without this reset GO from keys and remotes would go on waiting after the dialog has gone.
    ws.modalOpen = 0;
    hide();
}

// Keeps the flag and the label's text and colour together; change m_capturing only through here,
// or the label shows the wrong state.
void CueEditorDialog::setCapturing(bool on)
{
    m_capturing = on;
    m_capture->setText(on ? QStringLiteral("Listening...") : QStringLiteral("Capture..."));
    m_capture->setStyleSheet(
        on ? QStringLiteral("color: rgb(128,0,128); background: palette(base);")
           : QStringLiteral("color: rgb(0,0,192);"));
}

// Takes a received MIDI message as the new trigger. The kinds are numbered differently from the
// trigger options: 2 is a note and becomes option 1, 3 is a program change and becomes option 2.
// Other kinds change no trigger, though capturing still ends.
void CueEditorDialog::midiCapture(int kind, int value)
{
    setCapturing(false);
    if (value < 0 || value > 127)
        return;
    if (kind == 2) {
        // The value is the list position as well, so a received program needs no cuePC0 correction
        // here.
        m_note->setCurrentIndex(value);
        triggerChosen(1);
    } else if (kind == 3) {
        m_pc->setCurrentIndex(value);
        triggerChosen(2);
    }
}

void CueEditorDialog::keyPressEvent(QKeyEvent *event)
{
    // When Return is pressed in the cue number box, the box emits editingFinished first, so the
    // number has been checked before OK reads it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        okClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // As the close box: Cancel, which keeps an edited cue's own triggers.
        event->accept();
        // A held key repeats; only the first press cancels. Repeats are still accepted, because
        // QDialog would answer Escape with reject(), which hides the dialog without resetting
        // modalOpen.
        if (!event->isAutoRepeat())
            cancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The event is refused so that Qt does not finish the close itself; cancelClick() hides the dialog
// and resets the workspace flags.
void CueEditorDialog::closeEvent(QCloseEvent *event)
{
    // The close box cancels, as the Cancel button does.
    event->ignore();
    cancelClick();
}

bool CueEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_capture && event->type() == QEvent::MouseButtonRelease) {
        // A second click on the label stops listening again. Returning true keeps the release from
        // reaching the label.
        setCapturing(!m_capturing);
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // Selecting on focus must wait until the click that gave the focus is done.
        if (watched == m_cuenum || watched == m_pagenum) {
            auto *e = static_cast<QLineEdit *>(watched);
            // The box is passed as the timer's context, so the call is dropped if the box is
            // destroyed first.
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        } else if (watched == m_linkto || watched == m_linktime) {
            auto *e = static_cast<QLineEdit *>(watched);
            // Selects up to the first 10 characters of a link field, while the number and page
            // boxes above are selected in full.
            QTimer::singleShot(0, e, [e] { e->setSelection(0, 10); });
        }
    }
    // Focus events are passed on, since the box still needs them to show its cursor.
    return QDialog::eventFilter(watched, event);
}

} // namespace kvx

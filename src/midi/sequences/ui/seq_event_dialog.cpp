/*
 * Edits one sequence event through a SeqEventForm, which holds the field texts and the rules
 * between them. Nearly every handler takes the same three steps: readForm copies the widgets into
 * m_form, a form method applies its rule, and showForm writes the result back. apply then hands
 * the finished event to the editor as a new or a changed row, while testSend sends it without
 * storing it. The favourites and key zone buttons disable the dialog, and takeFavourite or
 * takeZone brings the choice back and enables it again.
 */
#include "midi/sequences/ui/seq_event_dialog.h"

#include "midi/sequences/seq_edit_ops.h"
#include "midi/sequences/seq_editor.h"
#include "widgets/typed_key.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace kvx {

namespace {

// The second argument is a count, not an end: numbers(0, 128) gives 0 to 127 and numbers(1, 16)
// gives 1 to 16.
QStringList numbers(int from, int count)
{
    QStringList l;
    for (int v = from; v < from + count; ++v)
        l << QString::number(v);
    return l;
}

} // namespace

SeqEventDialog::SeqEventDialog(SeqEditor &editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("seqDiag"));
    setWindowTitle(QStringLiteral("Add/Edit MIDI Sequence Event"));
    setModal(false);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Time (h:m:s:ms):"), this), 0, 0);
    auto *times = new QHBoxLayout;
    const char *timeNames[] = { "timeHr", "timeMin", "timeSec", "timeMs" };
    for (int i = 0; i < 4; ++i) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QLatin1String(timeNames[i]));
        t->setMaxLength(i == 3 ? 3 : 2);
        t->setAlignment(Qt::AlignCenter);
        t->installEventFilter(this);
        m_time[std::size_t(i)] = t;
        connect(t, &QLineEdit::editingFinished, this, [this, i] {
            readForm();
            // The cast relies on the form numbering its time fields 0 to 3 in the order of
            // timeNames.
            m_form.leave(SeqEventForm::Field(i));
            showForm();
        });
        times->addWidget(t);
    }
    grid->addLayout(times, 0, 1, 1, 3);
    auto combo = [this](const char *name, bool editable) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        return c;
    };
    m_kind = combo("eventCombo", false);
    m_kind->addItems(SeqEventForm::kindNames());
    m_channel = combo("chnCombo", true);
    m_value1 = combo("val1Combo", true);
    m_value2 = combo("val2Combo", true);
    grid->addWidget(new QLabel(QStringLiteral("Event:"), this), 1, 0);
    grid->addWidget(m_kind, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Chan:"), this), 1, 2);
    grid->addWidget(m_channel, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Val 1:"), this), 2, 0);
    grid->addWidget(m_value1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Val 2:"), this), 2, 2);
    grid->addWidget(m_value2, 2, 3);
    m_comment = new QLineEdit(this);
    m_comment->setObjectName(QStringLiteral("comment"));
    grid->addWidget(new QLabel(QStringLiteral("Comment:"), this), 3, 0);
    grid->addWidget(m_comment, 3, 1, 1, 3);
    // activated fires only for a choice by the user, so setCurrentIndex in showForm does not come
    // back here. readForm has already stored the new index in m_form.kind when chooseKind runs.
    connect(m_kind, &QComboBox::activated, this, [this](int k) {
        readForm();
        m_form.chooseKind(k);
        showForm();
    });
    const std::pair<QComboBox *, SeqEventForm::Field> values[]
        = { { m_channel, SeqEventForm::Channel },
            { m_value1, SeqEventForm::Value1 },
            { m_value2, SeqEventForm::Value2 } };
    for (const auto &[box, field] : values) {
        const SeqEventForm::Field f = field;
        // The box has the focus and hands typed keys to its line edit itself, past any filter
        // on the line edit: the key rule watches the box.
        box->installEventFilter(this);
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, f] {
            readForm();
            m_form.leave(f);
            showForm();
        });
        // The channel's rule waits until the field is left; the two values also react to each
        // keystroke. textEdited ignores text set by code, so showForm does not start the handler
        // again.
        if (f != SeqEventForm::Channel) {
            connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, f] {
                readForm();
                m_form.edited(f);
                showForm();
            });
        }
    }

    auto *buttons = new QHBoxLayout;
    auto button
        = [this, buttons](const char *name, const QString &text, const QString &tip, auto slot) {
              auto *b = new QPushButton(text, this);
              b->setObjectName(QLatin1String(name));
              b->setToolTip(tip);
              // In a dialog a push button is otherwise auto-default and would take Enter from OK
              // when it has the focus.
              b->setAutoDefault(false);
              connect(b, &QPushButton::clicked, this, slot);
              buttons->addWidget(b);
              return b;
          };
    // Without a link the button does nothing and the dialog stays enabled. The link has to return
    // before the choice is delivered: disabling comes after the call and would undo an earlier
    // setEnabled(true) from takeFavourite.
    button("buttonFavourites", QStringLiteral("Fav"), QStringLiteral("MIDI Favourites"), [this] {
        if (m_links.showFavourites) {
            m_links.showFavourites();
            setEnabled(false);
        }
    });
    button("showZone", QStringLiteral("Zones"), QStringLiteral("Key Zone Explorer"), [this] {
        if (m_links.showKeyZones) {
            m_links.showKeyZones();
            setEnabled(false);
        }
    });
    button("notesOff", QStringLiteral("Off"), QStringLiteral("All Notes Off"), [this] {
        if (m_links.allNotesOff)
            m_links.allNotesOff();
    });
    button("testEvent", QStringLiteral("Test"), QStringLiteral("Send Event"),
           [this] { testSend(); });
    buttons->addStretch();
    auto *ok = button("OK", QStringLiteral("&OK"), QString(), [this] {
        setFocus(); // the field being left applies its rule first
        apply();
    });
    ok->setDefault(true);
    button("Cancel", QStringLiteral("&Cancel"), QString(), [this] { close(); });
    grid->addLayout(buttons, 4, 0, 1, 4);
}

void SeqEventDialog::showForm()
{
    m_filling = true;
    for (int i = 0; i < 4; ++i)
        m_time[std::size_t(i)]->setText(m_form.time[std::size_t(i)]);
    m_kind->setCurrentIndex(m_form.kind);
    const QStringList list1 = m_form.value1List();
    // Refilled only when the size or the first entry differs, as this runs on each keystroke in a
    // value box. Opening the dialog empties the box, which forces a refill. The list needs at
    // least one entry, because front() is read when the sizes match.
    if (m_value1->count() != list1.size() || m_value1->itemText(0) != list1.front()) {
        m_value1->clear();
        m_value1->addItems(list1);
    }
    // Has to follow the refill, since clear() and addItems() on an empty editable box change the
    // edit text themselves.
    m_value1->setEditText(m_form.value1);
    m_channel->setEditText(m_form.channel);
    m_value2->setEditText(m_form.value2);
    m_comment->setText(m_form.comment);
    m_filling = false;
}

// Has to run before any form rule followed by showForm, which would otherwise overwrite what was
// just typed with the older text in m_form.
void SeqEventDialog::readForm()
{
    for (int i = 0; i < 4; ++i)
        m_form.time[std::size_t(i)] = m_time[std::size_t(i)]->text();
    m_form.kind = m_kind->currentIndex();
    m_form.channel = m_channel->currentText();
    m_form.value1 = m_value1->currentText();
    m_form.value2 = m_value2->currentText();
    m_form.comment = m_comment->text();
}

void SeqEventDialog::place()
{
    // The size it is shown at, also before its first showing (when the layout has not yet
    // given it one): the first opening stands where every later one does.
    adjustSize();
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        // Centred across, but with the bottom edge of the dialog on the middle of the screen: 1080
        // high and a dialog of 200 give a top of 340, and 340 + 200 = 540.
        move((r.width() - width()) / 2, (r.height() - 2 * height()) / 2);
    }
}

void SeqEventDialog::openForAdd(const SeqEvent &buffer)
{
    m_channel->clear();
    m_channel->addItems(numbers(1, 16));
    m_value2->clear();
    m_value2->addItems(numbers(0, 128));
    m_value1->clear();
    m_form.addMode(buffer);
    showForm();
    place();
    show();
    raise();
    activateWindow();
}

// The form keeps row until apply passes it to changeEvent, so it must still mean the same event
// then; the dialog is not modal and does not hold the grid still.
void SeqEventDialog::openForEdit(int row, const SeqEvent &buffer)
{
    m_channel->clear();
    m_channel->addItems(numbers(1, 16));
    m_value2->clear();
    m_value2->addItems(numbers(0, 128));
    m_value1->clear();
    m_form.editMode(row, buffer);
    showForm();
    place();
    show();
    raise();
    activateWindow();
}

void SeqEventDialog::takeFavourite(const MidiEvent &favourite)
{
    // Read first, so that fields the favourite leaves alone keep what was typed. The dialog is
    // enabled again even if the form turns the favourite down.
    readForm();
    if (m_form.fromFavourite(favourite))
        showForm();
    setEnabled(true);
}

void SeqEventDialog::takeZone(int channelIndex, int note, const QString &description)
{
    readForm();
    m_form.fromZone(channelIndex, note, description);
    showForm();
    setEnabled(true);
    activateWindow();
}

// When the form yields no event, nothing is added or changed, yet the dialog still closes. close()
// ends in QDialog's reject, so the result code does not tell OK from Cancel.
void SeqEventDialog::apply()
{
    readForm();
    if (const auto b = m_form.fillDataHolder()) {
        if (m_form.editing())
            m_editor.changeEvent(m_form.editRow(), *b);
        else
            m_editor.addEvent(*b);
    }
    close();
}

void SeqEventDialog::testSend()
{
    readForm();
    const auto m = m_form.testMessage();
    // Shown even when there is no message to send, so the fields match the form after testMessage.
    // Below, any port other than exactly A sends to B.
    showForm();
    if (m && m_editor.links().send)
        m_editor.links().send(m->status, m->data1, m->data2,
                              m_editor.testPort == QLatin1String("A") ? QStringLiteral("A")
                                                                      : QStringLiteral("B"));
}

void SeqEventDialog::done(int result)
{
    // The base call hides the dialog first, so the closed link runs when it is already off the
    // screen.
    QDialog::done(result);
    if (m_links.closed)
        m_links.closed();
}

bool SeqEventDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *e = qobject_cast<QLineEdit *>(watched);
            e && std::find(m_time.begin(), m_time.end(), e) != m_time.end())
            QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress && (watched == m_value1 || watched == m_value2)) {
        const QLineEdit *e = static_cast<QComboBox *>(watched)->lineEdit();
        const QChar c = typedChar(static_cast<QKeyEvent *>(event));
        // The size of the selection is passed because the key will replace it: with 127 fully
        // selected, three characters go. Returning true swallows a refused key; keys without a
        // character pass.
        if (!c.isNull() && !seqedit::acceptValueKey(e->text(), int(e->selectedText().size()), c))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvx

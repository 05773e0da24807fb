/*
 * Turns a small modal form into one call to the sequence editor; until then the widgets themselves
 * hold the sweep's settings. The constructor gives each list an object name and box() finds it
 * again by that name. A scroll bar writes its value into its time field, and the seconds field
 * also moves its bar. The event filter sees the keys of both time fields before the fields do.
 * generate() reads the texts back as numbers, calls the editor and then accepts the dialog.
 */
#include "midi/sequences/ui/seq_generator_window.h"

#include "midi/events/midi_definitions.h"
#include "midi/sequences/seq_edit_ops.h"
#include "midi/sequences/seq_editor.h"
#include "widgets/fader_direction.h"
#include "widgets/typed_key.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace kvx {

namespace {

// The result is a double; the callers cut it to int, which drops any fraction.
double num(const QString &t)
{
    return SeqEventGrid::leadingNumber(t);
}

} // namespace

SeqGeneratorWindow::SeqGeneratorWindow(SeqEditor &editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("seqGen"));
    setWindowTitle(QStringLiteral("MIDI Controller Sweep Generator"));
    setModal(true);
    MIDIDefinitions::buildControllerNames();
    auto *grid = new QGridLayout(this);
    auto combo = [this, grid](const char *name, const QString &label, int row,
                              const QStringList &items, const QString &chosen) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        // On a list that cannot be edited this selects the entry with the same text and does
        // nothing if there is none, so a default has to be one of the items.
        c->setCurrentText(chosen);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(c, row, 1);
        return c;
    };
    QStringList controllers;
    const std::vector<QString> &names = controllerNames();
    // Exactly 128 entries in number order, so an entry's index is its controller number and
    // generate() can pass the index on. A missing or blank name falls back to the number: 7 shows
    // as "007  Controller 7".
    for (int n = 0; n < 128; ++n) {
        const QString name = std::size_t(n) < names.size() ? names[std::size_t(n)] : QString();
        controllers << QString::number(n).rightJustified(3, QLatin1Char('0')) + QStringLiteral("  ")
                + (name.isEmpty() ? QStringLiteral("Controller %1").arg(n) : name);
    }
    QStringList values, channels;
    for (int v = 0; v < 128; ++v)
        values << QString::number(v);
    // Listed from 1, and generate() reads the text rather than the index, so the editor gets 1 to
    // 16.
    for (int c = 1; c <= 16; ++c)
        channels << QString::number(c);
    combo("ccCombo", QStringLiteral("Controller:"), 0, controllers, controllers.front())
        ->setCurrentIndex(0);
    combo("chanCombo", QStringLiteral("Channel:"), 1, channels, QStringLiteral("1"));
    combo("startVal", QStringLiteral("Start Val:"), 2, values, QStringLiteral("100"));
    combo("endVal", QStringLiteral("End Val:"), 3, values, QStringLiteral("0"));
    combo("stepVal", QStringLiteral("Step:"), 4, { "1", "2", "5", "10" }, QStringLiteral("1"));

    auto *frame = new QGroupBox(QStringLiteral("Time"), this);
    auto *tl = new QGridLayout(frame);
    tl->addWidget(new QLabel(QStringLiteral("Sweep Time (0-999s)"), frame), 0, 0, 1, 4);
    // The field is the return value; the bar goes straight into the caller's member through the
    // reference.
    auto field = [this, frame, tl](const char *name, const char *barName, const QString &label,
                                   int col, QScrollBar *&bar) {
        auto *t = new QLineEdit(QStringLiteral("0"), frame);
        t->setObjectName(QLatin1String(name));
        t->installEventFilter(this);
        bar = new QScrollBar(Qt::Vertical, frame);
        bar->setObjectName(QLatin1String(barName));
        bar->setRange(0, 999);
        setMinimumAtTop(bar, false); // 999 at the top
        bar->setValue(0);
        tl->addWidget(new QLabel(label, frame), 1, col);
        tl->addWidget(t, 1, col + 1);
        tl->addWidget(bar, 1, col + 2);
        // setText() does not emit textEdited, so a moving bar does not set off the typing handlers
        // below.
        connect(bar, &QScrollBar::valueChanged, t, [t](int v) { t->setText(QString::number(v)); });
        connect(t, &QLineEdit::editingFinished, t,
                [t] { t->setText(seqedit::paddedField(t->text(), 0, 999, 1)); });
        return t;
    };
    m_sec = field("timeSec", "sScroll", QStringLiteral("sec:"), 0, m_sBar);
    m_ms = field("timeMs", "mScroll", QStringLiteral("msec:"), 3, m_mBar);
    // The seconds field moves its bar; the milliseconds field only tidies its own text.
    connect(m_sec, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString held = seqedit::boundedField(t, 0, 999);
        // Written back only when the text was changed, because setText() puts the cursor at the
        // end and would disturb typing in the middle.
        if (held != t)
            m_sec->setText(held);
        // Without the blocker the bar's valueChanged would write its number over the text being
        // typed.
        const QSignalBlocker block(m_sBar);
        m_sBar->setValue(int(num(held)));
    });
    connect(m_ms, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_ms->setText(QString::number(qint64(std::clamp(num(t), 0.0, 999.0))));
    });
    grid->addWidget(frame, 5, 0, 1, 2);
    m_merge = new QCheckBox(QStringLiteral("Merge with existing Data"), this);
    m_merge->setObjectName(QStringLiteral("mergeData"));
    grid->addWidget(m_merge, 6, 0, 1, 2);
    auto *generate = new QPushButton(QStringLiteral("Generate!"), this);
    generate->setObjectName(QStringLiteral("generate"));
    connect(generate, &QPushButton::clicked, this, &SeqGeneratorWindow::generate);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(generate, 7, 0);
    grid->addWidget(cancel, 7, 1);
}

// Gives null when no list has the name, so the names used in generate() have to be those set in
// the constructor.
QComboBox *SeqGeneratorWindow::box(const QString &name) const
{
    return findChild<QComboBox *>(name);
}

void SeqGeneratorWindow::generate()
{
    const int s = int(num(box(QStringLiteral("startVal"))->currentText()));
    const int e = int(num(box(QStringLiteral("endVal"))->currentText()));
    const int step = int(num(box(QStringLiteral("stepVal"))->currentText()));
    // Milliseconds: 2 s and 500 ms give 2 * 1000 + 500 = 2500. With both fields at 999 it is
    // 999999, well within an int.
    const int length = int(num(m_sec->text()) * 1000 + num(m_ms->text()));
    // The start value may lie above the end value, as the defaults 100 and 0 do.
    m_editor.seqGenerate(seqedit::rampSteps(s, e, step), length,
                         int(num(box(QStringLiteral("chanCombo"))->currentText())),
                         box(QStringLiteral("ccCombo"))->currentIndex(), s, e, m_merge->isChecked(),
                         step);
    accept();
}

bool SeqGeneratorWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *t = qobject_cast<QLineEdit *>(watched);
    if (t && event->type() == QEvent::FocusIn) {
        // Queued, because a mouse click gives the focus first and handles the press afterwards,
        // which would clear a selection made at once.
        QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (t && event->type() == QEvent::KeyPress) {
        const QChar c = typedChar(static_cast<QKeyEvent *>(event));
        // Returning true swallows the key before the field sees it. The selection's length is
        // passed too, since a typed character replaces the selection.
        if (!c.isNull() && !seqedit::acceptValueKey(t->text(), int(t->selectedText().size()), c))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvx

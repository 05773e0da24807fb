/*
 * Passes the settings of the sequence functions dialog both ways between its widgets and a
 * SeqEffects object. filldetails and the slider change m_fx first, and showTimes then writes the
 * times to the fields; typing in an end field goes the other way, through readForm, and then moves
 * the slider. A flag and a signal blocker keep the two directions from setting each other off.
 * Only the times travel from m_fx to the widgets; the other settings live in the widgets until
 * readForm collects them for process.
 */
#include "midi/sequences/ui/seq_effects_window.h"

#include "midi/sequences/seq_edit_ops.h"
#include "midi/sequences/seq_editor.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace kvx {

namespace {

// One row of the channel chain. box and field become Qt object names by which readForm finds the
// widgets again, so a name changed here has to change there too. A null field means the option has
// no amount, and the members after it go unused.
struct Option
{
    const char *box;
    const char *caption;
    const char *field;
    const char *initial;
    int lo, hi, maxLength;
};

// The channel chain's boxes with their amount fields and the bounds applied on leaving.
constexpr Option kOptions[] = {
    { "shiftChan", "Shift to MIDI Channel:", "finalChan", "1", 1, 16, 2 },
    { "useFixedVel", "Use Fixed Velocity of:", "fixedAmount", "100", 0, 127, 3 },
    { "removeEvents", "Remove all Events", nullptr, nullptr, 0, 0, 0 },
    { "filterEvents", "Filter  Events of Type:", nullptr, nullptr, 0, 0, 0 },
    { "transposeNotes", "Transpose Notes:", "transposeAmount", "0", -127, 127, 4 },
    { "compressVel", "Compress/Expand by:", "compressAmount", "100", 0, 32767, 3 },
    { "addVel", "Add/Subtract Velocity:", "addAmount", "0", -127, 127, 4 },
    { "findReplace", "Find and Replace Controller:", "findCC", "0", 0, 127, 3 },
};

} // namespace

SeqEffectsWindow::SeqEffectsWindow(SeqEditor &editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("midiFx"));
    setWindowTitle(QStringLiteral("MIDI Sequence Functions"));
    setModal(true);
    auto *outer = new QHBoxLayout(this);

    auto *status = new QGroupBox(QStringLiteral("Channel Status"), this);
    auto *sl = new QGridLayout(status);
    sl->addWidget(new QLabel(QStringLiteral("Apply to Channel(s):"), status), 0, 0, 1, 8);
    // Two rows of eight, named from 0 but captioned from 1: i = 9 gives applyChan9 with the
    // caption 10, in grid row 2, column 1.
    for (int i = 0; i < 16; ++i) {
        auto *c = new QCheckBox(QString::number(i + 1), status);
        c->setObjectName(QStringLiteral("applyChan%1").arg(i));
        m_channels[std::size_t(i)] = c;
        sl->addWidget(c, 1 + i / 8, i % 8);
    }
    auto *all = new QPushButton(QStringLiteral("All"), status);
    all->setObjectName(QStringLiteral("selectAll"));
    auto *none = new QPushButton(QStringLiteral("None"), status);
    none->setObjectName(QStringLiteral("selectNone"));
    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox *c : m_channels)
            c->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (QCheckBox *c : m_channels)
            c->setChecked(false);
    });
    sl->addWidget(all, 3, 0, 1, 2);
    sl->addWidget(none, 3, 2, 1, 2);
    // Rows 0 to 3 hold the label, the two channel rows and the All and None buttons. The filter
    // option takes two rows, so the eight options end in row 12.
    int row = 4;
    for (const Option &o : kOptions) {
        auto *box = new QCheckBox(QLatin1String(o.caption), status);
        box->setObjectName(QLatin1String(o.box));
        sl->addWidget(box, row, 0, 1, 5);
        if (o.field) {
            auto *f = new QLineEdit(QLatin1String(o.initial), status);
            f->setObjectName(QLatin1String(o.field));
            f->setMaxLength(o.maxLength);
            const int lo = o.lo, hi = o.hi;
            connect(f, &QLineEdit::editingFinished, f,
                    [f, lo, hi] { f->setText(seqedit::boundedField(f->text(), lo, hi)); });
            sl->addWidget(f, row, 5, 1, 2);
        }
        if (QLatin1String(o.box) == QLatin1String("findReplace")) {
            auto *r = new QLineEdit(QStringLiteral("0"), status);
            r->setObjectName(QStringLiteral("replaceCC"));
            r->setMaxLength(3);
            connect(r, &QLineEdit::editingFinished, r,
                    [r] { r->setText(seqedit::boundedField(r->text(), 0, 127)); });
            sl->addWidget(r, row, 7);
        }
        if (QLatin1String(o.box) == QLatin1String("filterEvents")) {
            m_filterType = new QComboBox(status);
            m_filterType->setObjectName(QStringLiteral("filterType"));
            m_filterType->addItems(SeqEffects::filterTypes());
            sl->addWidget(m_filterType, row, 5, 1, 3);
            ++row;
            // Radio buttons with the same parent exclude each other, so this pair does not disturb
            // the time choices in the other group.
            m_keep = new QRadioButton(QStringLiteral("Keep"), status);
            m_keep->setObjectName(QStringLiteral("keepFilter"));
            auto *remove = new QRadioButton(QStringLiteral("Remove"), status);
            remove->setObjectName(QStringLiteral("removeFilter"));
            remove->setChecked(true);
            sl->addWidget(m_keep, row, 5, 1, 2);
            sl->addWidget(remove, row, 7);
        }
        ++row;
    }
    outer->addWidget(status);

    auto *right = new QVBoxLayout;
    auto *time = new QGroupBox(QStringLiteral("Time"), this);
    auto *tl = new QGridLayout(time);
    m_startZero
        = new QRadioButton(QStringLiteral("Start sequence at zero time (00:00:00:000)"), time);
    m_startZero->setObjectName(QStringLiteral("startZero"));
    auto *moveLeft = new QRadioButton(QStringLiteral("Move Left Locator to:"), time);
    moveLeft->setObjectName(QStringLiteral("moveLeft"));
    moveLeft->setChecked(true);
    m_stretch = new QRadioButton(QStringLiteral("Stretch Time to:"), time);
    m_stretch->setObjectName(QStringLiteral("stretchTime"));
    m_processSelect = new QCheckBox(QStringLiteral("Process from Selected Event Onwards"), time);
    m_processSelect->setObjectName(QStringLiteral("processSelect"));
    // Starting at zero disables this box but leaves its tick in place, ready for when another time
    // choice is taken. readForm therefore checks the enabled state as well as the tick.
    connect(m_startZero, &QRadioButton::toggled, m_processSelect,
            [this](bool on) { m_processSelect->setEnabled(!on); });
    // Builds one row of four time fields, named prefix plus part (leftHr to leftMs), and stores
    // them in out in the index order that m_fx.left and m_fx.end use. Only the end row is linked
    // to the slider.
    auto fields = [this, time](const char *prefix, std::array<QLineEdit *, 4> &out, bool end) {
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("Time (h:m:s:ms):"), time));
        const char *parts[] = { "Hr", "Min", "Sec", "Ms" };
        const int bounds[] = { 23, 59, 59, 999 };
        for (int i = 0; i < 4; ++i) {
            auto *f = new QLineEdit(i == 3 ? QStringLiteral("000") : QStringLiteral("00"), time);
            f->setObjectName(QLatin1String(prefix) + QLatin1String(parts[i]));
            f->setMaxLength(i == 3 ? 3 : 2);
            f->setAlignment(Qt::AlignCenter);
            const int hi = i == 3 ? 99999 : bounds[i], digits = i == 3 ? 3 : 2;
            connect(f, &QLineEdit::editingFinished, f, [f, hi, digits] {
                f->setText(seqedit::paddedField(f->text(), 0, hi, digits));
            });
            if (end) {
                connect(f, &QLineEdit::textChanged, this, [this] {
                    if (m_filling)
                        return;
                    readForm();
                    // Unblocked, the slider's new value would run endFromSlider and showTimes and
                    // rewrite the end field while the user is still typing in it.
                    const QSignalBlocker block(m_slider);
                    m_slider->setValue(m_fx.sliderFromEnd(m_slider->value()));
                });
            }
            out[std::size_t(i)] = f;
            h->addWidget(f);
        }
        return h;
    };
    tl->addWidget(m_startZero, 0, 0);
    tl->addWidget(moveLeft, 1, 0);
    tl->addLayout(fields("left", m_left, false), 2, 0);
    tl->addWidget(m_stretch, 3, 0);
    tl->addLayout(fields("end", m_end, true), 4, 0);
    m_slider = new QSlider(Qt::Horizontal, time);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    // Range and value are set before the connection below, so building the dialog does not run
    // endFromSlider before filldetails has been called.
    m_slider->setRange(50, 200);
    m_slider->setValue(100);
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        m_fx.endFromSlider(v);
        showTimes();
    });
    tl->addWidget(m_slider, 5, 0);
    auto *marks = new QHBoxLayout;
    marks->addWidget(new QLabel(QStringLiteral("50%"), time));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("100%"), time));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("200%"), time));
    tl->addLayout(marks, 6, 0);
    tl->addWidget(m_processSelect, 7, 0);
    right->addWidget(time);
    auto *buttons = new QHBoxLayout;
    auto *process = new QPushButton(QStringLiteral("Process"), this);
    process->setObjectName(QStringLiteral("process"));
    connect(process, &QPushButton::clicked, this, &SeqEffectsWindow::process);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(process);
    buttons->addWidget(cancel);
    right->addStretch();
    right->addLayout(buttons);
    outer->addLayout(right);

    // Placed from the manager's general-mode height, whether or not the manager was loaded.
    if (QWidget *p = parentWidget()) {
        // Horizontally this centres on the parent: one at 100, 800 wide, and a size hint of 600
        // give 100 + 400 - 300 = 200; one at 0, 400 wide, would give -100, which becomes 0. The
        // hint replaces the width because the dialog has not been shown yet, and it counts all the
        // widgets only once the layouts above are filled.
        const QRect g = p->geometry();
        // Kept on the screen when the main window is small or near its edge.
        move(std::max(0, g.left() + g.width() / 2 - sizeHint().width() / 2),
             std::max(0, g.top() + g.height() / 2 - twips::px(SeqEffects::kManagerHeight)));
    }
}

// Shows the times m_fx holds after taking in the range. Other settings changed in m_fx are not
// shown, and the next readForm replaces them with what the widgets say.
void SeqEffectsWindow::filldetails(int first, int last)
{
    m_fx.filldetails(first, last);
    showTimes();
}

void SeqEffectsWindow::showTimes()
{
    // The flag has to cover all the writes. Changing an end field fires textChanged at once, and a
    // readForm at that moment would copy old text back into m_fx: after endHr, the new endMin,
    // endSec and endMs would be lost before they were shown.
    m_filling = true;
    for (int i = 0; i < 4; ++i) {
        m_left[std::size_t(i)]->setText(m_fx.left[std::size_t(i)]);
        m_end[std::size_t(i)]->setText(m_fx.end[std::size_t(i)]);
    }
    m_filling = false;
}

// Text is taken as it stands, since the bounds are applied only when a field is left. The result
// of findChild is used at once, so each name below must match an object name set in the
// constructor.
void SeqEffectsWindow::readForm()
{
    const auto text = [this](const char *name) {
        return findChild<QLineEdit *>(QLatin1String(name))->text();
    };
    const auto ticked = [this](const char *name) {
        return findChild<QCheckBox *>(QLatin1String(name))->isChecked();
    };
    for (int i = 0; i < 16; ++i)
        m_fx.channels[std::size_t(i)] = m_channels[std::size_t(i)]->isChecked();
    m_fx.shiftChan = ticked("shiftChan");
    m_fx.finalChan = text("finalChan");
    m_fx.useFixedVel = ticked("useFixedVel");
    m_fx.fixedAmount = text("fixedAmount");
    m_fx.removeEvents = ticked("removeEvents");
    m_fx.filterEvents = ticked("filterEvents");
    m_fx.filterType = m_filterType->currentText();
    m_fx.keepFilter = m_keep->isChecked();
    m_fx.transposeNotes = ticked("transposeNotes");
    m_fx.transposeAmount = text("transposeAmount");
    m_fx.compressVel = ticked("compressVel");
    m_fx.compressAmount = text("compressAmount");
    m_fx.addVel = ticked("addVel");
    m_fx.addAmount = text("addAmount");
    m_fx.findReplace = ticked("findReplace");
    m_fx.findCC = text("findCC");
    m_fx.replaceCC = text("replaceCC");
    // moveLeft starts checked and the three buttons exclude each other, so when neither stored
    // button is on, the left locator is the choice.
    m_fx.timeOp = m_startZero->isChecked() ? SeqEffects::StartAtZero
        : m_stretch->isChecked()           ? SeqEffects::StretchToEnd
                                           : SeqEffects::MoveLeftLocator;
    m_fx.processSelect = m_processSelect->isChecked() && m_processSelect->isEnabled();
    for (int i = 0; i < 4; ++i) {
        m_fx.left[std::size_t(i)] = m_left[std::size_t(i)]->text();
        m_fx.end[std::size_t(i)] = m_end[std::size_t(i)]->text();
    }
}

void SeqEffectsWindow::process()
{
    // Ticks, amounts and the left time have no handler that copies them to m_fx as they change, so
    // they have to be collected here before the effects run.
    readForm();
    m_fx.process(m_editor);
    accept();
}

} // namespace kvx

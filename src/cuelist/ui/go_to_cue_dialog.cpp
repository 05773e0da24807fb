/*
 * Hands a typed cue number to the operator, which either fires that cue or puts it in standby. The
 * text is passed on as typed, with no parsing here. The buttons and the Return key lead to go() or
 * standby(), and each closes the dialog after the operator's call returns.
 */
#include "cuelist/ui/go_to_cue_dialog.h"

#include "cuelist/cue_list_operator.h"
#include "widgets/pk_button_mod.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace kvx {

GoToCueDialog::GoToCueDialog(CueListOperator &op, QWidget *parent)
    : QDialog(parent)
    , m_op(op)
{
    setObjectName(QStringLiteral("gotocue"));
    setWindowTitle(QStringLiteral("Goto Cue..."));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("cuenum"));
    const auto make = [this](const char *name, const char *caption) {
        auto *b = new PkButtonMod(this, QLatin1String(name));
        b->setObjectName(QLatin1String(name));
        b->setCaption(QLatin1String(caption));
        b->setMinimumSize(72, 28);
        return b;
    };
    m_go = make("go", "&GO!");
    m_standby = make("standby", "&Standby");
    m_cancel = make("Command1", "&Cancel");
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Jump to Cue Number:"), this), 0, 0, 1, 2);
    layout->addWidget(m_number, 0, 2);
    layout->addWidget(m_go, 1, 0);
    layout->addWidget(m_standby, 1, 1);
    layout->addWidget(m_cancel, 1, 2);
    connect(m_go, &PkButtonMod::Click, this, &GoToCueDialog::go);
    connect(m_standby, &PkButtonMod::Click, this, &GoToCueDialog::standby);
    connect(m_cancel, &PkButtonMod::Click, this, &QDialog::reject);
}

// Whatever the outcome the dialog closes; a number not in the list has been reported.
void GoToCueDialog::go()
{
    m_op.goTypedCue(m_number->text());
    accept();
}

void GoToCueDialog::standby()
{
    m_op.standbyTypedCue(m_number->text());
    accept();
}

void GoToCueDialog::keyPressEvent(QKeyEvent *event)
{
    // Return and the keypad's Enter are taken before QDialog can look for a default push button.
    // Other keys go to the base class, where Escape rejects the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        go();
        return;
    }
    QDialog::keyPressEvent(event);
}

void GoToCueDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred across, half its own height above the middle.
    if (const QScreen *s = screen()) {
        // The position is worked out again at each show event. On a screen 1080 high, a dialog 200
        // high gets a top of (1080 - 400) / 2 = 340, so its lower edge lies on the middle line.
        // Adding the area's left and top keeps it on the right screen when several are joined.
        const QRect area = s->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - 2 * height()) / 2);
    }
    m_number->setFocus();
}

} // namespace kvx

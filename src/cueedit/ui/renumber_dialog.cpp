#include "cueedit/ui/renumber_dialog.h"

#include "cueedit/tools/renumber_cues.h"
#include "cuelist/cue_record.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "widgets/typed_key.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kvx {

RenumberDialog::RenumberDialog(std::vector<CueRecord> &cues, int selectedCue, QWidget *parent)
    : QDialog(parent)
    , m_cues(cues)
    , m_selected(selectedCue)
{
    setObjectName(QStringLiteral("renumber"));
    setWindowTitle(QStringLiteral("Renumber Cues"));
    auto *form = new QFormLayout(this);
    m_start = new QLineEdit(QStringLiteral("1.00"), this);
    m_increment = new QLineEdit(QStringLiteral("1.0"), this);
    m_start->setObjectName(QStringLiteral("startCue"));
    m_increment->setObjectName(QStringLiteral("incValue"));
    for (QLineEdit *e : { m_start, m_increment })
        e->installEventFilter(this);
    form->addRow(QStringLiteral("Starting Cue Number:"), m_start);
    form->addRow(QStringLiteral("Increment Value:"), m_increment);
    auto *entire = new QRadioButton(QStringLiteral("Entire Cuelist"), this);
    entire->setChecked(true);
    m_fromSelected = new QRadioButton(QStringLiteral("Start at Selected Cue"), this);
    form->addRow(entire);
    form->addRow(m_fromSelected);
    auto *row = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(cancel);
    form->addRow(row);
    connect(ok, &QPushButton::clicked, this, &RenumberDialog::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void RenumberDialog::okClick()
{
    const double start = leadingValue(m_start->text());
    const double increment = leadingValue(m_increment->text());
    const RenumberPlan plan
        = planRenumber(m_cues, start, increment, m_fromSelected->isChecked(), m_selected);
    if (!plan.error.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("Renumber Cues"), plan.error);
        return;
    }
    const RenumberWalk walk = renumberCues(m_cues, start, increment, plan.firstCue);
    m_walkIndex = walk.cueWalkIndex;
    if (!walk.complete()) {
        // The numbers given so far stay; a list rebuild would only show the broken chain.
        declarations::showErrorBox(
            QStringLiteral("renumber_doRenumber"),
            QStringLiteral("Unable to renumber cues. The cuelist shows inconsistencies"),
            QStringLiteral("Renumber Cues"));
    } else if (walk.renumbered > 0 && renumbered) {
        renumbered();
    }
    accept();
}

bool RenumberDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    const bool isStart = box == m_start;
    if (event->type() == QEvent::FocusIn) {
        box->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
        const double v = leadingValue(box->text());
        box->setText(QString::number(v, 'f', isStart ? 2 : 1));
    } else if (event->type() == QEvent::KeyPress) {
        const QChar c = typedChar(static_cast<QKeyEvent *>(event));
        if (c.isNull() || c == QLatin1Char('\b'))
            return false;
        if (box->text().size() > (isStart ? 4 : 3))
            return true;
        return !(c.isDigit() || c == QLatin1Char('.'));
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvx

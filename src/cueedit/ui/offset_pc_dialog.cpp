#include "cueedit/ui/offset_pc_dialog.h"

#include "cueedit/tools/cue_tool_lists.h"
#include "cuelist/cue_record.h"
#include "platform/ui/prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace kvx {

OffsetPcDialog::OffsetPcDialog(const std::vector<CueRecord> &cues, QWidget *parent)
    : QDialog(parent)
    , m_cues(cues)
    , m_order(offsetRangeCues(cues))
{
    setObjectName(QStringLiteral("offsetPC"));
    setWindowTitle(QStringLiteral("Offset MIDI Mixer Program Change"));
    auto *form = new QFormLayout(this);
    m_from = new QComboBox(this);
    m_to = new QComboBox(this);
    m_value = new QComboBox(this);
    for (int i : m_order) {
        m_from->addItem(cues[size_t(i)].cueNumber);
        m_to->addItem(cues[size_t(i)].cueNumber);
    }
    for (int v = 1; v <= 127; ++v)
        m_value->addItem(QString::number(v));
    m_to->setCurrentIndex(m_to->count() - 1);
    form->addRow(QStringLiteral("From Cue:"), m_from);
    form->addRow(QStringLiteral("To:"), m_to);
    form->addRow(QStringLiteral("to PC value"), m_value);
    auto *frame = new QGroupBox(QStringLiteral("Operation"), this);
    auto *ops = new QHBoxLayout(frame);
    auto *add = new QRadioButton(QStringLiteral("Add"), frame);
    add->setChecked(true);
    m_subtract = new QRadioButton(QStringLiteral("Subtract"), frame);
    ops->addWidget(add);
    ops->addWidget(m_subtract);
    form->addRow(frame);
    auto *row = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    row->addWidget(ok);
    row->addWidget(cancel);
    form->addRow(row);
    connect(ok, &QPushButton::clicked, this, &OffsetPcDialog::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void OffsetPcDialog::okClick()
{
    const int from = m_from->currentIndex();
    const int to = m_to->currentIndex();
    if (from < 0 || to < 0 || size_t(from) >= m_order.size() || size_t(to) >= m_order.size()) {
        accept();
        return;
    }
    if (!offsetRangeValid(m_cues, m_order[size_t(from)], m_order[size_t(to)])) {
        showMessage(PromptIcon::Critical, QStringLiteral("Offset MIDI PC"),
                    QStringLiteral("Invalid Cue Range!"));
        return;
    }
    const int amount = offsetAmount(m_value->currentIndex(), m_subtract->isChecked());
    accept();
    if (offsetPC)
        offsetPC(amount, m_order[size_t(from)], m_order[size_t(to)]);
}

} // namespace kvx

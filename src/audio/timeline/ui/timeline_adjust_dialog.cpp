#include "audio/timeline/ui/timeline_adjust_dialog.h"

#include "audio/timeline/timeline_model.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvx {

TimelineAdjustDialog::TimelineAdjustDialog(TimelineModel &model, TrackCommands &commands,
                                           QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_commands(commands)
{
    setWindowTitle(QStringLiteral("Timeline Multitrack Adjust"));
    setModal(true);
    auto *action = new QGroupBox(QStringLiteral("Action"), this);
    auto *actions = new QVBoxLayout(action);
    const char *captions[]
        = { "Adjust File Start Position to Timeline Position",
            "Adjust File End Position to Timeline Position",
            "Adjust Player Wait time to Timeline Position", "Move Player to Origin" };
    for (size_t i = 0; i < m_options.size(); ++i) {
        m_options[i] = new QRadioButton(QLatin1String(captions[i]), action);
        actions->addWidget(m_options[i]);
        if (i == 0) {
            m_moveToOrigin
                = new QCheckBox(QStringLiteral("Move all Adjusted Players to Origin"), action);
            m_moveToOrigin->setChecked(true);
            actions->addWidget(m_moveToOrigin);
        }
        // Only the file-start adjustment can move its players to the origin.
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_moveToOrigin->setEnabled(i == 0);
        });
    }
    m_options[0]->setChecked(true);

    auto *details = new QGroupBox(QStringLiteral("Timeline Details"), this);
    auto *detailRow = new QHBoxLayout(details);
    detailRow->addWidget(new QLabel(QStringLiteral("Position:"), details));
    m_position = new QLabel(model.view.cursorText(), details);
    m_position->setObjectName(QStringLiteral("timePosition"));
    detailRow->addWidget(m_position);
    detailRow->addStretch();

    auto *scope = new QGroupBox(QStringLiteral("Scope"), this);
    auto *scopeColumn = new QVBoxLayout(scope);
    scopeColumn->addWidget(new QLabel(QStringLiteral("Apply to Selected Players:"), scope));
    auto *grid = new QGridLayout;
    for (int p = 1; p <= MultitrackAdjust::kPlayers; ++p) {
        m_players[size_t(p)] = new QCheckBox(QString::number(p), scope);
        m_players[size_t(p)]->setChecked(true);
        grid->addWidget(m_players[size_t(p)], (p - 1) / 16, (p - 1) % 16);
    }
    scopeColumn->addLayout(grid);
    auto *scopeButtons = new QHBoxLayout;
    auto *all = new QPushButton(QStringLiteral("Select All"), scope);
    auto *none = new QPushButton(QStringLiteral("Select None"), scope);
    scopeButtons->addWidget(all);
    scopeButtons->addWidget(none);
    scopeButtons->addStretch();
    scopeColumn->addLayout(scopeButtons);
    connect(all, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { selectAll(false); });

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("CANCEL"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addWidget(action);
    column->addWidget(details);
    column->addWidget(scope);
    column->addLayout(buttons);
}

QRadioButton *TimelineAdjustDialog::option(MultitrackAdjust::Action action) const
{
    return m_options[size_t(action)];
}

void TimelineAdjustDialog::selectAll(bool on)
{
    for (int p = 1; p <= MultitrackAdjust::kPlayers; ++p)
        m_players[size_t(p)]->setChecked(on);
}

MultitrackAdjust TimelineAdjustDialog::settings() const
{
    MultitrackAdjust a;
    for (size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked())
            a.action = MultitrackAdjust::Action(i);
    a.moveToOrigin = m_moveToOrigin->isChecked();
    for (int p = 1; p <= MultitrackAdjust::kPlayers; ++p)
        a.selected[size_t(p)] = m_players[size_t(p)]->isChecked();
    return a;
}

void TimelineAdjustDialog::accept()
{
    settings().apply(m_model, m_commands);
    QDialog::accept();
}

} // namespace kvx

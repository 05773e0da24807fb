/*
 * Lists which cue a trigger value fires, one trigger kind at a time, in a three-column tree. A
 * click on a radio button picks the kind, and Refresh takes the one that is checked; either way
 * fill() empties the list and builds it again from triggerMapRows(). The rows do not follow later
 * changes in the show by themselves. The window holds a reference to the show, which must outlive
 * it.
 */
#include "cueedit/ui/cue_trigger_map_window.h"

#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvx {

CueTriggerMapWindow::CueTriggerMapWindow(const ShowData &show, QWidget *parent)
    : QWidget(parent)
    , m_show(show)
{
    setObjectName(QStringLiteral("cueTriggerMap"));
    setWindowTitle(QStringLiteral("Cue MIDI Trigger Map"));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    // The order must match the values of TriggerKind: the index is cast to the kind below, and
    // option() indexes the buttons by it.
    const char *texts[] = { "Program Change", "Note On", "Time Code" };
    for (int k = 0; k < 3; ++k) {
        m_options[k] = new QRadioButton(QLatin1String(texts[k]), this);
        row->addWidget(m_options[k]);
        connect(m_options[k], &QRadioButton::clicked, this, [this, k] { fill(TriggerKind(k)); });
    }
    auto *refresh = new QPushButton(QStringLiteral("Refresh"), this);
    row->addWidget(refresh);
    connect(refresh, &QPushButton::clicked, this, &CueTriggerMapWindow::refresh);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        { QStringLiteral("Value"), QStringLiteral("Cue"), QStringLiteral("Description") });
    // Widths from twips at 15 twips a pixel.
    m_list->setColumnWidth(0, 1852 / 15);
    // Integer division drops the fraction: 1587 / 15 gives 105 pixels.
    m_list->setColumnWidth(1, 1587 / 15);
    m_list->setColumnWidth(2, 5292 / 15);
    // "Value" and "Cue" sort once as text; "Description" does not sort.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column < 2)
            m_list->sortItems(column, Qt::AscendingOrder);
    });
    outer->addWidget(m_list, 1);
    m_options[int(TriggerKind::NoteOn)]->setChecked(true);
    // setChecked() does not emit clicked(), so the first fill is called by hand.
    fill(TriggerKind::NoteOn);
}

QRadioButton *CueTriggerMapWindow::option(TriggerKind kind) const
{
    return m_options[int(kind)];
}

void CueTriggerMapWindow::fill(TriggerKind kind)
{
    m_list->clear();
    bool complete = true;
    for (const TriggerMapRow &r : triggerMapRows(m_show, kind, settings().midi.cuePC0, &complete))
        new QTreeWidgetItem(m_list, { r.value, r.cue, r.description });
    // Whatever rows came back are already in the list when the box appears.
    if (!complete) {
        const char *module = kind == TriggerKind::ProgramChange ? "Cuetrigger Show PC"
            : kind == TriggerKind::Timecode                     ? "Cuetrigger Show TC"
                                                                : "Cuetrigger Show Note";
        declarations::showErrorBox(QLatin1String(module), QStringLiteral("Unable to draw list"),
                                   QStringLiteral("Cuetrigger"));
    }
}

void CueTriggerMapWindow::refresh()
{
    // The buttons share a parent and so exclude one another, which means at most one fill runs.
    for (int k = 0; k < 3; ++k)
        if (m_options[k]->isChecked())
            fill(TriggerKind(k));
}

void CueTriggerMapWindow::closeEvent(QCloseEvent *e)
{
    emit closed();
    QWidget::closeEvent(e);
}

} // namespace kvx

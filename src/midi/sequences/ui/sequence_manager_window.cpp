#include "midi/sequences/ui/sequence_manager_window.h"

#include "midi/sequences/sequence_manager.h"
#include "widgets/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace kvx {

namespace {

using twips::px;

} // namespace

SequenceManagerWindow::SequenceManagerWindow(SequenceManager &manager, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("seqManager"));
    setWindowTitle(QStringLiteral("MIDI Sequence Manager"));
    auto label = [this](const char *name, const QString &text, int left, int top, int width) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(px(left), px(top), px(width), px(300));
        return l;
    };
    auto button = [this](const char *name, const QString &text, const QString &tip, int left,
                         int top, int width, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setGeometry(px(left), px(top), px(width), px(420));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    label("Label1", QStringLiteral("Sequences currently Loaded into memory:"), 120, 120, 4000);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("seqList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("Title"), QStringLiteral("Tempo"),
                              QStringLiteral("Size"), QStringLiteral("Modified"),
                              QStringLiteral("Array Index") });
    m_list->setGeometry(px(120), px(480), px(6615), px(3300));
    m_list->setColumnWidth(0, px(1800));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedRow() < 0)
            return;
        if (m_manager.cueMode())
            m_manager.addToSeq(selectedRow());
        else if (m_edit)
            m_edit(m_manager.rows()[std::size_t(selectedRow())].arrayIndex.toInt());
    });
    label("Label2", QStringLiteral("Total Sequence Array:"), 2040, 3720, 1600);
    label("Text1", QStringLiteral("0"), 3720, 3720, 600);
    button("openSeq", QStringLiteral("Open"), QStringLiteral("Open KMS file"), 120, 3960, 1215,
           [this] { m_manager.opensequenceBut(); });
    button("deleteSequence", QStringLiteral("Remove"),
           QStringLiteral("Remove selected from memory"), 2520, 3960, 855,
           [this] { m_manager.deleteSequence(selectedRow()); });
    button("seqEditBut", QStringLiteral("Edit"), QStringLiteral("Edit selected MIDI Sequence"),
           3600, 3960, 855, [this] {
               if (selectedRow() >= 0 && m_edit)
                   m_edit(m_manager.rows()[std::size_t(selectedRow())].arrayIndex.toInt());
           });
    button("recordNew", QStringLiteral("Record"), QStringLiteral("Create New MIDI Sequence"), 5400,
           3960, 1335, [this] {
               if (m_record)
                   m_record();
           });
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(px(120), px(4560), px(6600), 2);
    label("Label5", QStringLiteral("Player:"), 120, 4680, 540);
    label("playerDisp", QString(), 675, 4680, 280);
    label("Label4", QStringLiteral("Cue:"), 960, 4680, 400);
    label("CueDisp", QString(), 1380, 4680, 760);
    label("Label3", QStringLiteral("Current Sequence:"), 2160, 4680, 1420);
    label("curSeq", QString(), 3600, 4680, 3135);
    button("addToSeq", QStringLiteral("Add Sequence"),
           QStringLiteral("Add selected MIDI sequence to specified Player"), 120, 5040, 1575,
           [this] { m_manager.addToSeq(selectedRow()); });
    button("remSeq", QStringLiteral("Remove Sequence"),
           QStringLiteral("Remove sequence from specified Player"), 1920, 5040, 1575,
           [this] { m_manager.remSeq(); });
    button("Command8", QStringLiteral("Cancel"), QStringLiteral("Unload Sequence Manager"), 5640,
           5040, 1095, [this] { m_manager.cancel(); });

    connect(&m_manager, &SequenceManager::listChanged, this, &SequenceManagerWindow::refreshList);
    connect(&m_manager, &SequenceManager::showRequested, this, [this] {
        showMode();
        show();
        raise();
        activateWindow();
    });
    connect(&m_manager, &SequenceManager::closeRequested, this, [this] { close(); });
    setFixedWidth(px(7035));
    showMode();
    refreshList();
}

QPushButton *SequenceManagerWindow::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

QLabel *SequenceManagerWindow::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

int SequenceManagerWindow::selectedRow() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

void SequenceManagerWindow::refreshList()
{
    m_list->clear();
    for (const SeqManagerRow &r : m_manager.rows())
        m_list->addTopLevelItem(
            new QTreeWidgetItem({ r.title, r.tempo, r.size, r.modified, r.arrayIndex }));
    m_list->setColumnWidth(1, px(m_manager.tempoColumnWidth()));
    label(QStringLiteral("Text1"))->setText(m_manager.totalText());
}

void SequenceManagerWindow::showMode()
{
    setFixedHeight(px(m_manager.windowHeight()));
    label(QStringLiteral("playerDisp"))->setText(QString::number(m_manager.targetPlayer()));
    label(QStringLiteral("CueDisp"))->setText(m_manager.targetCueNumber());
    label(QStringLiteral("curSeq"))->setText(m_manager.curSeq());
}

void SequenceManagerWindow::closeEvent(QCloseEvent *event)
{
    m_manager.formClosed();
    event->accept();
    if (m_closed)
        m_closed();
}

} // namespace kvx

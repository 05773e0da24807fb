#include "midi/ports/ui/midi_monitor_window.h"

#include "midi/ports/midi_in.h"
#include "shell/shell_state.h"
#include "show/show_data.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvx {

namespace {

QColor fromBgr(uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace

MidiMonitorWindow::MidiMonitorWindow(MidiIn *in, ShowData *show, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_in(in)
    , m_show(show)
{
    setObjectName(QStringLiteral("midiMonitor"));
    setWindowTitle(QStringLiteral("MIDI Input Monitor"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({ QStringLiteral("Timestamp"), QStringLiteral("Status"),
                              QStringLiteral("Val 1"), QStringLiteral("Val 2"),
                              QStringLiteral("Chan"), QStringLiteral("Event"),
                              QStringLiteral("SYSEX") });
    // Widths in twips, 15 to a pixel; the SYSEX column is hidden and carries the hex text.
    const int twips[] = { 1940, 1147, 1085, 1085, 1085, 6174 };
    for (int c = 0; c < 6; ++c)
        m_list->setColumnWidth(c, twips[c] / 15);
    m_list->setColumnHidden(MidiMonitorRow::SysEx, true);

    m_check1 = new QCheckBox(QStringLiteral("Filter Active Sensing"), this);
    m_check2 = new QCheckBox(QStringLiteral("Filter MTC Q-Frame"), this);
    m_check3 = new QCheckBox(QStringLiteral("Filter SysEx"), this);
    auto *clear = new QPushButton(QStringLiteral("Clear"), this);
    auto *copy = new QPushButton(QStringLiteral("Copy SysEx"), this);
    auto *label = new QLabel(QStringLiteral("Note all incoming MIDI is diverted to this window "
                                            "when open!! Close to use Cue and System triggers."),
                             this);
    label->setWordWrap(true);
    connect(m_check1, &QCheckBox::clicked, this, &MidiMonitorWindow::Check1_Click);
    connect(m_check2, &QCheckBox::clicked, this, &MidiMonitorWindow::Check2_Click);
    connect(m_check3, &QCheckBox::clicked, this, &MidiMonitorWindow::Check3_Click);
    connect(clear, &QPushButton::clicked, this, &MidiMonitorWindow::Command1_Click);
    connect(copy, &QPushButton::clicked, this, &MidiMonitorWindow::buttonCopySysEx_Click);

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_check1);
    controls->addWidget(m_check2);
    controls->addWidget(m_check3);
    controls->addStretch();
    controls->addWidget(clear);
    controls->addWidget(copy);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(controls);
    layout->addWidget(label);
    resize(900, 420);
}

MidiMonitorWindow::~MidiMonitorWindow()
{
    if (m_loaded)
        formUnload();
}

MidiIn &MidiMonitorWindow::input() const
{
    return m_in ? *m_in : midiin();
}

ShowData &MidiMonitorWindow::document() const
{
    return m_show ? *m_show : showData();
}

void MidiMonitorWindow::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        formLoad();
    QWidget::showEvent(event);
}

void MidiMonitorWindow::closeEvent(QCloseEvent *event)
{
    if (m_loaded)
        formUnload();
    QWidget::closeEvent(event);
}

void MidiMonitorWindow::formLoad()
{
    // Each opening starts empty with the filters as at first load.
    m_list->clear();
    m_filters = MidiMonitorFilters {};
    m_check1->setChecked(true);
    m_check2->setChecked(true);
    m_check3->setChecked(false);
    document().workspaceLayout.midiMonitor.loaded = -1;
    input().openMonitor();
    // The dark background whatever the theme: the row colours are made for it.
    const uint32_t back
        = shellState().darkThemeBackColour ? shellState().darkThemeBackColour : 0x303030;
    QPalette p = m_list->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(back));
    p.setColor(QPalette::Text, Qt::white);
    m_list->setPalette(p);
    m_loaded = true;
}

void MidiMonitorWindow::formUnload()
{
    input().closeMonitor();
    document().workspaceLayout.midiMonitor.loaded = 0;
    document().workspaceLayout.midiMonitor.visible = 0;
    m_loaded = false;
}

void MidiMonitorWindow::receiveInput(int status, int data1, int data2, const QString &sysexText,
                                     const QString &timestampText)
{
    const auto row = midiMonitorRow(status, data1, data2, sysexText, timestampText, m_filters);
    if (!row)
        return;
    auto *item = new QTreeWidgetItem;
    const QBrush colour(fromBgr(row->colour));
    for (int c = 0; c < MidiMonitorRow::ColumnCount; ++c) {
        item->setText(c, row->texts[size_t(c)]);
        if (c != MidiMonitorRow::SysEx)
            item->setForeground(c, colour);
    }
    m_list->addTopLevelItem(item);
    m_list->scrollToItem(item);
    // The 5001st row empties the list, itself included.
    if (m_list->topLevelItemCount() > kMidiMonitorMaxRows)
        m_list->clear();
}

void MidiMonitorWindow::Check1_Click()
{
    m_filters.filterActiveSensing = m_check1->isChecked();
    if (m_filters.filterActiveSensing)
        input().filterActiveON();
    else
        input().filterActiveOFF();
}

void MidiMonitorWindow::Check2_Click()
{
    m_filters.filterQuarterFrame = m_check2->isChecked();
}

void MidiMonitorWindow::Check3_Click()
{
    m_filters.filterSysEx = m_check3->isChecked();
}

void MidiMonitorWindow::Command1_Click()
{
    m_list->clear();
}

void MidiMonitorWindow::buttonCopySysEx_Click()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (m_list->topLevelItemCount() == 0 || !item)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(item->text(MidiMonitorRow::SysEx));
}

MidiMonitorWindow &midiMonitor()
{
    static MidiMonitorWindow *instance = new MidiMonitorWindow;
    return *instance;
}

} // namespace kvx

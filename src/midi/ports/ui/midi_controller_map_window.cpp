/*
 * Builds the control mapping dialog, fills it from a MidiControlMapping, reads its widgets back
 * into one, and applies that before the ports are reopened. Form_Load does the filling; the
 * constructor only creates widgets. Double-clicking a command name hooks the window into MidiIn,
 * and the next note or program message lands in that row. Program numbers are shown with
 * m_pcDisplayOffset added, which the editors, the cell check and the capture share. Code that
 * writes the grid itself sets m_committing, so that the resulting cellChanged signal is not taken
 * for an operator's edit.
 */
#include "midi/ports/ui/midi_controller_map_window.h"

#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/midi_input_port.h"
#include "platform/ui/prompter.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "widgets/contrast.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvx {

namespace {

// The in-cell editors of the command grid: a drop-down of the valid numbers that also
// takes typed text, pale cyan.
class NumberListDelegate : public QStyledItemDelegate
{
public:
    // Keeps the address of the offset, not its value, so that an editor opened after the base was
    // switched lists the new numbers. The int must stay alive as long as editors can be created.
    NumberListDelegate(const int *pcOffset, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_pcOffset(pcOffset)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 255);"));
        // Column 2 holds program changes: offset 1 lists 1..128, offset 0 lists 0..127. Notes are
        // listed as 0..127 whatever the offset is.
        const int base = index.column() == 2 ? *m_pcOffset : 0;
        // The blank first entry lets the operator clear an assignment from the list.
        combo->addItem(QString());
        for (int i = 0; i < 128; ++i)
            combo->addItem(QString::number(i + base));
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // Sets the text rather than a list position, so a cell whose text is not among the entries
        // is still shown unchanged.
        static_cast<QComboBox *>(editor)->setEditText(index.data().toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // Typed text is passed on unchecked; storing it raises cellChanged, and commitCell then
        // puts it in its final form.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    const int *m_pcOffset;
};

QTableWidget *grid(QWidget *parent, const QStringList &headers, const QList<int> &widths)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < widths.size(); ++c)
        t->setColumnWidth(c, widths[c]);
    t->verticalHeader()->hide();
    t->setAlternatingRowColors(true);
    // Every other row shaded: light grey under the light theme's black text, and on a dark
    // face a step lighter than the face, under which its light text still reads.
    const QColor base = t->palette().color(QPalette::Base);
    const QColor shade = isDarkFace(base) ? base.lighter(140) : QColor(224, 224, 224);
    t->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(128, 128, 128); "
                                    "alternate-background-color: %1; }")
                         .arg(shade.name()));
    t->horizontalHeader()->setSectionsClickable(false);
    return t;
}

QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Taken from the item itself, so the cell stays read-only in the command grid too, where edit
    // triggers are active for the other columns.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void fill(QComboBox *combo, const QStringList &items, int position)
{
    combo->clear();
    combo->addItems(items);
    // A position outside the list leaves nothing selected, and values() then reads -1 back from
    // the box.
    combo->setCurrentIndex(position >= 0 && position < items.size() ? position : -1);
}

} // namespace

// Each of the four pointers may be null; the accessors below then use the program's own object.
// Objects that are passed in must outlive the window, since its destructor still uses the input.
MidiControllerMapWindow::MidiControllerMapWindow(MidiIn *in, MidiOut *out, ShowData *show,
                                                 MidiSettings *midiSettings, QWidget *parent)
    : QDialog(parent)
    , m_in(in)
    , m_out(out)
    , m_show(show)
    , m_midi(midiSettings)
{
    setObjectName(QStringLiteral("MIDIControllerMap"));
    setWindowTitle(QStringLiteral("MIDI Control Mapping"));
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto *cueTab = new QWidget(tabs);
    auto *mixerTab = new QWidget(tabs);
    tabs->addTab(cueTab, QStringLiteral("Cue Control"));
    tabs->addTab(mixerTab, QStringLiteral("Live Mixer MIDI Control"));
    buildCueControlTab(cueTab);
    buildLiveMixerTab(mixerTab);

    m_label8 = new QLabel(QStringLiteral("Waiting for MIDI PC or Note On data..."), this);
    m_label8->setStyleSheet(QStringLiteral("color: red;"));
    m_label9 = new QLabel(this);
    m_cancelCapture = new QPushButton(QStringLiteral("Stop Capture"), this);
    m_cancelCapture->setStyleSheet(QStringLiteral("background-color: rgb(255, 192, 192);"));
    connect(m_cancelCapture, &QPushButton::clicked, this,
            &MidiControllerMapWindow::cancelCapture_Click);
    for (QWidget *w : { static_cast<QWidget *>(m_label8), static_cast<QWidget *>(m_label9),
                        static_cast<QWidget *>(m_cancelCapture) })
        w->hide();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *apply = new QPushButton(QStringLiteral("Apply"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, [this] { buttonAccept_Click(); });
    connect(apply, &QPushButton::clicked, this, [this] { buttonApply_Click(); });
    connect(cancel, &QPushButton::clicked, this, &MidiControllerMapWindow::buttonCancel_Click);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_label8);
    bottom->addWidget(m_label9);
    bottom->addWidget(m_cancelCapture);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(apply);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(bottom);
}

MidiControllerMapWindow::~MidiControllerMapWindow()
{
    // A capture must not outlive the window that takes its message.
    stopCommandCapture();
    input().hooks().captureMidiControl = nullptr;
}

MidiIn &MidiControllerMapWindow::input() const
{
    // Chosen on each call, so midiin() is not touched when the window was given its own input. The
    // three accessors below work the same way.
    return m_in ? *m_in : midiin();
}

MidiOut &MidiControllerMapWindow::output() const
{
    return m_out ? *m_out : midiout();
}

ShowData &MidiControllerMapWindow::document() const
{
    return m_show ? *m_show : showData();
}

MidiSettings &MidiControllerMapWindow::midiSettings() const
{
    return m_midi ? *m_midi : settings().midi;
}

void MidiControllerMapWindow::buildCueControlTab(QWidget *tab)
{
    auto *inputs = new QGroupBox(QStringLiteral("Cue Control MIDI Input"), tab);
    auto *ig = new QGridLayout(inputs);
    m_midiinCombo = new QComboBox(inputs);
    m_midiinTCCombo = new QComboBox(inputs);
    m_listencombo = new QComboBox(inputs);
    m_mscID = new QComboBox(inputs);
    m_midiinCombo->setObjectName(QStringLiteral("midiinCombo"));
    m_midiinTCCombo->setObjectName(QStringLiteral("midiinTCCombo"));
    m_listencombo->setObjectName(QStringLiteral("listencombo"));
    m_mscID->setObjectName(QStringLiteral("mscID"));
    ig->addWidget(new QLabel(QStringLiteral("Input Port:"), inputs), 0, 0);
    ig->addWidget(m_midiinCombo, 0, 1);
    ig->addWidget(new QLabel(QStringLiteral("Opt. MTC Port:"), inputs), 1, 0);
    ig->addWidget(m_midiinTCCombo, 1, 1);
    ig->addWidget(new QLabel(QStringLiteral("Respond to incoming MIDI on channel:"), inputs), 2, 0);
    ig->addWidget(m_listencombo, 2, 1);
    ig->addWidget(new QLabel(QStringLiteral("MIDI Show Control and MIDI Machine Control ID (Will "
                                            "always respond to 7F):"),
                             inputs),
                  3, 0);
    ig->addWidget(m_mscID, 3, 1);

    auto *thru = new QGroupBox(QStringLiteral("MIDI Thru (Port A)"), tab);
    auto *tl = new QHBoxLayout(thru);
    m_thruOff = new QRadioButton(QStringLiteral("Off"), thru);
    m_thruRecord = new QRadioButton(QStringLiteral("During Record"), thru);
    m_thruAll = new QRadioButton(QStringLiteral("Echo All"), thru);
    m_thruOff->setChecked(true);
    tl->addWidget(m_thruOff);
    tl->addWidget(m_thruRecord);
    tl->addWidget(m_thruAll);

    auto *global = new QGroupBox(QStringLiteral("Global MIDI Options"), tab);
    auto *gl = new QGridLayout(global);
    // The text here is only a start value; showValues replaces it.
    m_debounce = new QLineEdit(QStringLiteral("200"), global);
    m_debounce->setObjectName(QStringLiteral("midiDebounceTime"));
    m_useDebounceTrigger
        = new QCheckBox(QStringLiteral("Also Use Debounce for Trigger Lists"), global);
    m_systemPC = new QCheckBox(QStringLiteral("Show System trigger PC as 0-127"), global);
    m_cuePC = new QCheckBox(QStringLiteral("Show Cue trigger PC as 0-127"), global);
    m_systemPC->setObjectName(QStringLiteral("systemPC"));
    // Uses clicked, which setChecked does not emit, so showing loaded values does not convert the
    // program column.
    connect(m_systemPC, &QCheckBox::clicked, this, &MidiControllerMapWindow::systemPC_Click);
    gl->addWidget(new QLabel(QStringLiteral("Debounce Time on MIDI  \"GO\" ms :"), global), 0, 0);
    gl->addWidget(m_debounce, 0, 1);
    gl->addWidget(m_useDebounceTrigger, 1, 0, 1, 2);
    gl->addWidget(m_systemPC, 2, 0, 1, 2);
    gl->addWidget(m_cuePC, 3, 0, 1, 2);

    auto *assign = new QGroupBox(
        QStringLiteral("Cue Control MIDI Assignment (Double Click to Begin Capture)"), tab);
    auto *al = new QVBoxLayout(assign);
    m_cueEdit = grid(assign,
                     { QStringLiteral("Command"), QStringLiteral("Note On (Vel>0)"),
                       QStringLiteral("Program Change") },
                     { 300, 100, 100 });
    m_cueEdit->setObjectName(QStringLiteral("cueEdit"));
    // Passes the member's address so that the lists follow systemPC_Click.
    m_cueEdit->setItemDelegate(new NumberListDelegate(&m_pcDisplayOffset, m_cueEdit));
    // Double-click is left out of the triggers because it starts a capture on the command column;
    // cells are edited by typing, the edit key or a click on a selected cell.
    m_cueEdit->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::SelectedClicked);
    m_cueEdit->setRowCount(kSystemCommandCount);
    for (int r = 0; r < kSystemCommandCount; ++r) {
        m_cueEdit->setItem(r, 0, fixedItem(systemCommandNames().at(r)));
        m_cueEdit->setItem(r, 1, new QTableWidgetItem);
        m_cueEdit->setItem(r, 2, new QTableWidgetItem);
    }
    // Connected after the items are in place, so building the grid does not run commitCell. The
    // handlers count rows and columns from 1, the table from 0: the note cell of the first command
    // is (0, 1) here and (1, 2) there.
    connect(m_cueEdit, &QTableWidget::cellChanged, this,
            [this](int row, int column) { commitCell(row + 1, column + 1); });
    connect(m_cueEdit, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { cueEdit_CellDoubleClick(row + 1, column + 1); });
    al->addWidget(m_cueEdit);

    auto *left = new QVBoxLayout;
    left->addWidget(inputs);
    left->addWidget(thru);
    left->addWidget(global);
    left->addStretch();
    auto *layout = new QHBoxLayout(tab);
    layout->addLayout(left);
    layout->addWidget(assign, 1);
}

void MidiControllerMapWindow::buildLiveMixerTab(QWidget *tab)
{
    auto *ports = new QGroupBox(QStringLiteral("Live Mixer MIDI Control"), tab);
    auto *pg = new QGridLayout(ports);
    m_mixerIn = new QComboBox(ports);
    m_mixerOut = new QComboBox(ports);
    m_mixerMode = new QComboBox(ports);
    m_mixerIn->setObjectName(QStringLiteral("mixerControllerIn"));
    m_mixerOut->setObjectName(QStringLiteral("mixerControllerOut"));
    m_respondAllInputs
        = new QCheckBox(QStringLiteral("Also respond to Cue Control MIDI port"), ports);
    m_usePortA = new QCheckBox(QStringLiteral("Use Show MIDI Out Port A"), ports);
    m_usePortA->hide(); // carried through load and apply, never shown
    pg->addWidget(new QLabel(QStringLiteral("MIDI Input Port:"), ports), 0, 0);
    pg->addWidget(m_mixerIn, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("MIDI Output Port:"), ports), 1, 0);
    pg->addWidget(m_mixerOut, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("Controller Mode:"), ports), 2, 0);
    pg->addWidget(m_mixerMode, 2, 1);
    pg->addWidget(m_respondAllInputs, 3, 0, 1, 2);

    auto *map = new QGroupBox(QStringLiteral("Generic Controller Map"), tab);
    auto *ml = new QGridLayout(map);
    ml->addWidget(new QLabel(QStringLiteral("Player Control:"), map), 0, 0);
    int col = 1;
    // Loops over the addresses of the members so that each new box is stored in its own one. They
    // take columns 1 to 4 and leave `col` at 5, which places the channel label and makes the
    // tables below span 6 columns.
    for (QCheckBox **box : { &m_sendFader, &m_sendPan, &m_sendMute, &m_sendSolo }) {
        *box = new QCheckBox(QStringLiteral("Send"), map);
        ml->addWidget(*box, 0, col++);
    }
    ml->addWidget(new QLabel(QStringLiteral("Channel: 01, 02"), map), 0, col);
    m_plyrEdit
        = grid(map,
               { QStringLiteral("Mixer Channel"), QStringLiteral("Fader CC"),
                 QStringLiteral("Pan CC"), QStringLiteral("Mute CC"), QStringLiteral("Mute Mode"),
                 QStringLiteral("Solo CC"), QStringLiteral("Solo Mode") },
               { 110, 65, 65, 65, 65, 65, 65 });
    m_plyrEdit->setObjectName(QStringLiteral("plyrEdit"));
    m_plyrEdit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_plyrEdit->horizontalHeader()->setSectionsMovable(false);
    ml->addWidget(m_plyrEdit, 1, 0, 1, col + 1);
    ml->addWidget(new QLabel(QStringLiteral("Master Control:"), map), 2, 0);
    ml->addWidget(new QLabel(QStringLiteral("Channel: 03"), map), 2, col);
    m_masterEdit = grid(
        map, { QStringLiteral("Command"), QStringLiteral("Control Value"), QStringLiteral("Mode") },
        { 345, 90, 65 });
    m_masterEdit->setObjectName(QStringLiteral("masterEdit"));
    m_masterEdit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ml->addWidget(m_masterEdit, 3, 0, 1, col + 1);

    // The controller map keeps its start-up defaults for the whole run: controller i for
    // element i, every mode absolute.
    m_plyrEdit->setRowCount(64);
    for (int n = 1; n <= 64; ++n) {
        // Players 33..64 repeat the controllers of 1..32 on the second channel. Player 40 gives i
        // = 39 % 32 = 7, so fader 7, pan 39, mute 71 and solo 103; the largest i, 31, gives solo
        // 127, the top of the controller range.
        const int i = (n - 1) % 32;
        const QStringList cells {
            QStringLiteral("Player %1 (CH: %2)").arg(n).arg(n <= 32 ? "01" : "02"),
            QString::number(i),
            QString::number(i + 32),
            QString::number(i + 64),
            QStringLiteral("Abs"),
            QString::number(i + 96),
            QStringLiteral("Abs")
        };
        for (int c = 0; c < cells.size(); ++c)
            m_plyrEdit->setItem(n - 1, c, fixedItem(cells[c]));
    }
    const char *commands[] = { "Master Level",
                               "Master Mute",
                               "Reset Mute",
                               "Reset Solo",
                               "Link Mixer to Cuelist",
                               "Restore Mixer Settings from Cuelist",
                               "Save Mixer Settings to Cuelist",
                               "Create Live Mixer Cue",
                               "GO Next Cue",
                               "Stop Current Action",
                               "Standby Previous",
                               "Standby Next",
                               "Send Current" };
    // The row count has to match the number of texts above, since the loop indexes `commands` by
    // row.
    m_masterEdit->setRowCount(13);
    for (int r = 0; r < 13; ++r) {
        m_masterEdit->setItem(r, 0, fixedItem(QLatin1String(commands[r])));
        m_masterEdit->setItem(r, 1, fixedItem(QString::number(r + 1)));
        m_masterEdit->setItem(r, 2, fixedItem(QStringLiteral("Abs")));
    }
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(ports);
    layout->addWidget(map, 1);
}

void MidiControllerMapWindow::Form_Load()
{
    // Makes systemPC_Click return at once while the widgets and the offset are being replaced.
    m_formLoading = true;
    const MidiControlMapping m
        = loadMidiControlMapping(input(), output(), document(), midiSettings());
    // Kept because values() has to hand back a complete mapping, and the positions it reads from
    // the boxes refer to these lists.
    m_deviceLists[0] = m.cueInList;
    m_deviceLists[1] = m.mtcInList;
    m_deviceLists[2] = m.mixerInList;
    m_deviceLists[3] = m.mixerOutList;
    // Taken from the same mapping as the cell texts, so that the offset and the program numbers on
    // show agree.
    m_pcDisplayOffset = m.pcDisplayOffset;
    showValues(m);
    m_formLoading = false;
}

void MidiControllerMapWindow::showValues(const MidiControlMapping &m)
{
    fill(m_midiinCombo, m.cueInList, m.cueIn);
    fill(m_midiinTCCombo, m.mtcInList, m.mtcIn);
    fill(m_mixerIn, m.mixerInList, m.mixerIn);
    fill(m_mixerOut, m.mixerOutList, m.mixerOut);
    fill(m_mixerMode, { QStringLiteral("Generic MIDI Controller") }, m.mixerMode);
    // Omni comes first, so the position equals the channel number: 0 is omni, 16 is channel 16.
    QStringList channels { QStringLiteral("omni") };
    for (int ch = 1; ch <= 16; ++ch)
        channels << QString::number(ch);
    fill(m_listencombo, channels, m.listenChannel);
    QStringList ids;
    // Two upper-case hex digits, with the position equal to the ID: 10 is shown as 0A, 127 as 7F.
    for (int id = 0; id < 128; ++id)
        ids << QString::number(id, 16).toUpper().rightJustified(2, u'0');
    fill(m_mscID, ids, m.mscId);
    (m.thru == 1 ? m_thruRecord : m.thru == 2 ? m_thruAll : m_thruOff)->setChecked(true);
    m_debounce->setText(m.debounceText);
    m_useDebounceTrigger->setChecked(m.useDebounceTrigger);
    m_systemPC->setChecked(m.systemPC);
    m_cuePC->setChecked(m.cuePC);
    m_respondAllInputs->setChecked(m.respondAllInputs);
    m_usePortA->setChecked(m.usePortA);
    m_sendFader->setChecked(m.sendFader);
    m_sendPan->setChecked(m.sendPan);
    m_sendMute->setChecked(m.sendMute);
    m_sendSolo->setChecked(m.sendSolo);
    // setText raises cellChanged; without the guard each loaded cell would go through commitCell
    // as if it had been typed.
    m_committing = true;
    for (int r = 0; r < kSystemCommandCount; ++r) {
        m_cueEdit->item(r, 1)->setText(m.noteCells[size_t(r)]);
        m_cueEdit->item(r, 2)->setText(m.pcCells[size_t(r)]);
    }
    m_committing = false;
}

// The counterpart of showValues: it reads the widgets as they stand and checks nothing, so the
// debounce text and the cells are passed on as text.
MidiControlMapping MidiControllerMapWindow::values() const
{
    MidiControlMapping m;
    m.cueInList = m_deviceLists[0];
    m.mtcInList = m_deviceLists[1];
    m.mixerInList = m_deviceLists[2];
    m.mixerOutList = m_deviceLists[3];
    m.cueIn = m_midiinCombo->currentIndex();
    m.mtcIn = m_midiinTCCombo->currentIndex();
    m.mixerIn = m_mixerIn->currentIndex();
    m.mixerOut = m_mixerOut->currentIndex();
    m.mixerMode = m_mixerMode->currentIndex();
    m.listenChannel = m_listencombo->currentIndex();
    m.mscId = m_mscID->currentIndex();
    // No button but the two tested here gives anything other than 0, so Off needs no test of its
    // own.
    m.thru = m_thruRecord->isChecked() ? 1 : m_thruAll->isChecked() ? 2 : 0;
    m.debounceText = m_debounce->text();
    m.useDebounceTrigger = m_useDebounceTrigger->isChecked();
    m.systemPC = m_systemPC->isChecked();
    m.cuePC = m_cuePC->isChecked();
    m.respondAllInputs = m_respondAllInputs->isChecked();
    m.usePortA = m_usePortA->isChecked();
    m.sendFader = m_sendFader->isChecked();
    m.sendPan = m_sendPan->isChecked();
    m.sendMute = m_sendMute->isChecked();
    m.sendSolo = m_sendSolo->isChecked();
    for (int r = 0; r < kSystemCommandCount; ++r) {
        m.noteCells[size_t(r)] = m_cueEdit->item(r, 1)->text();
        m.pcCells[size_t(r)] = m_cueEdit->item(r, 2)->text();
    }
    // The program cells can only be read together with the offset they are shown with, so it
    // travels in the same mapping.
    m.pcDisplayOffset = m_pcDisplayOffset;
    return m;
}

void MidiControllerMapWindow::commitCell(int row, int column)
{
    // Columns count from 1 here: 2 is the note and 3 the program change, while 1 is the fixed
    // command name. The guard also stops the setText below from calling this method again through
    // cellChanged.
    if (m_committing || column < 2 || column > 3)
        return;
    QTableWidgetItem *item = m_cueEdit->item(row - 1, column - 1);
    m_committing = true;
    item->setText(commitCommandCell(item->text(), column, m_pcDisplayOffset));
    m_committing = false;
}

// Shared by OK and Apply. When the mapping is refused it returns before anything is saved or
// reopened, and the widgets keep what the operator entered.
bool MidiControllerMapWindow::applyAndReopen()
{
    MidiControlMapping m = values();
    if (!applyMidiControlMapping(m, input(), document(), midiSettings()))
        return false;
    // The mapping is passed as a variable and its debounce text shown again, so the field displays
    // the text as it stands after applying.
    m_debounce->setText(m.debounceText);
    registrycontrols::saveMidiSettings();
    // The operator asks anew: a device still not there is said again.
    input().rearmReports();
    output().rearmReports();
    // Opening comes after applying, because openRemote reads the stored port setting. Show ports A
    // and B are not reopened here.
    input().MIDIINOpen();
    output().openRemote();
    return true;
}

bool MidiControllerMapWindow::buttonAccept_Click()
{
    // A refusal leaves the dialog open with its values, and a running capture goes on.
    if (!applyAndReopen())
        return false;
    // accept() does not pass through reject(), so the capture has to be ended here.
    stopCommandCapture();
    accept();
    return true;
}

bool MidiControllerMapWindow::buttonApply_Click()
{
    // Leaves the dialog open and does not end a running capture, unlike OK.
    return applyAndReopen();
}

void MidiControllerMapWindow::buttonCancel_Click()
{
    reject();
}

void MidiControllerMapWindow::reject()
{
    // Qt also calls reject() for the Escape key, so ending the capture here covers that as well as
    // the Cancel button.
    stopCommandCapture();
    QDialog::reject();
}

void MidiControllerMapWindow::closeEvent(QCloseEvent *event)
{
    // Closing by the window frame arrives here first; the capture ends before the dialog goes.
    stopCommandCapture();
    QDialog::closeEvent(event);
}

void MidiControllerMapWindow::systemPC_Click()
{
    if (m_formLoading)
        return;
    const bool zeroBased = m_systemPC->isChecked();
    // The new offset is set before the cells are converted, so values() returns the new offset
    // together with texts still in the old base. convertProgramColumn gets the direction as its
    // flag: true when numbering from 1 is now wanted.
    m_pcDisplayOffset = zeroBased ? 0 : 1;
    MidiControlMapping m = values();
    convertProgramColumn(m, !zeroBased);
    // The converted texts are final; the guard keeps commitCell from handling them a second time.
    m_committing = true;
    for (int r = 0; r < kSystemCommandCount; ++r)
        m_cueEdit->item(r, 2)->setText(m.pcCells[size_t(r)]);
    m_committing = false;
}

void MidiControllerMapWindow::cueEdit_CellDoubleClick(int row, int column)
{
    // Only the command name starts a capture. Rows count from 1, so the valid range is
    // 1..kSystemCommandCount.
    if (column != 1 || row < 1 || row > kSystemCommandCount)
        return;
    // A closed input would deliver no message to end the wait. A port just picked in the list
    // counts only after OK or Apply has opened it.
    if (input().MIDIInput1().state() == midi::MidiInputPort::Closed) {
        showMessage(PromptIcon::Critical, QStringLiteral("MIDI Capture"),
                    QStringLiteral("MIDI Input not active!\nAccept changes to Input Port if "
                                   "recently selected."));
        return;
    }
    m_label8->show();
    m_label9->setText(m_cueEdit->item(row - 1, 0)->text());
    m_label9->show();
    m_cancelCapture->show();
    // Disabled during the wait, so that no second capture can start and no cell can be edited
    // under the incoming message.
    m_cueEdit->setEnabled(false);
    m_captureRow = row;
    // The hook and the row are set before the capture is switched on, so the first message already
    // finds its target.
    input().hooks().captureMidiControl = [this](int kind, int number) {
        captureMidiControl(kind, number);
    };
    input().setMapCaptureActive(true);
}

bool MidiControllerMapWindow::capturing() const
{
    // MidiIn holds the state; the window keeps no copy that could differ from it.
    return input().mapCaptureActive();
}

void MidiControllerMapWindow::captureMidiControl(int kind, int number)
{
    // `kind` doubles as the column counted from 1: 2 is a note, 3 a program change. Other kinds
    // are ignored and the capture goes on waiting.
    if (kind != 2 && kind != 3)
        return;
    if (m_captureRow < 1 || m_captureRow > kSystemCommandCount)
        return;
    // Brings the received number to the base on show: program 4 appears as 5 with offset 1 and as
    // 4 with offset 0. Notes are left as received.
    if (kind == 3)
        number += m_pcDisplayOffset;
    m_committing = true;
    // Kind 2 fills table column 1 and kind 3 column 2; the other assignment of the row keeps its
    // text.
    m_cueEdit->item(m_captureRow - 1, kind - 1)->setText(QString::number(number));
    m_committing = false;
    // One accepted message ends the capture, so each assignment needs its own double-click.
    stopCommandCapture();
}

void MidiControllerMapWindow::cancelCapture_Click()
{
    stopCommandCapture();
}

void MidiControllerMapWindow::stopCommandCapture()
{
    // The constructor creates the labels and the button together, after the grid, so testing the
    // first covers all that is touched here.
    if (m_label8) {
        m_label8->hide();
        m_label9->hide();
        m_cancelCapture->hide();
        m_cueEdit->setEnabled(true);
    }
    // Only switches the capture off. The hook stays set until the next double-click replaces it or
    // the destructor clears it.
    input().setMapCaptureActive(false);
}

} // namespace kvx

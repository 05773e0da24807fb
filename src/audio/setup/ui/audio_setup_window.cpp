/*
 * Builds the modal set-up dialog and passes its edits to AudioSetup, which holds the values.
 * Driver, device, list, bus and name changes go to it as they happen, and the grids are then
 * redrawn from what it holds. The fade times, check boxes and editor path live in their controls
 * until onClose() copies them. m_filling marks changes made by the code, so the combo box handlers
 * don't take them for the user's. Only a successful AudioSetup::close() lets the window go.
 */
#include "audio/setup/ui/audio_setup_window.h"

#include "audio/setup/audio_setup.h"
#include "audio/setup/ui/wrapped_label.h"
#include "platform/ui/prompter.h"
#include "widgets/editable_grid.h"
#include "widgets/typed_key.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace kvx {

namespace {

// Grid columns count from 1. The order must match the columns added in busTab() and the cells
// written in showBuses(): Output is 5 in all three.
enum BusColumn { Id = 1, BusName, LeftName, RightName, Output, WinIndex, Loaded };
constexpr int kGroupColumn = 3; // "1".."4" are columns 3..6, "Dyn" column 7

// The driver and device lists pass over a driver that fails: the lists show what it gave.
template<typename Step> void ignoringFailure(Step step)
{
    // Swallows std::exception only, so the code after the call still refreshes the display; other
    // thrown types pass through.
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace

AudioSetupWindow::AudioSetupWindow(AudioSetup &setup, QWidget *parent)
    : QDialog(parent)
    , m_setup(setup)
{
    setWindowTitle(QStringLiteral("Audio Setup"));
    setModal(true);
    m_tabs = new QTabWidget;
    // The tabs have to be built in this order: advancedTab() fills every list and sets up both
    // fade boxes, and the default level list and m_fadeTime are made by playerTab().
    m_tabs->addTab(busTab(), QStringLiteral("Bus Setup"));
    m_tabs->addTab(playerTab(), QStringLiteral("Player Setup"));
    m_tabs->addTab(advancedTab(), QStringLiteral("Advanced Settings"));
    m_close = new QPushButton(QStringLiteral("CLOSE"));
    connect(m_close, &QPushButton::clicked, this, &AudioSetupWindow::onClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // The controls show the core's values, loaded before the window is made.
    m_filling = true;
    // With m_filling set, selecting the current entries doesn't call setDriver(), setDevice() or
    // setSelection() with values that came from there.
    m_driver->setCurrentIndex(m_setup.driver());
    fillDevices();
    for (int l = 0; l < AudioSetup::ListCount; ++l)
        m_lists[l]->setCurrentIndex(m_setup.selection(AudioSetup::List(l)));
    m_fadeTime->setText(m_setup.fadeTimeText);
    m_mixerFadeTime->setText(m_setup.mixerFadeTimeText);
    m_freeSync->setChecked(m_setup.freeSync);
    m_useSync->setChecked(m_setup.useSync);
    m_multiThread->setChecked(m_setup.multipleThread);
    m_checkSample->setChecked(m_setup.checkSampleRate);
    m_createCopy->setChecked(m_setup.createCopy);
    m_editorPath->setText(m_setup.externalEditorPath);
    (m_setup.useCustomNames ? m_customNames : m_defaultNames)->setChecked(true);
    m_filling = false;
    // The grids are filled last, once the radio buttons are set and the device list is loaded.
    showBuses();
    showNames();
    // Wide enough for every column of the bus list, headers in full.
    resize(830, 600);
}

QWidget *AudioSetupWindow::busTab()
{
    // Made without a parent: the layouts hand the controls to the page, and addTab() hands the
    // page to the tab widget.
    auto *page = new QWidget;
    auto *form = new QFormLayout;
    m_driver = new QComboBox;
    // Filled before its handler is connected, because adding the first item to an empty combo box
    // already changes the index.
    m_driver->addItems(AudioSetup::driverNames());
    m_device = new QComboBox;
    form->addRow(QStringLiteral("Audio Driver:"), m_driver);
    // A JACK server started or a card plugged in while the program runs: looked for again.
    auto *deviceRow = new QHBoxLayout;
    deviceRow->addWidget(m_device, 1);
    auto *refresh = new QPushButton(QStringLiteral("Refresh"));
    refresh->setObjectName(QStringLiteral("refreshDevices"));
    refresh->setToolTip(QStringLiteral("Look for the audio devices again (a JACK server started "
                                       "since, a sound card plugged in)"));
    // Push buttons in a QDialog are auto-default, so Enter in a text box could otherwise start a
    // device search.
    refresh->setAutoDefault(false);
    deviceRow->addWidget(refresh);
    form->addRow(QStringLiteral("Device:"), deviceRow);
    // The search comes first, then the device list, then the buses, so that both displays show its
    // result.
    connect(refresh, &QPushButton::clicked, this, [this] {
        m_setup.refreshDevices();
        fillDevices();
        showBuses();
    });
    // An index below 0 means that the box has no selection, as after clear(). A driver change
    // brings another device list, so that is refilled before the buses are shown.
    connect(m_driver, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        ignoringFailure([&] { m_setup.setDriver(index); });
        fillDevices();
        showBuses();
    });
    connect(m_device, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        // The bus grid is redrawn even when setDevice() throws, so it shows the state the set-up
        // was left in.
        ignoringFailure([&] { m_setup.setDevice(index); });
        showBuses();
    });

    m_busList = new EditableGrid;
    m_busList->setObjectName(QStringLiteral("liveOutputLV"));
    const struct
    {
        const char *key;
        const char *header;
        int width;
    } columns[] = { { "ID", "ID", 30 },
                    { "BusName", "Bus Name", 110 },
                    { "OutL", "Out Name L", 100 },
                    { "OutR", "Out Name R", 100 },
                    { "Output", "Output Device/Channel Pair", 280 },
                    { "winIndex", "winIndex", 60 },
                    { "Loaded", "Loaded Position", 95 } };
    for (const auto &c : columns)
        m_busList->addColumn(QLatin1String(c.key), QLatin1String(c.header), c.width);
    // One editor serves all editable cells of this grid. It belongs to the grid and stays hidden
    // until busEditRequested() passes it to startEdit().
    m_editBox = new QLineEdit(m_busList);
    m_editBox->hide();
    connect(m_busList, &EditableGrid::editRequested, this,
            [this](int row, int column, const QString &) { busEditRequested(row, column); });
    // The text is read from the shared editor, and `column` tells which of the three names it
    // belongs to. The redraw afterwards shows the name the bus list holds, whatever it made of the
    // text.
    connect(m_busList, &EditableGrid::commitRequested, this, [this](int row, int column) {
        BusList &buses = m_setup.buses();
        const QString text = m_editBox->text();
        if (column == BusName)
            buses.renameBus(row, text);
        else if (column == LeftName)
            buses.setLeftName(row, text);
        else if (column == RightName)
            buses.setRightName(row, text);
        showBuses();
    });
    // A click on the output cell opens a menu, since outputs are picked from a list and not typed.
    connect(m_busList, &EditableGrid::cellClicked1, this, [this](int row, int column) {
        if (column == Output)
            openChannelMenu(row);
    });

    auto *add = new QPushButton(QStringLiteral("Add Bus (+)"));
    auto *remove = new QPushButton(QStringLiteral("Remove Bus (-)"));
    auto *clear = new QPushButton(QStringLiteral("Clear Patch (X)"));
    connect(add, &QPushButton::clicked, this, [this] {
        m_setup.addBus();
        showBuses();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // The selected row doubles as the bus position, because showBuses() puts bus r in row r.
        m_setup.removeBus(m_busList->selectedRow());
        showBuses();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        // Empties the bus list in the set-up; the redraw then leaves the grid without rows.
        m_setup.buses().clear();
        showBuses();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(m_busList);
    layout->addLayout(buttons);
    return page;
}

QWidget *AudioSetupWindow::playerTab()
{
    auto *page = new QWidget;
    auto *defaults = new QGroupBox(QStringLiteral("Player Defaults"));
    auto *form = new QFormLayout(defaults);
    // Only created here. Its items and its handler are added in advancedTab(), together with those
    // of the other lists.
    m_lists[AudioSetup::PlayerLevel] = new QComboBox;
    m_fadeTime = new QLineEdit;
    m_fadeTime->setObjectName(QStringLiteral("audiosetFadeTime"));
    m_freeSync = new QCheckBox(QStringLiteral("FreeSync (Faster Response)"));
    form->addRow(QStringLiteral("Default Level:"), m_lists[AudioSetup::PlayerLevel]);
    form->addRow(QStringLiteral("Default Fade Time (secs):"), m_fadeTime);
    form->addRow(m_freeSync);

    auto *namesBox = new QGroupBox(QStringLiteral("Player Names and Visibility Groups"));
    auto *names = new QVBoxLayout(namesBox);
    names->addWidget(wrappedLabel(QStringLiteral(
        "Custom Names can be used to identify WavPlayers in a more logical manner than simply "
        "\"Player 1\" or \"Player 6\".")));
    names->addWidget(wrappedLabel(QStringLiteral(
        "Use custom names to help mark players as dropzones for certain instrument parts in a "
        "multitrack music cue for example, and when combined with Player Default Routing, "
        "Timeline and the Live Mixer, provides a fast and efficient method of programming, "
        "editing and adjusting complex cue parts. Assign a Player to a Visibility Group (1-4) "
        "to show/hide in the WavPlayer Overview window, or make Dynamic (Dyn) to only show "
        "when playing to reduce screen space.")));
    // The column order gives the numbers used below: 1 player, 2 name, 3..6 the groups, 7 dynamic.
    // Row p belongs to player p.
    m_names = new EditableGrid;
    m_names->setObjectName(QStringLiteral("namesGrid"));
    m_names->addColumn(QStringLiteral("Player"), QStringLiteral("Player"), 60);
    m_names->addColumn(QStringLiteral("Name"), QStringLiteral("Custom Player Name"), 130);
    for (int g = 1; g <= 4; ++g)
        m_names->addColumn(QStringLiteral("G%1").arg(g), QString::number(g), 30);
    m_names->addColumn(QStringLiteral("Dynamic"), QStringLiteral("Dyn"), 40);
    m_nameEdit = new QLineEdit(m_names);
    m_nameEdit->hide();
    connect(m_names, &EditableGrid::editRequested, this, &AudioSetupWindow::namesEditRequested);
    connect(m_names, &EditableGrid::commitRequested, this, [this](int row, int column) {
        // Checked again at commit, so an edit that ends after a switch to default names is
        // dropped.
        if (column == 2 && m_customNames->isChecked()) {
            m_setup.names().setName(row, m_nameEdit->text());
            m_names->setCellText(row, 2, m_nameEdit->text());
        }
    });
    connect(m_names, &EditableGrid::cellClicked1, this, [this](int row, int column) {
        if (column >= kGroupColumn && column <= kGroupColumn + 4) {
            // Column 5 gives group 5 - 2 = 3, and column 7 gives kDynamic. A player has one group
            // number, so a click replaces the former choice, and all five marks of the row are
            // redrawn.
            const int group = column == kGroupColumn + 4 ? PlayerNames::kDynamic : column - 2;
            m_setup.names().setGroup(row, group);
            showGroupIcons(row);
        }
    });
    m_customNames = new QRadioButton(QStringLiteral("Use Custom Names"));
    m_defaultNames = new QRadioButton(QStringLiteral("Use Default Names"));
    // Also runs when the constructor checks this button. That does no harm: the value written is
    // the one just read, and the grid has no rows yet. Later it recolours the names without
    // changing them.
    connect(m_customNames, &QRadioButton::toggled, this, [this](bool on) {
        m_setup.useCustomNames = on;
        for (int p = 1; p <= m_names->rows(); ++p)
            m_names->setCellColour(p, 2, nameColour());
    });
    auto *clearNames = new QPushButton(QStringLiteral("Clear Custom Names"));
    auto *resetGroups = new QPushButton(QStringLiteral("Reset Visibility Groups"));
    // Clears the names whichever radio button is on; whether they are in use does not change.
    connect(clearNames, &QPushButton::clicked, this, [this] {
        m_setup.names().clearCustomNames();
        showNames();
    });
    connect(resetGroups, &QPushButton::clicked, this, [this] {
        m_setup.resetVisibilityGroups();
        showNames();
    });
    auto *options = new QHBoxLayout;
    options->addWidget(m_customNames);
    options->addWidget(m_defaultNames);
    options->addStretch();
    options->addWidget(clearNames);
    options->addWidget(resetGroups);
    names->addWidget(m_names);
    names->addLayout(options);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(defaults);
    // The stretch gives the spare height to the names grid rather than to the defaults above it.
    layout->addWidget(namesBox, 1);
    return page;
}

QWidget *AudioSetupWindow::advancedTab()
{
    auto *page = new QWidget;
    auto *optimization = new QGroupBox(QStringLiteral("Optimization"));
    auto *form = new QFormLayout(optimization);
    const struct
    {
        AudioSetup::List list;
        const char *label;
        QFormLayout **into;
    } lists[] = { { AudioSetup::SampleRate, "Audio System Sample Rate:", &form },
                  { AudioSetup::BufferSize, "DS Playback Buffer Size:", &form },
                  { AudioSetup::AsioBuffer, "Preferred ASIO Buffer Size:", &form },
                  { AudioSetup::FileBuffer, "File Pre-Read Buffer Size:", &form } };
    // Each combo box is stored under its List value, which is how the constructor and the loop
    // below find it again.
    for (const auto &l : lists) {
        m_lists[l.list] = new QComboBox;
        form->addRow(QLatin1String(l.label), m_lists[l.list]);
    }
    m_useSync = new QCheckBox(QStringLiteral("DS Use Software Sync Buffer (Keep Driver Awake)"));
    m_multiThread = new QCheckBox(QStringLiteral("Enable Multi-Thread ASIO support"));
    form->addRow(m_useSync);
    form->addRow(m_multiThread);
    form->addRow(
        wrappedLabel(QStringLiteral("Note: Many ASIO drivers will only allow buffer size to "
                                    "be set via the dedicated driver control panel.")));
    form->addRow(wrappedLabel(QStringLiteral("Changes to these settings may require a restart of "
                                             "KVX. Check soundcard control panel for status.")));

    auto *optionsBox = new QGroupBox(QStringLiteral("Options"));
    auto *options = new QFormLayout(optionsBox);
    m_lists[AudioSetup::CancelLoop] = new QComboBox;
    m_lists[AudioSetup::XFadeCurve] = new QComboBox;
    m_mixerFadeTime = new QLineEdit;
    m_mixerFadeTime->setObjectName(QStringLiteral("audiosetMixerFadeTime"));
    m_checkSample = new QCheckBox(QStringLiteral(
        "Warn when adding files with differing sample rate to KVX global sample rate"));
    options->addRow(QStringLiteral("Cancel Loop Behaviour:"), m_lists[AudioSetup::CancelLoop]);
    options->addRow(QStringLiteral("Group X-Fade Curve:"), m_lists[AudioSetup::XFadeCurve]);
    options->addRow(QStringLiteral("Default Live Mixer Fade Cue Time (secs):"), m_mixerFadeTime);
    options->addRow(m_checkSample);

    auto *editorBox = new QGroupBox(QStringLiteral("External Editor"));
    auto *editor = new QVBoxLayout(editorBox);
    editor->addWidget(new QLabel(QStringLiteral("Program File Path to External Wave Editor:")));
    auto *pathRow = new QHBoxLayout;
    m_editorPath = new QLineEdit;
    auto *choose = new QPushButton(QStringLiteral("..."));
    choose->setFixedWidth(30);
    // The chosen path only goes into the text box; onClose() passes it on. An empty result, as
    // from a cancelled dialog, keeps the old path.
    connect(choose, &QPushButton::clicked, this, [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Choose External Editor...");
        request.directory = m_editorPath->text();
        const QString path = prompter().fileDialog(request);
        if (!path.isEmpty())
            m_editorPath->setText(path);
    });
    pathRow->addWidget(m_editorPath);
    pathRow->addWidget(choose);
    editor->addLayout(pathRow);
    m_createCopy = new QCheckBox(QStringLiteral(
        "Create copy of file and append 'Edit' to filename on first opening in editor"));
    editor->addWidget(m_createCopy);

    // Runs over every List value, so each combo box must exist by now, including the one from
    // playerTab(). Items go in before the connection, so filling them calls no handler.
    for (int l = 0; l < AudioSetup::ListCount; ++l) {
        m_lists[l]->addItems(AudioSetup::listItems(AudioSetup::List(l)));
        // `l` is captured by value, as each handler has to keep its own list number after the loop
        // has moved on.
        connect(m_lists[l], &QComboBox::currentIndexChanged, this, [this, l](int index) {
            if (!m_filling)
                m_setup.setSelection(AudioSetup::List(l), index);
        });
    }
    // Both fade boxes get the same two checks: eventFilter() judges each key as it is typed, and
    // the finished text is normalised when the edit ends.
    for (QLineEdit *box : { m_fadeTime, m_mixerFadeTime }) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::editingFinished, this,
                [box] { box->setText(AudioSetup::normalisedFadeText(box->text())); });
    }

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(optimization);
    layout->addWidget(optionsBox);
    layout->addWidget(editorBox);
    layout->addStretch();
    return page;
}

// Returning true swallows the key before the box sees it, so a refused character never appears.
bool AudioSetupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_fadeTime || watched == m_mixerFadeTime)
        && event->type() == QEvent::KeyPress) {
        const QChar c = typedChar(static_cast<QKeyEvent *>(event));
        // A key that types no character, such as an arrow, goes through to the box.
        if (c.isNull())
            return false;
        const auto *box = static_cast<QLineEdit *>(watched);
        // The decision depends on the text already there as well as the new character. Backspace
        // arrives as a character too and is marked by the last argument.
        return !AudioSetup::acceptsKey(box->text(), c, c == QLatin1Char('\b'));
    }
    return QDialog::eventFilter(watched, event);
}

void AudioSetupWindow::fillDevices()
{
    // The old flag is kept and put back, because the constructor calls this while it is still
    // filling. Setting it to false here would let the selections that follow reach the handlers.
    const bool filling = m_filling;
    m_filling = true;
    // Clearing and refilling both change the index. Without the flag, the device handler would
    // call setDevice() with the first item before the real device is selected.
    m_device->clear();
    m_device->addItems(m_setup.deviceItems());
    m_device->setCurrentIndex(m_setup.device());
    m_filling = filling;
}

void AudioSetupWindow::showBuses()
{
    const BusList &buses = m_setup.buses();
    // Read before the rows are dropped, since emptying the grid would lose it.
    const int selected = m_busList->selectedRow();
    m_busList->setRowCount(0);
    for (int r = 1; r <= buses.rowCount(); ++r) {
        const BusList::Row &row = buses.row(r);
        m_busList->appendRow();
        // In column order. The array counts from 0 and the grid from 1, hence c + 1 below.
        const QString cells[] = { QString::number(r),
                                  row.busName,
                                  row.leftName,
                                  row.rightName,
                                  row.outputText,
                                  QString::number(row.deviceNumber),
                                  QString::number(row.loadedPosition) };
        for (int c = 0; c < 7; ++c)
            m_busList->setCellText(r, c + 1, cells[c]);
    }
    // Keeps the selection near its place: with row 6 selected and the last of 6 buses removed, row
    // 5 is selected. With no buses left it asks for row 0.
    m_busList->selectRow1(std::min(selected, buses.rowCount()));
}

void AudioSetupWindow::showNames()
{
    const PlayerNames &names = m_setup.names();
    // The rows are built once, on the first call; later calls only rewrite the cells.
    if (m_names->rows() != PlayerNames::kPlayers) {
        m_names->setRowCount(0);
        for (int p = 1; p <= PlayerNames::kPlayers; ++p)
            m_names->appendRow();
    }
    const QColor colour = nameColour();
    for (int p = 1; p <= PlayerNames::kPlayers; ++p) {
        m_names->setCellText(p, 1, QString::number(p));
        m_names->setCellText(p, 2, names.name(p));
        m_names->setCellColour(p, 2, colour);
        showGroupIcons(p);
    }
}

QColor AudioSetupWindow::nameColour() const
{
    // Names in use read as plain text; names kept but not in use are greyed. The palette's
    // colours, not fixed black, so the names stay readable on a dark theme.
    return m_setup.useCustomNames ? palette().color(QPalette::Text)
                                  : palette().color(QPalette::Disabled, QPalette::Text);
}

void AudioSetupWindow::showGroupIcons(int player)
{
    const int group = m_setup.names().group(player);
    // Sets all five cells, not just the new one, so that the former mark goes away. Group 0
    // matches none of 1..4 and leaves only the Dyn cell checked.
    for (int g = 1; g <= 4; ++g)
        m_names->setCellChecked(player, kGroupColumn + g - 1, group == g);
    m_names->setCellChecked(player, kGroupColumn + 4, group == PlayerNames::kDynamic);
}

void AudioSetupWindow::busEditRequested(int row, int column)
{
    // Only the three name columns can be typed in; the number, output, winIndex and loaded
    // position are for display.
    if (column < BusName || column > RightName)
        return;
    // The editor gets its text before it opens, and selecting it afterwards lets the first key
    // replace the old name.
    m_editBox->setText(m_busList->cellText(row, column));
    m_busList->startEdit(row, column, m_editBox);
    m_editBox->selectAll();
}

void AudioSetupWindow::namesEditRequested(int row, int column, const QString &typed)
{
    // Names are locked while default names are in use, so the greyed entries can't be changed by
    // accident.
    if (column != 2 || !m_customNames->isChecked())
        return;
    // A null `typed` means that the edit was opened without a character, so the present name is
    // offered, fully selected. Otherwise the typed text replaces it: typing V on a cell with Piano
    // starts the editor with V.
    m_nameEdit->setText(typed.isNull() ? m_names->cellText(row, 2) : typed);
    m_names->startEdit(row, column, m_nameEdit);
    if (typed.isNull())
        m_nameEdit->selectAll();
    else
        m_nameEdit->end(false);
}

QStringList AudioSetupWindow::channelMenuItems() const
{
    return m_setup.channelItems();
}

void AudioSetupWindow::chooseChannel(int row, int item)
{
    // `item` counts from 0 in the order of channelMenuItems(), while `row` counts from 1.
    m_setup.chooseOutput(row, item);
    showBuses();
}

void AudioSetupWindow::openChannelMenu(int row)
{
    QMenu menu(this);
    QAction *heading = menu.addAction(QStringLiteral("Available Outputs"));
    // The heading is disabled and carries no data, so it can't be taken for an output.
    heading->setEnabled(false);
    menu.addSeparator();
    const QStringList items = channelMenuItems();
    // The position in the list travels as the action's data, so two outputs with the same text
    // stay distinct.
    for (int i = 0; i < items.size(); ++i)
        menu.addAction(items[i])->setData(i);
    // exec() blocks until the menu closes and returns null when nothing was picked; the bus then
    // keeps its output.
    if (QAction *chosen = menu.exec(QCursor::pos()); chosen && chosen->data().isValid())
        chooseChannel(row, chosen->data().toInt());
}

void AudioSetupWindow::onClose()
{
    // Open cell edits are ended first, so no editor is still active when the set-up closes.
    m_busList->endEdit();
    m_names->endEdit();
    // These values have no handler that stores them while the window is open, so they must be
    // copied before close() runs.
    m_setup.fadeTimeText = m_fadeTime->text();
    m_setup.mixerFadeTimeText = m_mixerFadeTime->text();
    m_setup.freeSync = m_freeSync->isChecked();
    m_setup.useSync = m_useSync->isChecked();
    m_setup.multipleThread = m_multiThread->isChecked();
    m_setup.checkSampleRate = m_checkSample->isChecked();
    m_setup.createCopy = m_createCopy->isChecked();
    m_setup.externalEditorPath = m_editorPath->text();
    // When close() returns false the window stays open with its contents, and the user can correct
    // them and press CLOSE again.
    if (!m_setup.close())
        return;
    // Set before accept(), so that reject() and closeEvent() stop holding the window open.
    m_closing = true;
    accept();
}

void AudioSetupWindow::reject()
{
    // QDialog calls this for Escape; until CLOSE has succeeded, the key does nothing.
    if (m_closing)
        QDialog::reject();
}

void AudioSetupWindow::closeEvent(QCloseEvent *event)
{
    // Only CLOSE applies the set-up, so the close box leaves the window open.
    if (!m_closing)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace kvx

/*
 * Builds the option tabs and the progress strip of the media window, carries settings between the
 * show and the widgets, and hands the operator's copy and export requests to MediaActions.
 * loadMediaOptions fills the widgets and storeMediaOptions writes them back, while the import
 * format and the cues' export rules go into the show as soon as they are picked. runJob copies on
 * a worker thread and holds its caller in a local event loop. While it does, m_job is set, and the
 * update and export buttons cancel that job instead of starting another.
 */
#include "media/ui/media_options_tabs.h"

#include "widgets/contrast.h"

#include "show/show_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace kvx {

namespace {

// Display text for an empty folder; storeMediaOptions does not read the field back, so it cannot
// end up in the show.
const QString kNoLocation = QStringLiteral("<No Location Set>");

// Only -1, the value flag() writes, counts as set; a stored 1 reads as off here.
bool ticked(int16_t v)
{
    return v == -1;
}

int16_t flag(const QCheckBox *box)
{
    return box->isChecked() ? -1 : 0;
}

// Text on the grid's rows and alternate rows reads with this margin over the least contrast.
constexpr double kGridContrast = 5.0;

} // namespace

// The cue grid: it tells of every press of a mouse button after it has moved the selection
// for that press, so the rule menu acts on the rows the operator sees selected.
class MediaOptionsTabs::RuleGrid : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    // Row and column are both -1 when the press lands beside the cells.
    std::function<void(int row, int column, const QPoint &global)> pressed;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The base class goes first because it updates the selection that the callback's menu then
        // acts on.
        QTableWidget::mousePressEvent(event);
        // The event's position is relative to the viewport, which is what indexAt expects; the
        // callback gets the global position because a menu opens in screen coordinates.
        const QModelIndex at = indexAt(event->position().toPoint());
        if (pressed)
            pressed(at.isValid() ? at.row() : -1, at.isValid() ? at.column() : -1,
                    event->globalPosition().toPoint());
    }
};

// Builds every widget up front and reads no setting from the show; loadMediaOptions and
// fillRuleGrid bring the values. The two tabs and the progress strip start as children of the
// owner, which places them in its own layout.
MediaOptionsTabs::MediaOptionsTabs(ShowData &show, MediaActions &actions, QWidget *owner)
    : QObject(owner)
    , m_show(show)
    , m_actions(actions)
    , m_owner(owner)
{
    // --- Media Management
    m_management = new QWidget(owner);
    auto *import = new QGroupBox(QStringLiteral("Import Options"), m_management);
    m_importType = new QComboBox(import);
    m_importType->addItems({ QStringLiteral("16-bit PCM WAV"), QStringLiteral("24-bit PCM WAV"),
                             QStringLiteral("32-bit PCM WAV"),
                             QStringLiteral("32-bit float WAV") });
    // activated is emitted for the operator's choice and not for setCurrentIndex, so loading
    // writes nothing back. The item's index is the stored value, 0 for 16-bit PCM up to 3 for
    // 32-bit float, so the order of the items must stay.
    connect(m_importType, &QComboBox::activated, this,
            [this](int index) { m_show.showMediaSettings.importConvertType = int16_t(index); });
    // Stands only until loadMediaOptions puts the system's rate here.
    m_sampleRate = new QLabel(QStringLiteral("48000Hz"), import);
    m_convertNonWave
        = new QCheckBox(QStringLiteral("Automatically convert and import non-wav files"), import);
    m_convertRate = new QCheckBox(QStringLiteral("Automatically convert and import wav files "
                                                 "which do not match current system sample rate"),
                                  import);
    m_hideImport = new QCheckBox(QStringLiteral("Don't show the Player Import Dialogue when "
                                                "importing from Windows Explorer"),
                                 import);
    auto *importLayout = new QGridLayout(import);
    importLayout->addWidget(m_importType, 0, 0);
    importLayout->addWidget(
        new QLabel(QStringLiteral("Sample Rate (Follows Audio Setup):"), import), 0, 1);
    importLayout->addWidget(m_sampleRate, 0, 2);
    importLayout->addWidget(m_convertNonWave, 1, 0, 1, 3);
    importLayout->addWidget(m_convertRate, 2, 0, 1, 3);
    importLayout->addWidget(m_hideImport, 3, 0, 1, 3);

    auto *files = new QGroupBox(QStringLiteral("File Management"), m_management);
    m_location = new QLineEdit(files);
    // The path changes through "Change..." or an action, after which showLocation refreshes the
    // text; typing would bypass both.
    m_location->setReadOnly(true);
    auto *change = new QPushButton(QStringLiteral("Change..."), files);
    connect(change, &QPushButton::clicked, this, [this] { buttonChangeMedia_Click(); });
    m_updateButton = new QPushButton(QStringLiteral("Update Media Folder"), files);
    connect(m_updateButton, &QPushButton::clicked, this, [this] { updateFolder_Click(); });
    auto *load = new QPushButton(QStringLiteral("Load from Existing Media Folder"), files);
    connect(load, &QPushButton::clicked, this, [this] { LoadFolder_Click(); });
    m_convertCopy = new QCheckBox(QStringLiteral("Convert files which do not match current "
                                                 "system sample rate and import format"),
                                  files);
    m_updateCues = new QCheckBox(
        QStringLiteral("Update WavPlayer cue entries with new file location"), files);
    m_overwrite = new QCheckBox(QStringLiteral("Overwrite existing files"), files);
    auto *filesLayout = new QGridLayout(files);
    filesLayout->addWidget(new QLabel(QStringLiteral("Media Folder Path:"), files), 0, 0);
    filesLayout->addWidget(m_location, 0, 1);
    filesLayout->addWidget(change, 0, 2);
    filesLayout->addWidget(m_convertCopy, 1, 0, 1, 3);
    filesLayout->addWidget(m_updateCues, 2, 0, 1, 3);
    filesLayout->addWidget(m_overwrite, 3, 0, 1, 3);
    filesLayout->addWidget(m_updateButton, 4, 0);
    filesLayout->addWidget(load, 4, 1);
    auto *management = new QVBoxLayout(m_management);
    management->addWidget(import);
    management->addWidget(files);
    management->addStretch(1);

    // --- Export Show
    m_export = new QWidget(owner);
    m_useRules = new QCheckBox(QStringLiteral("Specify a subfolder for the media exported from "
                                              "each cue based on the selected rule below:"),
                               m_export);
    // clicked follows the operator's press only, so loadMediaOptions has to call
    // enableRuleControls itself after setChecked.
    connect(m_useRules, &QCheckBox::clicked, this, [this](bool on) { enableRuleControls(on); });
    m_grid = new RuleGrid(m_export);
    m_grid->setObjectName(QStringLiteral("grdCuelist"));
    m_grid->setColumnCount(5);
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Cue"), QStringLiteral("Description"),
                                        QStringLiteral("Export Rule"), QString(), QString() });
    m_grid->setColumnWidth(0, 80);
    m_grid->setColumnWidth(1, 335);
    m_grid->setColumnWidth(2, 180);
    // The hidden columns keep the cue's index in cueArray (3) and its rule number (4) as text.
    // applyRuleToSelection finds the record through column 3, since the cue number on show is not
    // an index.
    m_grid->hideColumn(3);
    m_grid->hideColumn(4);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // applyRuleToSelection uses selectedRows(), which returns only rows selected in full, so
    // selecting by single cells would leave it with nothing.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setFocusPolicy(Qt::NoFocus); // no focus rectangle
    m_grid->setShowGrid(true);
    // Styles draw grid lines in a shade of their own; these are mid grey in either theme.
    m_grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(128, 128, 128); }"));
    m_grid->setAlternatingRowColors(true);
    m_grid->pressed = [this](int row, int column, const QPoint &global) {
        gridPressed(row, column, global);
    };
    applyGridColours();
    auto *customs = new QHBoxLayout;
    // Characters no folder name may hold are refused as they are typed.
    const QRegularExpression allowed(QStringLiteral("[^\\\\/:*?\"<>|]*"));
    const char *const labels[] = { "Custom 1:", "2:", "3:", "4:" };
    // Index i stands for custom folder i + 1, the same order in which loading, storing and
    // exportChoice use the array.
    for (size_t i = 0; i < 4; ++i) {
        m_custom[i] = new QLineEdit(m_export);
        // The pattern must match the whole text: "Act 1" is accepted, while in "Act/1" the slash
        // is refused as it is typed. An empty field is valid too.
        m_custom[i]->setValidator(new QRegularExpressionValidator(allowed, m_custom[i]));
        customs->addWidget(new QLabel(QLatin1String(labels[i]), m_export));
        customs->addWidget(m_custom[i]);
    }
    m_updateExport = new QCheckBox(
        QStringLiteral("Update WavPlayer cue entries with new file location"), m_export);
    m_convertExport = new QCheckBox(QStringLiteral("Convert files which do not match current "
                                                   "system sample rate and import format"),
                                    m_export);
    m_overwriteExport = new QCheckBox(QStringLiteral("Overwrite existing files"), m_export);
    m_saveShowExport
        = new QCheckBox(QStringLiteral("Save a copy of the show file in new folder"), m_export);
    m_copyButton = new QPushButton(QStringLiteral("Export Show Media to New Folder"), m_export);
    connect(m_copyButton, &QPushButton::clicked, this, [this] { CopyFolder_Click(); });
    m_cueButton = new QPushButton(QStringLiteral("Export Selected Cue to New Folder"), m_export);
    connect(m_cueButton, &QPushButton::clicked, this, [this] { exportCueFolder_Click(); });
    auto *exportLayout = new QVBoxLayout(m_export);
    auto *destination = new QGroupBox(QStringLiteral("Export Destination"), m_export);
    auto *destinationLayout = new QVBoxLayout(destination);
    destinationLayout->addWidget(m_useRules);
    destinationLayout->addWidget(m_grid, 1);
    destinationLayout->addLayout(customs);
    exportLayout->addWidget(destination, 1);
    for (QCheckBox *w : { m_overwriteExport, m_updateExport, m_convertExport, m_saveShowExport })
        exportLayout->addWidget(w);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_copyButton);
    buttons->addWidget(m_cueButton);
    exportLayout->addLayout(buttons);

    // --- progress below the tabs
    m_progressArea = new QWidget(owner);
    m_progress = new QProgressBar(m_progressArea);
    m_copyStatus = new QLabel(QStringLiteral("Copying:"), m_progressArea);
    m_currentFile
        = new QLabel(QStringLiteral("File that is currently being processed"), m_progressArea);
    auto *progress = new QHBoxLayout(m_progressArea);
    progress->addWidget(m_copyStatus);
    progress->addWidget(m_progress, 1);
    progress->addWidget(m_currentFile, 2);
    // Out of sight until runJob shows it, and hidden again when the job ends.
    m_progressArea->hide();
}

// RuleGrid is defined in this source file only, so its conversion to the base class has to happen
// here.
QTableWidget *MediaOptionsTabs::ruleGrid() const
{
    return m_grid;
}

// Reads the folder from the show on every call, so it is to be called after whatever may have
// changed it. A path that names a file instead of a folder also turns red, while the placeholder
// for an empty one stays in the normal colour.
void MediaOptionsTabs::showLocation()
{
    const QString folder = m_show.mediaLocation;
    m_location->setText(folder.isEmpty() ? kNoLocation : folder);
    QPalette p = m_location->palette();
    // Red for a folder that is not there, black otherwise; readable on the dark theme's face.
    const QColor colour
        = !folder.isEmpty() && !QFileInfo(folder).isDir() ? QColor(255, 0, 0) : QColor(0, 0, 0);
    // The colour is worked out from the field's background each time, so an earlier red does not
    // carry over once the folder exists.
    p.setColor(QPalette::Text, readableTextColour(p.color(QPalette::Base), colour));
    m_location->setPalette(p);
}

// Fills the widgets without writing to the show, since setChecked and setCurrentIndex do not set
// off the handlers connected above. The rate loses its fraction: 44100.0 shows as "44100Hz".
void MediaOptionsTabs::loadMediaOptions(double systemRate)
{
    const ShowMediaSettings &m = m_show.showMediaSettings;
    const MediaExportSettings &e = m_show.mediaExportSettings;
    m_importType->setCurrentIndex(m.importConvertType);
    showLocation();
    m_sampleRate->setText(QString::number(qint64(systemRate)) + QStringLiteral("Hz"));
    // These three options take any non-zero value as on, unlike the ones read through ticked(); a
    // 1 loaded here is stored back as -1.
    m_convertNonWave->setChecked(m.convertCompressedFiles != 0);
    m_convertRate->setChecked(m.resampleFiles != 0);
    m_hideImport->setChecked(m_show.importHideDialog != 0);
    m_convertCopy->setChecked(ticked(m.convertFilesOnCopy));
    m_updateCues->setChecked(ticked(m.updateCuesOnCopy));
    m_overwrite->setChecked(ticked(m.overwriteOnCopy));
    m_updateExport->setChecked(ticked(e.updateCuesOnExport));
    m_convertExport->setChecked(ticked(e.convertFilesOnExport));
    m_overwriteExport->setChecked(ticked(e.overwriteOnExport));
    m_saveShowExport->setChecked(ticked(e.saveShowOnExport));
    m_useRules->setChecked(ticked(e.exportUseRules));
    const QString names[] = { e.exportCustomFolder1, e.exportCustomFolder2, e.exportCustomFolder3,
                              e.exportCustomFolder4 };
    for (size_t i = 0; i < 4; ++i)
        m_custom[i]->setText(names[i]);
    // Brings the grid and the custom fields in line with the box that was just set from the show.
    enableRuleControls(m_useRules->isChecked());
}

// The counterpart of loadMediaOptions. The import format and the cues' rules are left out because
// their handlers have already written them, and the folder because its field is only a display.
void MediaOptionsTabs::storeMediaOptions()
{
    ShowMediaSettings &m = m_show.showMediaSettings;
    MediaExportSettings &e = m_show.mediaExportSettings;
    m.convertCompressedFiles = flag(m_convertNonWave);
    m.resampleFiles = flag(m_convertRate);
    m_show.importHideDialog = flag(m_hideImport);
    m.convertFilesOnCopy = flag(m_convertCopy);
    m.updateCuesOnCopy = flag(m_updateCues);
    m.overwriteOnCopy = flag(m_overwrite);
    e.updateCuesOnExport = flag(m_updateExport);
    e.convertFilesOnExport = flag(m_convertExport);
    e.overwriteOnExport = flag(m_overwriteExport);
    e.saveShowOnExport = flag(m_saveShowExport);
    e.exportUseRules = flag(m_useRules);
    e.exportCustomFolder1 = m_custom[0]->text();
    e.exportCustomFolder2 = m_custom[1]->text();
    e.exportCustomFolder3 = m_custom[2]->text();
    e.exportCustomFolder4 = m_custom[3]->text();
}

// Lists the cues in running order by following nextCue from index 0, not in array order. The walk
// ends at NO_NEXT_CUE, at an index outside the array, or when the step count passes the array's
// size. Three cues linked in a ring thus give four rows and then stop, where an unbounded walk
// would never end. An empty array gives no rows.
void MediaOptionsTabs::fillRuleGrid()
{
    m_grid->setRowCount(0);
    size_t steps = 0;
    for (int cue = m_show.cueArray.empty() ? NO_NEXT_CUE : 0; cue != NO_NEXT_CUE && cue >= 0
         && size_t(cue) < m_show.cueArray.size() && steps <= m_show.cueArray.size();
         cue = m_show.cueArray[size_t(cue)].nextCue, ++steps) {
        CueRecord &c = m_show.cueArray[size_t(cue)];
        const QString rule = MediaActions::exportRuleText(c.exportRule);
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        // In the order of the grid's columns; the last two cells fill the hidden ones that
        // applyRuleToSelection reads and updates.
        const QString cells[] = { c.cueNumber, c.description, rule, QString::number(cue),
                                  QString::number(c.exportRule) };
        for (int column = 0; column < 5; ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

// Runs after the grid has updated its selection for the press. A press beside the cells arrives as
// row -1 and is turned away by the same test as the header cue's row 0.
void MediaOptionsTabs::gridPressed(int row, int column, const QPoint &global)
{
    // With the header cue alone there is nothing to give a rule to.
    if (m_grid->rowCount() <= 1) {
        m_grid->clearSelection();
        return;
    }
    // The rule menu only over "Export Rule", and never for the header cue's row.
    if (row < 1 || column != kRuleColumn)
        return;
    QMenu menu(m_grid);
    menu.addSection(QStringLiteral("Export Rule"));
    // Each entry carries its number, 0 to 11, as data, so the choice does not depend on the text.
    // The range must agree with the bounds in applyRuleToSelection.
    for (int16_t rule = 0; rule < 12; ++rule) {
        int16_t r = rule;
        menu.addAction(MediaActions::exportRuleText(r))->setData(int(rule));
    }
    // exec waits for the operator and returns null when the menu is dismissed; the rules and the
    // selection then stay as they were.
    if (QAction *chosen = menu.exec(global))
        applyRuleToSelection(chosen->data().toInt());
}

// Gives one rule to every selected row and keeps three places in step: the visible text, the
// hidden number and the cue's record in the show. A rule outside 0 to 11 changes nothing, not even
// the selection.
void MediaOptionsTabs::applyRuleToSelection(int rule)
{
    if (rule < 0 || rule > 11)
        return;
    int16_t r = int16_t(rule);
    const QString text = MediaActions::exportRuleText(r);
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows) {
        const int row = index.row();
        // The row remembers an index from the time the grid was filled. A row without that cell
        // gives -1, and an index the array no longer has is skipped by the check below.
        const int cue = m_grid->item(row, 3) ? m_grid->item(row, 3)->text().toInt() : -1;
        if (cue < 0 || size_t(cue) >= m_show.cueArray.size())
            continue;
        m_grid->item(row, kRuleColumn)->setText(text);
        m_grid->item(row, 4)->setText(QString::number(rule));
        m_show.cueArray[size_t(cue)].exportRule = int16_t(rule);
    }
    m_grid->clearSelection();
}

// Starts from the application's palette and not from the grid's own, so repeated calls do not
// build on colours set earlier.
void MediaOptionsTabs::applyGridColours()
{
    // Every second row shaded, in either theme: the light theme's shading is RGB 224; a dark
    // face gets a shade of its own that its text reads on.
    QPalette p = QApplication::palette(m_grid);
    const QColor base = p.color(QPalette::Base);
    const QColor text = readableTextColour(base, p.color(QPalette::Text), kGridContrast);
    QColor alternate(224, 224, 224);
    // Black text keeps the 224 grey. White text reads too poorly on it, so a shade is derived from
    // the background: a dark grey of 30 becomes about 42, and a light background is darkened a
    // little.
    if (contrastRatio(alternate, text) < kGridContrast)
        alternate = base.lightness() < 128 ? base.lighter(140) : base.darker(115);
    // When the derived shade fails as well, the rows go unshaded, because the text colour was
    // chosen against the plain background.
    if (contrastRatio(alternate, text) < kGridContrast)
        alternate = base;
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::AlternateBase, alternate);
    m_grid->setPalette(p);
}

// Called on loading and on each click of the box, so these are also the moments when the grid
// takes up a changed theme. Switching off only disables the controls; the rules and folder names
// stay.
void MediaOptionsTabs::enableRuleControls(bool on)
{
    applyGridColours();
    m_grid->setEnabled(on);
    for (QLineEdit *e : m_custom)
        e->setEnabled(on);
}

// A snapshot of the export tab as it shows now, including changes that storeMediaOptions has not
// yet written to the show.
MediaExportChoice MediaOptionsTabs::exportChoice() const
{
    MediaExportChoice c;
    c.convert = m_convertExport->isChecked();
    c.updateEntries = m_updateExport->isChecked();
    c.overwrite = m_overwriteExport->isChecked();
    c.saveShow = m_saveShowExport->isChecked();
    c.useRules = m_useRules->isChecked();
    for (size_t i = 0; i < 4; ++i)
        c.custom[i] = m_custom[i]->text();
    return c;
}

// True means the press was used up as a cancel, and the caller must start nothing. The job is only
// asked to stop: m_job stays set until runJob has seen the worker end, so further presses still
// land here.
bool MediaOptionsTabs::cancelRunning()
{
    if (!m_job)
        return false;
    m_job->cancel();
    m_copyStatus->setText(QStringLiteral("Cancelling..."));
    return true;
}

// The options come from the Media Management tab's own boxes, not from the similar ones for
// export. With no usedFiles callback the action gets an empty list.
void MediaOptionsTabs::updateFolder_Click()
{
    if (cancelRunning())
        return;
    m_actions.updateFolder(usedFiles ? usedFiles() : QStringList(), m_convertCopy->isChecked(),
                           m_updateCues->isChecked(), m_overwrite->isChecked());
    showLocation();
}

void MediaOptionsTabs::CopyFolder_Click()
{
    if (cancelRunning())
        return;
    m_actions.exportMedia(usedFiles ? usedFiles() : QStringList(), exportChoice());
    showLocation();
}

void MediaOptionsTabs::exportCueFolder_Click()
{
    if (cancelRunning())
        return;
    // Without a selectedCue callback, cue 0 is exported.
    m_actions.exportSelectedCue(selectedCue ? selectedCue() : 0, exportChoice());
}

void MediaOptionsTabs::buttonChangeMedia_Click()
{
    m_actions.changeMediaFolder();
    showLocation();
}

void MediaOptionsTabs::LoadFolder_Click()
{
    m_actions.loadFromFolder(usedFiles ? usedFiles() : QStringList());
}

// Returns only when the job is over, yet window events keep running meanwhile, so other handlers
// can be entered before it returns. The job is borrowed: m_job and the worker use the caller's
// object, and both are done with it by the end.
void MediaOptionsTabs::runJob(MediaCopy &job, const QString &status)
{
    m_job = &job;
    // The start of the status text picks the button that turns into the cancel button: "Updating"
    // means the folder update, and any other text means the show export.
    QPushButton *button
        = status.startsWith(QLatin1String("Updating")) ? m_updateButton : m_copyButton;
    // Kept because the button's text is replaced during the job and has to come back afterwards.
    const QString caption = button->text();
    button->setText(status.startsWith(QLatin1String("Updating")) ? QStringLiteral("Cancel Update")
                                                                 : QStringLiteral("Cancel Copy"));
    m_owner->show();
    m_copyStatus->setText(status);
    // A range of 0 to 0 would turn the bar into a busy indicator, so a job with a total of 0 gets
    // 0 to 1.
    m_progress->setRange(0, std::max(1, job.total()));
    m_progress->setValue(0);
    m_currentFile->clear();
    m_progressArea->show();
    std::atomic<bool> finished { false };
    // The worker touches only the job and the atomic flag, never a widget, as Qt allows widgets on
    // the UI thread alone. It holds references to locals of this method, which is why the join
    // must come before returning.
    std::thread worker([&] {
        job.run();
        finished.store(true);
    });
    // The window stays live (its buttons cancel) while the worker copies.
    QEventLoop loop;
    QTimer tick;
    // Runs on the UI thread every 50 ms and copies the job's progress into the widgets. The flag
    // is tested after that, so the last values are shown before the loop ends, at the first tick
    // after the worker has finished.
    connect(&tick, &QTimer::timeout, &loop, [&] {
        m_progress->setValue(job.done());
        m_currentFile->setText(job.currentFile());
        if (finished.load())
            loop.quit();
    });
    tick.start(50);
    loop.exec();
    // Normally the worker is already done and this returns at once. If the application is
    // quitting, the loop can end early, and the join then waits for the job; destroying a thread
    // that was not joined would terminate the program.
    worker.join();
    m_progressArea->hide();
    button->setText(caption);
    // From here on the buttons start a new job again instead of cancelling.
    m_job = nullptr;
}

} // namespace kvx

/*
 * Takes a show from blank or opened to saved, backed up, exported or closed. The menu commands
 * that replace the show first pass saveQuestion, which compares a digest of the present contents
 * with the one markUnchanged stored. The open commands put the wanted path into the shell state
 * and let openShow read it; a refused read puts back the name last noted. Saving goes through
 * saveShow, which hands over to Save As when the name or path does not suit. Hooks run between
 * these steps, so their order decides what counts as a change.
 */
#include "shell/show_commands.h"

#include "media/media_export.h"
#include "platform/ui/prompter.h"
#include "shell/recent_shows.h"
#include "shell/running_order_reset.h"
#include "shell/shell_state.h"
#include "shell/show_digest.h"
#include "shell/workspace.h"
#include "show/previous_format_writer.h"
#include "show/settings/settings.h"
#include "show/show_contents.h"
#include "show/show_data.h"
#include "show/show_file_bytes.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "show/version2_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvx {

namespace {

// The order matters: mnuSaveas_Click takes the third entry as format 3, so moving an entry changes
// what gets written.
const QString kSaveAsFilter = QStringLiteral(
    "KVX 3.5 Show Files (*.kvx3);;KVX 3.4 Show Files (*.kvx3);;KVX 3.3 Show Files (*.kvx3)");
const QString kOpenFilter = QStringLiteral("KVX3 Show Files (*.kvx3);;KVX2 Show Files (*.kvx)");

bool endsWithThree(const QString &path)
{
    // Looks at the last character alone, so "Gala.kvx3" passes and "Gala.kvx" does not.
    return path.endsWith(QLatin1Char('3'));
}

} // namespace

// All five are kept as references, so they must outlive this object.
ShowCommands::ShowCommands(ShowData &show, ShellState &state, Settings &settings,
                           RunningOrderReset &cueList, Workspace &workspace)
    : m_show(show)
    , m_state(state)
    , m_settings(settings)
    , m_cueList(cueList)
    , m_workspace(workspace)
{
}

int ShowCommands::fileType(const QString &path)
{
    // A final "3" is settled first, then a final "x" in either case means an import. Anything
    // else, such as "Gala.kvx3bak", falls through to 1 and is read as a current show.
    if (endsWithThree(path))
        return 1;
    if (path.endsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        return 2;
    return 1;
}

QString ShowCommands::backupPathFor(const QString &showFilePath)
{
    // The five characters dropped are ".kvx3" in any case, so "Gala.KVX3" gives "Gala.kvx3bak".
    // Other names keep their ending: "Gala.kvx" gives "Gala.kvx.kvx3bak".
    if (showFilePath.endsWith(QLatin1String(".kvx3"), Qt::CaseInsensitive))
        return showFilePath.chopped(5) + QStringLiteral(".kvx3bak");
    return showFilePath + QStringLiteral(".kvx3bak");
}

void ShowCommands::setNewShowName()
{
    m_state.showFilePath = newShowFilePath();
    m_state.showFileName = newShowFileName();
}

void ShowCommands::noteShowName()
{
    m_namedPath = m_state.showFilePath;
    m_namedFile = m_state.showFileName;
    // Set even when the noted name is empty. After a Close, a refused open therefore returns to
    // "no show open" and not to the new-show name.
    m_named = true;
}

void ShowCommands::restoreShowName()
{
    // Before any command named the show, the program is on the new show of its start.
    if (!m_named)
        return setNewShowName();
    m_state.showFilePath = m_namedPath;
    m_state.showFileName = m_namedFile;
}

void ShowCommands::nameBlankShow()
{
    // An empty data file is what makes recoveryBackup treat the show as untitled.
    m_dataFile.clear();
    setNewShowName();
    noteShowName();
    // Nothing has been saved yet; the field starts at the moment the show was made.
    m_lastSave = QDateTime::currentDateTime();
    m_showName = m_state.showFileName;
    call(m_hooks.updateCaption);
    m_cueList.resetForNewShow();
}

void ShowCommands::markUnchanged()
{
    m_unchangedDigest = showContentDigest(m_show);
}

bool ShowCommands::showChanged()
{
    if (m_unchangedDigest.isEmpty())
        return true;
    return showContentDigest(m_show) != m_unchangedDigest;
}

bool ShowCommands::saveQuestion()
{
    // The name is tested first, so no digest is computed when no show is open.
    if (m_state.showFileName.isEmpty() || !showChanged())
        return true;
    const PromptAnswer answer = showMessage(PromptIcon::Question, QStringLiteral("Close File"),
                                            QStringLiteral("Do you want to save ")
                                                + m_state.showFileName + QStringLiteral("?"),
                                            PromptButtons::YesNoCancel);
    if (answer == PromptAnswer::Cancel)
        return false;
    if (answer == PromptAnswer::Yes) {
        // A save the disk refused must not be followed by throwing the show away; a
        // cancelled Save As is the operator's choice and lets the command go on.
        if (mnuSave_Click() == SaveResult::Failed)
            return false;
    }
    // Reached after No as well as after a completed save; the caller may now discard the show.
    return true;
}

void ShowCommands::mnuNew_Click()
{
    if (!saveQuestion())
        return;
    m_workspace.closeAllWindows();
    m_hooks.closeComms.run();
    // Read once, so that the data reset and the window layout follow the same choice.
    const bool useTemplate = m_settings.general.useDefaultTemplate != 0;
    Startup::resetNewShow(m_show, useTemplate);
    call(m_hooks.initShowAudioDefaults);
    nameBlankShow();
    m_workspace.defaultLayout(useTemplate);
    m_hooks.refreshWindows.run();
    call(m_hooks.enableShowMenus);
    m_settings.general.recentopen = -1;
    // Comes last so that the audio defaults and the layout set above are part of the digest.
    // Marked earlier, an untouched new show could count as changed and raise the save question.
    markUnchanged();
}

void ShowCommands::mnuNewCue_Click()
{
    if (!saveQuestion())
        return;
    // createNewCues itself asks nothing, so whoever calls it directly must have dealt with unsaved
    // work.
    createNewCues();
}

void ShowCommands::createNewCues()
{
    // Must be read before nameBlankShow, which gives the state a name and would make this false.
    const bool noShow = m_state.showFileName.isEmpty();
    Startup::resetShowData(m_show, m_settings.general.useDefaultTemplate != 0);
    if (noShow) {
        // The starting place is set only when no show was open. It goes into the show record
        // first, and then to the window if that is registered and can be moved, so the record
        // holds it either way.
        WindowLayout &clist = m_show.workspaceLayout.clist;
        clist.left = 0;
        clist.top = 0;
        clist.width = 7095;
        clist.height = 8055;
        if (const ModuleWindow *w = m_workspace.window(QStringLiteral("clist"));
            w && w->setGeometry)
            w->setGeometry({ 0, 0, 7095, 8055 });
        Startup::initHotButtonLayout(m_show);
    }
    nameBlankShow();
    m_workspace.openWindow(QStringLiteral("clist"));
    call(m_hooks.enableShowMenus);
    m_hooks.refreshWindows.run();
    m_settings.general.recentopen = -1;
    // As in mnuNew_Click, the hooks have run by now and what they filled in is not taken for the
    // operator's change.
    markUnchanged();
}

void ShowCommands::mnuOpen_Click()
{
    if (!saveQuestion())
        return;
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = QStringLiteral("Open Show...");
    request.directory = QFileInfo(m_state.showFilePath).absolutePath();
    request.filter = kOpenFilter;
    const QString path = prompter().fileDialog(request);
    if (path.isEmpty())
        return;
    // Set before the file is known to be readable, because openShow takes its path from the state;
    // it restores the former name if the read fails.
    m_state.showFilePath = path;
    m_state.showFileName = QFileInfo(path).fileName();
    openShow(true);
}

void ShowCommands::mnuRecentFile_Click(int item)
{
    // Items count from 1 and index the recent list unshifted, so this range check also guards the
    // array access below.
    if (item < 1 || item > 4)
        return;
    if (!saveQuestion())
        return;
    // The path comes from the list itself, not from the caption, so "&" in it survives.
    const QString path = m_settings.general.recent[size_t(item)];
    // Tested before the state is touched, so a missing file leaves the open show's name alone. A
    // folder of that name is refused too.
    if (!QFileInfo(path).isFile()) {
        showMessage(PromptIcon::Critical, QStringLiteral("Open Show"),
                    QStringLiteral("File not found: ") + path);
        return;
    }
    m_state.showFilePath = path;
    m_state.showFileName = QFileInfo(path).fileName();
    openShow(true);
}

void ShowCommands::openDroppedShow(const QString &path)
{
    // The empty path is turned away first, so a drop without a file never raises the save
    // question.
    if (path.isEmpty() || !saveQuestion())
        return;
    m_state.showFilePath = path;
    m_state.showFileName = QFileInfo(path).fileName();
    openShow(true);
}

bool ShowCommands::openShow(bool checkMedia)
{
    const QString path = m_state.showFilePath;
    // Both readers return zero on failure, so one test below serves the import and the normal
    // load.
    const int16_t read
        = fileType(path) == 2 ? importVersion2Show(m_show, path) : loadShowFile(m_show, path);
    if (!read) {
        // A refused open changes nothing: the show in memory keeps its name, so a Save
        // still writes it where it came from.
        restoreShowName();
        return false;
    }
    // Noted only after a successful read; from here on this is the name a later refused open
    // returns to.
    noteShowName();
    m_dataFile = path;
    // As read: what the media check repairs is a change to be saved.
    markUnchanged();
    m_workspace.restoreLoadedFlags();
    addRecentFile();
    m_showName = m_state.showFileName;
    // Shows when the file was last written, not when it was opened.
    m_lastSave = QFileInfo(path).lastModified();
    call(m_hooks.updateCaption);
    if (checkMedia)
        call(m_hooks.scanMedia);
    // Has to be worked out here, before the later hooks alter the show. If the media check changed
    // something, the digest taken right after the read is kept to the end and the show still
    // counts as changed. With checkMedia false no second digest is computed.
    const bool repaired = checkMedia && showChanged();
    call(m_hooks.enableShowMenus);
    // Only the window: the record just read says whether the layout wants it open.
    m_workspace.showWindow(QStringLiteral("clist"));
    call(m_hooks.restartAudio);
    // Holds autoSaveBackup back until this show has been saved once, so merely opening a show does
    // not replace its periodic backup.
    m_show.showSavedOnce = 0;
    if (m_settings.general.optionsLoadSpace)
        m_workspace.restoreWorkspace();
    call(m_hooks.applyShowMediaSettings);
    m_cueList.resetForNewShow();
    m_hooks.showOpened.run();
    m_hooks.refreshWindows.run();
    // What the program fills in as it takes the show up (the output devices the audio
    // start finds, the views' defaults) is no change of the operator's, however the show
    // was opened: the change rule holds from here.
    if (!repaired)
        markUnchanged();
    return true;
}

void ShowCommands::addRecentFile()
{
    RecentShows::add(m_settings.general,
                     m_state.showFileName.isEmpty() ? QString() : m_state.showFilePath);
    // The menu is rebuilt and the settings are stored after the list has changed, so both see the
    // new order.
    call(m_hooks.recentListChanged);
    call(m_hooks.saveGeneralSettings);
}

void ShowCommands::saveLayout()
{
    m_workspace.saveWorkspace();
}

ShowCommands::SaveResult ShowCommands::saveShow(int format)
{
    if (m_state.showFileName.isEmpty())
        return SaveResult::NoShow;
    // Compares the bare name, whatever the folder. It also catches "newshow" typed without a
    // suffix in Save As, which becomes "newshow.kvx3" after that dialog's own check and so leads
    // to the dialog again.
    if (m_state.showFileName == newShowFileName())
        return mnuSaveas_Click();
    // Layout and live media options must be in the record before the writer runs, or the file
    // would hold their earlier values.
    saveLayout();
    call(m_hooks.storeShowMediaSettings);
    // An imported "old.kvx" ends up here, so Save does not write over the version-2 file; Save As
    // then proposes "old.kvx3".
    if (!endsWithThree(m_state.showFilePath))
        return mnuSaveas_Click();
    const int16_t written = format == 3 ? saveShowFileV33(m_show, m_state.showFilePath)
                                        : saveShowFile(m_show, m_state.showFilePath);
    // Leaves before any bookkeeping: the digest stays as it was, so unsaved changes still raise
    // the question.
    if (!written)
        return SaveResult::Failed;
    // The layout and media options stored above are already in the show, so the digest covers them
    // and they do not count as changes afterwards.
    markUnchanged();
    noteShowName();
    m_dataFile = m_state.showFilePath;
    addRecentFile();
    call(m_hooks.updateCaption);
    m_lastSave = QFileInfo(m_state.showFilePath).lastModified();
    m_showName = m_state.showFileName;
    call(m_hooks.showSaved);
    // The hook is tested before it is called, since calling an empty std::function throws.
    if (m_hooks.netMaster && m_hooks.netMaster())
        call(m_hooks.masterSendUpdate);
    // From now on autoSaveBackup may write, provided allowBackup is on.
    m_show.showSavedOnce = -1;
    return SaveResult::Saved;
}

ShowCommands::SaveResult ShowCommands::mnuSaveas_Click()
{
    if (m_state.showFileName.isEmpty())
        return SaveResult::NoShow;
    QString proposed = m_state.showFileName;
    if (!endsWithThree(m_state.showFilePath))
        proposed += QLatin1Char('3');
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = QStringLiteral("Save Show As...");
    request.directory = QFileInfo(m_state.showFilePath).absolutePath();
    request.fileName = proposed;
    request.filter = kSaveAsFilter;
    request.confirmOverwrite = false; // asked below, in the program's own words
    int filterIndex = 1;
    // The dialog reports the chosen filter through this pointer, counting from 1. The start value
    // 1 selects the current format if it is left unchanged.
    request.selectedFilter = &filterIndex;
    QString chosen;
    // The new-show name is never used for a saved show: ask again.
    do {
        chosen = prompter().fileDialog(request);
        if (chosen.isEmpty())
            return SaveResult::Abandoned;
    } while (QFileInfo(chosen).fileName() == newShowFileName());
    // Only a name with no suffix gets one: "Gala" becomes "Gala.kvx3". "Gala.v2" stays as typed,
    // and as it does not end in 3, saveShow opens this dialog again.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".kvx3");
    // Built after the suffix is added, so the overwrite question concerns the file that will
    // really be written.
    const QFileInfo info(chosen);
    if (info.exists()) {
        const PromptAnswer answer
            = showMessage(PromptIcon::Question, QStringLiteral("Confirm File Overwrite"),
                          QStringLiteral("File ") + info.fileName()
                              + QStringLiteral(" already exists. Overwrite?"),
                          PromptButtons::YesNo);
        if (answer != PromptAnswer::Yes)
            return SaveResult::Abandoned;
    }
    // saveShow takes its target from the state, so the new name has to go in before the outcome is
    // known; the old one is kept for the way back.
    const QString oldPath = m_state.showFilePath;
    const QString oldName = m_state.showFileName;
    m_state.showFilePath = info.absoluteFilePath();
    m_state.showFileName = info.fileName();
    // "KVX 3.3 Show Files" writes the previous format; the other two the current one.
    const SaveResult result = saveShow(filterIndex == 3 ? 3 : 1);
    if (result != SaveResult::Saved) {
        // Nothing was written under the new name: the show keeps the name it has on disk.
        m_state.showFilePath = oldPath;
        m_state.showFileName = oldName;
    }
    return result;
}

void ShowCommands::mnuClose_Click()
{
    if (!saveQuestion())
        return;
    m_state.showFilePath.clear();
    m_state.showFileName.clear();
    // Notes the empty name, so that a refused open after this Close does not bring the closed
    // show's name back.
    noteShowName();
    // The closed file is no longer the source of what is in memory, so recoveryBackup must not
    // write beside it.
    m_dataFile.clear();
    call(m_hooks.updateCaption);
    m_workspace.closeAllWindows();
    m_hooks.closeComms.run();
    Startup::resetNewShow(m_show, m_settings.general.useDefaultTemplate != 0);
    call(m_hooks.initShowAudioDefaults);
    m_cueList.resetForNewShow();
    m_hooks.refreshWindows.run();
    call(m_hooks.disableShowMenus);
}

void ShowCommands::mnuCopyAudio_Click()
{
    if (m_state.showFileName.isEmpty())
        return;
    // When assigned, this hook replaces the folder dialog and the copying below; just the writing
    // of the show file is shared.
    if (m_hooks.justCopy) {
        std::function<void(ShowData &)> pointAtCopies;
        QString chosen = m_hooks.justCopy(pointAtCopies);
        if (chosen.isEmpty()) {
            showMessage(PromptIcon::Critical, QStringLiteral("Export Show"),
                        QStringLiteral("Unable to export show to selected location."));
            return;
        }
        // Passed by reference: on return the variable holds the path of the show file, no longer
        // the folder.
        saveShowForExport(chosen, pointAtCopies);
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Folder;
    request.title = QStringLiteral("Export Show to New Folder");
    request.directory = QFileInfo(m_state.showFilePath).absolutePath();
    QString folder = prompter().fileDialog(request);
    if (folder.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("Export Show"),
                    QStringLiteral("Unable to export show to selected location."));
        return;
    }
    const MediaExport::Result copied
        = MediaExport::copyMedia(m_show, folder, m_hooks.exportProgress);
    // Failed copies are listed but do not end the export; the show file is still written with the
    // copies that succeeded.
    if (!copied.failed.isEmpty()) {
        QStringList names;
        for (const QString &path : copied.failed)
            names.append(QStringLiteral("  ") + path);
        showMessage(PromptIcon::Critical, QStringLiteral("Copy to Folder"),
                    QStringLiteral("Unable to copy files to selected Folder\n")
                        + names.join(QLatin1Char('\n')));
    }
    // Capturing by reference works because the function is called before saveShowForExport
    // returns, while the result still exists.
    saveShowForExport(
        folder, [&copied](ShowData &show) { MediaExport::pointAtCopies(show, copied.copies); });
}

bool ShowCommands::writeBackup(const QString &path)
{
    // Unlike saveShow, this leaves the digest, the name and the last-save time alone, so a backup
    // does not silence the save question.
    saveLayout();
    // The writer saves through a temporary file and a rename, so a crash meanwhile leaves
    // the previous backup whole.
    return saveShowFile(m_show, path) != 0;
}

bool ShowCommands::autoSaveBackup()
{
    // Both flags must be set: opening a show clears the first and a successful save sets it.
    if (!m_show.showSavedOnce || !m_settings.general.allowBackup)
        return false;
    if (m_state.showFileName.isEmpty())
        return false;
    return writeBackup(backupPathFor(m_state.showFilePath));
}

bool ShowCommands::recoveryBackup()
{
    if (m_state.showFileName.isEmpty())
        return false;
    const int amount = showContentAmount(m_show);
    // The name in the caption may be a file still being opened (its error box up): the
    // backup goes where the data in memory came from.
    const bool untitled = m_dataFile.isEmpty();
    // A new show with an amount of 0 has nothing to rescue. A show that came from a file goes on
    // even at 0, and the comparison below then decides.
    if (untitled && amount == 0)
        return false;
    const QString path = backupPathFor(untitled ? newShowFilePath() : m_dataFile);
    QByteArray existing;
    QString unread;
    // A backup path that is no file (a FIFO) must not hold up the program's end.
    if (showfile::readShowFileBytes(path, existing, unread)) {
        // The old backup is read into its own record, so the show in memory is untouched.
        ShowData before;
        // Strictly more is needed to keep the old backup: 40 against 12 in memory keeps it, while
        // 12 against 12 is overwritten. A backup that cannot be loaded is no obstacle and is
        // replaced.
        if (ShowFileReader(before).readShow(existing, false) == ShowFileReader::Result::Loaded
            && showContentAmount(before) > amount) {
            showMessage(PromptIcon::Warning, QStringLiteral("Recovery Backup"),
                        QStringLiteral("%1 was kept: it holds more cues and player entries (%2) "
                                       "than the show (%3).")
                            .arg(path)
                            .arg(showContentAmount(before))
                            .arg(amount));
            return false;
        }
    }
    // An untitled show's folder (the documents folder) may not exist yet.
    if (untitled)
        QDir().mkpath(QFileInfo(path).absolutePath());
    if (writeBackup(path))
        return true;
    // The writer has said why; this says which file.
    showMessage(PromptIcon::Critical, QStringLiteral("Recovery Backup"),
                QStringLiteral("The recovery backup %1 could not be written.").arg(path));
    return false;
}

bool ShowCommands::saveShowForExport(QString &folder, const std::function<void(ShowData &)> &adjust)
{
    // The parameter is changed before the write, so the caller finds the file path in it even when
    // the write fails: "/export" with "Gala.kvx3" becomes "/export/Gala.kvx3".
    folder = folder + QLatin1Char('/') + m_state.showFileName;
    // Has to come before the copy is made, so that the exported show carries the present layout
    // too.
    saveLayout();
    bool written = false;
    if (adjust) {
        // A whole second show exists for the length of the write; the adjustment lands there and
        // the open show keeps its own media paths.
        ShowData copy = m_show;
        adjust(copy);
        written = saveShowFile(copy, folder) != 0;
    } else {
        written = saveShowFile(m_show, folder) != 0;
    }
    if (written)
        return true;
    showMessage(PromptIcon::Critical, QStringLiteral("Export Show"),
                QStringLiteral("Unable to save show file in export show location."));
    return false;
}

} // namespace kvx

#pragma once
// The File menu's show commands: New Show, New Cuelist, Open, the recent shows, Save, Save
// As, Close, the open routine behind them and the writing of the show's backup and export
// copy. Windows take part through ShowCommandHooks; the commands hold no widget. UI thread.
#include "platform/containers/hook_registry.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace kvx {

struct ShowData;
struct ShellState;
struct Settings;
class RunningOrderReset;
class Workspace;

// What the commands ask of the main window and the modules. Unset members do nothing.
// Several modules take part in the three registries: each registers its step with an
// order number, and a command tells them in that order.
struct ShowCommandHooks
{
    std::function<void()> updateCaption;
    std::function<void()> enableShowMenus;
    std::function<void()> disableShowMenus;
    std::function<void()> recentListChanged; // rebuild the recent items of the File menu
    std::function<void()> saveGeneralSettings;
    std::function<void()> storeShowMediaSettings; // live media options into the show
    std::function<void()> applyShowMediaSettings; // and back after a load
    std::function<void()> scanMedia; // the media check after opening
    HookRegistry<void()> closeComms; // ports and connections before a new show
    std::function<void()> restartAudio; // devices and buses of the show just read
    std::function<void()> initShowAudioDefaults; // a new or closed show: its first output
    HookRegistry<void()> refreshWindows; // module windows after a new, opened or closed show
    HookRegistry<void()> showOpened; // the modules take up the show just read
    std::function<bool()> netMaster;
    std::function<void()> masterSendUpdate; // the link's slaves fetch the saved show
    std::function<void()> showSaved; // written under its name: the boxes that name it follow
    // Progress of the export's copy: before each file, and done == total at the end.
    std::function<void(int done, int total, const QString &fileName)> exportProgress;
    // The media manager's export for "Export Show to New Folder": copies the media and
    // returns the folder ("" when none), setting `pointAtCopies` to what the show written
    // there needs changed. Unset, the media are copied here without the manager's rules.
    std::function<QString(std::function<void(ShowData &)> &pointAtCopies)> justCopy;
};

class ShowCommands
{
public:
    // How a save ended. Abandoned: the operator cancelled the Save As dialog or the
    // overwrite question; Failed: the writer could not write (it said why).
    enum class SaveResult { Saved, Abandoned, Failed, NoShow };

    ShowCommands(ShowData &show, ShellState &state, Settings &settings, RunningOrderReset &cueList,
                 Workspace &workspace);

    ShowCommandHooks &hooks() { return m_hooks; }

    void mnuNew_Click();
    void mnuNewCue_Click();
    void createNewCues();
    void mnuOpen_Click();
    void mnuRecentFile_Click(int item);
    // A show file dropped on the main window: opened like Open Show.
    void openDroppedShow(const QString &path);
    SaveResult mnuSave_Click() { return saveShow(1); }
    SaveResult mnuSaveas_Click();
    void mnuClose_Click();
    // Export Show to New Folder: the media and the show, pointing at the copies.
    void mnuCopyAudio_Click();

    // "Do you want to save ...?" before a command replaces the show, asked only when the
    // show changed since it was opened, saved or made. False when the command must stop:
    // Cancel, or a save that failed (so the show is not lost).
    bool saveQuestion();

    // The show in memory counts as unchanged from now on (it was just opened, saved or
    // made new).
    void markUnchanged();
    // Whether the show differs from what it was at the last markUnchanged; true when there
    // was none, so a show never goes unasked for by mistake.
    bool showChanged();

    // Opens the show named by the state's path (set by the caller). False when the file
    // could not be read (the reader said why); the show in memory then keeps the name it
    // had before the caller set the path (a new show's at the start), so nothing changes.
    bool openShow(bool checkMedia);
    // Format 1 or 2 writes the current format, 3 the previous one.
    SaveResult saveShow(int format);

    // The recent list: the open show's path on top, then the menu and the settings.
    void addRecentFile();

    // The layout into the show record before any writing of the show.
    void saveLayout();
    // The periodic backup beside the show ("x.kvx3" -> "x.kvx3bak"), written only after
    // a save and while auto-save is on. True when a backup was written.
    bool autoSaveBackup();
    // The backup when the program is told to end, beside the file the show in memory came
    // from (an untitled show's beside the new-show path). Written only for a show that
    // holds the operator's work (one read from or saved to a file, or a new show with cues
    // in it) and never over a backup that holds more; through the same atomic save as any
    // show. Refusals and failures are said through the prompter. True when written.
    bool recoveryBackup();
    // The file the show in memory was read from or last saved to; empty for a new show
    // (a failed open leaves it, as it leaves the show).
    const QString &showDataFile() const { return m_dataFile; }
    // The show under its own file name into `folder`; `folder` becomes the file's path.
    // `adjust`, when given, changes a copy that is written instead (the export points the
    // copy's media at the exported files); the open show stays as it is.
    bool saveShowForExport(QString &folder, const std::function<void(ShowData &)> &adjust = {});

    // The cue list's "show name" and "last saved" fields.
    QString showName() const { return m_showName; }
    QDateTime lastSave() const { return m_lastSave; }

    // "x.kvx3" -> "x.kvx3bak".
    static QString backupPathFor(const QString &showFilePath);
    // 1: a show file of this program; 2: a version-2 ".kvx" show to import.
    static int fileType(const QString &path);

private:
    bool writeBackup(const QString &path);
    void setNewShowName();
    // The state's name as the show in memory has it: noted when a command makes, opens,
    // saves or closes a show, and put back after a refused open.
    void noteShowName();
    void restoreShowName();
    // A blank show's name, cue-list fields, caption and cue position.
    void nameBlankShow();
    void call(const std::function<void()> &fn)
    {
        if (fn)
            fn();
    }

    ShowData &m_show;
    ShellState &m_state;
    Settings &m_settings;
    RunningOrderReset &m_cueList;
    Workspace &m_workspace;
    ShowCommandHooks m_hooks;
    QString m_showName;
    QDateTime m_lastSave;
    QString m_dataFile;
    QString m_namedPath;
    QString m_namedFile;
    bool m_named = false;
    QByteArray m_unchangedDigest; // the show's digest at the last markUnchanged
};

// The program's instance, over the open show, the shell state, the settings, the cue list
// and the workspace.
// The program's one instance, over its cue list (made on the cue list's floor).
ShowCommands &showCommands();

} // namespace kvx

#pragma once
// The media manager's actions over the show: the media folder ("Change..."), "Update Media
// Folder", the export of the show's media (by cue rules) and of one cue, and "Load from
// Existing Media Folder". Plans are built and results applied here on the UI thread; the
// copying itself runs through the host, which puts the job on a worker and shows its
// progress. UI thread.
#include "media/media_copy.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kvx {

struct ShowData;

struct MediaActionHost
{
    // Runs the job to its end (or its cancel) with progress shown; `status` is "Updating..."
    // or "Copying...". Unset, the job runs right here.
    std::function<void(MediaCopy &job, const QString &status)> runJob;
    std::function<void()> listChanged; // the list by cue again
    std::function<void()> restartShow;
    std::function<void()> scanShow; // the media check, show-folder search off
    // Writes the show (as `adjust` changes a copy of it) into `folder`.
    std::function<bool(QString &folder, const std::function<void(ShowData &)> &adjust)>
        saveShowForExport;
    std::function<int()> systemRate;
    std::function<QString()> showFilePath; // where the folder pickers open
};

struct MediaExportChoice
{
    bool convert = false;
    bool updateEntries = false;
    bool overwrite = true;
    bool saveShow = false;
    bool useRules = false;
    std::array<QString, 4> custom; // custom folder names 1..4 as the boxes show them
};

class MediaActions
{
public:
    MediaActions(ShowData &show, int playerCount, MediaCopyServices services, MediaActionHost host);
    const MediaCopyServices &services() const { return m_services; }

    // The name made usable as one folder: no separators or reserved characters, and never
    // empty, "." or "..".
    static QString folderSafeName(const QString &name);
    // Menu text of a rule; a rule outside 0..11 becomes 0.
    static QString exportRuleText(int16_t &rule);
    // The folder of the cue's media under `exportFolder` by its rule; `exportFolder` itself
    // when rules are off.
    QString exportRuleFolder(const QString &exportFolder, int cue,
                             const MediaExportChoice &choice) const;

    // "Change...": a cancelled picker keeps the folder there was. True when it changed.
    bool changeMediaFolder();
    // "Update Media Folder" with the options of its check boxes.
    void updateFolder(const QStringList &usedFiles, bool convert, bool updateEntries,
                      bool overwrite);
    // "Export Show Media to New Folder"; returns the folder ("" when none was chosen, the
    // operator declined a folder that is not empty, or a rule led outside it).
    QString exportMedia(const QStringList &usedFiles, const MediaExportChoice &choice);
    // The main window's "Export Show to New Folder": every file, no conversion, overwrite,
    // rules as the show's settings say; the show written there points at the copies.
    QString justCopy(const QStringList &usedFiles,
                     std::function<void(ShowData &)> *pointAtCopies = nullptr);
    // "Export Selected Cue to New Folder".
    void exportSelectedCue(int cue, const MediaExportChoice &choice);
    // "Load from Existing Media Folder": the entries to that folder, then the check.
    bool loadFromFolder(const QStringList &usedFiles);

    const std::vector<PendingMediaFile> &lastPlan() const { return m_lastPlan; }

private:
    MediaCopyOptions options(bool convert, bool overwrite, bool adopt) const;
    // An export's: only files that pass the media check go.
    MediaCopyOptions exportOptions(const MediaExportChoice &choice) const;
    void runJob(MediaCopy &job, const QString &status);
    QString chooseCopyFolder();

    ShowData &m_show;
    int m_playerCount;
    MediaCopyServices m_services;
    MediaActionHost m_host;
    std::vector<PendingMediaFile> m_lastPlan;
};

} // namespace kvx

/*
 * Carries out the operator's media jobs: filling the media folder, exporting a show or one cue,
 * and pointing a show at another folder. The copying jobs choose a folder, build a plan of
 * PendingMediaFile entries, run it through MediaCopy and then read errors and left-out files from
 * the finished plan. m_lastPlan keeps the plan of the latest update or export, so the show's
 * entries can be pointed at the copies afterwards. Host callbacks are optional and are tested
 * before each use.
 */
#include "media/media_actions.h"

#include "platform/ui/prompter.h"
#include "show/file_operations.h"
#include "show/show_data.h"

#include <QDir>
#include <QFileInfo>

namespace kvx {

namespace {

// The index is the rule number stored in a cue, 0 to 11. exportRuleFolder() decides by the same
// numbers, so reordering these texts would show the operator a different folder from the one used.
const char *const kRuleTexts[] = {
    "Show\\",
    "Show\\Act Name\\",
    "Show\\Cue Description\\",
    "Show\\Cue Number\\",
    "Show\\Custom 1\\",
    "Show\\Custom 2\\",
    "Show\\Custom 3\\",
    "Show\\Custom 4\\",
    "Show\\Custom 1\\Cue Description\\",
    "Show\\Custom 2\\Cue Description\\",
    "Show\\Custom 3\\Cue Description\\",
    "Show\\Custom 4\\Cue Description\\",
};

// There is no full stop at the end because callers append to this text: exportMedia() adds one
// with a further hint, the others add only the failure details.
const QString kCopyFailed = QStringLiteral("Unable to copy all files. They may be open in another "
                                           "application or in a file location that is unavailable");

// Each file that could not be written, with its reason: the lines that follow a copy's
// failure message.
QString failureDetails(const std::vector<PendingMediaFile> &plan)
{
    // Equal reasons are listed once, so ten files that failed with the same text add a single
    // line. Without any errors the result is empty and the message stays as it is.
    QStringList lines;
    for (const PendingMediaFile &p : plan) {
        if (!p.error.isEmpty() && !lines.contains(p.error))
            lines << p.error;
    }
    return lines.isEmpty() ? QString()
                           : QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n"));
}

// An export names the files it left behind because the media check refused them.
void reportLeftOut(const std::vector<PendingMediaFile> &plan)
{
    // A source that occurs several times in the plan is named once, and no message appears when
    // nothing was left out.
    QStringList paths;
    for (const PendingMediaFile &p : plan) {
        if (p.leftOut && !paths.contains(p.sourcePath))
            paths << p.sourcePath;
    }
    if (!paths.isEmpty())
        showMessage(PromptIcon::Warning, QStringLiteral("Export Show"),
                    QStringLiteral("These files did not pass the media check and were not "
                                   "copied:\r\n")
                        + paths.join(QStringLiteral("\r\n")));
}

bool inside(const QString &folder, const QString &root)
{
    // Both paths are made absolute and cleaned first, so ".." parts are resolved before comparing.
    // The slash added to the root keeps a sibling out: /out/show2 does not count as inside
    // /out/show.
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString r = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    return f == r || f.startsWith(r + QLatin1Char('/'));
}

} // namespace

MediaActions::MediaActions(ShowData &show, int playerCount, MediaCopyServices services,
                           MediaActionHost host)
    : m_show(show)
    , m_playerCount(playerCount)
    , m_services(std::move(services))
    , m_host(std::move(host))
{
}

QString MediaActions::folderSafeName(const QString &name)
{
    // The slashes must go, or one name would turn into several folder levels. "Act 1: Intro/Rain?"
    // becomes "Act 1- Intro_Rain_". Different names can meet in one result: "A/B" and "A_B" both
    // give "A_B".
    QString s = name;
    s.replace(QLatin1Char(':'), QLatin1Char('-'));
    s.replace(QLatin1Char('\\'), QLatin1Char('_'));
    s.replace(QLatin1Char('/'), QLatin1Char('_'));
    s.replace(QLatin1Char('*'), QLatin1Char('-'));
    s.replace(QLatin1Char('?'), QLatin1Char('_'));
    s.replace(QLatin1Char('<'), QLatin1Char('['));
    s.replace(QLatin1Char('>'), QLatin1Char(']'));
    s.replace(QLatin1Char('|'), QLatin1Char('_'));
    s.replace(QLatin1Char('"'), QLatin1Char('\''));
    // Null characters are removed before the check below, so a name made only of them counts as
    // empty and becomes "_".
    s.remove(QChar(0));
    // A name the file system reads as "here" or "up" would leave the export folder.
    if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
        return QStringLiteral("_");
    return s;
}

QString MediaActions::exportRuleText(int16_t &rule)
{
    // The rule is a reference, so a value out of range is also reset in the caller's variable: 12
    // becomes 0 and gives "Show\".
    if (rule < 0 || rule > 11)
        rule = 0;
    return QString::fromLatin1(kRuleTexts[rule]);
}

QString MediaActions::exportRuleFolder(const QString &exportFolder, int cue,
                                       const MediaExportChoice &choice) const
{
    // Without rules, or with an index outside the cue array, files go straight into the export
    // folder.
    if (!choice.useRules || cue < 0 || size_t(cue) >= m_show.cueArray.size())
        return exportFolder;
    const CueRecord &c = m_show.cueArray[size_t(cue)];
    // A cue without a description uses its number instead; if both are empty, folderSafeName()
    // still supplies "_".
    const QString description
        = c.description.isEmpty() ? folderSafeName(c.cueNumber) : folderSafeName(c.description);
    // Each part passed in has already been through folderSafeName(), so it adds exactly one level
    // below the export folder.
    const auto join = [&](std::initializer_list<QString> parts) {
        QString folder = exportFolder;
        for (const QString &p : parts)
            folder += QLatin1Char('/') + p;
        return folder;
    };
    const int rule = c.exportRule;
    if (rule == 1)
        return c.actName.isEmpty() ? exportFolder : join({ folderSafeName(c.actName) });
    if (rule == 2)
        return join({ description });
    if (rule == 3)
        return join({ folderSafeName(c.cueNumber) });
    if (rule >= 4 && rule <= 11) {
        // Rules 4 to 7 and 8 to 11 use the same four custom names. Rule 6 gives (6 - 4) % 4 = 2,
        // the third name; rule 10 gives 2 as well, but adds the description as a second level. An
        // empty custom name drops both levels.
        const QString custom = choice.custom[size_t((rule - 4) % 4)];
        if (custom.isEmpty())
            return exportFolder;
        return rule <= 7 ? join({ folderSafeName(custom) })
                         : join({ folderSafeName(custom), description });
    }
    return exportFolder;
}

MediaCopyOptions MediaActions::options(bool convert, bool overwrite, bool adopt) const
{
    MediaCopyOptions o;
    o.convert = convert;
    o.overwrite = overwrite;
    o.adoptExisting = adopt;
    // 48000 is used when the host supplies no rate callback.
    o.systemRate = m_host.systemRate ? m_host.systemRate() : 48000;
    o.importConvertType = m_show.showMediaSettings.importConvertType;
    return o;
}

MediaCopyOptions MediaActions::exportOptions(const MediaExportChoice &choice) const
{
    // The false is adoptExisting: exports leave it off, and only updateFolder() turns it on.
    MediaCopyOptions o = options(choice.convert, choice.overwrite, false);
    o.onlyPlayable = true;
    return o;
}

void MediaActions::runJob(MediaCopy &job, const QString &status)
{
    // A host that runs the job itself must have finished it on return, because the callers read
    // job.plan() and job.failed() straight afterwards.
    if (m_host.runJob)
        m_host.runJob(job, status);
    else
        job.run();
}

QString MediaActions::chooseCopyFolder()
{
    // Opened where the show is, not in the folder the program happened to start in.
    return FileOperations::browseForFolder(
        QStringLiteral("Choose Folder to Copy Files to..."),
        FileOperations::showStartFolder(m_host.showFilePath ? m_host.showFilePath() : QString()));
}

bool MediaActions::changeMediaFolder()
{
    const QString folder = FileOperations::browseForFolder(
        QStringLiteral("Choose Media Folder Location..."),
        FileOperations::showStartFolder(m_host.showFilePath ? m_host.showFilePath() : QString()));
    // A cancelled picker keeps the folder: emptying it would silently send converted imports
    // nowhere.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    m_show.mediaLocation = folder;
    return true;
}

void MediaActions::updateFolder(const QStringList &usedFiles, bool convert, bool updateEntries,
                                bool overwrite)
{
    // The list only tells whether there is anything to do; the files to copy are collected from
    // the show by buildPlan().
    if (usedFiles.isEmpty())
        return;
    QString folder = m_show.mediaLocation;
    // A media folder that is unset or no longer exists is replaced by one the operator picks.
    // Cancelling that picker ends the update with the show unchanged.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = chooseCopyFolder();
    if (folder.isEmpty())
        return;
    MediaCopy job(MediaCopy::buildPlan(m_show, m_playerCount, [&](int) { return folder; }),
                  options(convert, overwrite, true), m_services);
    runJob(job, QStringLiteral("Updating..."));
    // The plan is taken from the job after the run, since that is the one carrying each file's
    // outcome.
    m_lastPlan = job.plan();
    if (job.failed())
        showMessage(PromptIcon::Warning, QStringLiteral("Copy Files"),
                    kCopyFailed + failureDetails(m_lastPlan));
    m_show.mediaLocation = folder;
    if (updateEntries) {
        // The entries are changed before the callbacks run, so the list and the restarted show see
        // the new paths.
        MediaCopy::applyCopiedPaths(m_show, m_lastPlan);
        if (m_host.listChanged)
            m_host.listChanged();
        if (m_host.restartShow)
            m_host.restartShow();
    }
}

QString MediaActions::exportMedia(const QStringList &usedFiles, const MediaExportChoice &choice)
{
    // An empty result means that no copying was started: no files, a cancelled picker, an answer
    // other than Yes, or a rule leading outside. Once the job has run the folder is returned, even
    // if some files failed.
    if (usedFiles.isEmpty())
        return {};
    // Everything goes into exactly the folder chosen (a trailing separator dropped).
    const QString chosen = chooseCopyFolder();
    if (chosen.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(chosen);
    // The folder is named: files of the same names in it are replaced, so the operator must
    // see which folder that is before saying Yes.
    if (FileOperations::folderItemCount(folder)
        && showMessage(PromptIcon::None, QStringLiteral("Export Show"),
                       QStringLiteral("Directory is not empty. Are you sure you want to export "
                                      "to this location?")
                           + kMessageLineBreak + kMessageLineBreak
                           + QDir::toNativeSeparators(folder),
                       PromptButtons::YesNo)
            != PromptAnswer::Yes)
        return {};
    std::vector<PendingMediaFile> plan = MediaCopy::buildPlan(
        m_show, m_playerCount, [&](int cue) { return exportRuleFolder(folder, cue, choice); },
        true);
    // Every destination is checked before the first file is copied, so one bad rule cannot leave a
    // partial export behind.
    for (const PendingMediaFile &p : plan) {
        if (!inside(p.folder, folder)) {
            showMessage(PromptIcon::Critical, QStringLiteral("Export Show"),
                        QStringLiteral("The export rule of cue %1 leads outside %2. Nothing was "
                                       "exported.")
                            .arg(m_show.cueArray[size_t(p.cueIndex)].cueNumber, folder));
            return {};
        }
    }
    MediaCopy job(std::move(plan), exportOptions(choice), m_services);
    runJob(job, QStringLiteral("Copying..."));
    // The local plan was moved into the job, so results can only be read from job.plan() from here
    // on.
    m_lastPlan = job.plan();
    reportLeftOut(m_lastPlan);
    if (job.failed())
        showMessage(PromptIcon::Warning, QStringLiteral("Copy Files"),
                    kCopyFailed
                        + QStringLiteral(".\r\nThis may also be resolved by restarting the "
                                         "application and trying this operation again.")
                        + failureDetails(m_lastPlan));
    if (choice.updateEntries) {
        // The question concerns only the media location. After a No, the cue entries are still
        // pointed at the copies.
        if (showMessage(PromptIcon::Question, QStringLiteral("Update Media Folder"),
                        QStringLiteral("All media files have been remapped to the new folder.\r\n"
                                       "Also set this folder as the current media location?"),
                        PromptButtons::YesNo)
            == PromptAnswer::Yes)
            m_show.mediaLocation = folder;
        MediaCopy::applyCopiedPaths(m_show, m_lastPlan);
        if (m_host.listChanged)
            m_host.listChanged();
        if (m_host.restartShow)
            m_host.restartShow();
    }
    // Saving comes after the entries were updated, so the saved show holds the new paths when that
    // was chosen. The callback gets its own copy of the folder, so the value returned below stays
    // the same whatever it does with it.
    if (choice.saveShow && m_host.saveShowForExport) {
        QString target = folder;
        m_host.saveShowForExport(target, {});
    }
    return folder;
}

QString MediaActions::justCopy(const QStringList &usedFiles,
                               std::function<void(ShowData &)> *pointAtCopies)
{
    // With no files in use this is only a folder picker, and pointAtCopies is left untouched.
    if (usedFiles.isEmpty())
        return chooseCopyFolder();
    const MediaExportSettings &e = m_show.mediaExportSettings;
    MediaExportChoice choice;
    choice.overwrite = true;
    choice.useRules = e.exportUseRules != 0;
    choice.custom = { e.exportCustomFolder1, e.exportCustomFolder2, e.exportCustomFolder3,
                      e.exportCustomFolder4 };
    // exportMedia() can return before it sets a plan; clearing first keeps an older job's plan
    // from being left in its place.
    m_lastPlan.clear();
    const QString folder = exportMedia(usedFiles, choice);
    // The function handed back holds its own copy of the plan, so later jobs that replace
    // m_lastPlan do not affect it. It changes the ShowData it is given, which need not be m_show.
    // After a cancelled export it is not set.
    if (pointAtCopies && !folder.isEmpty()) {
        *pointAtCopies = [plan = m_lastPlan](ShowData &show) {
            MediaCopy::applyCopiedPaths(show, plan);
        };
    }
    return folder;
}

void MediaActions::exportSelectedCue(int cue, const MediaExportChoice &choice)
{
    // Index 0 is refused here along with negative and too large values.
    if (cue <= 0 || size_t(cue) >= m_show.cueArray.size())
        return;
    const CueRecord &c = m_show.cueArray[size_t(cue)];
    QStringList paths;
    // An event number of 0 or beyond the end of the array adds no file.
    if (c.mediaPlayerEvent > 0 && size_t(c.mediaPlayerEvent) < m_show.mediaEvents.size())
        paths << m_show.mediaEvents[size_t(c.mediaPlayerEvent)].filePath;
    if (c.playerColumn != 0) {
        // Players are numbered from 1, and a file loaded in several players is listed once.
        for (int p = 1; p <= m_playerCount; ++p) {
            const PlayerEntry &e = m_show.playerEntries.at(p, c.playerColumn);
            if (!e.fileName.isEmpty() && !paths.contains(e.filePath))
                paths << e.filePath;
        }
    }
    // An entry can have no path even where it has a file name; such blanks must not reach the
    // plan.
    paths.removeAll(QString());
    if (paths.isEmpty())
        return;
    const QString folder = chooseCopyFolder();
    if (folder.isEmpty())
        return;
    // This plan is made by hand with each file directly in the chosen folder, so the folder rules
    // in choice have no effect here. Neither the show nor m_lastPlan is changed.
    std::vector<PendingMediaFile> plan;
    for (const QString &path : paths) {
        PendingMediaFile p;
        p.sourcePath = path;
        p.cueIndex = cue;
        p.folder = folder;
        p.destPath = folder + QLatin1Char('/') + FileOperations::fileNameOf(path);
        plan.push_back(p);
    }
    MediaCopy job(std::move(plan), exportOptions(choice), m_services);
    runJob(job, QStringLiteral("Copying..."));
    reportLeftOut(job.plan());
    if (job.failed())
        showMessage(PromptIcon::Warning, QStringLiteral("Copy Files"),
                    kCopyFailed + failureDetails(job.plan()));
}

bool MediaActions::loadFromFolder(const QStringList &usedFiles)
{
    if (usedFiles.isEmpty())
        return false;
    const QString folder = FileOperations::browseForFolder(
        QStringLiteral("Choose Folder to Load Media Files from..."));
    if (folder.isEmpty())
        return false;
    // The show is remapped before the scan, so the scan checks the paths in the new folder. A
    // false return means the show was not touched.
    MediaCopy::remapShowToFolder(m_show, m_playerCount, folder);
    showMessage(PromptIcon::Information, QStringLiteral("Check New Folder"),
                QStringLiteral("The Show will now be checked for integrity in the new folder "
                               "specified."));
    if (m_host.scanShow)
        m_host.scanShow();
    return true;
}

} // namespace kvx

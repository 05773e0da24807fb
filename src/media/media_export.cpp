/*
 * Lists the media files a show refers to, copies them into one flat folder and redirects a show to
 * the copies. copyMedia takes its list from mediaFiles and records source and target for each
 * success; a map of that kind is what pointAtCopies applies. The path strings exactly as the show
 * stores them are the keys, so they must not be normalised on the way, or the lookup would miss.
 */
#include "media/media_export.h"

#include "media/media_copy.h"
#include "show/show_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <atomic>

namespace kvx {

namespace {

// Goes through the whole player table and event list rather than the running order, so entries
// that no cue in the order reaches are included. Both upper bounds are inclusive, and event 0 is
// skipped.
template<typename Fn> void forEachMediaPath(const ShowData &show, Fn fn)
{
    const PlayerEntryTable &table = show.playerEntries;
    for (int column = 0; column <= table.columnUpperBound(); ++column) {
        for (int player = 0; player <= table.playerUpperBound(); ++player) {
            const PlayerEntry &e = table.at(player, column);
            if (!e.fileName.isEmpty() && e.fileName != QLatin1String(kBlankEntryMarker)
                && !e.filePath.isEmpty())
                fn(e.filePath);
        }
    }
    for (size_t i = 1; i < show.mediaEvents.size(); ++i) {
        if (!show.mediaEvents[i].filePath.isEmpty())
            fn(show.mediaEvents[i].filePath);
    }
}

} // namespace

QStringList MediaExport::mediaFiles(const ShowData &show)
{
    QStringList files;
    QSet<QString> seen;
    forEachMediaPath(show, [&](const QString &path) {
        // The set removes duplicates while the list keeps the order of first appearance, which is
        // also the order of copying.
        if (!seen.contains(path)) {
            seen.insert(path);
            files.append(path);
        }
    });
    return files;
}

bool MediaExport::copyFile(const QString &source, const QString &target)
{
    // The flag is never set, so this copy can't be cancelled; the caller learns only success or
    // failure, not the reason.
    const std::atomic<bool> never { false };
    return MediaCopy::copyFile(source, target, never);
}

MediaExport::Result MediaExport::copyMedia(const ShowData &show, const QString &folder,
                                           const Progress &progress)
{
    Result result;
    const QStringList files = mediaFiles(show);
    result.total = int(files.size());
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder)) {
        // Without a folder all files count as failed, and progress is not called at all.
        result.failed = files;
        return result;
    }
    MediaCopy::removeStaleTemporaries(folder);
    QSet<QString> namesUsed;
    int done = 0;
    for (const QString &source : files) {
        // Shows made on Windows keep "\" in their paths.
        const QString name
            = QFileInfo(QString(source).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        // The count is of files finished before this one, failed ones included. The call after the
        // loop reports the full count with an empty name, also when there were no files.
        if (progress)
            progress(done, result.total, name);
        // With a/hit.wav and b/hit.wav the second becomes hit(1).wav, a third hit(2).wav. Only
        // names given out in this run are compared, not files that were in the folder before.
        QString target = dir.filePath(name);
        // Two files of the same name from different folders both survive.
        for (int n = 1; namesUsed.contains(QFileInfo(target).fileName()); ++n)
            target = dir.filePath(QFileInfo(name).completeBaseName()
                                  + QStringLiteral("(%1).").arg(n) + QFileInfo(name).suffix());
        // The name is taken before the copy is tried, so it stays reserved even if the copy fails.
        namesUsed.insert(QFileInfo(target).fileName());
        if (copyFile(source, target))
            result.copies.insert(source, target);
        else
            result.failed.append(source);
        ++done;
    }
    if (progress)
        progress(done, result.total, QString());
    return result;
}

void MediaExport::pointAtCopies(ShowData &show, const QHash<QString, QString> &copies)
{
    PlayerEntryTable &table = show.playerEntries;
    for (int column = 0; column <= table.columnUpperBound(); ++column) {
        for (int player = 0; player <= table.playerUpperBound(); ++player) {
            if (!table.isAllocated(player, column))
                continue;
            PlayerEntry &e = table.entry(player, column);
            // Paths without a copy, such as those of failed files, are not in the map and keep
            // their old value.
            const auto it = copies.constFind(e.filePath);
            if (it != copies.constEnd())
                e.filePath = *it;
        }
    }
    for (MediaFileEvent &event : show.mediaEvents) {
        const auto it = copies.constFind(event.filePath);
        if (it != copies.constEnd())
            event.filePath = *it;
    }
}

} // namespace kvx

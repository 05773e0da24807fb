#pragma once
// Copies a show's media into an export folder: every file that a player entry or a media
// event names, each through a temporary name and a rename so a half-copied file never
// carries the real name. A file that cannot be copied is reported by name and the others
// still go. UI thread (the progress callback lets the window show where it is).
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace kvx {

struct ShowData;

class MediaExport
{
public:
    struct Result
    {
        QHash<QString, QString> copies; // source path -> path of the copy
        QStringList failed; // source paths that could not be copied
        int total = 0;
    };
    // Called before each file and once at the end (done == total).
    using Progress = std::function<void(int done, int total, const QString &fileName)>;

    // The distinct media paths of the show, in the order first used.
    static QStringList mediaFiles(const ShowData &show);

    // Copies every media file into `folder` (created when missing).
    static Result copyMedia(const ShowData &show, const QString &folder,
                            const Progress &progress = {});

    // Points the show's player entries and media events at the copies.
    static void pointAtCopies(ShowData &show, const QHash<QString, QString> &copies);

    // Copies one file to `target` as MediaCopy::copyFile does. False on failure
    // (no temporary left behind).
    static bool copyFile(const QString &source, const QString &target);
};

} // namespace kvx

/*
 * Splits paths at their last separator or point, finds free names, makes edit copies, and tests,
 * creates and picks folders. The public splitters fall back to the whole path, while partsOf uses
 * a stricter rule for the point, since new names are put together from its pieces. makeEditCopy
 * joins the suffix, has uniqueFileName find a free name and then copies.
 */
#include "show/file_operations.h"

#include "platform/ui/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kvx::FileOperations {

namespace {

qsizetype lastSeparator(const QString &path)
{
    // A missing separator gives -1, so the larger index is the last one of either kind, and -1
    // means there is none.
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

QString orWhole(const QString &part, const QString &path)
{
    return part.isEmpty() ? path : part;
}

bool nameTaken(const QString &path)
{
    const QFileInfo info(withSlashes(path));
    // exists() follows links and is false for one whose target is gone; isSymLink() keeps that
    // name taken.
    return info.exists() || info.isSymLink();
}

// The parts a numbered or edit name is built from. A file name without a point has no
// extension here (the whole-path rule of extensionOf would give nonsense names).
struct NameParts
{
    QString folder;
    QString stem;
    QString extension; // empty: none
};

NameParts partsOf(const QString &path)
{
    const QString name = fileNameOf(path);
    NameParts p;
    // Without a separator folderOf returns the whole path, and the joined name would become
    // "Intro.wavIntro(1).wav".
    p.folder = lastSeparator(path) >= 0 ? withSlashes(folderOf(path)) : QString();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The point needs text on both sides: ".hidden" and "take." are all stem, so the latter is
    // numbered "take.(1)".
    if (dot > 0 && dot < name.size() - 1) {
        p.stem = name.left(dot);
        p.extension = name.mid(dot + 1);
    } else {
        p.stem = name;
    }
    return p;
}

QString join(const NameParts &p, const QString &suffix)
{
    QString s = p.folder + p.stem + suffix;
    if (!p.extension.isEmpty())
        s += u'.' + p.extension;
    return s;
}

} // namespace

QString fileNameOf(const QString &path)
{
    const qsizetype sep = lastSeparator(path);
    // "music/" has nothing after its separator and comes back whole.
    return sep < 0 ? path : orWhole(path.mid(sep + 1), path);
}

QString folderOf(const QString &path)
{
    const qsizetype sep = lastSeparator(path);
    return sep < 0 ? path : path.left(sep + 1);
}

QString extensionOf(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? path : orWhole(path.mid(dot + 1), path);
}

QString stripExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? path : orWhole(path.left(dot), path);
}

QString baseNameOf(const QString &path)
{
    return orWhole(fileNameOf(stripExtension(path)), path);
}

QString withSlashes(const QString &path)
{
    QString s = path;
    s.replace(u'\\', u'/');
    return s;
}

QString uniqueFileName(const QString &path)
{
    // A free path is returned as given, backslashes included; numbered candidates have "/" in
    // their folder part.
    if (!nameTaken(path))
        return path;
    const NameParts parts = partsOf(path);
    for (int n = 1; n <= 32767; ++n) {
        const QString candidate = join(parts, u'(' + QString::number(n) + u')');
        if (!nameTaken(candidate))
            return candidate;
    }
    return {};
}

QString makeEditCopy(const QString &path)
{
    // Looks at the file name alone, so a folder with such a name does not stop the copy.
    if (fileNameOf(path).contains(QLatin1String(" - Edit"), Qt::CaseSensitive))
        return path;
    // The suffix goes on before the number: when "Intro - Edit.wav" exists, the copy becomes
    // "Intro - Edit(1).wav".
    const QString target = uniqueFileName(join(partsOf(path), QStringLiteral(" - Edit")));
    if (target.isEmpty())
        return {};
    // QFile::copy never overwrites, so a name taken meanwhile fails instead of clobbering.
    if (!QFile::copy(withSlashes(path), target))
        return {};
    return target;
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(withSlashes(path)).isDir();
}

bool createFolderPath(const QString &folderPath)
{
    const QStringList elements = withSlashes(folderPath).split(u'/');
    if (elements.isEmpty())
        return false;
    // The first element is a drive ("C:", taken as it is: there are no drives here), empty
    // for a path from the root, or the first folder of a relative path.
    QString built = elements.first();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:$"));
    if (!built.isEmpty() && !drive.match(built).hasMatch() && !QFileInfo(built).isDir()
        && !QDir().mkdir(built))
        return false;
    for (qsizetype i = 1; i < elements.size(); ++i) {
        if (elements[i].isEmpty())
            continue; // "a//b" or a trailing separator
        // Grows one level at a time, because mkdir does not make missing parents: "/shows/a" is
        // tried as "/shows", then "/shows/a".
        built += u'/' + elements[i];
        if (QFileInfo(built).isDir())
            continue;
        // Folders already made stay when a later one fails.
        if (!QDir().mkdir(built))
            return false;
    }
    // A path of separators alone leaves built empty, which stands for the root.
    return QFileInfo(built.isEmpty() ? QStringLiteral("/") : built).isDir();
}

bool folderItemCount(const QString &folderPath)
{
    if (!folderExists(folderPath))
        return false;
    const QDir dir(withSlashes(folderPath));
    // Hidden entries count as content; "." and ".." are left out, or an empty folder would seem
    // filled.
    return !dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                .isEmpty();
}

QString showStartFolder(const QString &showFilePath)
{
    if (!showFilePath.isEmpty()) {
        const QFileInfo show(showFilePath);
        // Only the folder has to exist; the show file itself may be gone.
        if (show.absoluteDir().exists())
            return show.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty test comes first because QDir of an empty path means the working directory.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString browseForFolder(const QString &title, const QString &startFolder)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Folder;
    request.title = title;
    request.directory = startFolder;
    return prompter().fileDialog(request);
}

} // namespace kvx::FileOperations

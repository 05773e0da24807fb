/*
 * Searches for a file name in one folder or down a whole tree. list() reads a folder completely,
 * matchIn() picks the name, and joined() turns the result into a QString path. Folder errors come
 * back through error codes and only shorten the listing, so an unreadable folder does not stop the
 * walk.
 */
#include "media/file_tree_search.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

namespace fs = std::filesystem;

namespace {

struct Listing
{
    // Bare names are enough here, since files are only compared; folders keep their full path
    // because they are opened later.
    std::vector<std::string> files; // names of regular files (links to files count)
    std::vector<fs::path> folders; // real sub-folders, not links, not "." names
};

// A folder that cannot be listed is treated as empty; an entry that cannot be examined is
// skipped.
Listing list(const fs::path &folder)
{
    Listing out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return out;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // An error part way through ends the reading but keeps the entries found so far.
        if (ec)
            break;
        const fs::directory_entry &entry = *it;
        const std::string name = entry.path().filename().string();
        std::error_code e;
        // Links must be tested first: is_directory() and is_regular_file() follow them, so a
        // linked folder would otherwise be walked.
        if (entry.is_symlink(e)) {
            if (entry.is_regular_file(e))
                out.files.push_back(name);
            continue;
        }
        if (entry.is_directory(e)) {
            if (!name.empty() && name[0] != '.')
                out.folders.push_back(entry.path());
        } else if (entry.is_regular_file(e)) {
            out.files.push_back(name);
        }
    }
    // The file system's own order differs between machines; results must not.
    std::sort(out.files.begin(), out.files.end());
    std::sort(out.folders.begin(), out.folders.end());
    return out;
}

// The files must be sorted, as list() leaves them, for the binary search to work. If a folder
// holds "Song.wav" and "song.WAV", a search for "song.wav" has no exact match and returns
// "Song.wav", which sorts first.
std::string matchIn(const std::vector<std::string> &files, const QString &fileName)
{
    const std::string exact = QFile::encodeName(fileName).toStdString();
    if (std::binary_search(files.begin(), files.end(), exact))
        return exact;
    for (const std::string &name : files) {
        if (QFile::decodeName(QByteArray::fromStdString(name))
                .compare(fileName, Qt::CaseInsensitive)
            == 0)
            return name;
    }
    return {};
}

QString joined(const fs::path &folder, const std::string &name)
{
    return QFile::decodeName(QByteArray::fromStdString((folder / name).string()));
}

} // namespace

QString FileTreeSearch::findFileInFolder(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return {};
    const fs::path root(QFile::encodeName(folder).toStdString());
    const std::string name = matchIn(list(root).files, fileName);
    return name.empty() ? QString() : joined(root, name);
}

QString FileTreeSearch::findFileInTree(const QString &folder, const QString &fileName,
                                       const std::function<void()> &between)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return {};
    std::vector<fs::path> pending { fs::path(QFile::encodeName(folder).toStdString()) };
    while (!pending.empty()) {
        // With sub-folders a and b, a is popped first and its own sub-folders are then pushed
        // above b, so all of a is finished before b is listed.
        const fs::path here = std::move(pending.back());
        pending.pop_back();
        Listing listing = list(here);
        const std::string name = matchIn(listing.files, fileName);
        if (!name.empty())
            return joined(here, name);
        // Pushed in reverse so the first sub-folder by name is walked next.
        for (auto it = listing.folders.rbegin(); it != listing.folders.rend(); ++it)
            pending.push_back(std::move(*it));
        // Not reached for the folder that holds the match, because the function has returned by
        // then.
        if (between)
            between();
    }
    return {};
}

} // namespace kvx

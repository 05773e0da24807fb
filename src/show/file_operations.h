#pragma once
// Path splitting, free numbered file names, working copies for an external editor, and
// folder tests, creation and picking. Paths may use "\" (shows made on Windows) or "/";
// both separate, and paths this module builds use "/". Keeps no state. UI thread
// (browseForFolder asks the operator); the rest from any thread.
#include <QString>

namespace kvx::FileOperations {

// The splitting operations give the whole argument back whenever the part they look for
// comes out empty. The point is searched in the whole path, not only in the file name.

// The text after the last separator.
QString fileNameOf(const QString &path);
// The text up to and including the last separator.
QString folderOf(const QString &path);
// The text after the last point.
QString extensionOf(const QString &path);
// The text before the last point (a point in first place does not count).
QString stripExtension(const QString &path);
// fileNameOf(stripExtension(path)).
QString baseNameOf(const QString &path);

// `path` with every "\" turned into "/".
QString withSlashes(const QString &path);

// `path` itself when nothing exists under that name, else the first free variant
// folder + stem + "(n)." + extension for n = 1, 2, ... ("Intro.wav" -> "Intro(1).wav").
// Anything existing (file, folder, link) takes a name. Empty when all 32767 are taken.
QString uniqueFileName(const QString &path);

// A copy of the file to edit: "Intro.wav" is copied to a free "Intro - Edit.wav".
// A file whose name already holds " - Edit" is returned as it is. Empty on failure.
QString makeEditCopy(const QString &path);

bool folderExists(const QString &path);
// Creates every missing folder along `folderPath`. False when one could not be made.
bool createFolderPath(const QString &folderPath);
// True when the folder exists and holds at least one file or subfolder.
bool folderItemCount(const QString &folderPath);

// Asks the operator for a folder through the prompter; empty when cancelled.
QString browseForFolder(const QString &title, const QString &startFolder = QString());
// Where a picker for the show's own files opens: the folder of the show file when that
// folder exists, else the Documents folder (as for a new show), else the home folder.
// Never the working directory, which is wherever the program happened to be started.
QString showStartFolder(const QString &showFilePath);

} // namespace kvx::FileOperations

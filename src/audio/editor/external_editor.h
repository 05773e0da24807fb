#pragma once
// Opens a player entry's file in the operator's external audio editor, or on a " - Edit"
// working copy that the entry then takes. The editor is started with an argument list
// (its program, the file's path as one argument), never through a shell, and is not
// waited for. UI thread only.
#include <QString>
#include <QStringList>

#include <functional>

namespace kvx {

struct ShowData;

class ExternalEditor
{
public:
    explicit ExternalEditor(ShowData &show);

    // Settings read at each call: the editor's program ("" none) and whether to edit a copy.
    std::function<QString()> editorPath;
    std::function<bool()> copyFirst;
    // The entry takes the copy (name, full path): the player editor's hand-over.
    std::function<void(const QString &name, const QString &path)> replaceWithCopiedFile;
    // Starts the program detached; unset: QProcess::startDetached. False when it failed.
    std::function<bool(const QString &program, const QStringList &arguments)> start;

    // Returns the path handed to the editor ("" when nothing was started).
    QString openExternalEditor(int player, int column);

private:
    ShowData &m_show;
};

} // namespace kvx

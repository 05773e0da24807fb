/*
 * Validates the program, the entry and the media file in turn before anything is started. A
 * configured program or a media file that cannot be found brings up a message, while an unset
 * program, column 0 or an unknown entry ends the call silently. The path then goes through the
 * optional copy step, and whichever path results is both the editor's argument and the return
 * value.
 */
#include "audio/editor/external_editor.h"

#include "audio/control/player_entry.h"
#include "platform/ui/prompter.h"
#include "show/file_operations.h"
#include "show/show_data.h"

#include <QFileInfo>
#include <QProcess>

namespace kvx {

ExternalEditor::ExternalEditor(ShowData &show)
    : m_show(show)
{
}

QString ExternalEditor::openExternalEditor(int player, int column)
{
    const QString program = editorPath ? editorPath() : QString();
    if (program.isEmpty())
        return {};
    if (!QFileInfo(program).isFile()) {
        showMessage(PromptIcon::Critical, QStringLiteral("External Editor"),
                    QStringLiteral("External Editor Application not found: ") + program);
        return {};
    }
    if (column <= 0 || !m_show.playerEntries.contains(player, column))
        return {};
    QString file = m_show.playerEntries.at(player, column).filePath;
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        showMessage(PromptIcon::Critical, QStringLiteral("Edit File"),
                    QStringLiteral("Unable to locate file or Media Folder Incorrect!"));
        return {};
    }
    if (copyFirst && copyFirst()) {
        const QString copy = FileOperations::makeEditCopy(file);
        // A failed copy does not end the call: file still holds the original path, which is opened
        // after the message.
        if (copy.isEmpty()) {
            showMessage(PromptIcon::Critical, QStringLiteral("Copy File"),
                        QStringLiteral("Unable to copy selected file. Verify KVX is able to "
                                       "write the file location. Editor will open with the "
                                       "original file."));
        } else {
            // An entry already on its copy gets it back unchanged: nothing to hand over.
            if (copy != file && replaceWithCopiedFile)
                replaceWithCopiedFile(FileOperations::fileNameOf(copy), copy);
            // The copy is opened even when no hand-over hook is set; the entry then keeps its old
            // path.
            file = copy;
        }
    }
    // One argument, whatever blanks, quotes or shell characters the path holds.
    const QStringList arguments { file };
    const bool started
        = start ? start(program, arguments) : QProcess::startDetached(program, arguments);
    return started ? file : QString();
}

} // namespace kvx

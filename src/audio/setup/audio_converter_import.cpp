/*
 * Joins the adding of files to the converter. The callback set by attachAudioImport() first
 * secures an existing media folder, then locks the main toolbar, runs one conversion and hands
 * back the path of the copy. An empty path stands for every kind of failure. The overloads without
 * a show argument do the same on the program's own show and converter.
 */
#include "audio/setup/audio_converter_import.h"

#include "audio/setup/add_audio_file.h"
#include "audio/setup/audio_converter.h"
#include "platform/ui/prompter.h"
#include "shell/shell_state.h"
#include "shell/workspace.h"
#include "show/declarations.h"
#include "show/file_operations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <cmath>
#include <exception>

namespace kvx {

// The stored folder is taken out of the show first and put back only once it is known to exist, so
// a false return leaves mediaLocation empty. A folder that is already valid is accepted without
// any dialog.
bool chooseImportFolder(ShowData &show, const QString &showFilePath)
{
    QString candidate = show.mediaLocation;
    show.mediaLocation.clear();
    for (;;) {
        if (candidate.isEmpty())
            candidate
                = FileOperations::browseForFolder(QStringLiteral("Choose Import Location..."),
                                                  FileOperations::showStartFolder(showFilePath));
        if (FileOperations::folderExists(candidate)) {
            show.mediaLocation = candidate;
            return true;
        }
        // Cancel is the default: a prompter that cannot ask (headless, scripted) must not
        // send the operator round the picker for ever.
        if (showMessage(PromptIcon::Critical, QStringLiteral("Import Folder"),
                        QStringLiteral("Selected Media Location not valid. You must select an "
                                       "import folder to continue"),
                        PromptButtons::OkCancel, 1)
            != PromptAnswer::Ok)
            return false;
        // Makes the next pass open the picker instead of testing the same bad path again.
        candidate.clear();
    }
}

QString importAudioFile(ShowData &show, AudioConverter &converter, const QString &sourcePath)
{
    // Done before the toolbar is locked, so this early return has nothing to unlock.
    if (!chooseImportFolder(show, shellState().showFilePath)) {
        showMessage(PromptIcon::Critical, QStringLiteral("Import Audio File"),
                    QStringLiteral("Unable to import audio file without valid import directory"));
        return {};
    }
    Workspace &desk = workspace();
    desk.lockMainToolbar();
    QString result;
    // A standard exception is caught here so that control still reaches unlockMainToolbar();
    // otherwise the toolbar would stay locked.
    try {
        converter.initAudioConverter();
        const AudioSettings &audio = settings().audio;
        // A stored rate of 0 (never set) would make no file: the running rate stands in.
        const float systemRate = audio.sampleRate > 0 ? audio.sampleRate : audio.activeSampleRate;
        // Rounds instead of truncating: 44099.99 becomes 44100, where a plain cast would give
        // 44099.
        const int rate = int(std::nearbyint(systemRate));
        // The false forbids overwriting, so a name already in the media folder leads to a new
        // unique one; the true asks for the progress window.
        result = converter.importConvertFile(sourcePath, show.mediaLocation, rate,
                                             show.showMediaSettings.importConvertType, false, true);
        converter.uninitAudioConverter();
    } catch (const std::exception &) {
        result.clear();
        declarations::showErrorBox(
            QStringLiteral("An error has occurred attempting to import media file"),
            QStringLiteral("Import Audio File"));
    }
    desk.unlockMainToolbar();
    return result;
}

bool chooseImportFolder()
{
    return chooseImportFolder(showData(), shellState().showFilePath);
}

QString importAudioFile(const QString &sourcePath)
{
    return importAudioFile(showData(), audioConverterBass(), sourcePath);
}

void attachAudioImport(AudioFileAdder &adder, ShowData &show, AudioConverter &converter)
{
    // Both objects are captured by reference and must outlive the adder's use of this callback.
    adder.importAudioFile = [&show, &converter](const QString &path) {
        return importAudioFile(show, converter, path);
    };
}

} // namespace kvx

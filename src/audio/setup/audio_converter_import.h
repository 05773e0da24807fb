#pragma once
// Importing one file into the show's media folder with the show's settings
// (audioSystem.importAudioFile), and keeping that folder valid (chooseImportFolder).
// UI thread only.
#include <QString>

namespace kvx {

class AudioConverter;
class AudioFileAdder;
struct ShowData;

// True when `show.mediaLocation` names an existing folder on return; asks the operator
// for one (folder picker, "Import Folder" message) while it does not. The picker opens in
// the folder of the show file `showFilePath` (Documents for a show not saved anywhere).
bool chooseImportFolder(ShowData &show, const QString &showFilePath);

// Converts `sourcePath` into the media folder at the system rate in the show's import
// format, the main window locked meanwhile. The new file's path, or "" when none was made.
QString importAudioFile(ShowData &show, AudioConverter &converter, const QString &sourcePath);

// Over showData() and audioConverterBass().
bool chooseImportFolder();
QString importAudioFile(const QString &sourcePath);

// Lets `adder` convert the files that the format and sample-rate questions send to
// conversion, into `show`'s media folder through `converter`.
void attachAudioImport(AudioFileAdder &adder, ShowData &show, AudioConverter &converter);

} // namespace kvx

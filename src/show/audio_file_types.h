#pragma once
// Which file extensions count as audio: the cue list, the player views and the import ask
// before they accept a dropped file.
#include <QString>
#include <QStringList>

namespace kvx {

// `extension` in upper case, without the dot.
bool isSupportedAudioType(const QString &extension);
// The same types in upper case, in the order the open-file dialogs list them.
const QStringList &audioFileExtensions();

} // namespace kvx

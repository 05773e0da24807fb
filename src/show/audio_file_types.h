#pragma once
// Which file extensions count as audio: the cue list, the player views and the import ask
// before they accept a dropped file.
#include <QString>

namespace kvx {

// `extension` in upper case, without the dot.
bool isSupportedAudioType(const QString &extension);

} // namespace kvx

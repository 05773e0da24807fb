#include "show/audio_file_types.h"

#include <QStringList>

namespace kvx {

bool isSupportedAudioType(const QString &extension)
{
    static const QStringList types
        = { QStringLiteral("ACM"),  QStringLiteral("AIFF"), QStringLiteral("AIF"),
            QStringLiteral("AIFC"), QStringLiteral("APE"),  QStringLiteral("CDA"),
            QStringLiteral("MP3"),  QStringLiteral("AAC"),  QStringLiteral("M4A"),
            QStringLiteral("OGG"),  QStringLiteral("WAV"),  QStringLiteral("WMA"),
            QStringLiteral("FLAC") };
    return types.contains(extension);
}

} // namespace kvx

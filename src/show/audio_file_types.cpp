/*
 * Decides whether an extension is audio by searching one fixed list, built on the first call and
 * shared by reference afterwards.
 */
#include "show/audio_file_types.h"

#include <QStringList>

namespace kvx {

const QStringList &audioFileExtensions()
{
    static const QStringList types
        = { QStringLiteral("ACM"), QStringLiteral("WAV"),  QStringLiteral("AIFF"),
            QStringLiteral("AIF"), QStringLiteral("AIFC"), QStringLiteral("APE"),
            QStringLiteral("CDA"), QStringLiteral("FLAC"), QStringLiteral("MP3"),
            QStringLiteral("AAC"), QStringLiteral("M4A"),  QStringLiteral("OGG"),
            QStringLiteral("WMA") };
    return types;
}

bool isSupportedAudioType(const QString &extension)
{
    // The comparison is case-sensitive: "WAV" is found, "wav" is not.
    return audioFileExtensions().contains(extension);
}

} // namespace kvx

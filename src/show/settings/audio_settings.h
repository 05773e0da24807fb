#pragma once
// The settings variables of the Audio section (names as the registry values; flags are
// -1/0), plus the sample rate and buffer code in use, which the audio engine sets when it
// starts and which the saver writes. Plain data, owned by the settings object; UI thread.
#include <QString>

namespace kvx {

struct AudioSettings
{
    float systemLevelDb = 0; // "systemLevel", stored in tenths of a dB
    qint16 systemMuted = 0;
    float defaultPlayerLevel = 0;
    float defaultFadeTime = 0;
    float defaultMixerFadeCueTime = 0;
    float xFadeCurve = 0; // stored in tenths
    float sampleRate = 0;
    qint16 bufferSize = 0;
    qint16 driverType = 0;
    qint16 asioDevice = 0;
    qint16 asioBufferSize = 0;
    qint16 asioFileBuffer = 0;
    qint16 asioMultipleThread = 0;
    qint16 guiStatsRefresh = 0;
    qint16 cancelLoopMode = 0;
    qint16 usePlayerNames = 0;
    qint16 defaultFreeSync = 0;
    qint16 useSync = 0;
    qint16 wavCheckSampleRate = 0;
    qint16 copyBeforeExternal = 0;
    qint16 freeLater = 0;
    qint16 enableLoop2 = 0; // cleared at every reading
    QString externalEditorPath;
    // The output a new show's first bus starts on under driver 0 (its device name, as Audio
    // Setup last chose it; empty: the first device). Not a value of the original, which
    // had one sound card's devices only: a chosen device must outlive an unsaved show.
    QString newShowOutput;
    // Megabytes all players together may hold of loops decoded whole (beyond their
    // read-ahead), so that such loops play from memory; 0 holds none whole.
    qint16 loopMemoryMB = 256;

    // In use by the audio engine; "sampleRate" and "bufferSize" are saved from these.
    // Until the engine first sets them the reader fills them from the stored values.
    float activeSampleRate = 0;
    qint16 activeBufferSize = 0;

    bool operator==(const AudioSettings &) const = default;
};

} // namespace kvx

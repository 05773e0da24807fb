#pragma once
// What the engine tests share: running sox, jack_lsp and python3 (runProgram), a private
// JACK server on the dummy back end, and small float WAV files.
#include <QFile>
#include <QString>
#include <QStringList>

#include "../../platform/audio/jack/jack_server.h"
#include "platform/audio/decode/wav_writer.h"
#include "support/run_program.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kvx::test {

// jackd --no-realtime -d dummy under a name of its own (prefix "kvxeng_" unless given), waited for
// until clients can connect; stopped when destroyed or by stop().
class JackTestServer : public audio::test::JackServer
{
public:
    explicit JackTestServer(int playbackPorts = 4, int period = 256, int rate = 48000,
                            const char *prefix = "kvxeng_", const std::string &logPath = {})
        : JackServer(rate, period, playbackPorts, prefix, logPath)
    {
    }
    QString qname() const { return QString::fromStdString(name()); }
};

// A 32-bit float WAV of interleaved `samples`, written by the program's own writer.
inline bool writeFloatWav(const QString &path, int rate, int channels,
                          const std::vector<float> &samples)
{
    audio::WavWriter writer;
    if (!writer.open(path, rate, channels, audio::WavSampleFormat::Float32))
        return false;
    const bool wrote = writer.write(samples.data(), int64_t(samples.size()) / channels);
    return writer.close() && wrote;
}

} // namespace kvx::test

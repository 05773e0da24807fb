#pragma once
// What the engine tests share: running sox, jack_lsp and python3 (runProgram), a private
// JACK server on the dummy back end, and small float WAV files written byte by byte.
#include <QFile>
#include <QString>
#include <QStringList>

#include "../../platform/audio/jack/jack_server.h"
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
                            const char *prefix = "kvxeng_")
        : JackServer(rate, period, playbackPorts, prefix)
    {
    }
    QString qname() const { return QString::fromStdString(name()); }
};

// A 32-bit float WAV of interleaved `samples`.
inline bool writeFloatWav(const QString &path, int rate, int channels,
                          const std::vector<float> &samples)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 4);
    QByteArray h;
    auto u32 = [&h](uint32_t v) {
        h.append(reinterpret_cast<const char *>(&v), 4);
    };
    auto u16 = [&h](uint16_t v) {
        h.append(reinterpret_cast<const char *>(&v), 2);
    };
    h.append("RIFF");
    u32(36 + dataBytes);
    h.append("WAVEfmt ");
    u32(16);
    u16(3); // IEEE float
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 4));
    u16(uint16_t(channels * 4));
    u16(32);
    h.append("data");
    u32(dataBytes);
    f.write(h);
    f.write(reinterpret_cast<const char *>(samples.data()), qint64(dataBytes));
    return f.error() == QFile::NoError;
}

} // namespace kvx::test

/*
 * Runs sox over a fixed table from a googletest global environment and keeps the non-empty paths
 * in a hash. A static initializer registers the environment, so tests need no set-up call. Lookups
 * find files only between its SetUp and TearDown.
 */
#include "sox_files.h"

#include "../audio_test_util.h"

#include <QHash>
#include <gtest/gtest.h>

#include <memory>

namespace kvx::audio::test {

namespace {

struct SoxSpec
{
    const char *name;
    QStringList format;
    QStringList synth;
};

// Tests count on these lengths and rates: t48.wav, 1 s at 48000 Hz, must give 48000 frames.
const SoxSpec kFiles[] = {
    { "t44.wav", { "-r", "44100", "-c", "2" }, { "1", "sine", "1000" } },
    { "t48.wav", { "-r", "48000", "-c", "2" }, { "1", "sine", "1000" } },
    { "dc.wav", { "-r", "48000", "-c", "2" }, { "1", "sine", "0", "dcshift", "0.5" } },
    { "info16.wav", { "-r", "44100", "-c", "2", "-b", "16" }, { "2", "sine", "440" } },
    { "info32f.wav",
      { "-r", "48000", "-c", "1", "-e", "floating-point", "-b", "32" },
      { "2", "sine", "440" } },
    { "info24.flac", { "-r", "96000", "-c", "2", "-b", "24" }, { "2", "sine", "440" } },
    // Sweeps: no two neighbouring stretches look alike, so a gap or repeat shows.
    { "loop.wav", { "-r", "48000", "-c", "2", "-b", "16" }, { "3", "sine", "200-2000" } },
    { "loop.flac", { "-r", "48000", "-c", "2", "-b", "24" }, { "3", "sine", "200-2000" } },
    { "split.flac", { "-r", "48000", "-c", "2", "-b", "16" }, { "3", "sine", "200-2000" } },
};

// A pointer, so that the directory is made in SetUp and deleted with its files in TearDown.
std::unique_ptr<QTemporaryDir> g_dir;
QHash<QString, QString> g_paths;

class SoxFiles : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_dir = std::make_unique<QTemporaryDir>();
        for (const SoxSpec &f : kFiles) {
            const QString path = soxFile(*g_dir, f.name, f.format, f.synth);
            if (!path.isEmpty())
                g_paths.insert(f.name, path);
        }
    }
    void TearDown() override
    {
        g_paths.clear();
        g_dir.reset();
    }
};

// googletest owns the environment and deletes it.
[[maybe_unused]] ::testing::Environment *const g_env
    = ::testing::AddGlobalTestEnvironment(new SoxFiles);

} // namespace

// A name not in kFiles also gives an empty string, so a misspelt one looks like missing sox.
QString soxMade(const QString &name)
{
    return g_paths.value(name);
}

} // namespace kvx::audio::test

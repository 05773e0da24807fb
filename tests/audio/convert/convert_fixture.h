#pragma once
// Sox-made sources, a media folder and a converter without a window, plus readers for the
// WAV files a conversion writes.
#include "audio/setup/audio_converter.h"
#include "platform/audio/decode/decoder.h"
#include "platform/ui/prompter.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace kvx::test {

// A window stand-in that remembers what the converter showed.
struct RecordingView : AudioConverterView
{
    void showModeless() override { shown = true; }
    void giveFocus() override { ++focused; }
    void setStatus(const QString &l1, const QString &l2) override
    {
        line1 = l1;
        line2 = l2;
    }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgressMaximum(int64_t m) override { maximum = m; }
    void setProgressValue(int64_t v) override { value = v; }

    bool shown = false;
    int focused = 0;
    QString line1, line2;
    bool progressVisible = false;
    int64_t maximum = 0;
    int64_t value = -1;
};

struct ConvertFixture : ::testing::Test
{
    QTemporaryDir dir;
    RecordingPrompter prompter;
    AudioConverter converter;

    QString media() const { return dir.filePath(QStringLiteral("media")); }

    // sox -n <options> path synth <synth...>: a source file of the given kind.
    QString sox(const QString &name, const QStringList &options, const QStringList &synth)
    {
        const QString path = dir.filePath(name);
        QStringList args { QStringLiteral("-n") };
        args += options;
        args << path << QStringLiteral("synth");
        args += synth;
        EXPECT_TRUE(runProgram(QStringLiteral("sox"), args)) << name.toStdString();
        return path;
    }

    // Every entry of the media folder, hidden ones included (a stray temporary file shows).
    QStringList mediaEntries() const
    {
        return QDir(media()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Name);
    }

    // Every frame of a file, interleaved.
    static std::vector<float> readAll(const QString &path, audio::DecoderInfo *info = nullptr)
    {
        std::unique_ptr<audio::Decoder> d = audio::openDecoder(path);
        if (!d)
            return {};
        if (info)
            *info = d->info();
        std::vector<float> all;
        std::vector<float> block(size_t(4096 * d->info().channels));
        for (int64_t n; (n = d->read(block.data(), 4096)) > 0;)
            all.insert(all.end(), block.begin(), block.begin() + n * d->info().channels);
        return all;
    }

    // Rising zero crossings of channel `ch` per second, between 10 % and 90 % of the file
    // (the ends are left out: the resampler's filter rings there).
    static double risingCrossingsPerSecond(const std::vector<float> &all, int channels, int ch,
                                           int rate)
    {
        const int64_t frames = int64_t(all.size()) / channels;
        const int64_t from = frames / 10, to = frames * 9 / 10;
        int crossings = 0;
        for (int64_t i = from + 1; i < to; ++i)
            if (all[size_t((i - 1) * channels + ch)] < 0 && all[size_t(i * channels + ch)] >= 0)
                ++crossings;
        return crossings * double(rate) / double(to - from);
    }
};

} // namespace kvx::test

#pragma once
// The audio control over a driver-1 engine on an offline device, with the virtual clock
// running the fade timer and the pre-wait countdowns, and cue columns looked up in a small
// table of cues.
#include "audio/control/audio_control.h"
#include "show/player_entry_table.h"

#include "../engine/player_test_util.h"

#include <map>

namespace kvx::test {

inline float dbGain(float db)
{
    return std::pow(10.f, db / 20.f);
}

struct LevelsFixture : PlayerFixture
{
    PlayerEntryTable entries;
    AudioControl control { engine, entries, &clock };
    std::map<int, int> cueColumns; // cue -> column
    QString tone; // 4 s of 1 kHz, full scale

    void SetUp() override
    {
        entries.redim(64, 4);
        control.cueList.playerColumn = [this](int cue) {
            const auto it = cueColumns.find(cue);
            return it == cueColumns.end() ? 0 : it->second;
        };
        tone = sox("tone.wav", { "4", "sine", "1000" });
        startBuses(2);
    }
    PlayerEntry &put(int player, int column, const QString &path, int16_t bus = 1)
    {
        entries.set(player, column, entry(path, bus));
        PlayerEntry &e = entries.entry(player, column);
        e.endMarker = QFileInfo::exists(path) ? frameCount(path) : 0;
        return e;
    }
    static int32_t frameCount(const QString &path)
    {
        return AudioFileCheck::verifyAudioFile(path).lengthFrames;
    }
    // Runs the virtual clock and the device together, `ms` at a time in 10 ms steps.
    void run(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            clock.advance(10);
            render(480, 480);
        }
    }
    // Largest step between neighbouring frames of channel `ch` from frame `from` on.
    float largestStep(int ch, int64_t from = 1) const
    {
        float m = 0;
        for (int64_t i = std::max<int64_t>(from, 1); i < frames(); ++i)
            m = std::max(m, std::fabs(sample(i, ch) - sample(i - 1, ch)));
        return m;
    }
};

} // namespace kvx::test

// The player overview with 64 playing players: the time tick in the model alone, the tick
// with the changed cells painted in the shown window, and a full rebuild of the rows, in the
// model and in the shown window.
#include "audio/engine/player_state.h"
#include "audio/mixing/default_routing.h"
#include "audio/overview/ds_list_view_settings.h"
#include "audio/overview/player_overview.h"
#include "audio/overview/ui/player_overview_window.h"
#include "qt_bench_main.h"
#include "show/player_entry_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int kPlayers = 64;

struct Players
{
    Players()
    {
        table.reset(kPlayers);
        entries.redim(kPlayers, 1);
        for (int p = 1; p <= kPlayers; ++p) {
            kvx::PlayerState &s = table.states[size_t(p)];
            s.playing = -1;
            s.fileName = QStringLiteral("player %1 file.wav").arg(p);
            s.sampleRate = 48000;
            s.lengthFrames = 48000 * 180;
            s.lengthMinutes = 3;
            s.fading = p % 4 == 0 ? -1 : 0;
            s.fadeSteps = 100;
            routing[size_t(p)].visibilityGroup = 1;
            routing[size_t(p)].dynamic = p > 48 ? -1 : 0;
        }
        model.services.selectedCue = [] {
            return 1;
        };
        model.services.cueColumn = [](int) {
            return 1;
        };
        model.services.cueNumber = [](int) {
            return QStringLiteral("1.00");
        };
        model.load(record);
        model.updateDsList();
    }
    // Every player a tick's worth further on (about 120 ms).
    void advance()
    {
        for (int p = 1; p <= kPlayers; ++p) {
            kvx::PlayerRuntime &r = table.runtime[size_t(p)];
            r.position += 5760;
            if (r.position > 48000.0 * 170)
                r.position = 0;
            ++table.states[size_t(p)].fadeStepCount %= 100;
        }
    }

    kvx::PlayerTable table;
    kvx::PlayerEntryTable entries;
    std::vector<kvx::DefaultRouting> routing { kPlayers + 1 };
    kvx::DsListViewSettings record;
    kvx::PlayerOverview model { table, entries, routing };
};

void BM_Tick64Model(benchmark::State &state)
{
    Players p;
    for (auto _ : state) {
        p.advance();
        p.model.updatePosition();
    }
}
BENCHMARK(BM_Tick64Model)->Unit(benchmark::kMicrosecond);

// The tick and the paint of the cells it changed, as the event loop does it next.
void BM_Tick64Repaint(benchmark::State &state)
{
    Players p;
    kvx::PlayerOverviewWindow window(p.model, p.record);
    window.resize(600, 1500); // every row on screen
    window.show();
    QApplication::processEvents();
    p.model.setSplit(true);
    QApplication::processEvents();
    for (auto _ : state) {
        p.advance();
        p.model.updatePosition();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Tick64Repaint)->Unit(benchmark::kMicrosecond);

void BM_Rebuild64(benchmark::State &state)
{
    Players p;
    for (auto _ : state)
        p.model.rebuildOverview();
}
BENCHMARK(BM_Rebuild64)->Unit(benchmark::kMicrosecond);

// A full rebuild in the shown window: both grids listed again and painted whole.
void BM_Rebuild64Shown(benchmark::State &state)
{
    Players p;
    kvx::PlayerOverviewWindow window(p.model, p.record);
    window.resize(600, 1500);
    window.show();
    p.model.setSplit(true);
    QApplication::processEvents();
    for (auto _ : state) {
        p.model.rebuildOverview();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Rebuild64Shown)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}

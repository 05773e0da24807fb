// The expanded cue view of a 900-cue show with about seven event rows per cue: the full
// build; one event added to and removed from cue 1 (every row below rewritten), in the
// model alone and with the list shown in its window; and the text cue sheet written.
#include "qt_bench_main.h"

#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/cue_sheet.h"
#include "cuelist/ui/cue_list_window.h"
#include "platform/timer/virtual_timer_clock.h"
#include "shell/operations_log.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

// Measures the expanded cue list on a synthetic show that each benchmark builds afresh before its
// timed loop. Show fills the cues and the show data, hands them to the cue list, its row model and
// the expanded view, and does a first build. The benchmarks then rebuild the rows, change cue 1
// with or without a window, or write the text sheet, which is made from the cues and event sources
// and not from the model's rows.
constexpr int kCues = 900;

// Holds pointers and lambdas that refer to its own members, so it must stay where it was
// constructed: a copy would still point into the first object.
struct Show
{
    Show()
    {
        kvx::settings().general.expandedView = -1;
        kvx::settings().appearance.cuelistsize = 10;
        show.showFileHeader.playerCount = 8;
        // Eight players per column and one column per cue. Cues use players 1 to 4, which leaves
        // player 5 free for addAndRemove().
        show.playerEntries.redim(8, kCues);
        show.busMap.resize(2);
        show.busMap[1].busName = QStringLiteral("FOH");
        // Entry 0 is taken up front, so the first event pushed gets index 1.
        show.midiEvents.resize(1);
        show.midiChannelNamesA.assign(17, QStringLiteral("Desk"));
        show.midiChannelNamesB.assign(17, QStringLiteral("Synth"));
        show.midiChannelOptions.resize(16);
        show.playerNames.assign(65, QString());
        // Index 0 is the "0.00" entry ahead of the show; cues 1 to 900 sit at their own numbers.
        cues.resize(kCues + 1);
        for (int i = 0; i <= kCues; ++i) {
            kvx::CueRecord &c = cues[size_t(i)];
            c.cueNumber = i == 0 ? QStringLiteral("0.00") : QStringLiteral("%1.00").arg(i);
            c.description = i == 0 ? QStringLiteral("...") : QStringLiteral("Cue number %1").arg(i);
            c.prevCue = int16_t(i - 1);
            c.nextCue = i == kCues ? kvx::NO_NEXT_CUE : int16_t(i + 1);
            if (i == 0)
                continue;
            // A trigger, four players and two MIDI events: seven rows.
            c.triggerType = 1;
            // Keeps the note within 0 to 127: cue 127 gets 127 and cue 128 gets 0.
            c.triggerNote = int16_t(i % 128);
            c.playerColumn = int16_t(i);
            for (int p = 1; p <= 4; ++p) {
                kvx::PlayerEntry &e = show.playerEntries.entry(p, i);
                e.fileName = QStringLiteral("track%1.wav").arg(p);
                e.patch = 1;
                e.level() = -6;
            }
            for (int k = 0; k < 2; ++k) {
                kvx::MidiEvent m;
                m.kind = QStringLiteral("Program Change");
                m.value1 = int16_t(k);
                m.port = kvx::MIDI_PORT_A;
                // The event is not pushed yet, so size() is its own index and size() + 1 that of
                // its successor. For cue 1 the size is 1: the cue points at event 1, which links
                // to event 2.
                m.next = k == 0 ? int16_t(show.midiEvents.size() + 1) : int16_t(999);
                if (k == 0)
                    c.midiEvent = int16_t(show.midiEvents.size());
                show.midiEvents.push_back(m);
            }
        }
        list.setCueArray(&cues);
        list.setOperationsLog(&log);
        // No audio engine exists here; the list is told that one is running.
        list.hooks().audioEngineRunning = [] {
            return true;
        };
        list.resetForNewShow();
        rows.setShowData(&show);
        kvx::CueEventSources s;
        s.show = &show;
        // The hook receives player then column, while audioRoutingText() takes column then player,
        // so the arguments are swapped on purpose.
        s.routingText = [this](int player, int column) {
            return kvx::audioRoutingText(show, column, player);
        };
        expanded.setSources(s);
        // The first build comes after the cues, show data and event sources are in place, since
        // the event rows are made from them.
        rows.rebuild();
    }

    // Adds player 5 to cue 1 and takes it away again: two rewrites of every row.
    void addAndRemove()
    {
        // The entry is changed before each call, so the view finds the new state when it rewrites
        // cue 1. Ending with the entry cleared gives every iteration the same starting point.
        show.playerEntries.entry(5, 1).fileName = QStringLiteral("extra.wav");
        expanded.addExpandedSpecificCue(1);
        show.playerEntries.clear(5, 1);
        expanded.delExpandedSpecificCue(1);
    }

    // Members are constructed in this order: list must precede rows, op and expanded, which are
    // built on it, and rows must precede op and expanded.
    kvx::VirtualTimerClock clock;
    kvx::OperationsLog log;
    kvx::ShowData show;
    std::vector<kvx::CueRecord> cues;
    kvx::CueList list;
    kvx::CueListModel rows { list };
    kvx::CueListOperator op { list, rows };
    kvx::CueListExpanded expanded { list, rows };
};

void BM_ExpandedFullBuild900(benchmark::State &state)
{
    Show s;
    // The constructor has already built the rows once, so this times a rebuild over an existing
    // list, not a first fill.
    for (auto _ : state)
        benchmark::DoNotOptimize(s.rows.rebuild());
    state.counters["rows"] = s.rows.rowCount();
}
BENCHMARK(BM_ExpandedFullBuild900)->Unit(benchmark::kMillisecond);

// Per iteration one add and one remove on cue 1: halve for one change.
void BM_AddRemoveFirstCueModel(benchmark::State &state)
{
    Show s;
    for (auto _ : state)
        s.addAndRemove();
}
BENCHMARK(BM_AddRemoveFirstCueModel)->Unit(benchmark::kMillisecond);

void BM_AddRemoveFirstCueShown(benchmark::State &state)
{
    Show s;
    kvx::CueListWindow window(s.list, s.rows, s.op);
    window.load(QStringLiteral("bench.kvx3"));
    window.resize(700, 900);
    window.show();
    // Handles the events of showing the window before timing starts.
    QApplication::processEvents();
    for (auto _ : state) {
        s.addAndRemove();
        // Qt defers painting to the event loop, so without this the window's share of the work
        // would go unmeasured. It runs after both changes, so a deferred repaint shows only the
        // final state.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AddRemoveFirstCueShown)->Unit(benchmark::kMillisecond);

void BM_TextCueSheet900(benchmark::State &state)
{
    Show s;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cuelist.txt"));
    // A fixed date keeps the text the same from run to run.
    const QDate today(2026, 12, 17);
    for (auto _ : state) {
        const kvx::CueSheet sheet
            = kvx::makeCueSheet(s.cues, s.expanded.sources(), kvx::EventTextForm::TextReport,
                                QStringLiteral("x"), today);
        benchmark::DoNotOptimize(kvx::saveCueSheetFile(path, kvx::cueSheetText(sheet)));
    }
}
BENCHMARK(BM_TextCueSheet900)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication exists, because Qt picks its platform plugin then. A
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}

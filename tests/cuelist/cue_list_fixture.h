/*
 * Gives a cue list test a fresh five-cue show and one ordered record of what the list did. SetUp
 * builds the cues, hands their address and the log's to the list, swaps in the recording hooks and
 * resets the list. Hooks and log lines all append to `calls`, so a test can check the order across
 * modules, and the helpers below filter that record. A name put in `failing` makes the hook of
 * that name report failure after it has recorded its call.
 */
#pragma once
// A small show on a virtual clock, with every event module replaced by a recorder that
// notes which module ran for which cue, in order.
#include "cuelist/cue_list.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "shell/operations_log.h"
#include "show/settings/settings.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <set>

namespace kvx::test {

class CueListFixture : public ::testing::Test
{
public:
    // Builds the header cue and cues 1..count numbered "1.00".."<count>.00", described
    // "Cue <n>", in running order, each with a MIDI event so that firing is visible.
    void makeShow(int count)
    {
        cues.clear();
        CueRecord header;
        header.cueNumber = QStringLiteral("0.00");
        header.description = QStringLiteral("...");
        // The header takes row 1, so cue 1 lands on row 2 when the cues are linked.
        header.listRow = 1;
        cues.push_back(header);
        for (int i = 1; i <= count; ++i) {
            CueRecord c;
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.description = QStringLiteral("Cue %1").arg(i);
            c.midiEvent = 1;
            c.actName = QStringLiteral("Act 1");
            cues.push_back(c);
        }
        relink();
    }

    // Links the live cues in array order and numbers their rows.
    void relink()
    {
        // Needs the header in slot 0. With cues 1 to 3 and slot 2 deleted, the chain becomes 0, 1,
        // 3 on rows 1, 2, 3, and slot 2 keeps its own fields untouched.
        int prev = 0;
        int row = 1;
        cues[0].listRow = 1;
        for (int i = 1; i < int(cues.size()); ++i) {
            if (cues[size_t(i)].nextCue == DELETED_CUE)
                continue;
            cues[size_t(prev)].nextCue = int16_t(i);
            cues[size_t(i)].prevCue = int16_t(prev);
            cues[size_t(i)].listRow = int16_t(++row);
            prev = i;
        }
        // Ends the chain at the last live cue, or at the header when no live cue is left.
        cues[size_t(prev)].nextCue = NO_NEXT_CUE;
    }

    // Marks slot `i` deleted and takes it out of the running order.
    void deleteCue(int i)
    {
        CueRecord &c = cues[size_t(i)];
        // The slot is blanked but stays in the array, so the indices of the other cues still hold.
        // The deleted mark must be set before relinking, which skips slots by that mark alone.
        c = CueRecord {};
        c.cueNumber = QStringLiteral("997");
        c.nextCue = DELETED_CUE;
        c.actName = QStringLiteral("0");
        relink();
    }

    void SetUp() override
    {
        settings() = Settings {};
        settings().appearance.colTime = 1;
        makeShow(5);
        // The fixed time gives every log line the same stamp, which logLines() matches literally.
        log.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(21, 45, 3)); });
        log.setLogShowOperations(true);
        QObject::connect(&log, &OperationsLog::lineAppended, &log,
                         [this](const QString &line) { calls << QStringLiteral("log:") + line; });
        list.setCueArray(&cues);
        list.setOperationsLog(&log);
        installRecorders();
        list.resetForNewShow();
        // Drops whatever the setup itself recorded, so a test sees only its own calls.
        calls.clear();
    }

    void TearDown() override { settings() = Settings {}; }

    void installRecorders()
    {
        CueListHooks &h = list.hooks();
        // The cue index is read when the hook runs, not when it is installed: the current cue if
        // `byCurrent` is set, otherwise the selected one. With cue 2 selected, the MIDI hook
        // records "midi:2".
        const auto rec = [this](const char *name, bool byCurrent = false) {
            return [this, name, byCurrent] {
                const int cue
                    = byCurrent ? list.state().currentCueIndex : list.state().selectedCueIndex;
                calls << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(cue);
                return !failing.count(name);
            };
        };
        h.audioEngineRunning = [] {
            return true;
        };
        h.runAudioCue = [this](int column, int cue) {
            calls << QStringLiteral("audio:%1:%2").arg(column).arg(cue);
            return !failing.count("audio");
        };
        h.cueMidi = rec("midi");
        h.seqCuePlay = rec("seq");
        h.cueMsc = rec("msc");
        h.cueSerial = rec("serial");
        h.cueCommandArrayPos = rec("command", true);
        h.cueCommand = rec("command");
        h.mediaCueWave = rec("media", true);
        h.mediaStopWave = [this] {
            calls << QStringLiteral("mediastop");
            return true;
        };
        const auto text = [this](const char *name) {
            return [this, name](const QString &t) {
                calls << QLatin1String(name) + QLatin1Char(':') + t;
                return !failing.count(name);
            };
        };
        h.netMaster = [this] {
            return netMaster;
        };
        h.networkAdvance = text("advance");
        h.networkAdvanceDataOnly = text("dataonly");
        h.oscSendCueCurrentName = text("osccurrent");
        h.oscSendCueNextName = text("oscnext");
        h.clockUpdateLink = text("clock");
    }

    // The calls whose names start with one of `prefixes`, in order.
    QStringList callsOf(const QStringList &prefixes) const
    {
        // The colon keeps a prefix from matching a longer name: "media" takes "media:2" but not
        // "mediastop". The break adds a call once even if several prefixes fit.
        QStringList out;
        for (const QString &c : calls)
            for (const QString &p : prefixes)
                if (c.startsWith(p + QLatin1Char(':'))) {
                    out << c;
                    break;
                }
        return out;
    }

    QStringList firedEvents() const
    {
        return callsOf({ QStringLiteral("audio"), QStringLiteral("midi"), QStringLiteral("seq"),
                         QStringLiteral("msc"), QStringLiteral("serial"), QStringLiteral("command"),
                         QStringLiteral("media") });
    }

    QStringList logLines() const
    {
        QStringList out;
        for (const QString &c : calls)
            if (c.startsWith(QStringLiteral("log:21:45:03  ")))
                out << c.mid(14);
        return out;
    }

    CueListState &st() { return list.state(); }

    VirtualTimerClock clock; // first: the cue list's countdown binds to it
    RecordingPrompter prompter;
    OperationsLog log;
    std::vector<CueRecord> cues;
    // Declared after the log and the cues whose addresses it is given, so it is destroyed before
    // them.
    CueList list;
    QStringList calls;
    std::set<std::string> failing;
    bool netMaster = false;
};

} // namespace kvx::test

#pragma once
// A show of cues 1..n on a virtual clock with the real cue list, trigger lists and system
// commands wired together as the program wires them; the cue list's MIDI hook records
// which cue fired, and every module the commands reach through hooks records its call.
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "shell/operations_log.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "triggers/system_command_editor.h"
#include "triggers/system_command_table.h"
#include "triggers/system_commands.h"
#include "triggers/trigger_lists.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

namespace kvx::test {

class TriggersFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        settings() = Settings {};
        lists.setControl(&listControl);
        Startup::initNewProgramShow(show, false);
        makeShow(12);
        log.setClock([] { return QDateTime(QDate(2026, 12, 16), QTime(20, 0, 0)); });
        QObject::connect(&log, &OperationsLog::lineAppended, &log,
                         [this](const QString &line) { calls << QStringLiteral("log:") + line; });
        list.setCueArray(&show.cueArray);
        list.setOperationsLog(&log);
        CueListHooks &h = list.hooks();
        h.cueMidi = [this] {
            fired.push_back(list.state().selectedCueIndex);
            return true;
        };
        h.updateTriglist = [this] {
            lists.updateTriglist();
            return true;
        };
        h.cueCommandArrayPos = [this] {
            commands.cueCommandArrayPos();
            return true;
        };
        h.cueCommand = [this] {
            commands.cueCommand();
            return true;
        };
        lists.hooks().triggerListStandbyChanged = [this](int l) {
            calls << QStringLiteral("standby:%1").arg(l);
        };
        list.resetForNewShow();
        editor.setSelectedCue([this] { return selected; });
    }

    void TearDown() override { settings() = Settings {}; }

    // Header "0.00" and cues 1..count numbered "<i>.00", described "Cue <i>", in order.
    void makeShow(int count)
    {
        show.cueArray.assign(1, CueRecord {});
        show.cueArray[0].cueNumber = QStringLiteral("0.00");
        for (int i = 1; i <= count; ++i) {
            CueRecord c;
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.description = QStringLiteral("Cue %1").arg(i);
            c.midiEvent = 1;
            show.cueArray.push_back(c);
        }
        for (int i = 0; i <= count; ++i) {
            show.cueArray[size_t(i)].nextCue = int16_t(i == count ? NO_NEXT_CUE : i + 1);
            show.cueArray[size_t(i)].prevCue = int16_t(i == 0 ? 0 : i - 1);
            show.cueArray[size_t(i)].listRow = int16_t(i + 1);
        }
    }

    static TriggerListEntry cueEntry(int cue, int enabled = 0, int disabled = 0)
    {
        TriggerListEntry e;
        e.cueIndex = int16_t(cue);
        e.title = QStringLiteral("Cue %1").arg(cue);
        e.enabledCue = int16_t(enabled);
        e.disabledCue = int16_t(disabled);
        e.useRegions = disabled != 0 ? -1 : 0;
        return e;
    }
    static TriggerListEntry command(int16_t code)
    {
        TriggerListEntry e;
        e.cueIndex = code;
        e.title = TriggerLists::commandText(code);
        return e;
    }
    // Fills list n (element 0 first) and puts its marker on 1.
    void setList(int n, std::vector<TriggerListEntry> entries)
    {
        entries.insert(entries.begin(), TriggerListEntry {});
        *lists.list(n) = std::move(entries);
        lists.setMarker(n, 1);
    }

    // Makes `cue` the current cue as a GO would.
    void goTo(int cue)
    {
        list.state().goSelectedTarget = cue;
        list.state().goSelectedPending = true;
        list.cueadvance();
    }

    // Adds a command to cue `cue` through the editor.
    bool add(int cue, const char *code, std::array<QString, 4> ints = {},
             const QString &data = QStringLiteral("<Enter Data>"))
    {
        selected = cue;
        CommandFields f;
        f.commandPos = syscommand::codeToPos(QLatin1String(code));
        f.showCommandParameters();
        for (size_t i = 0; i < 4; ++i)
            if (!ints[i].isNull())
                f.ints[i] = ints[i];
        if (!data.isNull() && data != QLatin1String("<Enter Data>"))
            f.dataString = data;
        return editor.addEvent(f);
    }

    // The calls of the modules the commands reach (not the log or the remote app).
    QStringList commandCalls() const
    {
        QStringList out;
        for (const QString &c : calls)
            if (!c.startsWith(QLatin1String("log:")) && !c.startsWith(QLatin1String("standby:")))
                out << c;
        return out;
    }

    int slotOf(int cue) const { return show.cueArray[size_t(cue)].commandSlot; }

    VirtualTimerClock clock; // first: the cue list's countdown binds to it
    RecordingPrompter prompter;
    OperationsLog log;
    ShowData show;
    CueList list;
    CueListModel listRows { list };
    CueListOperator listOperator { list, listRows };
    CueListControl listControl { list, listOperator };
    TriggerLists lists { &show, &list };
    SystemCommands commands { &show, &list, &lists, &log };
    SystemCommandEditor editor { &commands };
    int selected = 1;
    std::vector<int> fired;
    QStringList calls;
};

} // namespace kvx::test

#pragma once
// A show of five cues (1.00..5.00) behind a real cue list, its rows, the editing commands
// and the cue editor; a recording prompter answers the questions.
#include "cueedit/cue_editor.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_editing.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kvx::test {

// A new show with "Act 1" behind the cue list and the editing parts; every edit counts.
inline void prepareCueEditing(ShowData &show, CueList &list, CueListModel &rows,
                              CueListEditing &editing, CueEditor &editor, int &edits)
{
    settings() = Settings {};
    Startup::initNewProgramShow(show, false);
    show.actDictionary = { QStringLiteral("Act 1") };
    list.setCueArray(&show.cueArray);
    rows.setShowData(&show);
    editing.setShowData(&show);
    editor.setShowData(&show);
    list.hooks().showEdited = [&edits] {
        ++edits;
        return true;
    };
}

class CueEditFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        prepareCueEditing(show, list, rows, editing, editor, edits);
        list.hooks().pasteNewCue = [this](int source) {
            return editor.pasteNewCue(source);
        };
        for (int i = 1; i <= 5; ++i)
            addCue(QStringLiteral("%1.00").arg(i));
        list.resetForNewShow();
        op.updateCuelist();
        edits = 0;
    }

    void TearDown() override { settings() = Settings {}; }

    // Appends a cue at the end of the running order, as a loaded show would hold it.
    int addCue(const QString &number, const QString &act = QStringLiteral("Act 1"))
    {
        auto &cues = show.cueArray;
        int last = 0;
        while (cues[size_t(last)].nextCue != NO_NEXT_CUE)
            last = cues[size_t(last)].nextCue;
        CueRecord c;
        c.cueNumber = number;
        c.description = QStringLiteral("Cue ") + number;
        c.actName = act;
        c.prevCue = int16_t(last);
        c.nextCue = NO_NEXT_CUE;
        cues.push_back(c);
        cues[size_t(last)].nextCue = int16_t(cues.size() - 1);
        return int(cues.size()) - 1;
    }

    // Selects the row of a cue, as a click would.
    void select(int cueIndex)
    {
        op.updateCuelist();
        const int row = show.cueArray[size_t(cueIndex)].listRow;
        list.selectRow(row);
        list.state().selectedCueIndex = cueIndex;
    }

    // The cue numbers in running order.
    QStringList order() const
    {
        QStringList out;
        for (int i = show.cueArray[0].nextCue; i != NO_NEXT_CUE;
             i = show.cueArray[size_t(i)].nextCue)
            out << show.cueArray[size_t(i)].cueNumber;
        return out;
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto &m : prompter.messages)
            out << m.text;
        return out;
    }

    VirtualTimerClock clock;
    RecordingPrompter prompter;
    ShowData show;
    CueList list;
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListEditing editing { list, rows, op };
    CueEditor editor { list, rows, op, editing };
    int edits = 0;
};

} // namespace kvx::test

/*
 * Prepares a small show before each test and leaves the global state clean after it. SetUp resets
 * the settings, chains five cues behind the header cue, installs the prompter and hands the show
 * to the pages. Tests then place buttons with assign(), press buttons or keys on `pages`, and read
 * the resulting operations from `calls`.
 */
#pragma once
// A new show of five cues with the hot-cue pages over it and the control operations
// recorded; a recording prompter answers the editor's questions.
#include "cueedit/hotcues/hot_cue_pages.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/recording_control.h"

#include <gtest/gtest.h>

namespace kvx::test {

class HotCueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // settings() is shared by all tests in the process, so values left by an earlier test must
        // go first.
        settings() = Settings {};
        Startup::initNewProgramShow(show, false);
        for (int i = 1; i <= 5; ++i) {
            CueRecord c;
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.description = QStringLiteral("Cue %1 text").arg(i);
            c.prevCue = int16_t(i - 1);
            c.nextCue = i == 5 ? NO_NEXT_CUE : int16_t(i + 1);
            show.cueArray.push_back(c);
        }
        // The header in slot 0 starts the chain; cue 1 already points back to it.
        show.cueArray[0].nextCue = 1;
        setPrompter(&prompter);
        pages.setShowData(&show);
        pages.setLoaded(true);
    }
    void TearDown() override
    {
        // The prompter is a member and dies with the fixture, so the global pointer to it must be
        // cleared first.
        setPrompter(nullptr);
        settings() = Settings {};
    }
    void assign(int page, int b, int cue, const QString &key = {}, bool dataOnly = false)
    {
        HotButton &h = show.hotButtons(page, b);
        h.cueRef = QString::number(cue);
        h.caption = QStringLiteral("Cue %1").arg(cue);
        h.shortcutKey = key;
        h.dataOnly = dataOnly ? -1 : 0;
    }

    ShowData show;
    HotCuePages pages;
    RecordingPrompter prompter;
    ScopedRecordingControl recorder;
    // Refers into `recorder`, so it must be declared after it: members are initialised in order of
    // declaration.
    QStringList &calls = recorder.control.calls;
};

} // namespace kvx::test

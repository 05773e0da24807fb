// The live mixer's CUE stores the live levels in a new cue after the selected one and fires
// that very cue: it becomes the current cue and no other cue's player starts.
#include "support/program_bench.h"

#include "app/wiring/live_mixer_wiring.h"
#include "audio/live_mixer/live_mixer_layout.h"
#include "audio/live_mixer/ui/live_mixer_master.h"
#include "audio/live_mixer/ui/live_mixer_window.h"
#include "cuelist/cue_list.h"

#include <QCoreApplication>
#include <QTest>

namespace kvx::test {
namespace {

struct LiveMixerCue : ProgramBench
{
};

TEST_F(LiveMixerCue, CueFiresTheInsertedCueAndStartsNoOtherPlayer)
{
    // 1.00 plays on bus 1; 2.00 and 3.00 would play on buses 2 and 3.
    ShowData show = benchShow(3);
    chainCues(show, 3);
    for (int cue = 1; cue <= 3; ++cue)
        addAudioCue(show, cue, tone(QStringLiteral("cue%1.wav").arg(cue), 20.0), cue, cue);
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(press(cueListView(), "Space"));
    advance(200);
    ASSERT_EQ(currentCueNumber(), "1.00");
    ASSERT_EQ(clist().state().selectedCueIndex, 2); // 2.00 is next
    ASSERT_TRUE(command(QStringLiteral("mnuDSMixer")));
    LiveMixerWindow *mixer = liveMixerWindow();
    ASSERT_TRUE(mixer);

    const int64_t pressed = nowMs();
    QTest::mouseClick(mixer->master(), Qt::LeftButton, {},
                      livemixer::masterButtonRect(livemixer::MasterButton::CreateCue).center());
    QCoreApplication::processEvents();
    advance(300);

    EXPECT_EQ(currentCueNumber(), "2.10");
    const CueRecord &current = showData().cueArray.at(size_t(currentCue()));
    EXPECT_EQ(current.description, "Live Mixer Fade Cue");
    EXPECT_GT(peakDb(1, nowMs() - 100), -20.0); // 1.00 plays on at its live level
    EXPECT_EQ(peakDb(2, pressed), kSilenceDb);
    EXPECT_EQ(peakDb(3, pressed), kSilenceDb);
}

} // namespace
} // namespace kvx::test

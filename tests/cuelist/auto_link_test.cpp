// The auto-link countdown on the virtual clock.
#include "cue_list_fixture.h"

#include <QLocale>

namespace kvx::test {
namespace {

using AutoLinkTest = CueListFixture;

TEST_F(AutoLinkTest, TwoAndAHalfSecondsFireTheFollowOnOnce)
{
    settings().general.showLinkTime = -1;
    // Link times are in seconds and the progress bar counts tenths, so 2.5 gives a maximum of 25.
    cues[1].linkTime = 2.5f;
    list.cueadvance(); // fires 1, starts the countdown towards 2

    EXPECT_EQ(list.view().linkTime, "2.5s");
    EXPECT_EQ(list.view().linkProgMax, 25);
    EXPECT_EQ(list.view().linkProgValue, 0);
    EXPECT_TRUE(list.view().linkButtonsEnabled);
    EXPECT_EQ(st().linkTarget, 2);
    EXPECT_EQ(st().linkSourceCue, 1);

    // A tick is 20 ms. At 60 ms the text is still the starting one; the fourth tick at 80 ms
    // writes 2.5 - 0.08 = 2.42, and the eighth writes 2.34.
    clock.advance(60); // three ticks: the text is written on every fourth
    EXPECT_EQ(list.view().linkTime, "2.5s");
    clock.advance(20);
    EXPECT_EQ(list.view().linkTime, "2.42");
    // 24.2 tenths are left, and 25 - 24.2 = 0.8 is rounded to 1.
    EXPECT_EQ(list.view().linkProgValue, 1);
    clock.advance(80);
    EXPECT_EQ(list.view().linkTime, "2.34");
    clock.advance(1000);
    EXPECT_EQ(list.view().linkProgValue, 12); // 25 - 13.4 tenths left
    EXPECT_EQ(firedEvents(), QStringList { "midi:1" });

    // The steps add up to 60 + 20 + 80 + 1000 + 1340 = 2500 ms, so the countdown ends exactly
    // here.
    clock.advance(1340); // 2.5 s after the GO
    EXPECT_EQ(firedEvents(), (QStringList { "midi:1", "midi:2" }));
    EXPECT_EQ(st().currentCueIndex, 2);
    EXPECT_EQ(list.view().linkProgValue, 0);
    EXPECT_FALSE(list.view().linkButtonsEnabled);
    EXPECT_EQ(list.view().linkTime, "0");
    EXPECT_EQ(st().linkTarget, 0);
    EXPECT_EQ(logLines(), (QStringList { "<GO> 1.00  Cue 1", "<GO> 2.00  Cue 2" }));
    QStringList clockTexts = callsOf({ "clock" });
    EXPECT_EQ(clockTexts.first(), "clock:2.42");
    EXPECT_EQ(clockTexts.last(), "clock:0");

    // A long wait afterwards shows that the countdown does not start over.
    clock.advance(10000);
    EXPECT_EQ(firedEvents().size(), 2);
}

TEST_F(AutoLinkTest, StopAutoLinkStopsItAndLogsOnce)
{
    cues[1].linkTime = 3;
    cues[1].linkCue = 4;
    list.cueadvance();
    clock.advance(1000);
    // getLinkTime() gives what is left in milliseconds, while the cue holds seconds: 3 s less the
    // 1000 ms gone.
    EXPECT_EQ(list.getLinkTime(), 2000);

    list.stopAutoLink();
    list.stopAutoLink(); // nothing runs any more: no second line
    clock.advance(10000);

    EXPECT_EQ(st().currentCueIndex, 1);
    EXPECT_EQ(st().linkTarget, 0);
    EXPECT_EQ(list.getLinkTime(), 0);
    EXPECT_EQ(list.view().linkProgValue, 0);
    EXPECT_EQ(list.view().linkTime, "3s"); // the selected cue's link time
    EXPECT_TRUE(list.view().linkButtonsEnabled);
    EXPECT_EQ(logLines(), (QStringList { "<GO> 1.00  Cue 1", "<STOP AUTOLINK>" }));
}

struct TargetCase
{
    const char *name;
    // Runs after cue 1 has its link time and before the GO, so a case can mark cues, change
    // settings or build another show.
    std::function<void(AutoLinkTest &)> setup; // cue 1 has a 2 s link time
    int expectedTarget; // 0 = no countdown
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << c.name;
}

class AutoLinkTargetTest : public AutoLinkTest, public ::testing::WithParamInterface<TargetCase>
{
};

TEST_P(AutoLinkTargetTest, ChoosesTheFollowOn)
{
    cues[1].linkTime = 2;
    GetParam().setup(*this);
    // The GO is aimed at cue 1 explicitly, so the marks a case puts on other cues affect just the
    // choice of the follow-on.
    st().goSelectedPending = true;
    st().goSelectedTarget = 1;
    list.cueadvance();
    EXPECT_EQ(st().linkTarget, GetParam().expectedTarget);
    // The target and the timer have to agree: a target of 0 goes with a countdown that is not
    // running.
    EXPECT_EQ(list.countdown().isEnabled(), GetParam().expectedTarget != 0);
}

const TargetCase kTargetCases[] = {
    { "NextCue", [](AutoLinkTest &) {}, 2 },
    { "PassesJumpOverCues",
      [](AutoLinkTest &t) { t.cues[2].jumpOverGo = t.cues[3].jumpOverGo = -1; }, 4 },
    { "LinkJumpedKeepsJumpOverCue",
      [](AutoLinkTest &t) {
          // Cue 2 is marked to be jumped over, yet with linkJumped on it stays the follow-on. The
          // case before has the setting untouched and passes cues 2 and 3 to reach 4.
          t.cues[2].jumpOverGo = -1;
          settings().general.linkJumped = -1;
      },
      2 },
    { "MarkedLastCueStaysTheTarget",
      [](AutoLinkTest &t) {
          t.makeShow(2);
          // makeShow() builds new cues, so the link time set by the test body has to be given
          // again.
          t.cues[1].linkTime = 2;
          // Cue 2 is marked but nothing follows it, so it is still taken.
          t.cues[2].jumpOverGo = -1;
      },
      2 },
    { "LinkCueIsTakenEvenWhenMarked",
      [](AutoLinkTest &t) {
          t.cues[1].linkCue = 3;
          // An explicit link cue wins over the mark; the mark counts just when the follow-on is
          // searched for.
          t.cues[3].jumpOverGo = -1;
      },
      3 },
    { "LastCueWithoutLinkCueStartsNothing",
      [](AutoLinkTest &t) {
          t.makeShow(1);
          t.cues[1].linkTime = 2;
      },
      0 },
};

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Target, AutoLinkTargetTest, ::testing::ValuesIn(kTargetCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AutoLinkTest, PlusAndMinusMoveTheEndBySeconds)
{
    cues[1].linkTime = 5;
    QList<std::pair<int, QString>> timeCells;
    QObject::connect(&list, &CueList::timeCellChanged, &list, [&](int row, const QString &t) {
        timeCells.append({ row, t });
    });
    list.cueadvance();

    clock.advance(4700); // 0.3 s left
    list.linkUpClick();
    // 300 ms left plus one second. The link time stored in the cue grows with it, from 5 to 6, and
    // so does the bar's maximum, to 60 tenths.
    EXPECT_EQ(list.getLinkTime(), 1300);
    EXPECT_FLOAT_EQ(cues[1].linkTime, 6);
    EXPECT_EQ(list.view().linkProgMax, 60);

    list.linkUpClick();
    list.linkUpClick();
    list.linkUpClick();
    // Three more clicks bring 4300 ms left and a link time of 9; 900 ms later 3400 are left.
    clock.advance(900);
    EXPECT_EQ(list.getLinkTime(), 3400);
    list.linkDownClick();
    EXPECT_EQ(list.getLinkTime(), 2400);
    EXPECT_FLOAT_EQ(cues[1].linkTime, 8);

    // With a second or less left "-" keeps what is left.
    clock.advance(1600);
    // 2400 - 1600 leaves 800 ms. Taking off a second would pass the end, so the remaining time
    // stays while the cue's link time still drops from 8 to 7.
    list.linkDownClick();
    EXPECT_EQ(list.getLinkTime(), 800);
    EXPECT_FLOAT_EQ(cues[1].linkTime, 7);
    EXPECT_EQ(list.view().linkProgMax, 70);
    EXPECT_EQ(timeCells.last(), std::make_pair(int(cues[1].listRow), QStringLiteral("7s")));

    clock.advance(800);
    EXPECT_EQ(st().currentCueIndex, 2);
    EXPECT_EQ(firedEvents(), (QStringList { "midi:1", "midi:2" }));
}

TEST_F(AutoLinkTest, PlusAndMinusNeedARunningCountdownAndTheirLimits)
{
    cues[1].linkTime = 0.5f;
    list.linkUpClick(); // nothing runs yet
    list.linkDownClick();
    EXPECT_FLOAT_EQ(cues[1].linkTime, 0.5f);

    list.cueadvance();
    // 0.5 less 1 would be negative, so neither the cue nor the countdown changes.
    list.linkDownClick(); // below one second: unchanged
    EXPECT_FLOAT_EQ(cues[1].linkTime, 0.5f);
    EXPECT_EQ(list.getLinkTime(), 500);

    // Changes the cue's stored time under a running countdown, just to put it past the upper limit
    // for "+".
    cues[1].linkTime = 7200.5f;
    list.linkUpClick(); // above the editor's limit: unchanged
    EXPECT_FLOAT_EQ(cues[1].linkTime, 7200.5f);

    // "+" stays enabled after a stop and runs the countdown again; with the target gone
    // its end is an ordinary GO.
    list.stopAutoLink();
    EXPECT_TRUE(list.view().linkButtonsEnabled);
    cues[1].linkTime = 2;
    list.linkUpClick();
    EXPECT_TRUE(list.countdown().isEnabled());
    // The click adds its second to the nothing that is left, so 1000 ms run and not the cue's
    // whole link time.
    EXPECT_EQ(list.getLinkTime(), 1000);
    clock.advance(1000);
    EXPECT_EQ(st().currentCueIndex, 2);
}

TEST_F(AutoLinkTest, RemainingTimeHasNoGroupSeparators)
{
    const QLocale before;
    // This locale would write 1,299.92 if the text were made with grouping.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    cues[1].linkTime = 1300;
    list.cueadvance();
    clock.advance(100); // a few ticks write the remaining time
    // The last text comes from the fourth tick at 80 ms, 1300 - 0.08. The fifth tick at 100 ms
    // does not write.
    EXPECT_EQ(list.view().linkTime, QStringLiteral("1299.92"));
    // The default locale holds for the whole process. The check above is an EXPECT, so this line
    // is reached even when it fails.
    QLocale::setDefault(before);
}

struct GoDuringLinkCase
{
    const char *name;
    bool cancelGo;
    int goTo; // 0 = the next cue
    bool keepsRunning;
};

void PrintTo(const GoDuringLinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class GoDuringLinkTest : public AutoLinkTest, public ::testing::WithParamInterface<GoDuringLinkCase>
{
};

TEST_P(GoDuringLinkTest, StopsTheCountdownOnlyWhenItMust)
{
    const GoDuringLinkCase &c = GetParam();
    cues[1].linkTime = 5;
    // The link cue differs from the next cue in the list, so a GO to cue 2 is a GO to something
    // other than the target.
    cues[1].linkCue = 4;
    settings().general.cancelGo = c.cancelGo ? -1 : 0;
    list.cueadvance(); // counting towards 4
    clock.advance(1000);
    // With 0 nothing is selected and the GO is a plain one, which is expected to end the
    // countdown. A selected cue 2 leaves it running unless cancelGo is on.
    if (c.goTo) {
        st().goSelectedPending = true;
        st().goSelectedTarget = c.goTo;
    }
    list.cueadvance();
    EXPECT_EQ(list.countdown().isEnabled(), c.keepsRunning);
    EXPECT_EQ(st().linkTarget, c.keepsRunning ? 4 : 0);
    EXPECT_EQ(list.view().linkButtonsEnabled, c.keepsRunning);
}

const GoDuringLinkCase kGoDuringLink[] = {
    { "TowardsTheTargetStops", false, 0, false },
    { "TowardsAnotherCueGoesOn", false, 2, true },
    { "CancelGoStops", true, 2, false },
};

INSTANTIATE_TEST_SUITE_P(GoDuringLink, GoDuringLinkTest, ::testing::ValuesIn(kGoDuringLink),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AutoLinkTest, LinkColumnRefreshShowsAutoFollow)
{
    QStringList cells;
    QObject::connect(&list, &CueList::linkCellChanged, &list,
                     [&](int, const QString &t) { cells << t; });
    bool autoFollow = false;
    // The hook reads the local flag by reference, so changing the variable changes the answer at
    // the next refresh.
    list.hooks().cueHasAutoFollow = [&](int) {
        return autoFollow;
    };
    st().selectedCueIndex = 1;

    // Four refreshes go through the combinations: neither gives an empty cell, a link cue its
    // number, both the number with "!", and auto-follow alone "AUTO".
    list.showAutoLink();
    cues[1].linkCue = 4;
    list.showAutoLink();
    autoFollow = true;
    list.showAutoLink();
    cues[1].linkCue = 0;
    list.showAutoLink();
    EXPECT_EQ(cells, (QStringList { "", "4.00", "4.00!", "AUTO" }));
}

} // namespace
} // namespace kvx::test

// Every command that replaces the show leaves the whole program on the new one: the cue
// list's rows in either view, its current cue, name box, and every open window that shows
// cues or players, whether the show came from File > Open, a recent show, a dropped file,
// New Show, New Cuelist or Close Show.
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/cue_list_window.h"
#include "shell/shell_state.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_file_writer.h"

#include <QLineEdit>

namespace kvx::test {
namespace {

// The show replaced: every text of it carries "OLD" and its cues are numbered 7771.00 to
// 7775.00, so that neither may be seen afterwards.
ShowData oldShow()
{
    ShowData show = ProgramBench::benchShow(1);
    chainCues(show, 5);
    for (int i = 1; i <= 5; ++i) {
        show.cueArray[size_t(i)].cueNumber = QStringLiteral("777%1.00").arg(i);
        show.cueArray[size_t(i)].description = QStringLiteral("OLD cue %1").arg(i);
        show.cueArray[size_t(i)].notes = QStringLiteral("OLD notes %1").arg(i);
    }
    const QString file = ProgramBench::tone(QStringLiteral("OLD.wav"), 1.0);
    for (int i = 1; i <= 5; ++i)
        ProgramBench::addAudioCue(show, i, file);
    return show;
}

// Show k of the new ones: two cues numbered k1.00 and k2.00.
ShowData newShowNumber(int k)
{
    ShowData show = ProgramBench::benchShow(1);
    chainCues(show, 2);
    for (int i = 1; i <= 2; ++i) {
        show.cueArray[size_t(i)].cueNumber = QString::number(k * 10 + i) + ".00";
        show.cueArray[size_t(i)].description = QStringLiteral("new cue %1").arg(i);
    }
    return show;
}

QStringList cuesOf(int k)
{
    return { "0.00", QString::number(k) + "1.00", QString::number(k) + "2.00" };
}

struct ShowReplacement : ProgramBench
{
    QString newShowFile(int k)
    {
        ShowData show = newShowNumber(k);
        const QString file = path(QStringLiteral("new%1.kvx3").arg(k));
        EXPECT_NE(saveShowFile(show, file), 0);
        return file;
    }

    // The old show open in the given view, its second cue played and the next selected, the
    // windows that show cues and players open.
    void openTheOldShow(bool expanded)
    {
        ASSERT_TRUE(openShow(oldShow(), QStringLiteral("OLDshow.kvx3")));
        if ((settings().general.expandedView != 0) != expanded) {
            ASSERT_TRUE(command(QStringLiteral("mnuQExpand")));
        }
        ASSERT_TRUE(press(cueListView(), "Space, Space"));
        ASSERT_EQ(currentCueNumber(), "7772.00");
        for (const char *window :
             { "mnuComments", "mnuDsplayer", "mnuDslist", "mnuHotScene", "mnuTimeline",
               "mnuDSMixer", "mnuControl", "mnuShowControl", "mnuMidiSeq", "mnuSysCommand",
               "mnuSerial", "mnuTransport", "mnuGoButton" })
            ASSERT_TRUE(command(QLatin1String(window))) << window;
        ASSERT_FALSE(shownTexts().filter(QStringLiteral("OLD cue 3")).isEmpty());
        prompter().clear();
    }
};

TEST_F(ShowReplacement, EveryWayOfReplacingTheShowLeavesNothingOfTheOldOneOnScreen)
{
    const auto recent = [this](int k) {
        return [this, k] {
            // The recent list holds new1..new4, newest first.
            for (int i = 1; i <= 4; ++i)
                settings().general.recent[size_t(i)] = newShowFile(i);
            KVX().recentlistupdate(false);
            declineSaving();
            return command(QStringLiteral("mnuRecentFile(%1)").arg(k));
        };
    };
    const struct Case
    {
        const char *how;
        std::function<testing::AssertionResult()> replace;
        QString name; // in the name box
        QStringList cues;
    } cases[] = {
        { "File > Open Show", [this] { return openShowFile(newShowFile(1)); }, "new1.kvx3",
          cuesOf(1) },
        { "recent show 1", recent(1), "new1.kvx3", cuesOf(1) },
        { "recent show 2", recent(2), "new2.kvx3", cuesOf(2) },
        { "recent show 3", recent(3), "new3.kvx3", cuesOf(3) },
        { "recent show 4", recent(4), "new4.kvx3", cuesOf(4) },
        { "a show file dropped on the main window",
          [this] {
              declineSaving();
              return dropFiles(&KVX(), { newShowFile(3) });
          },
          "new3.kvx3", cuesOf(3) },
        { "File > New > Show", [] { return newShow(); }, newShowFileName(), { "0.00" } },
        { "File > New > Cuelist",
          [this] {
              declineSaving();
              return command(QStringLiteral("mnuNewCue"));
          },
          newShowFileName(),
          { "0.00" } },
        { "File > Close Show",
          [this] {
              declineSaving();
              return command(QStringLiteral("mnuClose"));
          },
          QString(),
          { "0.00" } },
    };
    const bool expandedBefore = settings().general.expandedView != 0;
    for (const bool expanded : { false, true }) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.how << (expanded ? ", expanded view" : ""));
            openTheOldShow(expanded);
            ASSERT_TRUE(c.replace());
            EXPECT_EQ(prompter().unusedScripts(), 0);

            QStringList numbers = listedCues();
            numbers.removeAll(QString()); // the event rows of the expanded view
            EXPECT_EQ(numbers, c.cues);
            // The rows shown are those the show in memory builds.
            const QStringList shown = listedRows();
            cueListOperator().refreshCuelist();
            EXPECT_EQ(shown, listedRows());
            EXPECT_EQ(currentCue(), 0);
            EXPECT_TRUE(shown.value(0).startsWith(QStringLiteral(">")))
                << shown.value(0).toStdString();
            EXPECT_EQ(cueListWindow().showNameBox()->text(), c.name);
            EXPECT_EQ(cueListWindow().currentCueBox()->text(), "0.00");
            const QStringList texts = shownTexts();
            for (const char *old : { "OLD", "777" })
                EXPECT_TRUE(texts.filter(QLatin1String(old)).isEmpty())
                    << texts.filter(QLatin1String(old)).join(" / ").toStdString();
        }
    }
    ASSERT_TRUE(newShow());
    if ((settings().general.expandedView != 0) != expandedBefore) {
        EXPECT_TRUE(command(QStringLiteral("mnuQExpand")));
    }
}

} // namespace
} // namespace kvx::test

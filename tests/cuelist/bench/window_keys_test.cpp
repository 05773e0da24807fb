// A window's keys act however the operator focused it, and the stop never depends on where
// the focus is: in every window that can hold the focus while a show runs, Escape runs the
// cue list's three-stage stop, whether the window was activated, clicked on its caption or
// has a text box focused; a dialog's Escape closes the dialog and leaves the show playing.
#include "support/program_bench.h"

#include "app/wiring/control_wiring.h"
#include "cueedit/hot_button.h"
#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace kvx::test {
namespace {

struct WindowKeys : ProgramBench
{
    // Three cues, each playing a tone on bus 1 (longer than a case runs) through a
    // multi-routed player, so that every player window has an entry to show whichever cue
    // is selected.
    static ShowData playingShow()
    {
        ShowData show = benchShow(1);
        chainCues(show, 3);
        const QString file = tone(QStringLiteral("stop.wav"), 5.0);
        for (int cue : { 1, 2, 3 }) {
            PlayerEntry &e = addAudioCue(show, cue, file);
            e.routingType = 2;
            e.levels.fill(-100.f);
            e.level() = 0.f;
            e.levels[1] = 0.f;
        }
        return show;
    }

    static bool playing() { return peakDb(1, nowMs() - 50) > -20.0; }

    // GO of the next cue (the operation: a window that holds the main window refuses GO from
    // the keyboard); bus 1 plays.
    static testing::AssertionResult go()
    {
        programControl().go();
        advance(100);
        return playing() ? testing::AssertionSuccess()
                         : testing::AssertionFailure() << "GO played nothing";
    }

    static testing::AssertionResult silentAfter(int64_t stoppedMs)
    {
        advance(200);
        const double peak = peakDb(1, stoppedMs + 100);
        if (peak == kSilenceDb)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "bus 1 still plays at " << peak << " dBFS";
    }

    // The player editor's entry button `name` clicked on player 1.
    static testing::AssertionResult editorButton(const char *name)
    {
        if (!command(QStringLiteral("mnuDsplayer")))
            return testing::AssertionFailure() << "the player editor did not open";
        QWidget *editor = window(QStringLiteral("wavPlayer"));
        auto *button = editor ? editor->findChild<QToolButton *>(QLatin1String(name)) : nullptr;
        if (!button)
            return testing::AssertionFailure() << "the player editor has no button " << name;
        editor->findChild<QSpinBox *>()->setValue(1);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        return testing::AssertionSuccess();
    }

    static QMdiSubWindow *mdiFrameOf(QWidget *w)
    {
        for (QWidget *p = w; p; p = p->parentWidget())
            if (auto *frame = qobject_cast<QMdiSubWindow *>(p))
                return frame;
        return nullptr;
    }

    // The first text box of `w` that the operator can type in, if any.
    static QWidget *textBoxOf(QWidget *w)
    {
        for (QWidget *child : w->findChildren<QWidget *>()) {
            const auto *line = qobject_cast<QLineEdit *>(child);
            const auto *plain = qobject_cast<QPlainTextEdit *>(child);
            if (((line && !line->isReadOnly()) || (plain && !plain->isReadOnly()))
                && child->isVisible() && child->isEnabled() && child->focusPolicy() != Qt::NoFocus)
                return child;
        }
        return nullptr;
    }

    // Where the focus goes when the operator clicks the caption of the frame that shows `w`
    // in the main window; null for a window of its own.
    static QWidget *focusAfterCaptionClick(QWidget *w)
    {
        QMdiSubWindow *frame = mdiFrameOf(w);
        if (!frame)
            return nullptr;
        // The click reaches the main window as the window manager activates it.
        frame->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(frame->window()))
            return nullptr;
        QStyleOptionTitleBar option;
        option.initFrom(frame);
        const int bar = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, bar / 2));
        QCoreApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        return focus && mdiFrameOf(focus) == frame ? focus : nullptr;
    }
};

TEST_F(WindowKeys, EscapeThreeTimesInEveryWindowSilencesTheShow)
{
    const struct Case
    {
        const char *window; // the window focused, by name or caption
        std::function<testing::AssertionResult()> open;
    } cases[] = {
        { "clist",
          [] {
              return testing::AssertionSuccess();
          } },
        { "clist",
          [] {
              return command(QStringLiteral("mnuQExpand"));
          } }, // the expanded view
        { "WavPlayer Timeline View",
          [] {
              return command(QStringLiteral("mnuTimeline"));
          } },
        { "waveDisplay",
          [] {
              return editorButton("editWave");
          } },
        { "wavPlayer",
          [] {
              return command(QStringLiteral("mnuDsplayer"));
          } },
        { "routingMixer",
          [] {
              return editorButton("multiEdit");
          } },
        { "playerMixer",
          [] {
              return command(QStringLiteral("mnuDSMixer"));
          } },
        { "dslist",
          [] {
              return command(QStringLiteral("mnuDslist"));
          } },
        { "hotscene",
          [] {
              return command(QStringLiteral("mnuHotScene"));
          } },
        { "Comments",
          [] {
              return command(QStringLiteral("mnuComments"));
          } },
        { "midiSeq",
          [] {
              return command(QStringLiteral("mnuMidiSeq"));
          } },
        { "seqManager",
          [] {
              return command(QStringLiteral("mnuSeqMan"));
          } },
        { "transport",
          [] {
              return command(QStringLiteral("mnuTransport"));
          } },
        { "goButton",
          [] {
              prompter().answer(QStringLiteral("Simple GO Button"), PromptAnswer::Yes);
              return command(QStringLiteral("mnuGoButton"));
          } },
    };
    const bool expanded = settings().general.expandedView != 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(openShow(playingShow()));
        if ((settings().general.expandedView != 0) != expanded) {
            ASSERT_TRUE(command(QStringLiteral("mnuQExpand")));
        }
        ASSERT_TRUE(c.open());
        const QString name = QLatin1String(c.window);
        QWidget *w = window(name);
        ASSERT_TRUE(w && w->isVisible()) << openWindows().join(", ").toStdString();

        // As the window manager activates it, by a click on its caption, in its text box.
        const std::function<QWidget *()> focuses[] = {
            [] { return nullptr; },
            [w] { return focusAfterCaptionClick(w); },
            [w] { return textBoxOf(w); },
        };
        for (size_t f = 0; f < std::size(focuses); ++f) {
            SCOPED_TRACE(testing::Message() << "focus " << f);
            ASSERT_TRUE(go());
            QWidget *target = focuses[f]();
            if (f > 0 && !target)
                continue; // no caption inside the main window, or no text box
            ASSERT_TRUE(target ? press(target, "Esc, Esc, Esc") : press(name, "Esc, Esc, Esc"));
            EXPECT_TRUE(silentAfter(nowMs()));
            EXPECT_TRUE(w->isVisible()); // Escape stops the show; it closes no window
        }
        if (c.window != std::string_view("clist")) {
            QMdiSubWindow *frame = mdiFrameOf(w);
            frame ? frame->close() : w->window()->close();
        }
        QCoreApplication::processEvents();
    }
    if ((settings().general.expandedView != 0) != expanded) {
        ASSERT_TRUE(command(QStringLiteral("mnuQExpand")));
    }
}

// A held Escape is one stage, wherever it is held: with an auto-link counting down, the
// first press stops the countdown and the repeats of the held key leave the sound alone.
TEST_F(WindowKeys, AHeldEscapeIsOneStage)
{
    ShowData show = playingShow();
    show.cueArray[1].linkTime = 10.f;
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(command(QStringLiteral("mnuTransport")));
    ASSERT_TRUE(go());
    ASSERT_NE(clist().state().linkTarget, 0);
    ASSERT_TRUE(press("transport", "Esc"));
    EXPECT_EQ(clist().state().linkTarget, 0);
    for (int repeat = 0; repeat < 2; ++repeat) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &held);
    }
    advance(200);
    EXPECT_TRUE(playing());
    ASSERT_TRUE(press("transport", "Esc")); // released and pressed again: the next stage
    EXPECT_TRUE(silentAfter(nowMs()));
}

// A character typed in the transport panel goes to the hot cues, also when the panel's frame
// holds the focus after a click on its caption (nothing in the panel takes the focus).
TEST_F(WindowKeys, AKeyTypedInTheTransportFiresItsHotCueWhateverHoldsTheFocus)
{
    ShowData show = playingShow();
    HotButton &hot = show.hotButtons(1, 0);
    hot.caption = QStringLiteral("Cue three");
    hot.cueRef = QStringLiteral("3");
    hot.shortcutKey = QStringLiteral("A");
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(command(QStringLiteral("mnuHotScene")));
    ASSERT_TRUE(command(QStringLiteral("mnuTransport")));
    QWidget *focus = focusAfterCaptionClick(window(QStringLiteral("transport")));
    ASSERT_TRUE(focus);
    ASSERT_TRUE(press(focus, "A"));
    EXPECT_EQ(currentCueNumber(), "3.00");
}

// Escape in a dialog is the dialog's own: Go to Cue closes, and the show plays on.
TEST_F(WindowKeys, EscapeInADialogClosesTheDialogAndTheShowPlaysOn)
{
    ASSERT_TRUE(openShow(playingShow()));
    ASSERT_TRUE(go());
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        QWidget *dialog = QApplication::activeModalWidget();
        shown = qobject_cast<QDialog *>(dialog) != nullptr;
        if (shown)
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(command(QStringLiteral("mnuGotoCue"))); // returns once the dialog is closed
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    advance(200);
    EXPECT_TRUE(playing());
}

} // namespace
} // namespace kvx::test

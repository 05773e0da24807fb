// A window's keys act however the operator focused it, and the stop never depends on where
// the focus is: in every window of the layout registry and the menus (the table is built
// from them, so a new window is in it), Escape runs the cue list's three-stage stop, whether
// the window was activated, clicked on its caption or has a text box focused; a dialog's
// Escape closes the dialog and leaves the show playing.
#include "support/program_bench.h"

#include "app/wiring/control_wiring.h"
#include "app/wiring/network_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "cueedit/hot_button.h"
#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "midi/sequences/seq_editor.h"
#include "shell/ui/main_window.h"
#include "shell/window_commands.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <vector>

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

// The windows the table goes through: every window of the layout registry and every window
// a menu command opens, so that a window added to either is tested too; how to open one
// where its menu command does not (or it has none).
struct WindowCase
{
    QString window; // its name in the registry or the menus, or its caption
    std::function<testing::AssertionResult()> open;
};

std::vector<WindowCase> everyWindow()
{
    using Opener = std::function<testing::AssertionResult()>;
    const auto fromRegistry = [](const char *name) -> Opener {
        return [name] {
            workspace().openWindow(QLatin1String(name));
            return testing::AssertionSuccess();
        };
    };
    const std::map<QString, Opener> openers {
        { QStringLiteral("clist"),
          [] {
              return testing::AssertionSuccess();
          } },
        // The legacy CD player's menu item is hidden; the layout opens it.
        { QStringLiteral("CDplayer"), fromRegistry("CDplayer") },
        // Network Messaging's item is off once the settings have said the machine has no
        // network role; its window opens as the item would.
        { QStringLiteral("network"),
          [] {
              showNetworkWindow();
              return testing::AssertionSuccess();
          } },
        { QStringLiteral("waveDisplay"),
          [] {
              return WindowKeys::editorButton("editWave");
          } },
        { QStringLiteral("routingMixer"),
          [] {
              return WindowKeys::editorButton("multiEdit");
          } },
        { QStringLiteral("goButton"),
          [] {
              ProgramBench::prompter().answer(QStringLiteral("Simple GO Button"),
                                              PromptAnswer::Yes);
              return ProgramBench::command(QStringLiteral("mnuGoButton"));
          } },
    };
    QStringList names = workspace().registeredWindows();
    for (const WindowCommand &c : windowCommands())
        if (!names.contains(QLatin1String(c.window)))
            names << QLatin1String(c.window);
    // The legacy media player's Escape is its own Stop: it stops the file it plays.
    names.removeAll(QStringLiteral("mediaPlayer"));
    names.sort();
    std::vector<WindowCase> cases;
    for (const QString &name : std::as_const(names)) {
        if (const auto it = openers.find(name); it != openers.end()) {
            cases.push_back({ name, it->second });
            continue;
        }
        const auto c = std::find_if(windowCommands().begin(), windowCommands().end(),
                                    [&name](const WindowCommand &c) { return name == c.window; });
        if (c != windowCommands().end()) {
            const QString item = QLatin1String(c->item);
            cases.push_back({ name, [item] {
                                 return ProgramBench::command(item);
                             } });
        } else {
            cases.push_back({ name, [name] {
                                 workspace().openWindow(name);
                                 return testing::AssertionSuccess();
                             } });
        }
    }
    // The expanded view is the cue list's other face.
    cases.push_back({ QStringLiteral("clist"), [] {
                         return ProgramBench::command(QStringLiteral("mnuQExpand"));
                     } });
    return cases;
}

// A window of the table by its name (its object name), or by its caption where the two
// differ.
QWidget *windowOf(const QString &name)
{
    static const std::map<QString, QString> captions {
        { QStringLiteral("timeline"), QStringLiteral("WavPlayer Timeline View") },
    };
    const auto caption = captions.find(name);
    return ProgramBench::window(caption == captions.end() ? name : caption->second);
}

TEST_F(WindowKeys, EscapeThreeTimesInEveryWindowSilencesTheShow)
{
    const std::vector<WindowCase> cases = everyWindow();
    const bool expanded = settings().general.expandedView != 0;
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.window.toStdString());
        ASSERT_TRUE(openShow(playingShow()));
        if ((settings().general.expandedView != 0) != expanded) {
            ASSERT_TRUE(command(QStringLiteral("mnuQExpand")));
        }
        // A dialog the command holds open: Escape is the dialog's, and the show plays on.
        bool dialog = false;
        bool playedOn = false;
        QTimer modal;
        QObject::connect(&modal, &QTimer::timeout, [&] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d)
                return;
            modal.stop();
            dialog = true;
            playedOn = go();
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
            advance(200);
            playedOn = playedOn && playing();
            if (d->isVisible()) {
                ADD_FAILURE() << "Escape left the dialog " << d->windowTitle().toStdString();
                d->close();
            }
        });
        modal.start(0);
        const testing::AssertionResult opened = c.open();
        modal.stop();
        ASSERT_TRUE(opened);
        if (dialog) {
            EXPECT_TRUE(playedOn);
            continue;
        }
        const QString &name = c.window;
        QWidget *w = windowOf(name);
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
            ASSERT_TRUE(
                target ? press(target, "Esc, Esc, Esc")
                       : press(w->objectName() == name ? name : w->windowTitle(), "Esc, Esc, Esc"));
            EXPECT_TRUE(silentAfter(nowMs()));
            EXPECT_TRUE(w->isVisible()); // Escape stops the show; it closes no window
        }
        if (c.window != QLatin1String("clist")) {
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

// Ctrl+F4 closes the window that has the keyboard, whatever its state: a child of the work
// area, the waveform editor maximised (while it holds the main window), a tool window.
TEST_F(WindowKeys, CtrlF4ClosesTheActiveWindowInEveryState)
{
    ASSERT_TRUE(openShow(playingShow()));
    const struct
    {
        const char *window;
        std::function<testing::AssertionResult()> open;
        bool maximise;
    } cases[] = {
        { "playerMixer", [] { return command(QStringLiteral("mnuDSMixer")); }, false },
        { "waveDisplay", [] { return editorButton("editWave"); }, true },
        { "midiSeq", [] { return command(QStringLiteral("mnuMidiSeq")); }, false },
        { "timecode", [] { return command(QStringLiteral("mnuTimecode")); }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(c.open());
        // A window freed on its close counts as closed.
        const QPointer<QWidget> w = window(QLatin1String(c.window));
        ASSERT_TRUE(w && w->isVisible());
        const QPointer<QWidget> frame
            = mdiFrameOf(w) ? static_cast<QWidget *>(mdiFrameOf(w)) : w->window();
        if (c.maximise)
            frame->showMaximized();
        QCoreApplication::processEvents();
        ASSERT_TRUE(press(QLatin1String(c.window), "Ctrl+F4"));
        EXPECT_FALSE(w && w->isVisible());
        if (w && w->isVisible() && frame)
            frame->close();
    }
    ASSERT_TRUE(command(QStringLiteral("mnuDsplayer"))); // the waveform editor's opener
    QCoreApplication::processEvents();
}

// The quick-record list editor holds the main window while it records: Escape is its way
// out, as its close box is, after its own question when it holds a recording; the recording
// ends and the show plays on.
TEST_F(WindowKeys, EscapeLeavesTheQuickRecordEditorAfterItsQuestion)
{
    ASSERT_TRUE(openShow(playingShow()));
    for (const bool recorded : { false, true }) {
        SCOPED_TRACE(recorded);
        ASSERT_TRUE(go());
        ASSERT_TRUE(command(QStringLiteral("RECORDSEQ")));
        QWidget *editor = window(QStringLiteral("SeqEdit"));
        ASSERT_TRUE(editor && editor->isVisible());
        if (recorded)
            seqEditor().recIncoming(0x90, 60, 100, 1000); // a note arrives at the MIDI input
        prompter().answer(QStringLiteral("KVX MIDI List Editor"), PromptAnswer::No);
        ASSERT_TRUE(press(QStringLiteral("SeqEdit"), "Esc"));
        EXPECT_FALSE(editor->isVisible());
        EXPECT_FALSE(seqEditor().recording());
        EXPECT_EQ(prompter().boxesTitled(QStringLiteral("KVX MIDI List Editor")).size(),
                  recorded ? 1u : 0u);
        advance(100);
        EXPECT_TRUE(playing());
        if (QWidget *manager = window(QStringLiteral("seqManager")))
            manager->close();
        prompter().clear();
    }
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

// What the operator types and presses holds, in the whole program: a box left with Tab keeps
// what it shows in the show (and in the saved file), a filtered box lets Tab through and its
// leave rule runs, the Serial/Network Command window's message box filters the keys it
// really gets, so the bytes that go out are the ones typed, channel names accepted in MIDI
// Output Setup show in the MIDI Command window at once, and every fader moves the way its
// key or wheel points. Keys go where the keyboard is: QApplication::focusWidget(), an
// editable combo box rather than its inner line edit.
#include "support/program_bench.h"

#include "../../comms/comms_peers.h"
#include "app/wiring/midi_events_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "app/wiring/timeline_wiring.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/ui/selected_player_panel.h"
#include "audio/timeline/ui/timeline_window.h"
#include "comms/serial_event_fields.h"
#include "comms/ui/serial_window.h"
#include "midi/events/ui/midi_control_window.h"
#include "midi/events/ui/midi_mixer_window.h"
#include "midi/sequences/ui/seq_editor_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

namespace kvx::test {
namespace {

struct TypingHolds : ProgramBench
{
    // Three cues; cue 1.00 plays a four-second tone on players 1 and 2, on bus 1.
    static ShowData twoPlayerShow()
    {
        ShowData show = benchShow(1);
        chainCues(show, 3);
        const QString file = tone(QStringLiteral("typed.wav"), 4.0);
        addAudioCue(show, 1, file, 1);
        addAudioCue(show, 1, file, 2);
        return show;
    }
    static PlayerEntry &entry(int player)
    {
        ShowData &show = showData();
        return show.playerEntries.entry(player, show.cueArray[1].playerColumn);
    }
    // The keyboard on `box`, its text selected so typing replaces it, as a click into a
    // number box leaves it.
    static testing::AssertionResult focus(QWidget *box)
    {
        if (!box)
            return testing::AssertionFailure() << "no box";
        box->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(box->window(), 2000))
            return testing::AssertionFailure() << "its window did not become active";
        // A click activates the box's frame before the box takes the keyboard; a frame
        // activated only by the focus moving in would take the keyboard itself.
        for (QWidget *p = box; p; p = p->parentWidget()) {
            if (auto *frame = qobject_cast<QMdiSubWindow *>(p)) {
                if (frame->mdiArea())
                    frame->mdiArea()->setActiveSubWindow(frame);
                QCoreApplication::processEvents();
                break;
            }
        }
        box->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() != box)
            return testing::AssertionFailure() << "the box did not take the focus";
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->selectAll();
        return testing::AssertionSuccess();
    }
    // Keys typed where the keyboard is.
    static void type(const QString &text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QCoreApplication::processEvents();
    }
    static void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
    }
    // Runs `drive` on the modal dialog that `open` brings up; a dialog that `drive` left
    // open is closed, so a failing row cannot hang the run.
    static void whileModal(const std::function<void()> &open,
                           const std::function<void(QDialog &)> &drive)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ran = dialog != nullptr;
            if (!dialog)
                return;
            drive(*dialog);
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        });
        open();
        EXPECT_TRUE(ran) << "no modal dialog came up";
    }
};

TEST_F(TypingHolds, EveryEditorBoxLeftWithTabKeepsWhatItShowsInTheShow)
{
    ASSERT_TRUE(openShow(twoPlayerShow()));
    ASSERT_TRUE(command(QStringLiteral("mnuDsplayer"))); // shows cue 1, player 1
    ASSERT_TRUE(command(QStringLiteral("mnuTimeline")));
    QCoreApplication::processEvents();
    QWidget *editor = window(QStringLiteral("wavPlayer"));
    TimelineWindow *timeline = timelineWindow();
    ASSERT_TRUE(editor && timeline);
    timelineModel().selectTrack(2);
    const auto inEditor = [editor](const char *name) -> QWidget * {
        return editor->findChild<QLineEdit *>(QLatin1String(name));
    };
    SelectedPlayerPanel *panel = timeline->selectedPanel();
    const struct
    {
        const char *box;
        std::function<QWidget *()> find;
        const char *typed;
        std::function<float()> stored;
        float expected;
    } rows[] = {
        { "player editor level", [&] { return inEditor("faderLevel"); }, "-20",
          [] { return entry(1).level(); }, -20.f },
        { "player editor fade in", [&] { return inEditor("fadeTime"); }, "2.5",
          [] { return entry(1).fadeTime(); }, 2.5f },
        { "player editor fade out", [&] { return inEditor("fadeOutTime"); }, "3",
          [] { return entry(1).fadeOutTime; }, 3.f },
        { "player editor play wait", [&] { return inEditor("offsetTime"); }, "1.5",
          [] { return entry(1).waitTime; }, 1500.f },
        { "timeline fade in", [panel] { return panel->fadeInBox(); }, "2",
          [] { return entry(2).fadeTime(); }, 2.f },
        { "timeline fade out", [panel] { return panel->fadeOutBox(); }, "1.5",
          [] { return entry(2).fadeOutTime; }, 1.5f },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.box);
        QWidget *box = row.find();
        ASSERT_TRUE(focus(box));
        type(QLatin1String(row.typed));
        key(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), box) << "Tab left the box";
        EXPECT_FLOAT_EQ(row.stored(), row.expected);
    }

    // And the saved show holds them.
    ASSERT_TRUE(press(QStringLiteral("wavPlayer"), "Ctrl+S"));
    ShowData saved;
    Startup::initNewProgramShow(saved, false);
    ASSERT_EQ(loadShowFile(saved, path(QStringLiteral("show.kvx3"))), -1);
    const int column = saved.cueArray[1].playerColumn;
    const PlayerEntry &one = saved.playerEntries.at(1, column);
    const PlayerEntry &two = saved.playerEntries.at(2, column);
    EXPECT_FLOAT_EQ(one.level(), -20.f);
    EXPECT_FLOAT_EQ(one.fadeTime(), 2.5f);
    EXPECT_FLOAT_EQ(one.fadeOutTime, 3.f);
    EXPECT_FLOAT_EQ(one.waitTime, 1500.f);
    EXPECT_FLOAT_EQ(two.fadeTime(), 2.f);
    EXPECT_FLOAT_EQ(two.fadeOutTime, 1.5f);
}

TEST_F(TypingHolds, FilteredBoxesLetTabThroughAndTheirLeaveRuleRuns)
{
    ASSERT_TRUE(openShow(twoPlayerShow()));
    const auto child = [](QWidget &in, const char *name) {
        return in.findChild<QLineEdit *>(QLatin1String(name));
    };
    // Each box: typed, Tab, then the text its leave rule gives and the box Tab went to
    // (null: any but this one).
    const auto typeAndTab
        = [](QLineEdit *box, const char *typed, const char *shown, QWidget *next = nullptr) {
              ASSERT_TRUE(focus(box));
              type(QLatin1String(typed));
              key(Qt::Key_Tab);
              EXPECT_EQ(box->text(), QLatin1String(shown));
              if (next)
                  EXPECT_EQ(QApplication::focusWidget(), next);
              else
                  EXPECT_NE(QApplication::focusWidget(), box);
          };

    {
        SCOPED_TRACE("Renumber Cues: 2, Tab, 5, Return");
        whileModal([] { EXPECT_TRUE(command(QStringLiteral("mnuRenumber"))); },
                   [&](QDialog &d) {
                       QLineEdit *start = child(d, "startCue");
                       QLineEdit *increment = child(d, "incValue");
                       typeAndTab(start, "2", "2.00", increment);
                       type(QStringLiteral("5"));
                       key(Qt::Key_Return); // the dialog's OK
                   });
        EXPECT_EQ(listedCues(), QStringList({ "0.00", "2.00", "7.00", "12.00" }));
    }
    {
        SCOPED_TRACE("Audio Setup: the default fade boxes");
        const float fade = settings().audio.defaultFadeTime;
        const float mixerFade = settings().audio.defaultMixerFadeCueTime;
        whileModal([] { EXPECT_TRUE(command(QStringLiteral("mnuAudioSetup"))); },
                   [&](QDialog &d) {
                       auto *tabs = d.findChild<QTabWidget *>();
                       tabs->setCurrentIndex(1); // "Player Setup"
                       QLineEdit *box = child(d, "audiosetFadeTime");
                       typeAndTab(box, "12", "12");
                       tabs->setCurrentIndex(2); // "Advanced Settings"
                       box = child(d, "audiosetMixerFadeTime");
                       typeAndTab(box, "0", "5");
                       for (QPushButton *b : d.findChildren<QPushButton *>())
                           if (b->text() == QLatin1String("CLOSE"))
                               b->click();
                   });
        EXPECT_FLOAT_EQ(settings().audio.defaultFadeTime, 12.f);
        EXPECT_FLOAT_EQ(settings().audio.defaultMixerFadeCueTime, 5.f);
        settings().audio.defaultFadeTime = fade;
        settings().audio.defaultMixerFadeCueTime = mixerFade;
    }
    {
        SCOPED_TRACE("System command: the number fields of Set Internal Time Position");
        ASSERT_TRUE(command(QStringLiteral("mnuSysCommand")));
        QWidget *w = window(QStringLiteral("sysCommand"));
        ASSERT_TRUE(w);
        auto *commands = w->findChildren<QComboBox *>().value(0);
        ASSERT_TRUE(commands);
        const int sip = commands->findText(QStringLiteral("Set Internal Time Position"));
        ASSERT_GE(sip, 0);
        commands->setCurrentIndex(sip);
        emit commands->activated(sip);
        QLineEdit *hours = child(*w, "int1");
        QLineEdit *minutes = child(*w, "int2");
        typeAndTab(hours, "1x", "1", minutes);
        type(QStringLiteral("2")); // replaces the "M" that Tab selected
        EXPECT_EQ(minutes->text(), QStringLiteral("2"));
    }
    {
        SCOPED_TRACE("MIDI Controller Sweep Generator: the time boxes");
        whileModal([] { seqEditorWindow().openGenerator(); },
                   [&](QDialog &d) {
                       QLineEdit *seconds = child(d, "timeSec");
                       QLineEdit *ms = child(d, "timeMs");
                       typeAndTab(seconds, "25", "25");
                       typeAndTab(ms, "007", "7");
                   });
    }
}

TEST_F(TypingHolds, TheMessageBoxSendsTheBytesThatWereTyped)
{
    UdpListener udp;
    ShowData show = benchShow(1);
    chainCues(show, 1);
    show.netConnectionTable[8]
        = { QStringLiteral("127.0.0.1"), udp.port(), QStringLiteral("Lights"), 0, 0, 0 };
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(command(QStringLiteral("mnuSerial")));
    auto *w = qobject_cast<SerialWindow *>(window(QStringLiteral("serial")));
    ASSERT_TRUE(w);
    w->portCombo()->setCurrentIndex(12); // UDP 1
    QPushButton *test = nullptr;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->toolTip() == QLatin1String("Test Serial Event"))
            test = b;
    ASSERT_TRUE(test);
    QComboBox *box = w->eventString();

    // HEX: lower case comes out upper case, so the pairs are bytes, not dropped letters.
    w->formatButton(SerialEventFields::Hex)->click();
    box->setEditText(QString());
    ASSERT_TRUE(focus(box));
    EXPECT_EQ(QApplication::focusWidget(), box); // the combo box, not its line edit
    type(QStringLiteral("0d 0a"));
    EXPECT_EQ(box->currentText(), QStringLiteral("0D 0A"));
    test->click();
    EXPECT_EQ(udp.take(1), QList<QByteArray>({ QByteArray("\r\n") }));

    // ASCII: characters beyond 126 are dropped as they are typed.
    w->formatButton(SerialEventFields::Ascii)->click();
    box->setEditText(QString());
    ASSERT_TRUE(focus(box));
    type(QStringLiteral("A"));
    for (const QString &typed : { QStringLiteral("\u00E9"), QStringLiteral("\u20AC") }) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    type(QStringLiteral("B"));
    EXPECT_EQ(box->currentText(), QStringLiteral("AB"));
    test->click();
    EXPECT_EQ(udp.take(1), QList<QByteArray>({ QByteArray("AB") }));
}

// The handle's place as the fader's own style draws it, from the option the fader itself
// gives its style (reached through its protected initStyleOption).
struct SliderProbe : QSlider
{
    static void fill(const QSlider *s, QStyleOptionSlider *o)
    {
        (s->*&SliderProbe::initStyleOption)(o);
    }
};
struct ScrollBarProbe : QScrollBar
{
    static void fill(const QScrollBar *s, QStyleOptionSlider *o)
    {
        (s->*&ScrollBarProbe::initStyleOption)(o);
    }
};
int handleCentreY(QAbstractSlider *fader)
{
    QStyleOptionSlider opt;
    QRect handle;
    if (auto *slider = qobject_cast<QSlider *>(fader)) {
        SliderProbe::fill(slider, &opt);
        handle = fader->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle,
                                                fader);
    } else {
        ScrollBarProbe::fill(static_cast<QScrollBar *>(fader), &opt);
        handle = fader->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                QStyle::SC_ScrollBarSlider, fader);
    }
    return handle.center().y();
}

TEST_F(TypingHolds, EveryFaderMovesTheWayItsKeyOrWheelPoints)
{
    ASSERT_TRUE(openShow(twoPlayerShow()));
    ASSERT_TRUE(command(QStringLiteral("mnuSysLevel")));
    QWidget *level = window(QStringLiteral("systemLevel"));
    ASSERT_TRUE(level);
    MidiMixerWindow &mixer = showMidiMixer();
    mnuKeyzone_Click();
    QWidget *zones = window(QStringLiteral("zoneExplorer"));
    ASSERT_TRUE(zones);
    const auto number = [](QWidget *in, const char *box) {
        return in->findChild<QLineEdit *>(QLatin1String(box))->text().toDouble();
    };
    // Up, Page Up and the wheel turned up: the handle goes up (towards the end the fader's
    // look puts higher on the screen) and what it shows rises.
    const auto checkFader = [](QAbstractSlider *fader, const std::function<double()> &shown) {
        ASSERT_TRUE(fader);
        const int start = fader->value();
        // Measured on a fader tall enough for its handle to travel (a short scroll bar's
        // handle fills its groove).
        const QSize size = fader->size();
        fader->resize(size.width(), std::max(size.height(), 200));
        fader->setValue(fader->minimum());
        const int minimumY = handleCentreY(fader);
        fader->setValue(fader->maximum());
        const bool maximumOnTop = handleCentreY(fader) < minimumY;
        fader->resize(size);
        fader->setValue((fader->minimum() + fader->maximum()) / 2);
        ASSERT_TRUE(focus(fader));
        const std::function<void()> moves[] = {
            [] { key(Qt::Key_Up); },
            [] { key(Qt::Key_PageUp); },
            [fader] {
                const QPointF at = QRectF(fader->rect()).center();
                QWheelEvent wheel(at, fader->mapToGlobal(at), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(fader, &wheel);
            },
        };
        const char *names[] = { "Up", "Page Up", "wheel up" };
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(names[m]);
            const int value = fader->value();
            const double before = shown();
            moves[m]();
            EXPECT_EQ(fader->value() > value, maximumOnTop) << "the handle went down";
            EXPECT_NE(fader->value(), value);
            EXPECT_GT(shown(), before);
        }
        fader->setValue(start);
    };
    {
        SCOPED_TRACE("System Level");
        checkFader(level->findChild<QSlider *>(QStringLiteral("sysLevel")),
                   [&] { return number(level, "outLevel"); });
    }
    {
        SCOPED_TRACE("MIDI Channel Mixer, channel 1");
        checkFader(mixer.chanLevel(0), [&] { return mixer.text1(0)->text().toDouble(); });
    }
    {
        SCOPED_TRACE("Keyzone Explorer velocity");
        checkFader(zones->findChild<QScrollBar *>(QStringLiteral("audScroll")),
                   [&] { return number(zones, "audVel"); });
    }
    whileModal([] { seqEditorWindow().openGenerator(); },
               [&](QDialog &d) {
                   for (const char *bar : { "sScroll", "mScroll" }) {
                       SCOPED_TRACE(std::string("MIDI Controller Sweep Generator ") + bar);
                       const char *box = bar[0] == 's' ? "timeSec" : "timeMs";
                       // The milliseconds box follows its bar but not the other way round.
                       checkFader(d.findChild<QScrollBar *>(QLatin1String(bar)),
                                  [&d, &number, box] { return number(&d, box); });
                   }
               });
}

TEST_F(TypingHolds, ChannelNamesAcceptedInMidiOutputSetupShowInTheMidiCommandWindowAtOnce)
{
    ASSERT_TRUE(openShow(twoPlayerShow()));
    ASSERT_TRUE(command(QStringLiteral("mnuControl")));
    MidiControlWindow &midi = midiControlWindow();
    QComboBox *devices = midi.combo(QStringLiteral("deviceCombo"));
    ASSERT_EQ(devices->itemText(0), QStringLiteral("Channel 1"));
    whileModal([] { EXPECT_TRUE(command(QStringLiteral("mnuMap"))); },
               [](QDialog &d) {
                   QLineEdit *name = d.findChildren<QLineEdit *>().value(0);
                   ASSERT_TRUE(focus(name));
                   type(QStringLiteral("FOH desk"));
                   for (QPushButton *b : d.findChildren<QPushButton *>())
                       if (b->text() == QLatin1String("Accept"))
                           b->click();
               });
    EXPECT_EQ(showData().midiDeviceNames.name(0), QStringLiteral("FOH desk"));
    EXPECT_EQ(devices->itemText(0), QStringLiteral("FOH desk"));
    showData().midiDeviceNames.name(0) = QStringLiteral("Channel 1");
}

} // namespace
} // namespace kvx::test

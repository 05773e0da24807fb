// Every text of the windows an operator reads during a show is readable on the pictures the
// windows really draw, in both themes: from a start in one theme, after switching to the
// other in Settings and after switching back, with the windows that were open across the
// switch measured as they stand. Each text is measured in the box its glyphs fill: the most
// contrasting pixel against the box's most common colour.
//
// The program starts in the light theme; with KVX_BENCH_DARK_START=1 (a ctest entry of its
// own) it starts in the dark one.
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/routing_mixer_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "app/wiring/timeline_wiring.h"
#include "app/wiring/wave_editor_wiring.h"
#include "audio/timeline/ui/timeline_window.h"
#include "audio/wave_editor/ui/wave_editor_window.h"
#include "audio/wave_editor/ui/wave_picture.h"
#include "cuelist/ui/cue_list_window.h"
#include "midi/events/midi_event.h"
#include "midi/sequences/seq_editor.h"
#include "midi/sequences/seq_event.h"
#include "midi/sequences/ui/seq_editor_window.h"
#include "show/settings/settings.h"
#include "support/pixel_contrast.h"
#include "triggers/clock_triggers.h"
#include "widgets/editable_grid.h"
#include "widgets/pk_button_mod.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace kvx::test {
namespace {

bool darkStart()
{
    return qEnvironmentVariableIntValue("KVX_BENCH_DARK_START") != 0;
}

struct ReadableWindows : ProgramBench
{
    static void SetUpTestSuite()
    {
        BenchOptions options;
        options.settings = [](Settings &s) {
            s.appearance.darkTheme = darkStart() ? -1 : 0;
        };
        ASSERT_TRUE(startProgram(options));
    }

    // Cue 1 plays a tone and sends a MIDI program change; cue 2 is jumped over; cue 3 has the
    // red cue colour; cue 4's file is missing.
    static ShowData show()
    {
        ShowData s = benchShow(1);
        chainCues(s, 4);
        addAudioCue(s, 1, tone(QStringLiteral("readable.wav"), 4.0));
        s.cueArray[2].jumpOverGo = -1;
        s.cueArray[2].description = QStringLiteral("Jumped over");
        s.cueArray[3].colour = 0x0000FF;
        s.cueArray[3].description = QStringLiteral("Red cue");
        addAudioCue(s, 4, path(QStringLiteral("not there.wav")), 1);
        MidiEvent m;
        m.kind = QStringLiteral("Program Change");
        m.value1 = 5;
        m.port = MIDI_PORT_A;
        m.next = 999;
        s.midiEvents.resize(1);
        s.midiEvents.push_back(m);
        s.cueArray[1].midiEvent = 1;
        TriggerListEntry t;
        t.title = QStringLiteral("Regions");
        t.cueIndex = 1;
        t.useRegions = -1;
        t.enabledCue = 2;
        t.disabledCue = 3;
        s.triggerList1 = { TriggerListEntry(), t };
        // Three clock triggers before the array's closing empty entry: one is always the
        // standby row, in red, whatever the time of day.
        s.clockTriggerArray.clear();
        for (const int h : { 0, 12, 23 })
            s.clockTriggerArray.push_back({ ClockTriggers::timeText(h, 30), QStringLiteral("GO"),
                                            ClockTriggers::dayFraction(h, 30) });
        s.clockTriggerArray.push_back({});
        return s;
    }

    static QWidget *frameOf(QWidget *w)
    {
        return qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget() : w;
    }
    static QString themeName()
    {
        return settings().appearance.darkTheme != 0 ? QStringLiteral("dark")
                                                    : QStringLiteral("light");
    }
    // The texts of `w` (its frame when it has one) that do not read, named after `what`.
    static QStringList unreadable(const QString &what, QWidget *w,
                                  const std::vector<ShownText> &extra = {})
    {
        if (!w)
            return { what + QStringLiteral(": no window") };
        QCoreApplication::processEvents();
        QStringList out;
        for (const QString &t : unreadableTexts(frameOf(w), extra))
            out << what + QStringLiteral(" / ") + t;
        return out;
    }

    // The labels of the waveform editor's two time strips.
    static std::vector<ShownText> waveLabels(WaveEditorWindow &editor)
    {
        std::vector<ShownText> out;
        for (const char *name : { "editTime", "overallTime" }) {
            auto *strip
                = dynamic_cast<WavePicture *>(editor.findChild<QWidget *>(QLatin1String(name)));
            if (!strip) {
                ADD_FAILURE() << "no " << name;
                continue;
            }
            for (const QRect &r : strip->labelRects())
                out.push_back({ QLatin1String(name),
                                r.translated(strip->mapTo(frameOf(&editor), QPoint())) });
        }
        return out;
    }

    // The Events tab with an event on it, and each of the event's cells as it is edited in
    // place: the position boxes with their spin buttons, the action and target lists open.
    static QStringList eventEditors(WaveEditorWindow &editor)
    {
        QStringList out;
        editor.findChild<QTabWidget *>(QStringLiteral("markerTabs"))->setCurrentIndex(3);
        editor.findChild<QAbstractButton *>(QStringLiteral("buttonAddEvent"))->click();
        auto *grid = editor.findChild<EditableGrid *>(QStringLiteral("gridEvents"));
        out << unreadable(QStringLiteral("Waveform editor events"), &editor);
        for (int column = 2; column <= 5; ++column) {
            const QString what
                = QStringLiteral("Waveform editor, event %1 edited").arg(grid->columnKey(column));
            const QPoint cell = grid->visualRect(grid->model()->index(0, column - 1)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
            QCoreApplication::processEvents();
            out << unreadable(what, &editor);
            QWidget *list = QApplication::activePopupWidget();
            EXPECT_EQ(list != nullptr, column >= 4) << what.toStdString();
            if (list) {
                out << unreadable(what + QStringLiteral(", its list"), list);
                list->close();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        return out;
    }

    // Tools > Settings, the Dark Theme box flipped, OK.
    static void switchTheme()
    {
        const bool dark = settings().appearance.darkTheme != 0;
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->findChild<QCheckBox *>(QStringLiteral("checkDarkTheme"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        });
        ASSERT_TRUE(command(QStringLiteral("mnuSettings")));
        QCoreApplication::processEvents();
        ASSERT_EQ(settings().appearance.darkTheme != 0, !dark);
    }

    // Runs `command`, whose window is modal, and measures it with `measure` while it is up.
    static QStringList whileModal(const char *command,
                                  const std::function<QStringList(QDialog &)> &measure)
    {
        QStringList out;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                out << QLatin1String(command) + QStringLiteral(": no dialog");
                return;
            }
            out = measure(*dialog);
            dialog->reject();
        });
        EXPECT_TRUE(ProgramBench::command(QLatin1String(command)));
        return out;
    }
};

TEST_F(ReadableWindows, EveryTextReadsFromTheStartAndAfterEachSwitch)
{
    ASSERT_TRUE(openShow(show()));
    // The windows that stay open across the switches.
    prompter().answer(QStringLiteral("Simple GO Button"), PromptAnswer::No);
    for (const char *c : { "mnuGoButton", "mnuExtTrig", "mnuControl", "mnuClockTriggers",
                           "mnuMidiSeq", "mnuTimeline" })
        ASSERT_TRUE(command(QLatin1String(c))) << c;
    advance(50);

    for (int pass = 0; pass < 3; ++pass) {
        if (pass > 0)
            switchTheme();
        SCOPED_TRACE(QStringLiteral("%1 theme, %2")
                         .arg(themeName(),
                              pass == 0 ? QStringLiteral("from the start")
                                        : QStringLiteral("after a switch"))
                         .toStdString());
        QStringList bad;

        CueListWindow &list = cueListWindow();
        auto *table = list.findChild<QTableView *>(QStringLiteral("cuelistlv"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(1, 1)).center());
        bad << unreadable(QStringLiteral("Cuelist"), &list);
        auto *go = list.findChild<PkButtonMod *>(QStringLiteral("buttonGo"));
        frameOf(&list)->raise(); // the pointer meets the list, not a window over it
        QTest::mouseMove(go, go->rect().center() + QPoint(pass, 0));
        EXPECT_EQ(go->buttonState(), stateHot);
        bad << unreadable(QStringLiteral("Cuelist, GO! under the pointer"), &list);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(go, &leave);
        bad << unreadable(QStringLiteral("Simple GO"), window(QStringLiteral("goButton")));
        bad << unreadable(QStringLiteral("External Trigger Lists"),
                          window(QStringLiteral("extTrig")));
        bad << unreadable(QStringLiteral("MIDI Command"), window(QStringLiteral("MIDIControl")));
        bad << unreadable(QStringLiteral("Clock Triggers"), window(QStringLiteral("clockTrigger")));
        bad << unreadable(QStringLiteral("Sequence Players"), window(QStringLiteral("midiSeq")));

        if (TimelineWindow *timeline = timelineWindow()) {
            bad << unreadable(QStringLiteral("Timeline stopped"), timeline);
            QPushButton *follow = nullptr;
            for (QPushButton *b : timeline->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("Follow"))
                    follow = b;
            follow->click(); // off, then on again: the checked look of a switch
            bad << unreadable(QStringLiteral("Timeline, Follow off"), timeline);
            follow->click();
            timeline->playButton()->click();
            advance(100);
            bad << unreadable(QStringLiteral("Timeline playing"), timeline);
            ASSERT_TRUE(press(timeline, "Esc, Esc, Esc"));
            advance(50);
        } else {
            ADD_FAILURE() << "no timeline";
        }

        ASSERT_TRUE(displayWave(1, showData().cueArray[1].playerColumn));
        WaveEditorWindow &editor = waveEditorWindow();
        bad << unreadable(QStringLiteral("Waveform editor"), &editor, waveLabels(editor));
        auto *play = editor.findChild<QPushButton *>(QStringLiteral("play"));
        play->click(); // auditions, and the button lights
        advance(100);
        bad << unreadable(QStringLiteral("Waveform editor auditioning"), &editor,
                          waveLabels(editor));
        play->click();
        bad << eventEditors(editor);
        editor.parentWidget()->close();

        SeqEditorWindow &sequence = seqEditorWindow();
        seqEditor().recMIDI();
        seqEditor().grid().clear();
        for (int kind = 0; kind < 5; ++kind) {
            SeqEvent e;
            e.channel = 1;
            e.kind = int16_t(kind);
            e.milliseconds = int16_t(kind * 10);
            seqEditor().addEvent(e);
        }
        sequence.seqList()->clearSelection();
        bad << unreadable(QStringLiteral("Sequence editor"), &sequence);
        prompter().answer(QString(), PromptAnswer::No);
        sequence.close();
        QCoreApplication::processEvents();

        ASSERT_TRUE(command(QStringLiteral("mnuMediaFiles")));
        QWidget *media = window(QStringLiteral("mediafiles"));
        // The export rules switched on, so that their grid is measured as it is used, with a
        // cue's row selected.
        for (QCheckBox *box : media->findChildren<QCheckBox *>())
            if (box->text().startsWith(QStringLiteral("Specify a subfolder")) && !box->isChecked())
                box->click();
        media->findChild<QTableWidget *>(QStringLiteral("grdCuelist"))->selectRow(1);
        for (QTabWidget *tabs : media->findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                bad << unreadable(QStringLiteral("Media Manager"), media);
            }
        frameOf(media)->close();
        QCoreApplication::processEvents();

        bad << whileModal("mnuSettings", [](QDialog &d) {
            auto *pages = d.findChild<QTabWidget *>();
            for (int i = 0; i < pages->count(); ++i)
                if (pages->tabText(i) == QStringLiteral("Gameport"))
                    pages->setCurrentIndex(i);
            return unreadable(QStringLiteral("Settings"), &d);
        });
        bad << whileModal("mnuControllerMap", [](QDialog &d) {
            QStringList out;
            auto *tabs = d.findChild<QTabWidget *>();
            for (int i = 0; tabs && i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                out << unreadable(QStringLiteral("MIDI Control Mapping"), &d);
            }
            return out;
        });
        showRoutingMixerEntry(1, 1);
        bad << unreadable(QStringLiteral("Routing Mixer"), window(QStringLiteral("routingMixer")));
        closeRoutingMixer();

        EXPECT_EQ(bad, QStringList());
    }
}

} // namespace
} // namespace kvx::test

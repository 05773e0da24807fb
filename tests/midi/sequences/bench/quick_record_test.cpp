// The tool bar's "Record New MIDI Sequence" as the operator uses it, in the whole program: the
// manager opens and over it the editor, armed; the first note from a keyboard on the
// cue-control input is the first row, at 00:00:00:000; Exit saves it and hands it to sequence
// memory. While the manager or the editor holds the main window, the players' window takes
// no input. The keyboard is a device of the in-process MIDI bus. With "Start Current
// WavPlayer" ticked, the recording's start plays the player editor's shown player.
#include "support/pixel_contrast.h"
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "cuelist/cue_list.h"
#include "cuelist/ui/cue_list_window.h"
#include "midi/sequences/seq_editor.h"
#include "midi/sequences/sequence_memory.h"
#include "midi/sequences/sequence_players.h"
#include "platform/midi/loopback_midi.h"
#include "show/settings/settings.h"
#include "support/run_program.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace kvx::test {
namespace {

class QuickRecord : public ProgramBench
{
public:
    static void SetUpTestSuite()
    {
        keyboard = midi::sharedLoopbackBus().addDevice(QStringLiteral("Outside Keys"));
        midi::setMidiPortFactory(&midi::sharedLoopbackBus());
        BenchOptions options;
        options.settings = [](Settings &s) {
            s.midi.cueControlInPort = int16_t(keyboard + 1);
        };
        ASSERT_TRUE(startProgram(options));
    }

    static void play(const char *hex)
    {
        midi::sharedLoopbackBus().inject(keyboard, QByteArray::fromHex(hex));
        advance(20);
    }

    template<typename T> static T *in(const char *window, const char *child)
    {
        QWidget *w = ProgramBench::window(QLatin1String(window));
        return w ? w->findChild<T *>(QLatin1String(child)) : nullptr;
    }

    static inline int keyboard = 0;
};

TEST_F(QuickRecord, TheToolBarRecordsFromTheFirstNoteIntoSequenceMemoryWithThePlayersLocked)
{
    ASSERT_TRUE(command(QStringLiteral("mnuMidiSeq")));
    QWidget *players = window(QStringLiteral("midiSeq"));
    ASSERT_TRUE(players && players->isVisible());

    ASSERT_TRUE(command(QStringLiteral("RECORDSEQ")));
    EXPECT_TRUE(prompter().boxes().empty()) << prompter().titles().join(", ").toStdString();
    QWidget *manager = window(QStringLiteral("seqManager"));
    QWidget *editor = window(QStringLiteral("SeqEdit"));
    ASSERT_TRUE(manager && manager->isVisible());
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_FALSE(manager->isEnabled()); // under the editor
    // Armed: the position box red, at zero.
    QLineEdit *position = in<QLineEdit>("SeqEdit", "previewTimer");
    ASSERT_TRUE(position);
    EXPECT_EQ(position->text(), "00.0");
    const QImage box = position->grab().toImage();
    EXPECT_EQ(faceColourIn(box, box.rect()), QColor(255, 0, 0));

    // The players' window is locked: its "Seq" of player 4 does nothing.
    EXPECT_FALSE(players->isEnabled());
    QPushButton *seq4 = players->findChild<QPushButton *>(QStringLiteral("seqAdd3"));
    ASSERT_TRUE(seq4);
    QTest::mouseClick(seq4, Qt::LeftButton);
    EXPECT_NE(in<QLabel>("seqManager", "playerDisp")->text(), "4");
    EXPECT_FALSE(in<QPushButton>("seqManager", "addToSeq")->isVisible()); // still general mode

    // Five seconds later the first note comes in: it is time zero.
    advance(5000);
    play("903C64");
    advance(1250);
    play("803C00");
    QTreeWidget *grid = in<QTreeWidget>("SeqEdit", "seqList");
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    EXPECT_EQ(grid->topLevelItem(0)->text(0), "00:00:00:000");
    EXPECT_EQ(grid->topLevelItem(0)->text(2), "Note On");
    EXPECT_EQ(grid->topLevelItem(1)->text(2), "Note Off");

    // Exit: saved as a new file and read into sequence memory.
    prompter().answer(QStringLiteral("KVX MIDI List Editor"), PromptAnswer::Yes);
    const QString file = path(QStringLiteral("quick.kms"));
    prompter().choosePath(QStringLiteral("Save MIDI Sequence"), file);
    QAction *exit = nullptr;
    for (QAction *a : in<QToolBar>("SeqEdit", "Toolbar1")->actions())
        if (a->toolTip() == QLatin1String("Exit List Editor"))
            exit = a;
    ASSERT_TRUE(exit);
    exit->trigger();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(prompter().titles(), QStringList { QStringLiteral("KVX MIDI List Editor") });
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(manager->isEnabled());
    QTreeWidget *list = in<QTreeWidget>("seqManager", "seqList");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "quick.kms");
    EXPECT_EQ(list->topLevelItem(0)->text(4), "1"); // its entry in sequence memory
    ASSERT_TRUE(midiSeq().memory().events(1));
    EXPECT_EQ(midiSeq().memory().events(1)->upperBound(), 22); // the header and both notes

    // The manager still holds the main window; its close lets the players' window go.
    EXPECT_FALSE(players->isEnabled());
    manager->close();
    EXPECT_TRUE(players->isEnabled());
}

// The recorder armed with "Start Record on Input" off starts its clock at once; with "Start
// Current WavPlayer" ticked that start plays the player the player editor shows, from its
// start marker: one second of silence in the file lies before the marker, so sound at once
// is the part after it. Unticked, arming plays nothing.
TEST_F(QuickRecord, StartCurrentWavPlayerPlaysTheShownPlayerWhenTheClockStarts)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    const QString sound = tone(QStringLiteral("take.wav"), 2.0);
    const QString padded = path(QStringLiteral("padded.wav"));
    ASSERT_TRUE(runProgram(QStringLiteral("sox"), { sound, padded, "pad", "1" }));
    PlayerEntry &e = addAudioCue(show, 1, padded);
    e.startMarker = 48000;
    e.endMarker = 3 * 48000;
    e.trimmed = -1;
    ASSERT_TRUE(openShow(show));
    QTableView *list = cueListWindow().listView();
    const int row = clist().cueArray()->at(1).listRow - 1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 1)).center());
    ASSERT_EQ(clist().state().selectedCueIndex, 1);
    ASSERT_TRUE(command(QStringLiteral("mnuDsplayer")));
    ASSERT_TRUE(command(QStringLiteral("mnuSeqMan")));
    QTest::mouseClick(in<QPushButton>("seqManager", "recordNew"), Qt::LeftButton);
    QWidget *editor = window(QStringLiteral("SeqEdit"));
    ASSERT_TRUE(editor && editor->isVisible());
    if (in<QCheckBox>("SeqEdit", "startInput")->isChecked()) // the quick record ticked it
        QTest::mouseClick(in<QCheckBox>("SeqEdit", "startInput"), Qt::LeftButton);
    ASSERT_FALSE(in<QCheckBox>("SeqEdit", "startInput")->isChecked());
    QPushButton *rec = in<QPushButton>("SeqEdit", "recInp");
    QPushButton *stop = in<QPushButton>("SeqEdit", "stopTest");

    for (const bool ticked : { false, true }) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        QCheckBox *sync = in<QCheckBox>("SeqEdit", "syncWav");
        if (sync->isChecked() != ticked)
            QTest::mouseClick(sync, Qt::LeftButton);
        // The editor still holds the rows of an earlier recording of this run.
        if (in<QTreeWidget>("SeqEdit", "seqList")->topLevelItemCount() > 0)
            prompter().answer(QStringLiteral("Clear Sequence"), PromptAnswer::Yes);
        const int64_t armed = nowMs();
        QTest::mouseClick(rec, Qt::LeftButton);
        ASSERT_TRUE(seqEditor().recording() && !seqEditor().recordArmed()); // the clock runs
        advance(150);
        if (ticked)
            EXPECT_GT(peakDb(1, armed + 50), -20.0);
        else
            EXPECT_EQ(peakDb(1, armed), kSilenceDb);
        QTest::mouseClick(stop, Qt::LeftButton);
    }
    prompter().answer(QStringLiteral("KVX MIDI List Editor"), PromptAnswer::No);
    editor->close();
}

} // namespace
} // namespace kvx::test

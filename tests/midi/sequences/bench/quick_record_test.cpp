// The tool bar's "Record New MIDI Sequence" as the operator uses it, in the whole program: the
// manager opens and over it the editor, armed; the first note from a keyboard on the
// cue-control input is the first row, at 00:00:00:000; Exit saves it and hands it to sequence
// memory. While the manager or the editor holds the main window, the players' window takes
// no input. The keyboard is a device of the in-process MIDI bus.
#include "support/pixel_contrast.h"
#include "support/program_bench.h"

#include "app/wiring/sequences_wiring.h"
#include "midi/sequences/sequence_memory.h"
#include "midi/sequences/sequence_players.h"
#include "platform/midi/loopback_midi.h"
#include "show/settings/settings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    EXPECT_FALSE(in<QPushButton>("seqManager", "Command8")->isVisible()); // still general mode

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

} // namespace
} // namespace kvx::test

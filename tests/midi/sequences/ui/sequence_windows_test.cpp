// The sequence windows as the running program has them: the start-up load fills the cue
// list's hooks and the menu commands; the operator gives sequences to players through
// "Seq" and the manager, GO plays them, and the player window shows them playing.
#include "../sequences_fixture.h"
#include "support/pixel_contrast.h"
#include "support/screenshot.h"

#include "app/wiring/control_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "cuelist/control_operations.h"
#include "midi/events/key_zone_explorer.h"
#include "midi/events/ui/key_zone_window.h"
#include "midi/ports/midi_out.h"
#include "midi/sequences/seq_editor.h"
#include "midi/sequences/ui/seq_editor_window.h"
#include "midi/sequences/ui/seq_effects_window.h"
#include "midi/sequences/ui/seq_event_dialog.h"
#include "midi/sequences/ui/seq_generator_window.h"
#include "midi/sequences/ui/sequence_manager_window.h"
#include "midi/sequences/ui/sequence_players_window.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace kvx::test {
namespace {

QColor rgb(uint32_t c)
{
    return QColor(int(c >> 16) & 0xFF, int(c >> 8) & 0xFF, int(c) & 0xFF);
}

class SequenceWindowsTest : public ::testing::Test
{
public:
    // The players' timers bind to the clock in use when they are made: one for the suite.
    static void SetUpTestSuite()
    {
        suiteClock = std::make_unique<VirtualTimerClock>(5000);
        wireSequences(services);
    }
    static void TearDownTestSuite() { suiteClock.reset(); }

    void SetUp() override
    {
        Startup::initShowData(showData(), false);
        Startup::initProgramData(showData());
        for (int i = 1; i <= 2; ++i) {
            CueRecord c;
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            showData().cueArray.push_back(c);
        }
        clist().setCueArray(&showData().cueArray);
        ASSERT_TRUE(services.loadServiceWindow(QStringLiteral("midiSeq")));
        midiSeq().setSend([this](int s, int d1, int d2, const QString &port) {
            sent.push_back({ clock.nowMs(), s, d1, d2, port });
        });
    }
    void TearDown() override
    {
        midiSeq().stopAllSeq();
        if (seqManagerWindow().isVisible())
            seqManagerWindow().close();
        midiSeqWindow().hide();
    }
    QString writeKms(const QString &name, const std::vector<Ev> &events)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(seqfile::write(path, makeSequence(events, name)));
        return path;
    }
    // The operator picks list row `row` in the manager for player `player` of the cue.
    void giveSequence(int player, int row)
    {
        const auto &r = midiSeqWindow().row(player - 1);
        r.seqAdd->click();
        SequenceManagerWindow &m = seqManagerWindow();
        ASSERT_TRUE(m.isVisible());
        EXPECT_EQ(m.label(QStringLiteral("playerDisp"))->text(), QString::number(player));
        m.seqList()->setCurrentItem(m.seqList()->topLevelItem(row));
        m.button(QStringLiteral("addToSeq"))->click();
        EXPECT_FALSE(m.isVisible());
    }

    // The event dialog as "Insert" opens it on an empty grid: a Note On on channel 1.
    static SeqEventDialog &openEventDialog()
    {
        seqEditorWindow();
        SeqEvent b;
        b.channel = 1;
        b.kind = 1;
        seqEventDialog().openForAdd(b);
        return seqEventDialog();
    }

    static inline std::unique_ptr<VirtualTimerClock> suiteClock;
    VirtualTimerClock &clock = *suiteClock;
    RecordingPrompter prompts;
    QTemporaryDir dir;
    static inline StartupServices services;
    std::vector<SentMessage> sent;
};

TEST_F(SequenceWindowsTest, MenusOpenBothWindowsAndClosingThePlayersOnlyHidesThem)
{
    CueListHooks &h = clist().hooks();
    EXPECT_TRUE(h.seqCuePlay && h.stopAllSeq && h.updateSeqView && h.deleteSeqAssignment
                && h.pasteSeqEvents);
    KVX().click(QStringLiteral("mnuMidiSeq"));
    EXPECT_TRUE(midiSeqWindow().isVisible());
    EXPECT_TRUE(KVX().isTicked(QStringLiteral("mnuMidiSeq")));
    midiSeqWindow().close();
    EXPECT_FALSE(midiSeqWindow().isVisible());
    EXPECT_FALSE(KVX().isTicked(QStringLiteral("mnuMidiSeq")));

    KVX().click(QStringLiteral("mnuSeqMan"));
    SequenceManagerWindow &m = seqManagerWindow();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.windowTitle(), "MIDI Sequence Manager");
    // The cue panel is hidden in the general mode; its Cancel stands inside the window.
    EXPECT_FALSE(m.label(QStringLiteral("Label5"))->isVisible());
    EXPECT_LT(m.button(QStringLiteral("Command8"))->geometry().bottom(), m.height());
    prompts.paths = { writeKms(QStringLiteral("one.kms"), {}) };
    m.button(QStringLiteral("openSeq"))->click();
    ASSERT_EQ(m.seqList()->topLevelItemCount(), 1);
    EXPECT_EQ(m.seqList()->topLevelItem(0)->text(1), "120");
    EXPECT_EQ(m.label(QStringLiteral("Text1"))->text(), "1");
    m.button(QStringLiteral("Command8"))->click();
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(KVX().isTicked(QStringLiteral("mnuSeqMan")));
}

TEST_F(SequenceWindowsTest, GoPlaysWhatTheOperatorGaveThePlayers)
{
    const QString a
        = writeKms(QStringLiteral("play.kms"), { { 0, 0x90, 60, 100 }, { 50000, 0x80, 60, 0 } });
    const QString b
        = writeKms(QStringLiteral("long.kms"), { { 0, 0xB0, 7, 100 }, { 95400, 0xB0, 7, 0 } });
    seqManager().openSequence(a, QStringLiteral("play.kms"));
    seqManager().openSequence(b, QStringLiteral("long.kms"));
    clist().state().selectedCueIndex = 1;
    mnuMidiSeq_Click();
    SequencePlayersWindow &w = midiSeqWindow();

    giveSequence(1, 0);
    emit w.row(2).seqPort->activated(1); // port B for player 3
    w.row(2).seqPort->setCurrentIndex(1);
    giveSequence(3, 1);
    emit w.row(1).seqAction->activated(1); // Stop on player 2
    EXPECT_EQ(w.row(1).seqName->text(), "-- STOP --");
    EXPECT_FALSE(w.row(1).seqEditBut->isEnabled());
    EXPECT_EQ(w.row(2).seqTime->text(), "00:00 / 01:35");
    EXPECT_EQ(w.windowTitle(), "MIDI Sequence Players - Cue 1.00");

    const int64_t go = clock.nowMs();
    ASSERT_TRUE(clist().hooks().seqCuePlay());
    clock.advance(2000);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], (SentMessage { go + 1, 0x90, 60, 100, "A" }));
    EXPECT_EQ(sent[1], (SentMessage { go + 1, 0xB0, 7, 100, "B" }));

    // Player 1 plays; stop player 3 with its button so the picture has an idle row too.
    w.row(2).seqEditBut->click();
    const QLineEdit *name = w.row(0).seqName;
    EXPECT_EQ(name->text(), "play.kms");
    // Red on light green, the red as deep as reads there.
    EXPECT_EQ(name->palette().color(QPalette::Text).hslHue(), 0);
    EXPECT_EQ(name->palette().color(QPalette::Base), rgb(SeqPlayerRowView::kPlayingBack));
    EXPECT_EQ(unreadableTexts(&w), QStringList());
    EXPECT_EQ(w.row(0).seqEditBut->text(), "Stop");
    EXPECT_TRUE(w.row(0).seqTime->text().startsWith("02.0 / 50.0"))
        << w.row(0).seqTime->text().toStdString();
    EXPECT_EQ(w.row(2).seqTime->text(), "00:00 / 01:35");
    saveScreenshot(w, QStringLiteral("midi_sequence_players.png"));

    // The system command "SMS" reaches the players through the program's control.
    programControl().stopMidiSequences();
    EXPECT_FALSE(midiSeq().isPlaying(1));
    const std::size_t before = sent.size();
    clock.advance(60000);
    EXPECT_EQ(sent.size(), before); // a stop sends no note off

    // Deleting the cue gives its row back; removing the sequence is then allowed.
    const int row = showData().cueArray[1].sequenceRow;
    ASSERT_TRUE(clist().hooks().deleteSeqAssignment(row));
    EXPECT_EQ(showData().seqAssignFreeList.back(), row);
}

// The editor's tool bar button with this tool tip.
void toolButton(const QString &tip)
{
    for (QAction *a : seqEditorWindow().toolBar()->actions()) {
        if (a->toolTip() == tip)
            return a->trigger();
    }
    ADD_FAILURE() << tip.toStdString();
}

TEST_F(SequenceWindowsTest, RecordingFromTheManagerThroughTheEventDialogAndTheCloseQuestions)
{
    KVX().click(QStringLiteral("mnuSeqMan"));
    SequenceManagerWindow &m = seqManagerWindow();
    m.button(QStringLiteral("recordNew"))->click();
    SeqEditorWindow &w = seqEditorWindow();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "MIDI Sequence List Editor");
    EXPECT_FALSE(m.isEnabled());
    EXPECT_EQ(seqEditor().mode(), SeqEditor::RecordNew);

    // "Insert" opens the dialog with a Note On on channel 1 at zero; a program change 5 is added.
    toolButton(QStringLiteral("Insert Event"));
    SeqEventDialog &d = seqEventDialog();
    ASSERT_TRUE(d.isVisible());
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(d.windowTitle(), "Add/Edit MIDI Sequence Event");
    EXPECT_EQ(d.kindBox()->currentText(), "Note On");
    EXPECT_EQ(d.timeField(3)->text(), "000");
    d.kindBox()->setCurrentIndex(2);
    d.kindBox()->activated(2);
    d.value1Box()->setEditText(QStringLiteral("5"));
    d.timeField(2)->setText(QStringLiteral("2"));
    d.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(w.isEnabled());
    ASSERT_EQ(w.seqList()->topLevelItemCount(), 1);
    EXPECT_EQ(w.seqList()->topLevelItem(0)->text(0), "00:00:02:000");
    EXPECT_EQ(w.seqList()->topLevelItem(0)->text(3), "5");
    EXPECT_EQ(w.seqList()->topLevelItem(0)->text(11), "192");

    // Cancel keeps the editor and its grid; a second close while asking is ignored.
    prompts.answers = { PromptAnswer::Cancel };
    prompts.onMessage = [&](const MessageRequest &) {
        w.close();
    };
    w.close();
    prompts.onMessage = nullptr;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(w.seqList()->topLevelItemCount(), 1);

    // No: nothing added to memory; the manager is enabled again.
    prompts.answers = { PromptAnswer::No };
    toolButton(QStringLiteral("Exit List Editor"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(m.isEnabled());
    EXPECT_EQ(m.seqList()->topLevelItemCount(), 0);
    m.close();
}

TEST_F(SequenceWindowsTest, TheValueBoxesTakeOnlyDigitsAsTheyAreTyped)
{
    SeqEventDialog &d = openEventDialog();
    QComboBox *const val1 = d.value1Box();
    QComboBox *const val2 = d.value2Box();
    // Keys typed into the box that has the focus, as the operator types them.
    const struct
    {
        QComboBox *box;
        const char *keys;
        const char *text;
    } cases[] = {
        { val1, "xy", "" },        { val1, "7x9", "79" },  { val2, "abc", "" },
        { val2, "1-2.5", "125" },  { val2, "300", "127" }, // the box's bounds apply on every change
        { val2, "00123", "0012" }, // no fifth character
    };
    for (const auto &c : cases) {
        c.box->setEditText(QString());
        c.box->setFocus();
        QTest::keyClicks(c.box, QLatin1String(c.keys));
        EXPECT_EQ(c.box->currentText(), QLatin1String(c.text)) << c.keys;
    }
    // Backspace still passes, also in a full box.
    QTest::keyClick(val2, Qt::Key_Backspace);
    EXPECT_EQ(val2->currentText(), "001");
    d.close();
}

// The labels, buttons and lists of `w` (its own children) that are shown but cut their text
// short or reach past the window's edge.
std::string clippedIn(QWidget &w)
{
    QStringList clipped;
    for (QWidget *c : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!c->isVisibleTo(&w))
            continue;
        int need = 0;
        if (const auto *l = qobject_cast<QLabel *>(c))
            need = l->sizeHint().width();
        else if (const auto *b = qobject_cast<QPushButton *>(c))
            need = b->fontMetrics().horizontalAdvance(b->text()) + 8;
        else if (const auto *box = qobject_cast<QComboBox *>(c))
            need = box->sizeHint().width();
        else
            continue;
        if (c->width() < need || !w.rect().contains(c->geometry()))
            clipped
                << QStringLiteral("%1 \"%2\"").arg(c->objectName(), c->property("text").toString());
    }
    return clipped.join(QStringLiteral(", ")).toStdString();
}

TEST_F(SequenceWindowsTest, EveryTextIsShownWholeAndTheManagersCuePanelOnlyInCueMode)
{
    SequenceManagerWindow &m = seqManagerWindow();
    KVX().click(QStringLiteral("mnuSeqMan"));
    EXPECT_EQ(clippedIn(m), "") << "general mode";
    for (const char *panel : { "Label5", "playerDisp", "addToSeq" })
        EXPECT_FALSE(m.findChild<QWidget *>(QLatin1String(panel))->isVisible()) << panel;
    // Cancel in both modes: without a window manager it is the way out a mouse has.
    EXPECT_TRUE(m.button(QStringLiteral("Command8"))->isVisible());
    m.close();

    clist().state().selectedCueIndex = 1;
    mnuMidiSeq_Click();
    EXPECT_EQ(clippedIn(midiSeqWindow()), "");
    midiSeqWindow().row(0).seqAdd->click();
    ASSERT_TRUE(m.isVisible());
    EXPECT_TRUE(m.button(QStringLiteral("Command8"))->isVisible());
    EXPECT_EQ(clippedIn(m), "") << "cue mode";
    m.close();

    // The event dialog stands where every later opening puts it from its first one on.
    const QPoint first = openEventDialog().pos();
    seqEventDialog().close();
    EXPECT_EQ(openEventDialog().pos(), first);
    seqEventDialog().close();
}

// The manager holds the main window: Escape in it is its Cancel, in both modes, with the
// keyboard in its list.
TEST_F(SequenceWindowsTest, EscapeInTheManagerIsItsCancel)
{
    SequenceManagerWindow &m = seqManagerWindow();
    clist().state().selectedCueIndex = 1;
    const std::function<void()> opens[] = {
        [] { KVX().click(QStringLiteral("mnuSeqMan")); },
        [] {
            mnuMidiSeq_Click();
            midiSeqWindow().row(0).seqAdd->click();
        },
    };
    for (const auto &open : opens) {
        open();
        ASSERT_TRUE(m.isVisible());
        m.seqList()->setFocus();
        QTest::keyClick(m.seqList(), Qt::Key_Escape);
        EXPECT_FALSE(m.isVisible());
        EXPECT_FALSE(KVX().isTicked(QStringLiteral("mnuSeqMan")));
        if (m.isVisible())
            m.close();
    }
}

// How readable the text of cell `column` of `row` in `list` is, as the list draws it.
double cellContrast(QTreeWidget *list, int row, int column, QColor *face = nullptr)
{
    const QImage shot = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(row, column));
    if (face)
        *face = faceColourIn(shot, cell);
    return textContrastIn(shot, cell);
}

TEST_F(SequenceWindowsTest, TheExplorerWaitingForAPickAndTheEditorsKindsReadInBothThemes)
{
    for (const bool dark : { true, false }) {
        SCOPED_TRACE(dark ? "dark theme" : "light theme");
        settings().appearance.darkTheme = dark ? -1 : 0;
        KVX().updateColours();
        KeyZoneExplorer zones(showData(), &midiout());
        zones.load();
        zones.showFromSE(); // as the event dialog's "Zones" asks for a pick
        KeyZoneWindow w(zones);
        EXPECT_EQ(w.windowTitle(), "MIDI Keyzone Explorer - Add to Sequence");
        w.resize(520, 520);
        w.show();
        QCoreApplication::processEvents();
        QColor face;
        EXPECT_GE(cellContrast(w.zoneList(), 0, 1, &face), kReadableContrast); // "000   C-2"
        EXPECT_EQ(face, QColor(255, 255, 192));

        // Every kind's name in its colour: yellow and green do not read on white or grey.
        SeqEditorWindow &e = seqEditorWindow();
        seqEditor().recMIDI();
        seqEditor().grid().clear();
        for (int kind = 0; kind < 5; ++kind) {
            SeqEvent b;
            b.channel = 1;
            b.kind = int16_t(kind);
            b.milliseconds = int16_t(kind);
            seqEditor().addEvent(b);
        }
        e.seqList()->clearSelection(); // a selected row reads in the style's own colours
        QCoreApplication::processEvents();
        for (int row = 0; row < 5; ++row)
            EXPECT_GE(cellContrast(e.seqList(), row, SeqEventGrid::Event), kReadableContrast)
                << e.seqList()->topLevelItem(row)->text(SeqEventGrid::Event).toStdString();
        prompts.answers = { PromptAnswer::No };
        e.close();
    }
}

TEST_F(SequenceWindowsTest, EditingASequenceWithTheGeneratorAndTheEffectsWindow)
{
    const QString path
        = writeKms(QStringLiteral("edit.kms"), { { 0, 0x90, 60, 100 }, { 1000, 0x80, 60, 0 } });
    const int entry = seqManager().openSequence(path, QStringLiteral("edit.kms"));
    ASSERT_GT(entry, 0);
    // As the players' window opens it, with the manager closed: the main window is locked.
    SeqEditorWindow &w = seqEditorWindow();
    seqEditor().editMIDI(midiSeq().memory(), entry);
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(showData().workspaceLayout.modalOpen, -1);
    EXPECT_EQ(w.seqList()->topLevelItemCount(), 2);

    // A merged sweep of 0..127 in steps of 10 over 2 s.
    {
        SeqGeneratorWindow g(seqEditor());
        EXPECT_EQ(g.windowTitle(), "MIDI Controller Sweep Generator");
        EXPECT_EQ(g.box(QStringLiteral("ccCombo"))->itemText(3), "003  Controller 3");
        EXPECT_EQ(g.box(QStringLiteral("startVal"))->currentText(), "100");
        g.box(QStringLiteral("startVal"))->setCurrentText(QStringLiteral("0"));
        g.box(QStringLiteral("endVal"))->setCurrentText(QStringLiteral("127"));
        g.box(QStringLiteral("stepVal"))->setCurrentText(QStringLiteral("10"));
        g.secondsField()->setText(QStringLiteral("2"));
        g.mergeBox()->setChecked(true);
        g.generate();
    }
    EXPECT_EQ(w.seqList()->topLevelItemCount(), 15);
    EXPECT_TRUE(prompts.messages.empty());

    // Effects: channel 1's notes removed.
    {
        SeqEffectsWindow fx(seqEditor());
        EXPECT_EQ(fx.windowTitle(), "MIDI Sequence Functions");
        fx.filldetails(0, 2004);
        EXPECT_EQ(fx.findChild<QLineEdit *>(QStringLiteral("endSec"))->text(), "02");
        fx.slider()->setValue(150);
        EXPECT_EQ(fx.findChild<QLineEdit *>(QStringLiteral("endSec"))->text(), "03");
        fx.channelBox(0)->setChecked(true);
        fx.findChild<QCheckBox *>(QStringLiteral("filterEvents"))->setChecked(true);
        fx.findChild<QComboBox *>(QStringLiteral("filterType"))
            ->setCurrentText(QStringLiteral("Control Change"));
        fx.process();
    }
    EXPECT_EQ(w.seqList()->topLevelItemCount(), 2);

    // Yes: saved in place and read back into the same entry; the main window unlocked.
    prompts.answers = { PromptAnswer::Yes };
    w.close();
    EXPECT_FALSE(w.isVisible()) << (prompts.messages.empty()
                                        ? ""
                                        : prompts.messages.back().text.toStdString());
    EXPECT_NE(showData().workspaceLayout.modalOpen, -1);
    DynamicArray<SeqEvent> file;
    ASSERT_TRUE(seqfile::read(path, file));
    EXPECT_EQ(file.upperBound(), 22);
    EXPECT_EQ(prompts.messages.at(0).text, "Save changes to sequence?");
}

} // namespace
} // namespace kvx::test

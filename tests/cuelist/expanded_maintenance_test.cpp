// Keeping the expanded view current: after an event is added or removed, the rows equal a
// fresh full build, the markers and the selection stay; Delete Event goes by the row's
// hidden kind and ordinal to the owner of that kind.
#include "event_show_fixture.h"
#include "platform/ui/prompter.h"

#include <QSignalSpy>

namespace kvx::test {
namespace {

using M = CueListModel;

class RecordingPrompter : public Prompter
{
public:
    PromptAnswer message(const MessageRequest &r) override
    {
        messages << r.title + QLatin1Char('|') + r.text;
        return PromptAnswer::Ok;
    }
    QString fileDialog(const FileDialogRequest &) override { return {}; }
    std::optional<QString> textInput(const TextInputRequest &) override { return {}; }
    QStringList messages;
};

class ExpandedMaintenanceTest : public EventShowFixture
{
public:
    void SetUp() override
    {
        EventShowFixture::SetUp();
        setPrompter(&prompts);
        CueListExpanded::Deletes d;
        const auto record = [this](const char *kind) {
            return [this, kind](int cue, int ordinal) {
                deletes
                    << QStringLiteral("%1:%2:%3").arg(QLatin1String(kind)).arg(cue).arg(ordinal);
                return true;
            };
        };
        d.midi = [this](int cue, int ordinal) {
            deletes << QStringLiteral("midi:%1:%2").arg(cue).arg(ordinal);
            return unlinkMidi(cue, ordinal);
        };
        d.msc = record("msc");
        d.serial = record("serial");
        d.command = record("command");
        d.sequence = record("sequence");
        d.audio = [this](int cue, int player) {
            deletes << QStringLiteral("audio:%1:%2").arg(cue).arg(player);
            show.playerEntries.clear(player, cues[size_t(cue)].playerColumn);
            return true;
        };
        d.mediaPlayer = [this](int cue) {
            deletes << QStringLiteral("media:%1").arg(cue);
            return true;
        };
        expanded.setDeletes(d);
    }
    void TearDown() override
    {
        setPrompter(nullptr);
        EventShowFixture::TearDown();
    }

    bool unlinkMidi(int cue, int ordinal)
    {
        int16_t *link = &cues[size_t(cue)].midiEvent;
        for (int k = 0; k < ordinal && *link != 999; ++k)
            link = &show.midiEvents[size_t(*link)].next;
        if (*link == 0 || *link == 999)
            return false;
        const int16_t next = show.midiEvents[size_t(*link)].next;
        *link = next == 999 && link == &cues[size_t(cue)].midiEvent ? 0 : next;
        return true;
    }

    // Forty cues, most with a few events of several kinds.
    void fortyCueShow()
    {
        plainShow(40);
        for (int i = 1; i <= 40; ++i) {
            if (i % 2)
                play(i, 1 + i % 3, "a.wav", -float(i));
            if (i % 3 == 0) {
                midi(i, "Note On", i);
                midi(i, "Control Change", 7, i);
            }
            if (i % 4 == 0)
                serialEvent(i, 4, "GO");
            if (i % 5 == 0) {
                cues[size_t(i)].triggerType = 1;
                cues[size_t(i)].triggerNote = int16_t(i);
            }
            if (i % 7 == 0)
                command(i, "GHP", 2);
        }
    }

    // The rows a full build writes for the show as it is now.
    QString freshBuild()
    {
        CueListModel fresh(list);
        fresh.setShowData(&show);
        CueListExpanded writer(list, fresh);
        writer.setSources(expanded.sources());
        fresh.rebuild();
        return fresh.dump();
    }

    int rowOf(int cue) const { return cues[size_t(cue)].listRow; }
    QString marker(int row) const { return rows.cell(row, M::Marker); }

    // Current cue 5, standby cue 30, selected cue 20, as the operator left them.
    void operatorState()
    {
        CueListState &s = list.state();
        s.currentCueIndex = 5;
        s.currentCueRow = rowOf(5);
        list.setMarker(rowOf(5), QStringLiteral(">"));
        s.standbyPending = true;
        s.standbyCueIndex = 30;
        list.setMarker(rowOf(30), QStringLiteral("!"));
        s.selectedCueIndex = 20;
        list.selectRow(rowOf(20));
    }

    void expectOperatorStateKept()
    {
        EXPECT_EQ(list.state().currentCueRow, rowOf(5));
        EXPECT_EQ(marker(rowOf(5)), QLatin1String(">"));
        EXPECT_EQ(marker(rowOf(30)), QLatin1String("!"));
        EXPECT_EQ(list.view().selectedRow, rowOf(20));
        int marked = 0;
        for (int r = 1; r <= rows.rowCount(); ++r)
            marked += marker(r).trimmed().isEmpty() ? 0 : 1;
        EXPECT_EQ(marked, 2);
    }

    RecordingPrompter prompts;
    QStringList deletes;
};

TEST_F(ExpandedMaintenanceTest, AddToFirstCueThenRemoveFromMiddleEqualsFullBuild)
{
    fortyCueShow();
    rows.rebuild();
    operatorState();
    const int before = rows.rowCount();

    play(1, 8, "new.wav");
    // Rows change in place and one is added at the end: no reset, so the view keeps its
    // selection and scroll position.
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    expanded.addExpandedSpecificCue(1);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), before);
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), rowOf(1) - 1);
    EXPECT_EQ(rows.rowCount(), before + 1);
    EXPECT_EQ(rows.dump(), freshBuild());
    expectOperatorStateKept();

    const int midiRow = rows.rowOfKey(QStringLiteral("MID0:21"));
    ASSERT_GT(midiRow, 0);
    ASSERT_TRUE(expanded.deleteEvent(midiRow));
    EXPECT_EQ(deletes, QStringList { QStringLiteral("midi:21:0") });
    EXPECT_EQ(rows.rowCount(), before);
    EXPECT_EQ(rows.dump(), freshBuild());
    expectOperatorStateKept();
}

TEST_F(ExpandedMaintenanceTest, EditOfTheLastCueAndRemovalOfATrigger)
{
    fortyCueShow();
    rows.rebuild();
    operatorState();
    cues[40].triggerType = 0;
    expanded.removeExItem(40);
    EXPECT_EQ(rows.dump(), freshBuild());
    show.playerEntries.entry(1, cues[39].playerColumn).fileName = QStringLiteral("b.wav");
    expanded.editSpecifiedCue(39);
    EXPECT_EQ(rows.dump(), freshBuild());
    expectOperatorStateKept();
}

TEST_F(ExpandedMaintenanceTest, DeleteEventGoesByKindAndOrdinal)
{
    everyKindShow();
    settings().audio.usePlayerNames = 1;
    // Names that read like other kinds' prefixes, and two players of one name.
    show.playerNames[3] = QStringLiteral("MIC1");
    show.playerNames[7] = QStringLiteral("SEQ2");
    show.playerNames[2] = QStringLiteral("MIC1");
    rows.rebuild();
    struct Case
    {
        const char *key;
        const char *deleted;
    };
    for (const Case &c : {
             Case { "DS3:1", "audio:1:3" },
             Case { "DS7:1", "audio:1:7" },
             Case { "MSC2:3", "msc:3:2" },
             Case { "SEQ2:4", "sequence:4:2" },
             Case { "SER2:5", "serial:5:2" },
             Case { "COM1:5", "command:5:1" },
             Case { "MP6", "media:6" },
         }) {
        deletes.clear();
        const int row = rows.rowOfKey(QLatin1String(c.key));
        ASSERT_GT(row, 0) << c.key;
        EXPECT_TRUE(expanded.deleteEvent(row)) << c.key;
        EXPECT_EQ(deletes, QStringList { QLatin1String(c.deleted) }) << c.key;
    }
    // Player 2 shares player 3's name and keeps its entry.
    EXPECT_EQ(show.playerEntries.at(2, cues[1].playerColumn).action, 1);

    deletes.clear();
    const int rowCount = rows.rowCount();
    EXPECT_FALSE(expanded.deleteEvent(rows.rowOfKey(QStringLiteral("TRIG1"))));
    EXPECT_FALSE(expanded.deleteEvent(rows.rowOfKey(QStringLiteral("Q1.00"))));
    EXPECT_TRUE(deletes.isEmpty());
    EXPECT_EQ(rows.rowCount(), rowCount);
    EXPECT_EQ(prompts.messages,
              QStringList { QStringLiteral("Remove Trigger|To remove trigger, double click on "
                                           "cue and select 'Manual'") });
}

TEST_F(ExpandedMaintenanceTest, ADamagedRunningOrderIsReportedByTheAddAndDeleteFamilies)
{
    plainShow(4);
    rows.rebuild();
    int saveAs = 0;
    list.hooks().saveAs = [&saveAs] {
        ++saveAs;
        return true;
    };
    cues[4].nextCue = 500; // leads outside the show
    expanded.editSpecifiedCue(2);
    EXPECT_TRUE(prompts.messages.isEmpty());
    expanded.addExpandedSpecificCue(2);
    expanded.removeExItem(3);
    EXPECT_EQ(prompts.messages,
              QStringList({ QStringLiteral("Internal Error|An Internal Error has occurred "
                                           "clist_addexpanded. It is recommended you save your "
                                           "show under a new filename"),
                            QStringLiteral("Internal Error|An Internal Error has occurred "
                                           "clist_removeExItem. It is recommended you save your "
                                           "show under a new filename") }));
    EXPECT_EQ(saveAs, 2);
    // The walk stopped at the broken link; every cue before it is still listed.
    EXPECT_EQ(rows.rowOfKey(QStringLiteral("Q4.00")), 5);
}

} // namespace
} // namespace kvx::test

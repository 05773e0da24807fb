// Dropped files placed by the "Insert Files" chooser's answer: onto free players from a
// start player, onto consecutive players (overwriting after a question) or into a new cue,
// over the real free-player queries of the show's entry table.
#include "audio/setup/player_entry_columns.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_file_drop.h"
#include "cuelist/cue_list_model.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Places dropped files by the chooser's answer and checks where they land. The free-player queries
// are the real ones over the show's entry table, while adding a file and inserting a cue are
// faked. A test stores paths with files(), takes players with use(), and calls returnFromChooser
// with start player, consecutive flag, cue and new-cue flag. It then compares the returned count,
// the text from on(), the questions and the ask flags. Queries and fake adder share the table, so
// an added file occupies its player.
class ChooserPlacement : public ::testing::Test
{
public:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        // Cue 0 is the header, cue 1 gets entry column 1, and cue 3 is the number the fake
        // insertCue returns, so its record must exist beforehand.
        show.cueArray.resize(4);
        show.playerEntries.redim(kShowPlayers, 1);
        show.cueArray[1].playerColumn = 1;
        CueListFileDrop::Players &p = drop.players;
        p.firstFree = [this](int cue, int start) {
            return columns.firstFreePlayer(cue, start);
        };
        p.countFree = [this](int cue, int start) {
            return columns.countFreePlayers(cue, start);
        };
        p.occupiedInRange = [this](int cue, int start, int count) {
            return columns.occupiedPlayersInRange(cue, start, count);
        };
        // Stands in for addFileToCue: a "bad" file is refused, others take their player.
        p.addFile = [this](int player, int cue, const QString &path, bool ask) {
            asked.push_back(ask);
            if (path.contains(QLatin1String("bad")))
                return -4;
            CueRecord &c = show.cueArray[size_t(cue)];
            // Column 0 means the cue has no entries yet. The first file claims a free column and
            // stores it in the cue, so the next file lands beside it instead of taking another
            // column.
            if (c.playerColumn == 0)
                c.playerColumn = int16_t(findFreeEntryColumn(show.playerEntries));
            PlayerEntry &e = show.playerEntries.entry(player, c.playerColumn);
            e.fileName = path;
            e.inUse = -1;
            return 5;
        };
        p.insertCue = [this](const QString &description) {
            inserted << description;
            return 3;
        };
    }
    void files(const QStringList &paths) { drop.droppedFiles = QStringList { QString() } + paths; }
    // Sets the in-use flag but no file name, so the player counts as taken and yet does not appear
    // in on().
    void use(int player) { show.playerEntries.entry(player, 1).inUse = -1; }
    // "player:file" of the cue's column, players in order.
    QString on(int cue) const
    {
        QStringList out;
        const int column = show.cueArray[size_t(cue)].playerColumn;
        for (int p = 1; column != 0 && p <= kShowPlayers; ++p)
            if (!show.playerEntries.at(p, column).fileName.isEmpty())
                out << QStringLiteral("%1:%2").arg(p).arg(
                    show.playerEntries.at(p, column).fileName);
        return out.join(QLatin1Char(' '));
    }

    RecordingPrompter prompter;
    ShowData show;
    PlayerEntryColumns columns { show, kShowPlayers };
    CueList list;
    CueListModel rows { list };
    CueListFileDrop drop { list, rows };
    QStringList inserted;
    std::vector<bool> asked;
};

TEST_F(ChooserPlacement, FreePlayersFromTheStartPassOverPlayersInUseAndRefusedFiles)
{
    use(4);
    use(6);
    files({ "a", "bad", "b", "c" });
    // File a takes 3. Player 4 is in use, so bad is tried on 5 and refused; b then gets 5, 6 is
    // passed over and c gets 7. The result counts the three files placed, not the four tried.
    EXPECT_EQ(drop.returnFromChooser(3, false, 1, false), 3);
    EXPECT_EQ(on(1), QLatin1String("3:a 5:b 7:c")); // the refused file left 5 free
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(asked, std::vector<bool>(4, true));
}

TEST_F(ChooserPlacement, TooFewPlayersAsksAndGoesOnWithFewerFiles)
{
    files({ "a", "b", "c" });
    use(63);
    prompter.answers = { PromptAnswer::No };
    EXPECT_EQ(drop.returnFromChooser(62, false, 1, false), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QLatin1String("KVX Explorer Operation"));
    EXPECT_EQ(prompter.messages[0].text,
              QLatin1String("Add Files(s) to Cuelist: Unable to add all files(s) to current cue "
                            "as there are not enough available players when inserting from "
                            "player 62 onwards.\r\n\r\nDo you wish to continue anyway?"));
    EXPECT_EQ(on(1), QString());

    prompter.answers = { PromptAnswer::Cancel }; // anything but No goes on
    EXPECT_EQ(drop.returnFromChooser(62, false, 1, false), 2);
    EXPECT_EQ(on(1), QLatin1String("62:a 64:b"));
}

TEST_F(ChooserPlacement, ConsecutivePlayersOverwriteAfterNamingThem)
{
    files({ "a", "b", "c" });
    use(61);
    use(63);
    prompter.answers = { PromptAnswer::No };
    EXPECT_EQ(drop.returnFromChooser(61, true, 1, false), 0);
    EXPECT_EQ(prompter.messages.back().text,
              QLatin1String("Target player(s) contain data. Overwrite?\r\n\r\nAffected Players: "
                            "61,63"));

    prompter.answers = { PromptAnswer::Yes };
    EXPECT_EQ(drop.returnFromChooser(61, true, 1, false), 3);
    EXPECT_EQ(on(1), QLatin1String("61:a 62:b 63:c"));
    EXPECT_EQ(asked, std::vector<bool>(3, false)); // answered once for the range

    // Past the last player: the not-enough question, then the shorter range.
    asked.clear();
    prompter.messages.clear();
    prompter.answers = { PromptAnswer::Yes, PromptAnswer::Yes };
    // Only 63 and 64 remain from here, so two of the three files fit. Player 63 holds c by now and
    // is named; 64 is empty and is not. The path list outlives a call, so a and b are placed
    // again.
    EXPECT_EQ(drop.returnFromChooser(63, true, 1, false), 2);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[1].text.endsWith(QLatin1String("Affected Players: 63")));
    EXPECT_EQ(on(1), QLatin1String("61:a 62:b 63:a 64:b"));
}

TEST_F(ChooserPlacement, ANewCueTakesTheFilesAndTheHeaderCueNone)
{
    files({ "/show/Intro.wav", "b" });
    // The new cue is described by the first file's name without folder and extension. The files go
    // to cue 3, the number insertCue returned, and not to cue 2.
    EXPECT_EQ(drop.returnFromChooser(1, false, 2, true), 2);
    EXPECT_EQ(inserted, QStringList { QStringLiteral("Intro") });
    EXPECT_EQ(on(3), QLatin1String("1:/show/Intro.wav 2:b"));

    EXPECT_EQ(drop.returnFromChooser(1, false, 0, false), 0);
    EXPECT_EQ(prompter.messages.back().text,
              QLatin1String("Cannot add data to default header cue!"));
    drop.players.insertCue = [](const QString &) {
        return 0;
    };
    // A cue number of 0 means the insertion failed: nothing may be added, so asked still holds
    // just the two flags from the first drop.
    EXPECT_EQ(drop.returnFromChooser(1, false, 2, true), 0);
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
} // namespace kvx::test

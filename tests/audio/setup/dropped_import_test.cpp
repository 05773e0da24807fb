// Which player of the target cue each dropped file goes to, and when the review window is
// wanted. The assignment reads paths only, so these files need not exist.
#include "audio/setup/add_audio_file.h"
#include "audio/setup/dropped_import.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Checks how an import spreads dropped files over a cue's players and when it calls for the review
// window. Three tests go through assign(), which builds the file list from the show's rules, sorts
// it and assigns it, without deciding on a review or placing audio. They read the outcome from
// importPlayerTable and the problem texts, then change options and let reanalyseImport() assign
// the same list anew. The other two call importDroppedFiles() and look at the number of review
// calls or the operator's message.
class DroppedImportTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        show.cueArray.resize(3);
        show.playerEntries.redim(kShowPlayers, 1);
        show.cueArray[1].playerColumn = 1;
        // importDroppedFiles() is told the cue by its caller; assign() goes round it, so the
        // target has to be set here.
        dropImport.dropTargetCue = 1;
        dropImport.showImportLayout = [this] {
            ++reviews;
        };
    }
    // By default a rule routes to bus 2, so its files can be told from unmatched ones, which get
    // bus 1.
    void rule(const QString &keyword, int from, int to, int type = 0, int patch = 2)
    {
        // A match result of 0 means no rule, so entry 0 must be filler and the first real rule
        // gets number 1. Tests that clear the rules rely on the filler being put back here.
        if (show.keywordRules.empty())
            show.keywordRules.resize(1);
        KeywordRule r;
        r.keyword = keyword;
        r.playerFrom = int16_t(from);
        r.playerTo = int16_t(to);
        r.routingType = int16_t(type);
        r.patch = int16_t(patch);
        show.keywordRules.push_back(r);
    }
    // Holds a player in column 1, the target cue's. Action 0 makes a plain file entry; another
    // value makes an action entry, such as 2, which the import shows as {FADE}.
    void occupy(int player, int16_t action = 0)
    {
        PlayerEntry &e = show.playerEntries.entry(player, 1);
        e.fileName = QStringLiteral("held.wav");
        e.filePath = QStringLiteral("/held.wav");
        e.action = action;
        e.inUse = -1;
    }
    // Builds the list and assigns, as a drop does before deciding on the review window.
    void assign(const QStringList &files)
    {
        dropImport.importFiles.assign(1, ImportFile {});
        for (const QString &f : files) {
            ImportFile i;
            i.path = f;
            const int r = matchKeywordRule(show.keywordRules, f);
            if (r > 0) {
                const KeywordRule &k = show.keywordRules[size_t(r)];
                i.matched = -1;
                i.routingType = k.routingType;
                i.patch = k.patch;
                // Flags are -1 for true. A first player of 0 means the rule gives a routing but no
                // range; its computed size is then 0 - 0 + 1 = 1, and only this flag tells it from
                // a real one-player range.
                i.hasRange = k.playerFrom ? -1 : 0;
                i.rangeFirst = k.playerFrom;
                i.rangeLast = k.playerTo;
                i.rangeSize = int16_t(k.playerTo - k.playerFrom + 1);
            }
            dropImport.importFiles.push_back(i);
        }
        // Sorting puts narrow ranges first, so it has to come before the assignment; otherwise a
        // wide range could use up the only player of a narrow one.
        dropImport.sortImportFiles();
        dropImport.assignFilesToPlayers();
    }
    QString on(int player) const { return dropImport.importPlayerTable[size_t(player)].fileName; }
    QString problem(int i) const { return dropImport.importFiles[size_t(i)].problem; }

    RecordingPrompter prompter;
    ShowData show;
    AudioFileAdder adder { show };
    DroppedImport dropImport { show, adder, kShowPlayers };
    int reviews = 0;
}; // namespace

TEST_F(DroppedImportTest, KeywordRangesFirstNarrowestFirstThenFreePlayers)
{
    rule(QStringLiteral("sfx"), 3, 3);
    rule(QStringLiteral("amb"), 5, 6, 1, 4);
    rule(QStringLiteral("wide"), 2, 5);
    occupy(3);
    occupy(5);
    occupy(1, 2); // a fade entry holds its player
    // Players 1, 3 and 5 are held. sfx_bang finds 3 taken and stays out; amb_1 gets 6, which
    // leaves nothing for amb_2; wide_a gets 2, and plain takes the next free player, 4.
    assign({ "/m/wide_a.wav", "/m/sfx_bang.wav", "/m/amb_1.wav", "/m/amb_2.wav", "/m/plain.wav" });

    EXPECT_EQ(on(1), QStringLiteral("{FADE}"));
    EXPECT_EQ(dropImport.importPlayerTable[1].isAction, -1);
    EXPECT_EQ(on(6), QStringLiteral("amb_1.wav"));
    EXPECT_EQ(dropImport.importPlayerTable[6].routingType, 1);
    EXPECT_EQ(dropImport.importPlayerTable[6].patch, 4);
    EXPECT_EQ(on(2), QStringLiteral("wide_a.wav"));
    EXPECT_EQ(on(4), QStringLiteral("plain.wav")); // unmatched: the first free player
    EXPECT_EQ(dropImport.importPlayerTable[4].routingType, 0);
    EXPECT_EQ(dropImport.importPlayerTable[4].patch, 1);
    EXPECT_EQ(dropImport.importUnplacedCount, 2);
    // The list is sorted: sfx (range 1), amb twice (2), wide (4), then the unmatched file.
    EXPECT_EQ(problem(1),
              QStringLiteral("No available players found for matched file "
                             "sfx_bang.wav (Specified target: Player 3)"));
    EXPECT_EQ(problem(3),
              QStringLiteral("No available players found for matched file "
                             "amb_2.wav (Specified range: Player 5 to Player 6)"));

    // Any free player for a full range: the rule's routing stays, the problem goes.
    dropImport.importUseAnyPlayer = -1;
    dropImport.reanalyseImport();
    EXPECT_EQ(dropImport.importUnplacedCount, 0);
    // The cue does not hold player 2, yet sfx_bang gets 4: files without room in their range wait
    // until the other matched files have had theirs, so wide_a comes first and takes 2. Unmatched
    // files are last, which moves plain from 4 to 8.
    EXPECT_EQ(on(4), QStringLiteral("sfx_bang.wav"));
    EXPECT_EQ(on(7), QStringLiteral("amb_2.wav"));
    EXPECT_EQ(dropImport.importPlayerTable[7].routingType, 1);
    EXPECT_EQ(on(8), QStringLiteral("plain.wav"));
    EXPECT_TRUE(problem(1).isEmpty());
}

TEST_F(DroppedImportTest, OptionsReserveRangesRouteByDefaultAndIgnoreKeywords)
{
    rule(QStringLiteral("vox"), 1, 2, 2, 5);
    show.defaultRouting[3].routingType = 1;
    show.defaultRouting[3].patch = 7;
    assign({ "/m/a.wav", "/m/vox.wav" });
    EXPECT_EQ(on(1), QStringLiteral("vox.wav"));
    EXPECT_EQ(on(2), QStringLiteral("a.wav")); // an unmatched file may use a range

    dropImport.importReservePlayers = -1;
    dropImport.importRouteAllByDefault = -1;
    dropImport.reanalyseImport();
    // Players 1 and 2 are kept for vox, so the unmatched file starts at 3 and takes that player's
    // default routing instead of bus 1.
    EXPECT_EQ(on(3), QStringLiteral("a.wav"));
    EXPECT_EQ(dropImport.importPlayerTable[3].routingType, 1);
    EXPECT_EQ(dropImport.importPlayerTable[3].patch, 7);

    // Ignoring keywords, matched files go from the start player but keep their routing.
    dropImport.importReservePlayers = 0;
    dropImport.importIgnoreKeywords = -1;
    dropImport.importStartPlayer = 10;
    dropImport.reanalyseImport();
    EXPECT_EQ(on(10), QStringLiteral("vox.wav"));
    // Routing by default is still switched on from above, but it does not touch matched files: vox
    // keeps type 2 from its rule.
    EXPECT_EQ(dropImport.importPlayerTable[10].routingType, 2);
    EXPECT_EQ(on(11), QStringLiteral("a.wav"));
}

TEST_F(DroppedImportTest, TheReviewWindowOpensForCtrlProblemsOrSeveralFiles)
{
    struct Case
    {
        QStringList files;
        int shift;
        int16_t hideDialog;
        bool fullRange;
        bool review;
    };
    // One file without a problem needs no review. Ctrl, given as 2, asks for it even then, and so
    // do several files unless the hide option is -1. That option does not hide a problem: the last
    // file finds its only player taken and gets the review regardless.
    const std::vector<Case> cases = {
        { { "/m/missing1.wav" }, 0, 0, false, false },
        { { "/m/missing1.wav" }, 2, 0, false, true },
        { { "/m/a.wav", "/m/b.wav", "/m/c.wav" }, 0, -1, false, false },
        { { "/m/a.wav", "/m/b.wav", "/m/c.wav" }, 0, 0, false, true },
        { { "/m/only.wav" }, 0, -1, true, true },
    };
    for (const Case &c : cases) {
        reviews = 0;
        show.keywordRules.clear();
        if (c.fullRange) {
            rule(QStringLiteral("only"), 3, 3);
            occupy(3);
        }
        show.importHideDialog = c.hideDialog;
        dropImport.importDroppedFiles(c.files, 1, 1, c.shift);
        EXPECT_EQ(reviews, c.review ? 1 : 0) << c.files.join(",").toStdString() << c.shift;
        EXPECT_EQ(dropImport.importStartPlayer, 1); // options reset at every drop
    }
}

TEST_F(DroppedImportTest, WithoutAReviewWindowTheOperatorHearsWhatWasLeftOut)
{
    // With no callback there is no window to open, so the problem text must reach the operator as
    // a message, and the entry held on player 3 must stay as it was.
    dropImport.showImportLayout = nullptr;
    rule(QStringLiteral("only"), 3, 3);
    occupy(3);
    EXPECT_FALSE(dropImport.importDroppedFiles({ "/m/only.wav" }, 1, 1, 0));
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("No available players found for matched file only.wav (Specified "
                             "target: Player 3)"));
    EXPECT_EQ(show.playerEntries.at(3, 1).fileName, QStringLiteral("held.wav"));
}

TEST_F(DroppedImportTest, PlacementExamples)
{
    struct Rule
    {
        const char *keyword;
        int from, to, type, patch;
    };
    struct Case
    {
        const char *what;
        std::vector<Rule> rules;
        std::vector<std::pair<int, int16_t>> held; // player, action
        QStringList files;
        int16_t useAny, reserve, routeAll;
        const char *layout; // "player:file(type.patch)", "*" for the cue's own entries
        int unplaced;
    };
    const std::vector<Case> cases = {
        { "range 5-6, player 5 busy",
          { { "amb", 5, 6, 1, 4 } },
          { { 5, 0 } },
          { "/m/amb_1.wav", "/m/amb_2.wav" },
          0,
          0,
          0,
          "5:*held.wav 6:amb_1.wav(1.4)",
          1 },
        { "range 5-6, empty cue",
          { { "amb", 5, 6, 1, 4 } },
          {},
          { "/m/amb_1.wav", "/m/amb_2.wav" },
          0,
          0,
          0,
          "5:amb_1.wav(1.4) 6:amb_2.wav(1.4)",
          0 },
        { "the one-player range first",
          { { "wide", 2, 5, 0, 2 }, { "sfx", 3, 3, 0, 3 } },
          {},
          { "/m/wide_a.wav", "/m/sfx_b.wav" },
          0,
          0,
          0,
          "2:wide_a.wav(0.2) 3:sfx_b.wav(0.3)",
          0 },
        { "a full range takes any player",
          { { "sfx", 3, 3, 1, 3 } },
          { { 3, 0 } },
          { "/m/sfx_b.wav" },
          -1,
          0,
          0,
          "1:sfx_b.wav(1.3) 3:*held.wav",
          0 },
        { "a folder name matches",
          { { "drums", 2, 2, 0, 2 } },
          {},
          { "/m/DRUMS/kick.wav" },
          0,
          0,
          0,
          "2:kick.wav(0.2)",
          0 },
        { "ranges free for unmatched files",
          { { "vox", 1, 2, 0, 2 } },
          {},
          { "/m/a.wav" },
          0,
          0,
          0,
          "1:a.wav(0.1)",
          0 },
        { "ranges reserved",
          { { "vox", 1, 2, 0, 2 } },
          {},
          { "/m/a.wav" },
          0,
          -1,
          0,
          "3:a.wav(0.1)",
          0 },
        { "unmatched to the default routing", {}, {}, { "/m/a.wav" }, 0, 0, -1, "1:a.wav(1.7)", 0 },
        { "a fade entry keeps its player",
          {},
          { { 1, 2 } },
          { "/m/a.wav" },
          0,
          0,
          0,
          "1:*{FADE} 2:a.wav(0.1)",
          0 },
        { "a file name without a path is held",
          {},
          { { 1, -1 } },
          { "/m/a.wav" },
          0,
          0,
          0,
          "1:* 2:a.wav(0.1)",
          0 },
    };
    // Makes the two routings distinguishable: an unmatched file on player 1 reads 0.1 in the
    // layout, which is bus 1, and 1.7 only in the case that sets routeAll.
    show.defaultRouting[1].routingType = 1;
    show.defaultRouting[1].patch = 7;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        show.keywordRules.clear();
        for (const Rule &r : c.rules)
            rule(QLatin1String(r.keyword), r.from, r.to, r.type, r.patch);
        // A new table drops the entries held by the previous case, which would otherwise occupy
        // players here too.
        show.playerEntries = PlayerEntryTable {};
        show.playerEntries.redim(kShowPlayers, 1);
        for (const auto &[player, action] : c.held) {
            // The marker -1 becomes action 0, and the path is cleared afterwards, which leaves an
            // entry with a name but no path. It still holds its player, but its slot has an empty
            // name, hence the bare 1:* in the layout.
            occupy(player, std::max<int16_t>(action, 0));
            if (action < 0)
                show.playerEntries.entry(player, 1).filePath.clear();
        }
        assign(c.files);
        // assign() has just run with the options of the case before. The reanalysis below is the
        // first to use this case's, so it must discard the earlier placement and its unplaced
        // count.
        dropImport.importUseAnyPlayer = c.useAny;
        dropImport.importReservePlayers = c.reserve;
        dropImport.importRouteAllByDefault = c.routeAll;
        dropImport.reanalyseImport();
        QStringList layout;
        for (int p = 1; p <= kShowPlayers; ++p) {
            const ImportPlayerSlot &s = dropImport.importPlayerTable[size_t(p)];
            // Tested first, since the cue's own entries are written with * and without a routing;
            // players with neither an entry nor a file are left out of the text.
            if (s.occupied)
                layout << QStringLiteral("%1:*%2").arg(p).arg(s.fileName);
            else if (!s.path.isEmpty())
                layout << QStringLiteral("%1:%2(%3.%4)")
                              .arg(p)
                              .arg(s.fileName)
                              .arg(s.routingType)
                              .arg(s.patch);
        }
        EXPECT_EQ(layout.join(QLatin1Char(' ')), QLatin1String(c.layout));
        EXPECT_EQ(dropImport.importUnplacedCount, c.unplaced);
    }
}

} // namespace
} // namespace kvx::test

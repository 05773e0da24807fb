// Audio files dropped on the cue list end up on players that play: sox-made WAV files
// dropped through the list's drop handling, the import and the file adder, then GO of the
// real cue list runs the audio control on an offline device.
#include "audio/setup/drop_import_review.h"
#include "audio/setup/player_entry_columns.h"
#include "show/startup.h"

#include "drop_fixture.h"

namespace kvx::test {
namespace {

class DropAndPlay : public DropFixture
{
public:
    void SetUp() override
    {
        wireDrop(2);
        list.hooks().clearAudioColumn = [this](int column, int cue) {
            columns.clearAudioColumn(column, cue);
            return true;
        };
    }

    // Drags onto a cue's row, then drops.
    bool dropOnCue(int cue, const QStringList &files)
    {
        op.updateCuelist();
        ++y; // a new pointer position each time, so the drag-over is handled
        drop.dragOver(show.cueArray[size_t(cue)].listRow, y, y + 1000, false);
        return drop.drop(files, 0);
    }
    const PlayerEntry &entry(int player, int cue) const
    {
        return show.playerEntries.at(player, show.cueArray[size_t(cue)].playerColumn);
    }

    PlayerEntryColumns columns { show, kShowPlayers };
    int y = 0;
};

TEST_F(DropAndPlay, DroppedFilesMakeACueWhosePlayersPlayThemOnGo)
{
    const QString rain = sox("rain.wav", { "2", "sine", "440" });
    const QString wind = sox("wind.wav", { "2", "sine", "700" });
    show.importHideDialog = -1; // several files, no problems: placed at once
    ASSERT_TRUE(dropBelowLastRow({ rain, wind }));

    const int cue = show.cueArray[0].nextCue;
    ASSERT_GT(cue, 0);
    EXPECT_EQ(show.cueArray[size_t(cue)].description, QStringLiteral("rain"));
    EXPECT_EQ(entry(1, cue).filePath, rain);
    EXPECT_EQ(entry(2, cue).filePath, wind);
    EXPECT_EQ(entry(1, cue).endMarker, 2 * kRate);
    EXPECT_EQ(edits, 2); // the new cue, then its audio
    EXPECT_TRUE(prompter.messages.empty());

    list.goCueByNumber(show.cueArray[size_t(cue)].cueNumber);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(2).playing, -1);
    EXPECT_EQ(state(1).filePath, rain);
    render(kRate / 2);
    // Unmatched files route to bus 1: both tones sound there from the first blocks.
    EXPECT_LT(firstSounding(0), 512);
    EXPECT_GT(peak(0), 0.5f);
    EXPECT_LT(peak(2), 1e-6f);
}

TEST_F(DropAndPlay, ADropOnACueLeavesItsOccupiedPlayersAlone)
{
    const QString rain = sox("rain.wav", { "1", "sine", "440" });
    const QString wind = sox("wind.wav", { "1", "sine", "700" });
    ASSERT_TRUE(dropBelowLastRow({ rain }));
    const int cue = show.cueArray[0].nextCue;
    ASSERT_EQ(entry(1, cue).filePath, rain);

    ASSERT_TRUE(dropOnCue(cue, { wind }));
    EXPECT_EQ(entry(1, cue).filePath, rain);
    EXPECT_EQ(entry(2, cue).filePath, wind);
    EXPECT_TRUE(prompter.messages.empty());

    // A file that is no audio gets its message and takes no player.
    const QString fake = dir.filePath("fake.wav");
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text");
    f.close();
    const int before = edits;
    dropOnCue(cue, { fake });
    EXPECT_EQ(edits, before); // nothing placed, nothing changed
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("KVX WavEngine"));
    EXPECT_EQ(entry(3, cue).fileName, QString());
}

TEST_F(DropAndPlay, ADeletedCuesColumnIsReleasedAndTakenByTheNextDrop)
{
    const QString rain = sox("rain.wav", { "1", "sine", "440" });
    ASSERT_TRUE(dropBelowLastRow({ rain }));
    const int first = show.cueArray[0].nextCue;
    const int column = show.cueArray[size_t(first)].playerColumn;
    ASSERT_GT(column, 0);

    editing.deleteCue(first);
    EXPECT_EQ(show.playerEntries.at(1, column).fileName, QLatin1String(kBlankEntryMarker));
    EXPECT_EQ(show.playerEntries.at(1, column).inUse, 0);

    ASSERT_TRUE(dropBelowLastRow({ rain }));
    const int second = show.cueArray[0].nextCue;
    EXPECT_EQ(show.cueArray[size_t(second)].playerColumn, column);
    EXPECT_EQ(entry(1, second).filePath, rain);
}

TEST_F(DropAndPlay, ACtrlDropIsReviewedPlacedByHandAndPlays)
{
    show.keywordRules.resize(2);
    show.keywordRules[1].keyword = QStringLiteral("sfx");
    show.keywordRules[1].playerFrom = 3;
    show.keywordRules[1].playerTo = 3;
    show.keywordRules[1].patch = 1;
    std::unique_ptr<DropImportReview> review;
    this->import.showImportLayout = [&] {
        review = std::make_unique<DropImportReview>(import, show, 2, false);
        review->fill();
    };
    const QString music = sox("music.wav", { "1", "sine", "440" });
    const QString a = sox("sfx_a.wav", { "1", "sine", "700" });
    const QString b = sox("sfx_b.wav", { "1", "sine", "900" });
    dropBelowLastRow({ music, a, b }, 2); // Ctrl: the new cue, then the review
    ASSERT_TRUE(review);
    const int cue = show.cueArray[0].nextCue;
    ASSERT_GT(cue, 0);
    EXPECT_EQ(show.cueArray[size_t(cue)].playerColumn, 0);

    // The file that found no player goes to player 9 on mono output 3 (bus 2, left).
    ASSERT_EQ(review->unallocated().size(), 1u);
    ASSERT_TRUE(review->placeFile(0, 9));
    review->setRouting(9, 1, 3);
    EXPECT_EQ(review->importFiles(false), 3);
    EXPECT_EQ(entry(1, cue).filePath, music);
    EXPECT_EQ(entry(3, cue).filePath, a);
    EXPECT_EQ(entry(9, cue).filePath, b);
    EXPECT_TRUE(prompter.messages.empty());

    list.goCueByNumber(show.cueArray[size_t(cue)].cueNumber);
    for (int p : { 1, 3, 9 })
        EXPECT_EQ(state(p).playing, -1) << p;
    render(kRate / 2);
    EXPECT_GT(peak(0), 0.5f); // bus 1: the two files routed there
    EXPECT_GT(peak(2), 0.2f); // bus 2 left: player 9 alone
    EXPECT_LT(peak(3), 2e-5f); // its other outputs at -100 dB, the level that means off
}

} // namespace
} // namespace kvx::test

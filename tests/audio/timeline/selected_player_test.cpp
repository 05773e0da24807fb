// The selected player panel's texts and typed fade times: the name cut, the empty panel,
// and fade times read as leading numbers, limited to the clip's length, never negative.
#include "audio/timeline/selected_player.h"

#include "timeline_editing_fixture.h"

using namespace kvx;
using namespace kvx::test;

namespace {

using SelectedPlayerTest = TimelineEditingFixture;

} // namespace

TEST_F(SelectedPlayerTest, TextsOfATrack)
{
    // Markers are in frames: 1 s and 5 s at 44.1 kHz, which leaves the 4 s of total length
    // expected below. Thirty characters is the longest name shown whole.
    put(1, 0, kRate, kRate * 5).fileName = QString(30, QLatin1Char('a'));
    // One character over the limit: the name is cut to 27 characters plus three dots, 30 again.
    put(2, 0).fileName = QString(31, QLatin1Char('b'));
    entry(1).fadeTime() = 1.5f;
    show();
    const SelectedPlayerTexts one = SelectedPlayer::texts(model, 1);
    EXPECT_TRUE(one.filled);
    EXPECT_EQ(one.fileName, QStringLiteral("[1] ") + QString(30, QLatin1Char('a')));
    EXPECT_EQ(one.trimStart, QStringLiteral("Trim Start: 00:01.00"));
    EXPECT_EQ(one.trimEnd, QStringLiteral("Trim End: 00:05.00"));
    EXPECT_EQ(one.playCount, QStringLiteral("Loop Play Count: 1"));
    EXPECT_EQ(one.totalLength, QStringLiteral("Total Play Length: 00:04.00"));
    EXPECT_EQ(one.fadeIn, QStringLiteral("1.5"));
    EXPECT_EQ(one.fadeOut, QStringLiteral("0"));
    EXPECT_EQ(SelectedPlayer::texts(model, 2).fileName,
              QStringLiteral("[2] ") + QString(27, QLatin1Char('b')) + QStringLiteral("..."));
    // No entry was put for player 3, so its texts are the empty panel's.
    const SelectedPlayerTexts none = SelectedPlayer::texts(model, 3);
    EXPECT_FALSE(none.filled);
    EXPECT_EQ(none.fileName, QStringLiteral("<No File Selected>"));
    EXPECT_EQ(none.fadeIn, QStringLiteral("--"));
}

TEST_F(SelectedPlayerTest, TypedFadesAreLimitedToTheClip)
{
    put(1, 0, 0, kRate * 4); // a 4 s clip
    show();
    struct Case
    {
        const char *fadeIn, *fadeOut;
        float storedIn, storedOut;
        int32_t fadeInEnd, fadeOutStart;
    };
    // At 441 frames a pixel the clip is 400 px wide, 100 px a second. In the first row the fade-in
    // ends at 150 and the fade-out starts at 400 - 200 = 200. "1.5.2" is read up to its second
    // point, and "--" or an empty text counts as 0. In the last row each fade is limited to 4 s on
    // its own, so the two overlap over the whole clip.
    const Case cases[] = {
        { "1.5", "2", 1.5f, 2.0f, 150, 200 },
        { "1.5.2", "--", 1.5f, 0.0f, 150, 400 },
        { "", "0.25", 0.0f, 0.25f, 0, 375 },
        { "99999999999999999999", "7", 4.0f, 4.0f, 400, 0 },
    };
    // The rows share one entry without a reset, so the empty text in the third row must also clear
    // the 1.5 s stored before it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fadeIn);
        ASSERT_TRUE(SelectedPlayer::applyFades(model, 1, QString::fromLatin1(c.fadeIn),
                                               QString::fromLatin1(c.fadeOut)));
        EXPECT_FLOAT_EQ(entry(1).fadeTime(), c.storedIn);
        EXPECT_FLOAT_EQ(entry(1).fadeOutTime, c.storedOut);
        EXPECT_EQ(track(1).fadeInEnd, c.fadeInEnd);
        EXPECT_EQ(track(1).fadeOutStart, c.fadeOutStart);
    }
    for (const QChar c : QStringLiteral("-a e+"))
        EXPECT_FALSE(SelectedPlayer::keyAccepted(c));
    EXPECT_TRUE(SelectedPlayer::keyAccepted(QLatin1Char('.')));
    // Character 8 is backspace, which has to pass or typed text could not be corrected.
    EXPECT_TRUE(SelectedPlayer::keyAccepted(QChar(8)));
    // The parser does not lean on the key filter: a minus sign that reaches it still gives 0.
    EXPECT_EQ(SelectedPlayer::leadingNumber(QStringLiteral("-3")), 0.0);
    // With the cue gone there is no clip to limit a fade to, so applying one reports failure.
    model.cueDeleted();
    EXPECT_FALSE(SelectedPlayer::applyFades(model, 1, QStringLiteral("1"), QStringLiteral("1")));
}

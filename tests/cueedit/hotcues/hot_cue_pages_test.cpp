// Hot-cue pages: firing by press and key through the control operations, checked cue
// references, paging, clearing, the caption colour rule and the layout record's limits.
#include "cueedit/hotcues/hot_cue_geometry.h"
#include "cueedit/hotcues/hot_cue_look.h"
#include "hot_cue_fixture.h"

namespace kvx::test {
namespace {

using HotCuePagesTest = HotCueFixture;

// The cases sit around the two limits. A colour sum of 400 gives a black caption and 360 a light
// one; a green of 210 gives black although its sum is only 310, while 199 does not.
TEST(HotCueLook, CaptionColourStandsOutOnTheBackColour)
{
    const struct
    {
        int32_t back;
        int32_t caption;
    } cases[] = {
        { hotRgb(255, 255, 150), 0 }, // sum 660
        { hotRgb(100, 210, 0), 0 }, // green 210
        { hotRgb(120, 120, 120), hotRgb(200, 200, 200) }, // sum 360, green 120
        { hotRgb(200, 100, 100), 0 }, // sum exactly 400
        { hotRgb(0, 199, 0), hotRgb(200, 200, 200) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(fontColor(c.back), c.caption) << std::hex << c.back;

    HotButton empty;
    // An unassigned button ignores its own colour and takes a default look, light or dark by the
    // second argument. Once it has a cue reference, its own back colour is used.
    EXPECT_EQ(hotButtonColours(empty, false).back, hotRgb(213, 214, 225));
    EXPECT_EQ(hotButtonColours(empty, false).caption, 0);
    EXPECT_EQ(hotButtonColours(empty, true).back, hotRgb(60, 60, 60));
    EXPECT_EQ(hotButtonColours(empty, true).caption, hotRgb(200, 200, 200));
    HotButton assigned;
    assigned.cueRef = QStringLiteral("2");
    assigned.backColour = hotRgb(120, 120, 120);
    EXPECT_EQ(hotButtonColours(assigned, false).back, hotRgb(120, 120, 120));
}

TEST_F(HotCuePagesTest, AKeyFiresEveryButtonThatCarriesItInPageOrder)
{
    // Page 5 is assigned before page 1, so the expected order can only come from the pages and not
    // from the order of assignment. The data-only button gives sendCue where the other gives
    // goCue.
    assign(5, 3, 4, QStringLiteral("A"), true);
    assign(1, 7, 2, QStringLiteral("A"));
    assign(2, 0, 3, QStringLiteral("B"));
    pages.hotKeyPress(QStringLiteral("a")); // case ignored: stored keys are upper case
    EXPECT_EQ(calls, (QStringList { "goCue 2", "sendCue 4" }));
    EXPECT_EQ(pages.page(), 5); // the page of the last match
    EXPECT_EQ(pages.selectedButton(), 3);

    calls.clear();
    // With case respected, "a" no longer matches the stored "A". The null character must match
    // nothing either, although the unassigned buttons have empty keys.
    settings().general.hotsceneCaseSense = -1;
    pages.hotKeyPress(QStringLiteral("a"));
    pages.hotKeyPress(QString(QChar(0)));
    EXPECT_TRUE(calls.isEmpty());
    // A key stored in lower case is found when the case agrees, so the setting compares exactly
    // and does not merely switch lower case off.
    show.hotButtons(2, 0).shortcutKey = QStringLiteral("b");
    pages.hotKeyPress(QStringLiteral("b"));
    EXPECT_EQ(calls, QStringList { "goCue 3" });
}

TEST_F(HotCuePagesTest, ABadCueReferenceFiresNothingButTheButtonIsSelected)
{
    // Cue 3 becomes a deleted slot: it is still inside the array, but a reference to it must not
    // fire.
    show.cueArray[3].cueNumber = QStringLiteral("997");
    show.cueArray[3].nextCue = DELETED_CUE;
    // In turn: no reference, the header, one past the last of five cues, a number too large for
    // int16_t, a negative number, text, and the deleted cue.
    const char *refs[] = { "", "0", "6", "40000", "-2", "abc", "3" };
    int b = 0;
    for (const char *ref : refs) {
        show.hotButtons(1, b).cueRef = QLatin1String(ref);
        pages.pressMain(b);
        // `calls` is never cleared in this loop, so one wrongly fired reference also fails the
        // rounds after it.
        EXPECT_TRUE(calls.isEmpty()) << ref;
        EXPECT_EQ(pages.selectedButton(), b) << ref;
        ++b;
    }
    show.hotButtons(1, 9).cueRef = QStringLiteral("4.6"); // rounded to 5
    pages.pressMain(9);
    EXPECT_EQ(calls, QStringList { "goCue 5" });
}

TEST_F(HotCuePagesTest, PressesMarkTheSelectedButtonAndStaticButtonsFireTheStaticPage)
{
    assign(1, 0, 1);
    assign(3, 2, 2, {}, true);
    pages.pressMain(0);
    EXPECT_EQ(pages.markedButton(), -1); // "Show Last Fired" off
    // The setting decides only about the mark: the first press, made without it, also fired, which
    // is why "goCue 1" appears twice below.
    settings().general.hotsceneShowLast = -1;
    pages.pressMain(0);
    EXPECT_EQ(pages.markedButton(), 0);
    pages.selectAndMark(5); // right press or a drop: marked whatever the setting
    EXPECT_EQ(pages.selectedButton(), 5);
    EXPECT_EQ(pages.markedButton(), 5);

    // The static grid fires from the page named in the settings: button 2 of page 3 is data-only,
    // hence sendCue 2, although page 1 is the one shown.
    settings().appearance.hotCuePage = 3;
    pages.pressStatic(2);
    EXPECT_EQ(pages.selectedButton(), 5); // the static grid leaves the selection
    EXPECT_EQ(calls, (QStringList { "goCue 1", "goCue 1", "sendCue 2" }));
}

TEST_F(HotCuePagesTest, PagingStopsAtTheEndsAndTheCaptionFollows)
{
    show.hotButtonPageNames[2] = QStringLiteral("Drums");
    // The steps build on each other, starting from page 1. "-" stays at 1 and "+" stays at 5,
    // while "0" and "6" are not pages and leave page 2 showing.
    const struct
    {
        const char *step;
        int expected;
    } steps[] = { { "-", 1 }, { "+", 2 }, { "0", 2 }, { "6", 2 },
                  { "5", 5 }, { "+", 5 }, { "-", 4 }, { "2", 2 } };
    for (const auto &s : steps) {
        const QString step = QLatin1String(s.step);
        if (step == QLatin1String("+"))
            pages.pageUp();
        else if (step == QLatin1String("-"))
            pages.pageDown();
        else
            pages.showPage(step.toInt());
        EXPECT_EQ(pages.page(), s.expected) << s.step;
    }
    EXPECT_EQ(pages.windowCaption(), QStringLiteral("Hot Cues - Drums"));
    // The caption then names both pages: the shown one by its name, here page 2, and the static
    // one by its number.
    settings().appearance.hotCueMode = 2;
    settings().appearance.hotCuePage = 4;
    EXPECT_EQ(pages.windowCaption(), QStringLiteral("Hot Cues - Drums [Static Page 4]"));
}

TEST_F(HotCuePagesTest, SpaceIsGoAndEscapeStopsInTheWindow)
{
    // A button carries the space key on purpose: if the space reached the key search, "goCue 2"
    // would appear among the calls.
    assign(1, 0, 2, QStringLiteral(" "));
    pages.formKeyPress(27);
    pages.formKeyPress(32);
    settings().general.disableSpacebar = -1;
    pages.formKeyPress(32); // becomes 0: no key matches
    EXPECT_EQ(calls, (QStringList { "stopStage", "go" }));
}

TEST_F(HotCuePagesTest, ClearingAndDeletingKeepDataOnlyAndLeaveDifferentColours)
{
    // Starts unloaded to show that deleteCueAssign() itself switches the pages to loaded.
    pages.setLoaded(false);
    assign(1, 4, 3, QStringLiteral("K"), true);
    assign(5, 19, 3, QStringLiteral("L"), true);
    assign(2, 0, 2);
    // The result is the number of buttons cleared: the two holding cue 3, on the first and the
    // last page. The button with cue 2 is not counted.
    EXPECT_EQ(pages.deleteCueAssign(3), 2);
    EXPECT_TRUE(pages.loaded()); // keys are live from the delete on
    for (const auto &[p, b] : { std::pair { 1, 4 }, std::pair { 5, 19 } }) {
        const HotButton &h = show.hotButtons(p, b);
        EXPECT_TRUE(h.cueRef.isEmpty());
        EXPECT_TRUE(h.shortcutKey.isEmpty());
        EXPECT_EQ(h.caption, QStringLiteral("Unassigned"));
        // The bytes E1, D6 and D5 are 225, 214 and 213, the values of the light look of an
        // unassigned button. clearAssign() below leaves 0 instead.
        EXPECT_EQ(h.backColour, 0xE1D6D5);
        EXPECT_EQ(h.dataOnly, -1);
    }
    pages.showPage(2);
    pages.selectAndMark(0);
    show.hotButtons(2, 0).dataOnly = -1;
    // Works on the selected button of the shown page, so both are set first. It also removes the
    // mark.
    pages.clearAssign();
    EXPECT_EQ(show.hotButtons(2, 0).backColour, 0);
    EXPECT_EQ(show.hotButtons(2, 0).dataOnly, -1);
    EXPECT_EQ(pages.markedButton(), -1);
}

TEST(HotCueGeometry, PitchesFollowTheClientAreaAndTheRecordNeverWraps)
{
    // One record serves all cases in turn, so each fit must overwrite the pitches left by the one
    // before.
    HotButtonLayout l;
    const struct
    {
        bool shown, vertical;
        int width, height, rowPitch, columnPitch, staticLeft, staticTop;
    } cases[] = {
        { false, true, 6240, 4800, 960, 1560, 3123, 0 }, // the static places go unused
        { true, true, 6240, 4800, 960, 779, 3123, 0 },
        { true, false, 6240, 4800, 479, 1560, 0, 2403 },
    };
    // Twenty buttons stand in four columns and five rows: 4800 / 5 = 960 and 6240 / 4 = 1560. A
    // static grid beside the main one narrows the columns to 779, and one below it lowers the rows
    // to 479.
    for (const auto &c : cases) {
        const HotGridPlaces g = fitHotButtons(l, c.width, c.height, c.shown, c.vertical);
        EXPECT_EQ(l.rowPitch, c.rowPitch);
        EXPECT_EQ(l.columnPitch, c.columnPitch);
        // Each button is one unit wider than the pitch, so it reaches into its neighbour's place
        // and leaves no gap.
        EXPECT_EQ(g.buttonWidth, c.columnPitch + 1);
        // Button 19 is the last: column 3, row 4, both counted from zero.
        EXPECT_EQ(g.main[19].left, 3 * c.columnPitch);
        EXPECT_EQ(g.main[19].top, 4 * c.rowPitch);
        EXPECT_EQ(g.statics[0].left, c.staticLeft);
        EXPECT_EQ(g.statics[0].top, c.staticTop);
    }
    // A wide window on a large screen: the record stops at its limit.
    fitHotButtons(l, 400000, 200000, false, true);
    // 400000 / 4 = 100000 is far above the signed 16-bit limit of 32767. Each field is held at the
    // limit by itself, so column 3 gets 32767 too and not three times the pitch.
    EXPECT_EQ(l.columnPitch, 32767);
    EXPECT_EQ(l.column3Left, 32767);
    EXPECT_EQ(l.row4Top, 32767);
    EXPECT_EQ(layoutField(-70000), -32768);
}

} // namespace
} // namespace kvx::test

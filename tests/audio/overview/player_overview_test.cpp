// The player overview without its window: the row texts, the view values taken from a
// show, which players each grid lists, which cells a refresh repaints, and the row actions.
#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/mixing/default_routing.h"
#include "audio/overview/ds_list_view_settings.h"
#include "audio/overview/player_overview.h"
#include "platform/ui/prompter.h"
#include "show/player_entry_table.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <limits>

using namespace kvx;

namespace {

// Sets only file and length and leaves the action at its default, which RowTexts expects to show
// as icon 1. A wholly default entry shows icon 0, so the file is what tells the two apart.
PlayerEntry fileEntry(const QString &name, int minutes, int seconds)
{
    PlayerEntry e;
    e.fileName = name;
    e.filePath = QStringLiteral("/media/") + name;
    e.lengthMinutes = int16_t(minutes);
    e.lengthSeconds = int16_t(seconds);
    return e;
}

// The entry has no file name, so the text a row shows for it can come only from the action number
// and the fade time.
PlayerEntry actionEntry(int action, float fade)
{
    PlayerEntry e;
    e.action = int16_t(action);
    e.fadeTime() = fade;
    return e;
}

// Flags use -1 for on. The frame count and the minutes and seconds must agree: 48000 * 185 frames
// at 48 kHz is 185 s, which is 3:05. Tests below that divide a position by 185 rely on this.
PlayerState playing(const QString &name)
{
    PlayerState s;
    s.playing = -1;
    s.fileName = name;
    s.sampleRate = 48000;
    s.lengthFrames = 48000 * 185;
    s.lengthMinutes = 3;
    s.lengthSeconds = 5;
    return s;
}

// Checks the texts a full rebuild gives a row. An idle player shows its entry; a playing, paused
// or waiting one shows the file name held in its state, with tags added. Icons for the listed
// actions are the action number plus one, so 2 gives 3 and 10 gives 11, while the unlisted action
// 12 gives 0 and an empty text.
TEST(OverviewRowTest, RowTexts)
{
    PlayerEntry disabled = fileEntry(QStringLiteral("d.wav"), 0, 10);
    disabled.disabled = -1;
    PlayerEntry looped = fileEntry(QStringLiteral("l.wav"), 1, 2);
    looped.loopAll = -1;
    // Keeps playing at -1 as well, so paused has to win over playing in the tag: the row reads
    // [PAUSED], not [PLAYING].
    PlayerState paused = playing(QStringLiteral("p.wav"));
    paused.paused = -1;
    PlayerState waiting;
    waiting.waiting = -1;
    waiting.fileName = QStringLiteral("w.wav");
    const PlayerState idle;
    struct Case
    {
        PlayerEntry entry;
        PlayerState state;
        bool countdown;
        QString entryText;
        QString timeText;
        int icon;
    };
    // For a running player the rebuild leaves the time at 00:00 / 00:00, even though its state has
    // a length; tickRow fills it in later. Only fade-type actions put their fade time in the time
    // column: action 5 carries 3 s here and still shows zeros.
    const Case cases[] = {
        { PlayerEntry {}, idle, false, "", "00:00 / 00:00", 0 },
        { actionEntry(2, 2.5f), idle, false, "-- FADE: 2.5s --", "2.5s", 3 },
        { actionEntry(8, 5.f), idle, false, "-- ALL FADE: 5s --", "5s", 9 },
        { actionEntry(10, 0.1f), idle, false, "-- DUCK18: 0.1s --", "0.1s", 11 },
        { actionEntry(5, 3.f), idle, false, "-- CANCEL LOOP --", "00:00 / 00:00", 6 },
        { actionEntry(12, 3.f), idle, false, "", "00:00 / 00:00", 0 },
        { fileEntry(QStringLiteral("a.wav"), 3, 5), idle, true, "a.wav", "-03:05", 1 },
        { fileEntry(QStringLiteral("a.wav"), 3, 5), idle, false, "a.wav", "00:00 / 03:05", 1 },
        { looped, idle, false, "l.wav [LOOP]", "00:00 / 01:02", 1 },
        { disabled, paused, false, "p.wav [PAUSED] [DISABLED]", "00:00 / 00:00", 1 },
        { actionEntry(1, 0), playing(QStringLiteral("x.wav")), false, "x.wav [PLAYING]",
          "00:00 / 00:00", 2 },
        { PlayerEntry {}, waiting, false, "w.wav [WAITING]", "00:00 / 00:00", 0 },
    };
    for (const Case &c : cases) {
        OverviewRow row;
        overview::fillRow(row, c.entry, c.state, c.countdown, false, 0);
        EXPECT_EQ(row.entryText, c.entryText);
        // After a rebuild cellText equals the entry text. tickRow later overwrites it with the
        // progress number, so the two fields agree only until the first tick.
        EXPECT_EQ(row.cellText, c.entryText);
        EXPECT_EQ(row.timeText, c.timeText) << c.entryText.toStdString();
        EXPECT_EQ(row.iconCode, c.icon) << c.entryText.toStdString();
        // A waiting player is not active, although its file name already replaces the entry text.
        EXPECT_EQ(row.active, c.state.playing != 0);
    }
    // The text comes out in 127 grey although a 200 grey is passed in, so the passed colour must
    // not reach the text of this disabled, paused row.
    OverviewRow grey;
    overview::fillRow(grey, disabled, paused, false, true, overviewRgb(200, 200, 200));
    EXPECT_EQ(grey.textColour, overviewRgb(127, 127, 127));
    EXPECT_EQ(grey.barColour, overviewRgb(255, 255, 128));
}

// Checks the light update made while a player runs: it works from the state and a position in
// frames, without the entry. Time text and bar come from position and length, and the entry text
// changes only during a fade.
TEST(OverviewRowTest, TickTextsAndProgress)
{
    PlayerState fading = playing(QStringLiteral("f.wav"));
    fading.fading = -1;
    // The percentage is steps done over this total: 102 of 200 gives 51%, and 250 of 200 is held
    // at 100%. With no step done the number is left out and only the % sign stays.
    fading.fadeSteps = 200;
    PlayerState whole = playing(QStringLiteral("r.wav"));
    // A player repeating the whole file keeps a full bar while its time text still runs on, so one
    // second in gives 00:01 with progress 1.
    whole.repeatWhole = -1;
    PlayerState empty = playing(QStringLiteral("e.wav"));
    // With a length of zero there is nothing to divide by; the bar is expected to be full instead
    // of the division being made.
    empty.lengthFrames = 0;
    struct Case
    {
        PlayerState state;
        int stepsDone;
        double position;
        bool countdown;
        QString entryText; // empty: as the rebuild left it
        QString timeText;
        float progress;
    };
    // Progress is position over length: 10 s of 185 s is 10/185. Past the end the bar stops at 1
    // but the time text does not, so 200 s reads 03:20 / 03:05. Counting down shows what is left:
    // 185 - 5 = 180 s, or -03:00.
    const Case cases[] = {
        { fading, 0, 0, false, "f.wav [FADING %]", "00:00 / 03:05", 0.f },
        { fading, 102, 48000 * 10, false, "f.wav [FADING 51%]", "00:10 / 03:05", 10.f / 185 },
        { fading, 250, 0, false, "f.wav [FADING 100%]", "00:00 / 03:05", 0.f },
        { playing(QStringLiteral("c.wav")), 0, 48000 * 5, true, "", "-03:00", 5.f / 185 },
        { whole, 0, 48000, false, "", "00:01 / 03:05", 1.f },
        { playing(QStringLiteral("z.wav")), 0, 48000 * 200, false, "", "03:20 / 03:05", 1.f },
        { empty, 0, 10, false, "", "00:00 / 03:05", 1.f },
    };
    for (const Case &c : cases) {
        // A fresh row starts with an empty entry text, so any text found after the tick was
        // written by the tick itself.
        OverviewRow row;
        PlayerState s = c.state;
        s.fadeStepCount = c.stepsDone;
        overview::tickRow(row, s, c.position, c.countdown);
        EXPECT_EQ(row.entryText, c.entryText);
        EXPECT_EQ(row.timeText, c.timeText);
        EXPECT_FLOAT_EQ(row.progress, c.progress) << c.timeText.toStdString();
        // During a tick cellText carries the progress as a number, so it changes whenever the bar
        // moves, even if the visible texts do not.
        EXPECT_EQ(row.cellText, QString::number(double(c.progress)));
    }
    OverviewRow held;
    held.seeking = true;
    overview::tickRow(held, playing(QStringLiteral("s.wav")), 48000, false);
    EXPECT_EQ(held.timeText, "00:00 / 00:00"); // a position drag owns the row
}

// Each field is checked by itself and falls back to its own default (ratio 0.7, font 10, lock 0)
// without touching the others: the row with a NaN ratio keeps font 30 and lock 2.
TEST(OverviewViewTest, ValuesFromAShowAreChecked)
{
    // Every ordered comparison with NaN is false, so a check that only looks for values below or
    // above the limits would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float ratio;
        int16_t font;
        int16_t lock;
        float ratioUsed;
        int fontUsed;
        int lockUsed;
    };
    // The rows sit on the limits: ratio 0.05 is kept while 0.04 and 1.0 are refused, fonts 6 and
    // 30 are kept while 5 and 31 are refused, and lock modes 0 to 3 are kept while 4 and -1 are
    // refused.
    const Case cases[] = {
        { 0.5f, 14, 1, 0.5f, 14, 1 },  { 0.05f, 6, 3, 0.05f, 6, 3 }, { 0.04f, 5, 4, 0.7f, 10, 0 },
        { 1.0f, 31, -1, 0.7f, 10, 0 }, { nan, 30, 2, 0.7f, 30, 2 },  { inf, 9, 0, 0.7f, 9, 0 },
        { -inf, -1, 0, 0.7f, 10, 0 },
    };
    for (const Case &c : cases) {
        DsListViewSettings record;
        record.splitRatio = c.ratio;
        record.fontSize = c.font;
        record.lockMode = c.lock;
        record.splitWindow = 7; // any non-zero value splits
        record.showAll = 1; // only -1 is on
        record.group2 = 1; // any non-zero value shows
        record.countdown = -1;
        OverviewView view;
        view.restore(record, false);
        EXPECT_EQ(view.splitRatio, c.ratioUsed) << c.ratio;
        // restore also corrects the record it reads from, so a bad ratio does not remain in the
        // show's data.
        EXPECT_EQ(record.splitRatio, c.ratioUsed) << "written back";
        EXPECT_EQ(view.fontSize, c.fontUsed) << c.font;
        EXPECT_EQ(view.lockMode, c.lockUsed) << c.lock;
        EXPECT_FALSE(view.singleGrid);
        EXPECT_FALSE(view.showAll);
        EXPECT_TRUE(view.groupShown(2));
        EXPECT_FALSE(view.groupShown(1));
        EXPECT_TRUE(view.countdown);
    }
}

// Flags are not all written alike: the split is saved as 1, while countdown and the groups are
// saved as -1 or 0. Code reading the record has to allow for both forms.
TEST(OverviewViewTest, SaveWritesSplitAsOneAndKeepsTheReservedBytes)
{
    DsListViewSettings record;
    // The view has no fields for these bytes. They survive only because save writes into the
    // existing record and leaves them alone, so building a new record on save would lose them.
    record.reserved1 = 0x1234;
    record.reserved2[3] = 0xAB;
    record.reserved3[7] = 0xCD;
    OverviewView view;
    view.load(record, false);
    EXPECT_EQ(view.splitRatio, 0.7f); // a record never written
    EXPECT_EQ(view.fontSize, 10);
    view.singleGrid = false;
    view.lockMode = 1;
    view.countdown = true;
    view.setGroupShown(3, false);
    view.save(record);
    EXPECT_EQ(record.splitWindow, 1);
    EXPECT_EQ(record.lockMode, 1);
    EXPECT_EQ(record.countdown, -1);
    EXPECT_EQ(record.group3, 0);
    EXPECT_EQ(record.group4, -1);
    EXPECT_EQ(record.showAll, 0);
    EXPECT_EQ(record.splitRatio, 0.7f);
    EXPECT_EQ(record.reserved1, 0x1234);
    EXPECT_EQ(record.reserved2[3], 0xAB);
    EXPECT_EQ(record.reserved3[7], 0xCD);
}

// The ladder runs 8, 10, 12, 14, 18. A step at either end, or from a size that is not on it, such
// as 9, changes nothing and returns false.
TEST(OverviewViewTest, FontLadderAndMetrics)
{
    struct Case
    {
        int from;
        bool up;
        int to;
        bool changed;
    };
    const Case cases[]
        = { { 14, true, 18, true }, { 18, true, 18, false }, { 10, false, 8, true },
            { 8, false, 8, false }, { 9, true, 9, false },   { 12, true, 14, true } };
    for (const Case &c : cases) {
        DsListViewSettings record;
        OverviewView view;
        view.load(record, true);
        // Set after load, so the record has not seen this size. The record check below therefore
        // shows that a step stores the size even when it returns false.
        view.fontSize = c.from;
        const OverviewView::Metrics before = view.metrics;
        EXPECT_EQ(view.stepFontSize(c.up, true, record), c.changed) << c.from;
        EXPECT_EQ(view.fontSize, c.to);
        EXPECT_EQ(record.fontSize, c.to);
        if (c.to == 9) {
            EXPECT_EQ(view.metrics, before); // off the ladder: widths stay
        }
    }
    OverviewView view;
    view.fontSize = 14;
    view.applyFontMetrics(false);
    EXPECT_EQ(view.metrics, (OverviewView::Metrics { 32, 25, 140, 26 }));
    // Drags far beyond either end are held at 39/600 = 0.065 and 564/600 = 0.94. Both lie inside
    // the range that restore accepts, so a dragged split survives saving and loading.
    view.dragSplit(-500, 30, 600);
    EXPECT_FLOAT_EQ(view.splitRatio, 0.065f);
    view.dragSplit(5000, 30, 600);
    EXPECT_FLOAT_EQ(view.splitRatio, 0.94f);
}

// 64 players over one cue (index 1, column 1).
struct OverviewFixture : ::testing::Test
{
    // The three tables must be declared before the model, since members are initialised in this
    // order. The model works on them directly, so a test edits a table and then asks for an
    // update.
    PlayerTable players;
    PlayerEntryTable entries;
    // Players count from 1, so 65 slots let players 1 to 64 be used as the index.
    std::vector<DefaultRouting> routing { 65 };
    PlayerOverview model { players, entries, routing };
    int selectedCue = 1;
    std::vector<std::array<int, 3>> repainted; // grid, row, cells
    int gridChanges = 0;

    void SetUp() override
    {
        players.reset(64);
        entries.redim(64, 2);
        for (DefaultRouting &r : routing)
            r.visibilityGroup = 1;
        OverviewServices &s = model.services;
        s.selectedCue = [this] {
            return selectedCue;
        };
        // Only cue 1 has a column. Cue 0, the header, gives column 0, which the model must treat
        // as a cue without entries.
        s.cueColumn = [](int cue) {
            return cue == 1 ? 1 : 0;
        };
        s.cueNumber = [](int cue) {
            return QStringLiteral("%1.00").arg(cue);
        };
        // Records each repaint in order, so a test can compare the exact cells and would notice
        // one repaint too many.
        model.cellsChanged = [this](PlayerOverview::Grid g, int row, int cells) {
            repainted.push_back({ int(g), row, cells });
        };
        model.gridsChanged = [this] {
            ++gridChanges;
        };
    }
};

// Grid rows count from 1 and a player not listed has row 0. With players 2 and 5 hidden the upper
// grid starts 1, 3, 4, so player 3 sits at index 1 of the vector but on grid row 2.
TEST_F(OverviewFixture, GridsListPlayersByModeAndGroup)
{
    routing[2].visibilityGroup = 2;
    routing[5].visibilityGroup = 2;
    routing[5].dynamic = -1;
    routing[7].dynamic = -1;
    routing[9].visibilityGroup = 0; // counts as group 1
    model.load(DsListViewSettings {});
    EXPECT_EQ(model.caption(), "WavPlayer File Overview - Cue 1.00");
    EXPECT_EQ(model.players(PlayerOverview::Grid::Upper).size(), 64u);

    model.setGroupShown(2, false);
    const std::vector<int> &upper = model.players(PlayerOverview::Grid::Upper);
    EXPECT_EQ(upper.size(), 62u);
    EXPECT_EQ(upper[1], 3);
    EXPECT_EQ(model.row(3).gridRow, 2);
    EXPECT_EQ(model.row(2).gridRow, 0);

    // Splitting takes the dynamic players out of the upper grid. What is left starts 1, 3, 4, 6,
    // 8, so row 5 is player 8.
    model.setSplit(true);
    EXPECT_EQ(model.playerAt(PlayerOverview::Grid::Upper, 5), 8); // 5 hidden, 7 dynamic
    EXPECT_TRUE(model.players(PlayerOverview::Grid::Lower).empty());
    // A dynamic player of a hidden group is listed below while it plays.
    players.states[5] = playing(QStringLiteral("five.wav"));
    players.states[7] = playing(QStringLiteral("seven.wav"));
    model.updateDsList();
    EXPECT_EQ(model.players(PlayerOverview::Grid::Lower), (std::vector<int> { 5, 7 }));
    // Once player 5 is idle it leaves the lower grid at the next update and player 7 moves up from
    // row 2 to row 1.
    players.states[5] = PlayerState {};
    model.updateDsList();
    EXPECT_EQ(model.players(PlayerOverview::Grid::Lower), (std::vector<int> { 7 }));
    EXPECT_EQ(model.row(7).gridRow, 1);

    // Showing all overrides both the hidden group and the split: all 64 players return to the
    // upper grid and the lower one is not shown.
    model.setShowAll(true);
    EXPECT_EQ(model.players(PlayerOverview::Grid::Upper).size(), 64u);
    EXPECT_TRUE(model.players(PlayerOverview::Grid::Lower).empty());
    EXPECT_FALSE(model.lowerGridShown());
}

TEST_F(OverviewFixture, OnlyChangedCellsAreRepainted)
{
    entries.set(3, 1, fileEntry(QStringLiteral("three.wav"), 0, 30));
    model.load(DsListViewSettings {});
    // Loading may repaint on its own, so the record is emptied first; the update that follows
    // finds nothing changed and must stay silent.
    repainted.clear();
    model.updateDsList();
    EXPECT_TRUE(repainted.empty());

    players.states[4] = playing(QStringLiteral("four.wav"));
    players.states[6] = playing(QStringLiteral("six.wav"));
    players.states[6].paused = -1;
    model.updateDsList();
    using Cells = std::vector<std::array<int, 3>>;
    const int file = PlayerOverview::FileCell;
    // Only the file cell changes here, because a rebuild leaves the time of a running row at
    // zeros. The paused player is repainted too, since its text changes as well.
    EXPECT_EQ(repainted, (Cells { { 0, 4, file }, { 0, 6, file } }));
    // This first tick brings in the 03:05 length for both running players. Its repaints are
    // dropped so that the next check sees only the movement of player 4.
    model.updatePosition();
    repainted.clear();
    players.runtime[4].position = 48000 * 2; // only player 4 moved on
    model.updatePosition();
    // The cell values are bits joined with OR into one call per row: 96000 frames are 2 s, which
    // changes the time text and also the bar, drawn in the file cell.
    EXPECT_EQ(repainted, (Cells { { 0, 4, file | PlayerOverview::TimeCell } }));
    repainted.clear();
    players.runtime[4].position += 100; // the bar moves, the time text stays
    model.updatePosition();
    EXPECT_EQ(repainted, (Cells { { 0, 4, file } }));
    EXPECT_EQ(model.row(4).timeText, "00:02 / 03:05");

    // A position drag holds the row until it is applied.
    std::vector<std::pair<int, int64_t>> starts;
    // Frames and mode are added into one number, so the expected 48000 * 185 / 2 = 4440000 holds
    // for half the length with mode 0.
    model.services.startPlayerEntry = [&](int p, int64_t frames, int mode) {
        starts.emplace_back(p, frames + mode);
    };
    // A fraction above 1 is held at the end of the file, so 1.5 shows 03:05. The tick after it,
    // with the player at 3 s, must not overwrite that text.
    model.beginSeek(4, 1.5);
    EXPECT_EQ(model.row(4).timeText, "03:05 / 03:05");
    players.runtime[4].position = 48000 * 3;
    model.updatePosition();
    EXPECT_EQ(model.row(4).timeText, "03:05 / 03:05");
    model.showSeekPosition(4, 0.5);
    // Letting go starts the player at the last position shown, not at the 3 s it had reached
    // meanwhile, and clears the seeking flag so that ticks can write the row again.
    model.applySeekPosition(4);
    EXPECT_EQ(starts, (std::vector<std::pair<int, int64_t>> { { 4, 48000 * 185 / 2 } }));
    EXPECT_FALSE(model.row(4).seeking);
    // Player 3 has a file but is not running, so it has no position to drag.
    EXPECT_FALSE(model.canSeek(3));
}

TEST_F(OverviewFixture, RowActionsOnTheSelectedPlayer)
{
    // The callbacks write to this local by reference, so they must not be called after the test
    // body ends, although the model itself lives on in the fixture.
    QStringList calls;
    OverviewServices &s = model.services;
    s.stopPlayer = [&](int p) {
        calls << QStringLiteral("stop %1").arg(p);
    };
    s.togglePausePlayer = [&](int p) {
        calls << QStringLiteral("pause %1").arg(p);
    };
    s.fadePlayer = [&](int p, int t) {
        calls << QStringLiteral("fade %1 %2").arg(p).arg(t);
    };
    s.cancelPlayerFade = [&](int p) {
        calls << QStringLiteral("cancel %1").arg(p);
    };
    s.refreshPlayerDisplays = [&] {
        calls << QStringLiteral("refresh");
    };
    s.showInEditor = [&](int p) {
        calls << QStringLiteral("editor %1").arg(p);
    };
    model.load(DsListViewSettings {});
    model.menuStop();
    model.menuPause();
    model.menuFade();
    model.cancelFade();
    // Without a selected player stop, fade and cancel call nothing, but pause still refreshes the
    // displays.
    EXPECT_EQ(calls, (QStringList { "refresh" })); // nothing selected yet
    calls.clear();
    // Selecting a player also shows it in the editor, which is why that call comes first in the
    // expected list.
    model.selectPlayer(12);
    model.menuStop();
    model.menuPause();
    model.menuFade();
    model.cancelFade();
    EXPECT_EQ(
        calls,
        (QStringList { "editor 12", "stop 12", "pause 12", "refresh", "fade 12 7", "cancel 12" }));
}

// A move copies first and clears the source only if the copy went through, so a declined copy
// loses nothing. A result of 0 or 1 counts as done, with 1 reported as replaced; -1 stops
// everything after the copy call.
TEST_F(OverviewFixture, MoveCopyAndTheHeaderCue)
{
    QStringList calls;
    OverviewServices &s = model.services;
    int copyResult = 0;
    s.copyEntryToPlayer = [&](int from, int to, int column) {
        calls << QStringLiteral("copy %1>%2 col %3").arg(from).arg(to).arg(column);
        return copyResult;
    };
    s.clearPlayerEntry = [&](int p, int column, int cue) {
        calls << QStringLiteral("clear %1 col %2 cue %3").arg(p).arg(column).arg(cue);
    };
    s.expandedChanged = [&](bool copy, bool replaced) {
        calls << QStringLiteral("expanded %1 %2").arg(copy).arg(replaced);
    };
    model.load(DsListViewSettings {});
    EXPECT_TRUE(model.movedsdata(3, 5, false));
    copyResult = 1;
    EXPECT_TRUE(model.movedsdata(3, 6, true));
    copyResult = -1; // declined or nothing to copy
    EXPECT_FALSE(model.movedsdata(3, 7, false));
    // Dropping a player on itself is refused before any service is called, so the expected list
    // has no entry for 4. Otherwise a move would clear the entry it had just copied.
    EXPECT_FALSE(model.movedsdata(4, 4, false));
    EXPECT_EQ(calls,
              (QStringList { "copy 3>5 col 1", "clear 3 col 1 cue 1", "expanded 0 0",
                             "copy 3>6 col 1", "expanded 1 1", "copy 3>7 col 1" }));
    calls.clear();
    selectedCue = 0;
    copyResult = 0;
    EXPECT_FALSE(model.movedsdata(3, 5, false));
    EXPECT_TRUE(calls.empty());

    s.isSupportedAudioType = [](const QString &ext) {
        // The paths below end in lower case and still match, so the model passes the extension in
        // upper case and without the dot.
        return ext == QLatin1String("WAV");
    };
    EXPECT_FALSE(model.acceptsFiles({ QStringLiteral("/a/x.wav") })); // header cue
    selectedCue = 1;
    // The first file alone decides: a WAV followed by a text file is accepted, and the same two in
    // reverse order are refused.
    EXPECT_TRUE(model.acceptsFiles({ QStringLiteral("/a/x.wav"), QStringLiteral("/a/y.txt") }));
    EXPECT_FALSE(model.acceptsFiles({ QStringLiteral("/a/y.txt"), QStringLiteral("/a/x.wav") }));
    EXPECT_FALSE(model.acceptsFiles({}));
    players.states[8] = playing(QStringLiteral("eight.wav"));
    model.updateDsList();
    EXPECT_FALSE(model.canMoveFrom(8)); // a running player's row seeks instead
    EXPECT_TRUE(model.canMoveFrom(9));
}

// Files go to consecutive players from the start row. Two questions can come up, one when the
// files run past player 64 and one when a target is occupied; a No to either places nothing at
// all.
TEST_F(OverviewFixture, FilesDroppedOnConsecutivePlayers)
{
    std::vector<int> placed;
    OverviewServices &s = model.services;
    s.occupiedPlayersInRange = [](int, int start, int count) {
        // For five files from player 62 the last would be 62 + 5 - 1 = 66, so the marker is
        // returned. Cut to three files the range is 62 to 64, which covers the occupied player 63
        // and brings the second question.
        if (start + count - 1 > 64)
            return QStringLiteral("#TOOMANY#");
        return start <= 63 && start + count - 1 >= 63 ? QStringLiteral("63") : QString();
    };
    s.addFileToCue = [&](int p, int cue, const QString &) {
        EXPECT_EQ(cue, 1);
        placed.push_back(p);
    };
    model.load(DsListViewSettings {});
    QStringList five;
    for (int i = 1; i <= 5; ++i)
        five << QStringLiteral("/m/%1.wav").arg(i);
    struct Case
    {
        int start;
        std::vector<PromptAnswer> answers;
        int questions;
        std::vector<int> players;
    };
    const Case cases[] = {
        { 62, { PromptAnswer::Yes, PromptAnswer::Yes }, 2, { 62, 63, 64 } },
        { 62, { PromptAnswer::No }, 1, {} },
        { 62, { PromptAnswer::Yes, PromptAnswer::No }, 2, {} },
        { 10, {}, 0, { 10, 11, 12, 13, 14 } },
    };
    for (const Case &c : cases) {
        RecordingPrompter prompter;
        for (PromptAnswer a : c.answers)
            prompter.answers.push_back(a);
        placed.clear();
        EXPECT_EQ(model.addFiles(c.start, five), int(c.players.size()));
        EXPECT_EQ(placed, c.players);
        // Stops the test on a wrong count, because the lines below index into the messages.
        ASSERT_EQ(int(prompter.messages.size()), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(prompter.messages[0].title, "KVX Explorer Operation");
            EXPECT_TRUE(prompter.messages[0].text.endsWith("Do you wish to continue anyway?"));
        }
        if (c.questions > 1) {
            EXPECT_TRUE(prompter.messages[1].text.endsWith("Affected Players: 63"));
        }
    }
}

// The view as the window leaves it, saved with the show and unpacked by the independent
// Python reader of show files.
TEST(OverviewViewTest, SavedRecordAsThePythonReaderUnpacksIt)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    // Distinct byte values make the order visible in the file: 0x0102 is stored low byte first and
    // reads back as 0201.
    show.dsListViewSettings.reserved1 = 0x0102;
    show.dsListViewSettings.reserved3[0] = 0x7F;
    PlayerTable players;
    PlayerOverview model(players, show.playerEntries, show.defaultRouting);
    model.load(show.dsListViewSettings);
    model.setSplit(true);
    model.view.lockMode = 1;
    model.setCountdown(true);
    model.stepFontSize(true, show.dsListViewSettings); // 10 -> 12
    model.stepFontSize(true, show.dsListViewSettings); // -> 14
    model.setGroupShown(3, false);
    // The split, lock mode and countdown live in the view until this call, so it must come before
    // the show is written.
    model.saveViewData(show.dsListViewSettings);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("view.kvx3")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(ShowFileWriter(show).writeShow(file));
    // Closing flushes the buffered data; the other process could otherwise read an incomplete
    // file.
    file.close();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")),
                   file.fileName() });
    // Also returns false if python3 could not be started. The exit code and the output below mean
    // something only after the process has finished.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject view = QJsonDocument::fromJson(python.readAllStandardOutput())
                                 .object()
                                 .value(QStringLiteral("dsListView"))
                                 .toObject();
    EXPECT_EQ(view.value("splitWindow").toInt(), 1);
    EXPECT_EQ(view.value("lockMode").toInt(), 1);
    EXPECT_EQ(view.value("fontSize").toInt(), 14);
    EXPECT_EQ(view.value("countdown").toInt(), -1);
    EXPECT_EQ(view.value("showAll").toInt(), 0);
    // The ratio is stored as a float and arrives as a double, so it is narrowed again before
    // comparing with 0.7f.
    EXPECT_FLOAT_EQ(float(view.value("splitRatio").toDouble()), 0.7f);
    EXPECT_EQ(view.value("groups").toArray(), (QJsonArray { -1, -1, 0, -1 }));
    // The reserved fields in order as hex: two bytes 0201, eight zero bytes (16 digits), then 7f
    // and seven zero bytes (14 digits).
    EXPECT_EQ(view.value("reserved").toString(),
              "0201" + QString(16, '0') + "7f" + QString(14, '0'));
}

} // namespace

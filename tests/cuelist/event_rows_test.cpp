// The expanded view's event rows: texts, keys, colours and hidden kind of every kind of
// row, as one golden dump and the worked examples as a table.
#include "event_show_fixture.h"

namespace kvx::test {
namespace {

using M = CueListModel;

class EventRowsTest : public EventShowFixture
{
public:
    // The descriptions of the event rows of one cue, in list order.
    QStringList texts(int cue) const
    {
        // Rows count from 1, so the loop includes rowCount(). Cue rows are skipped, leaving the
        // event rows alone.
        QStringList out;
        for (int r = 1; r <= rows.rowCount(); ++r) {
            const M::Row *x = rows.row(r);
            if (x->kind != M::RowKind::Cue && x->cueIndex == cue)
                out << x->cells[M::Description];
        }
        return out;
    }
    const M::Row *rowOfKey(const char *key) const
    {
        // A key that has no row gives null, which the golden test uses to prove a row is absent.
        return rows.row(rows.rowOfKey(QLatin1String(key)));
    }
};

TEST_F(EventRowsTest, GoldenDumpOfEveryKind)
{
    everyKindShow();
    ASSERT_EQ(rows.rebuild(), M::RebuildResult::Ok);
    const QString dump = rows.dump();
    // Splitting into lines makes each check below match a whole row, tabs and colour included, not
    // just a part of one.
    const QStringList lines = dump.split(QLatin1Char('\n'));
    // The worked examples, each a whole line of the dump: key, text, link, cue, colour.
    for (const char *line : {
             "TRIG1\tTrig: MTC [01:02:03:04]\t\t1\tFF0000\t0",
             "DS2:1\t-WAV2: {STOP}\tAUTO\t1\t0000FF\t0",
             "DS3:1\t-WAV3: intro.wav [FOH, -6.0dB]\t\t1\t0000FF\t0",
             "DS4:1\t-WAV4: {DUCK18} 5s\t\t1\t0000FF\t0",
             "DS5:1\t-WAV5: off.wav [FOH, -3.3dB]\t\t1\t96C8FF\t0",
             "DS7:1\t-WAV7: {FADE} 2.5s [-100.0dB]\t\t1\t0000FF\t0",
             "MID0:2\t-MID: Note On C3 Desk1\t\t2\tC000C0\t0",
             "MID1:2\t-MID: Prg Chg 6 Desk1\t\t2\tC000C0\t0",
             "MID2:2\t-MID: Cnt Chg 7 Desk2\t\t2\tC000C0\t0",
             "MID3:2\t-MID: Chn Pr Synth1\t\t2\tC000C0\t0",
             "MID6:2\t-MID: House lights\t\t2\tC000C0\t0",
             "MSC0:3\t-MSC: GO 12 [01]\t\t3\tFF80FF\t0",
             "MSC1:3\t-MSC: GO [01]\t\t3\tFF80FF\t0",
             "MSC2:3\t-MMC: Locate {01:00:00:00} [7F]\t\t3\tFF80FF\t0",
             "MSC3:3\t-MMC: Stop [7F]\t\t3\tFF80FF\t0",
             "MSC4:3\t-SYSEX: 6 bytes\t\t3\tFF80FF\t0",
             "SEQ1:4\t-SEQ1: STOP\t\t4\tFF00FF\t0",
             "SEQ2:4\t-SEQ2: Intro\t\t4\tFF00FF\t0",
             "SER1:5\t-COM: [Telnet 2] GO\t\t5\t008000\t0",
             "SER2:5\t-COM: [Comm 1] GO\t\t5\t008000\t0",
             "COM1:5\t-CMD: Go to Hot Cues Page 3\t\t5\tFF8000\t0",
             "MP6\t-MP: clip.mpg\t\t6\t96C8FF\t0",
             "DS1:6\t-WAV1: under.wav [FOH, 0.0dB]\t\t6\t96C8FF\t0",
             "MID0:6\t-MID: Note On A#-2 Desk1\t\t6\t96C8FF\t0",
             "TRIG12\tTrig: Note ON [60]\t\t12\tFF0000\t0",
             "DS1:12\t-WAV1: bed.wav [Mono 1, 0.0dB]\t\t12\t0000FF\t0",
             "MID0:12\t-MID: Note On E3 Desk1\t\t12\tC000C0\t0",
             "MID1:12\t-MID: Note On F3 Desk1\t\t12\tC000C0\t0",
         })
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
    // Player 3 of cue 4 plays nothing: no row; no row for the header cue.
    EXPECT_EQ(rowOfKey("SEQ3:4"), nullptr);
    // The checks above would pass with extra or reordered rows; comparing the entire dump catches
    // those too.
    EXPECT_EQ(QString::fromUtf8(golden("expanded_rows.tsv", dump.toUtf8())), dump);
}

TEST_F(EventRowsTest, RowsCarryKindAndOrdinal)
{
    everyKindShow();
    rows.rebuild();
    struct Expect
    {
        const char *key;
        EventKind kind;
        int ordinal;
    };
    // The number before the colon is the ordinal and the one after it the cue: "DS7:1" is player 7
    // of cue 1. Keys without a colon carry only the cue, so "TRIG1" and "MP6" have ordinal 0. MIDI
    // and MSC events count from 0, players and serial events from 1.
    for (const Expect &e : {
             Expect { "TRIG1", EventKind::Trigger, 0 },
             Expect { "DS7:1", EventKind::Audio, 7 },
             Expect { "MID6:2", EventKind::Midi, 6 },
             Expect { "MSC4:3", EventKind::Msc, 4 },
             Expect { "SEQ2:4", EventKind::Sequence, 2 },
             Expect { "SER2:5", EventKind::Serial, 2 },
             Expect { "COM1:5", EventKind::Command, 1 },
             Expect { "MP6", EventKind::MediaPlayer, 0 },
         }) {
        const M::Row *r = rowOfKey(e.key);
        ASSERT_NE(r, nullptr) << e.key;
        EXPECT_EQ(r->eventKind, int(e.kind)) << e.key;
        EXPECT_EQ(r->ordinal, e.ordinal) << e.key;
        // Event rows leave the cue column blank; the cue they belong to is known from cueIndex,
        // which texts() relies on.
        EXPECT_TRUE(r->cells[M::Cue].isEmpty()) << e.key;
    }
}

struct TextCase
{
    const char *name;
    std::function<void(EventRowsTest &)> setup; // on cue 1 of plainShow(3)
    // An empty string stands for a cue without event rows, as joining an empty list gives an empty
    // text.
    const char *expected; // the cue's rows, joined by " | "
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class EventTextTest : public EventRowsTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(EventTextTest, WritesTheRows)
{
    // The setup changes the show after it is built and before the rows are, so every case starts
    // from the same plain show and needs no rebuild of its own.
    plainShow(3);
    GetParam().setup(*this);
    ASSERT_EQ(rows.rebuild(), M::RebuildResult::Ok);
    EXPECT_EQ(texts(1).join(QStringLiteral(" | ")), QLatin1String(GetParam().expected));
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
const TextCase kTexts[] = {
    { "NothingNoRows", [](EventRowsTest &) {}, "" },
    { "ProgramTriggerCountsFromOne",
      [](EventRowsTest &t) {
          settings().midi.cuePC0 = 1;
          t.cues[1].triggerType = 2;
      },
      "Trig: MIDI PC [1]" },
    { "TimecodeTwoDigits",
      [](EventRowsTest &t) {
          // The hours are left unset and show as 00; 5 and 9 are padded to 05 and 09.
          t.cues[1].triggerType = 3;
          t.cues[1].triggerMinutes = 5;
          t.cues[1].triggerSeconds = 9;
          t.cues[1].triggerFrames = 24;
      },
      "Trig: MTC [00:05:09:24]" },
    { "EngineStoppedNoRouting",
      [](EventRowsTest &t) {
          // With the engine stopped the bracket with routing and level is left out, although the
          // entry has a level of -6.
          t.engineRunning = false;
          t.play(1, 3, "intro.wav", -6);
      },
      "-WAV3: intro.wav" },
    { "PlayWithoutFileNoRow", [](EventRowsTest &t) { t.player(1, 2).disabled = -1; }, "" },
    { "PlayerNames",
      [](EventRowsTest &t) {
          settings().audio.usePlayerNames = 1;
          t.show.playerNames[1] = QStringLiteral("Piano");
          t.play(1, 1, "intro.wav", -6);
      },
      "-Piano: intro.wav [FOH, -6.0dB]" },
    { "EveryTag",
      [](EventRowsTest &t) {
          // Actions 3 to 9 go to players 1 to 7, so action 3 is {PAUSE} on WAV1 and action 9 {ALL
          // X-FADE} on WAV7. All seven get a time and a level, but only the four fades show them,
          // with -12.25 rounded to -12.3.
          for (int a = 3; a <= 9; ++a) {
              PlayerEntry &e = t.player(1, a - 2);
              e.action = int16_t(a);
              e.fadeTime() = 0.5f;
              e.level() = -12.25f;
          }
          // Player 8 is outside the loop and gets no fade time, hence "0s".
          t.player(1, 8).action = 11;
      },
      "-WAV1: {PAUSE} | -WAV2: {RESUME} | -WAV3: {CANCEL LOOP} | "
      "-WAV4: {GRP FADE} 0.5s [-12.3dB] | -WAV5: {GRP X-FADE} 0.5s [-12.3dB] | "
      "-WAV6: {ALL FADE} 0.5s [-12.3dB] | -WAV7: {ALL X-FADE} 0.5s [-12.3dB] | "
      "-WAV8: {UN-DUCK} 0s" },
    { "NotesFlagOfTheOtherPortIgnored",
      [](EventRowsTest &t) {
          // Both flags are set on the B side while the events go out on Desk1, so the note stays a
          // number and program 5 still shows as 6.
          t.show.midiChannelOptions[0].notesB = -1;
          t.show.midiChannelOptions[0].pcBaseB = -1;
          t.midi(1, "Note On", 60);
          t.midi(1, "Program Change", 5);
      },
      "-MID: Note On 60 Desk1 | -MID: Prg Chg 6 Desk1" },
    { "ProgramBaseAndBanks",
      [](EventRowsTest &t) {
          // With the A side's flag set, program 5 shows as 5 instead of 6. The second event goes
          // to device 1, shown as Desk2, and its 300 is printed whole.
          t.show.midiChannelOptions[0].pcBaseA = -1;
          t.midi(1, "Program Change", 5);
          t.midi(1, "Program Change", 300).device = 1;
      },
      "-MID: Prg Chg 5 Desk1 | -MID: Prg Chg 300 Desk2" },
    { "MidiChainLoopingBackEnds",
      [](EventRowsTest &t) {
          t.midi(1, "Note On", 1);
          // The second event points back to the first. The walk has to stop there with two rows;
          // following the links blindly would never end.
          t.midi(1, "Note On", 2).next = int16_t(t.cues[1].midiEvent);
      },
      "-MID: Note On 1 Desk1 | -MID: Note On 2 Desk1" },
    { "MscChainLeavingTheArrayEnds", [](EventRowsTest &t) { t.mscEvent(1, 0, 1, 0).next = 500; },
      "-MSC: GO [00]" },
    { "SequenceLoopShownLikePlay",
      [](EventRowsTest &t) {
          // Values 2 and 0 in the third argument must give the same form of text, the bare
          // sequence name.
          t.sequence(1, 1, 2, "Intro");
          t.sequence(1, 2, 0, "Outro");
      },
      "-SEQ1: Intro | -SEQ2: Outro" },
    { "UdpDestination", [](EventRowsTest &t) { t.serialEvent(1, 12, "x"); }, "-COM: [UDP 1] x" },
};

INSTANTIATE_TEST_SUITE_P(Examples, EventTextTest, ::testing::ValuesIn(kTexts),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EventRowsTest, DarkThemeAndDimming)
{
    plainShow(3);
    settings().appearance.darkTheme = 1;
    play(1, 1, "a.wav");
    play(2, 1, "b.wav");
    // Any cue GO passes over is dimmed; cue 1 keeps its normal colours as the contrast.
    cues[2].jumpOverGo = -1;
    cues[2].triggerType = 1;
    midi(2, "Note On", 1);
    rows.rebuild();
    EXPECT_EQ(rowOfKey("DS1:1")->textColour, 0x00FFFF);
    // Passed over by GO: every row pale but the trigger's.
    EXPECT_EQ(rowOfKey("TRIG2")->textColour, 0xFF0000);
    EXPECT_EQ(rowOfKey("DS1:2")->textColour, 0x96C8FF);
    EXPECT_EQ(rowOfKey("MID0:2")->textColour, 0x96C8FF);
    // A stopped engine pales the audio row of cue 1 as well, though GO does not pass over that
    // cue. The colour is read after a rebuild, since the rows hold the colours they were built
    // with.
    engineRunning = false;
    rows.rebuild();
    EXPECT_EQ(rowOfKey("DS1:1")->textColour, 0x96C8FF);
}

TEST(EventNumberTexts, LocaleAndRounding)
{
    const QLocale c = QLocale::c();
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case
    {
        float value;
        // Held by reference, so the two locales above must outlive the table.
        const QLocale &locale;
        const char *level;
        const char *seconds;
    };
    // Levels always have one decimal, while seconds show only the digits they need: -6 gives
    // "-6.0" and "-6". 0.25 is exact in binary and so a true tie. A level of -0.04 rounds to zero
    // and must lose its minus sign, and 0.1f must not show the extra digits of its binary value.
    // The German locale only changes the decimal separator.
    for (const Case &k : {
             Case { -6.0f, c, "-6.0", "-6" },
             Case { 0.0f, c, "0.0", "0" },
             Case { 0.25f, c, "0.3", "0.25" }, // half away from zero, not to even
             Case { -0.25f, c, "-0.3", "-0.25" },
             Case { -0.04f, c, "0.0", "-0.04" },
             Case { -100.0f, c, "-100.0", "-100" },
             Case { 2.5f, de, "2,5", "2,5" },
             Case { 0.1f, c, "0.1", "0.1" },
         }) {
        EXPECT_EQ(eventtext::level(k.value, k.locale), QLatin1String(k.level)) << k.value;
        EXPECT_EQ(eventtext::seconds(k.value, k.locale), QLatin1String(k.seconds)) << k.value;
    }
}

TEST_F(EventRowsTest, SingleCueRebuildSpellsPressureInFull)
{
    plainShow(3);
    midi(2, "Channel Pressure", 1);
    rows.rebuild();
    EXPECT_EQ(texts(2), QStringList { QStringLiteral("-MID: Chn Pr Desk1") });
    // Rebuilding a single cue writes "Chn Pres" where the full rebuild writes "Chn Pr". The test
    // pins both spellings, so merging the two paths into one text would fail here.
    expanded.editSpecifiedCue(2);
    EXPECT_EQ(texts(2), QStringList { QStringLiteral("-MID: Chn Pres Desk1") });
}

} // namespace
} // namespace kvx::test

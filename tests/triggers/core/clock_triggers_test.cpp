// Time-of-day triggers on a stepped fake clock, the field rules, the buttons and the show
// file section as bytes and as the independent show-file reader walks it.
#include "triggers/clock_triggers.h"
#include "triggers/triggers_fixture.h"

#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "support/run_program.h"
#include "support/test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace kvx::test {
namespace {

// Fixture that runs a ClockTriggers on a fake time of day. The list reads `now` through a callback
// and ticks on the virtual clock, while its go, stop and log actions append to string lists. A
// test adds triggers, steps time with runSeconds() and compares what was collected.
class ClockTriggersTest : public TriggersFixture
{
public:
    void SetUp() override
    {
        // The base fixture is set up first and load() comes last, so the fake time and the
        // recording actions are in place before the list starts running.
        TriggersFixture::SetUp();
        triggers.setTimeOfDay([this] { return now; });
        triggers.actions().go = [this] {
            actions << QStringLiteral("GO");
        };
        triggers.actions().stopStage = [this] {
            actions << QStringLiteral("STOP");
        };
        triggers.actions().log = [this](const QString &t) {
            logLines << t;
        };
        triggers.load();
    }

    // Steps the fake time of day and the virtual clock together, one second at a time.
    void runSeconds(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            // The time of day moves before the clock does, so the tick set off by advance()
            // already sees the new second. QTime wraps at midnight, so a run may cross it.
            now = now.addSecs(1);
            clock.advance(1000);
        }
    }

    // The time texts in row order, which shows how the list sorted its triggers.
    QStringList times() const
    {
        QStringList out;
        for (const auto &e : triggers.rows())
            out << e.time;
        return out;
    }

    // One minute before 18:00, so a test that leaves this alone reaches an evening trigger after
    // 60 steps.
    QTime now { 17, 59, 0 };
    ClockTriggers triggers { &show };
    QStringList actions;
    QStringList logLines;
};

TEST_F(ClockTriggersTest, ArmedTriggerFiresOnceInItsMinuteThenArmsTheNext)
{
    ASSERT_TRUE(triggers.add(QStringLiteral("18"), QStringLiteral("0"), QStringLiteral("GO")));
    ASSERT_TRUE(triggers.add(QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("STOP")));
    EXPECT_EQ(times(), QStringList({ QStringLiteral("09:00:00"), QStringLiteral("18:00:00") }));
    // Standby positions count from 1 in time order, not in the order of adding. At 17:59 the 09:00
    // row has passed, so row 2, 18:00, is next.
    EXPECT_EQ(triggers.standbyIndex(), 2);
    runSeconds(60); // to 18:00:00
    runSeconds(59); // through 18:00:59: the timer ticks 60 times in the minute
    // One GO after 60 ticks inside 18:00 shows that a trigger does not repeat while its minute
    // lasts.
    EXPECT_EQ(actions, QStringList({ QStringLiteral("GO") }));
    EXPECT_EQ(logLines, QStringList({ QStringLiteral("<CLOCK TRIGGER FIRE>") }));
    EXPECT_EQ(triggers.standbyIndex(), 1); // wrapped to the morning trigger
    EXPECT_EQ(triggers.clockText(), QStringLiteral("18:00:59"));
}

// A field is read as a leading number, rounded, held between 0 and the given maximum and padded to
// two digits. "7.6x" gives 7.6, then 8, then "08"; text without a number, such as "abc", counts as
// 0.
TEST_F(ClockTriggersTest, FieldsAreReadAndLimited)
{
    const struct
    {
        const char *text;
        int max;
        const char *expected;
    } cases[] = { { "25", 23, "23" }, { "-3", 23, "00" }, { "abc", 23, "00" },
                  { "75", 59, "59" }, { "7", 59, "07" },  { "7.6x", 59, "08" } };
    for (const auto &c : cases)
        EXPECT_EQ(ClockTriggers::normalizeField(QString::fromLatin1(c.text), c.max),
                  QLatin1String(c.expected))
            << c.text;
}

TEST_F(ClockTriggersTest, TimeTextsAreWrittenTwentyFourHourAndReadLeniently)
{
    // timeText takes only hours and minutes; the seconds are written as zero.
    EXPECT_EQ(ClockTriggers::timeText(14, 30), QStringLiteral("14:30:00"));
    const struct
    {
        // Reading accepts an AM/PM suffix in either case, missing seconds and dots as separators.
        // 12:05 am is five minutes past midnight, not past noon.
        const char *text;
        QTime expected;
    } cases[] = { { "14:30:00", QTime(14, 30) },
                  { "2:30:00 PM", QTime(14, 30) },
                  { "12:05:00 am", QTime(0, 5) },
                  { "8:05", QTime(8, 5) },
                  { "9.15.00", QTime(9, 15) } };
    for (const auto &c : cases)
        EXPECT_EQ(ClockTriggers::readTime(QString::fromLatin1(c.text)), c.expected) << c.text;
    // Text that holds no time gives an empty optional, so it cannot be mistaken for midnight.
    EXPECT_FALSE(ClockTriggers::readTime(QStringLiteral("noon")).has_value());

    // The fraction is the part of the day gone by, to at most four decimals, without a leading
    // zero or trailing zeros. 01:00 is 1/24 = 0.04167, written ".0417"; midnight has no digits
    // left and keeps just the point.
    const struct
    {
        int h, m;
        const char *expected;
    } fractions[] = { { 12, 0, ".5" }, { 6, 0, ".25" }, { 1, 0, ".0417" }, { 0, 0, "." } };
    for (const auto &f : fractions)
        EXPECT_EQ(ClockTriggers::dayFraction(f.h, f.m), QLatin1String(f.expected));
}

TEST_F(ClockTriggersTest, TwelveHourRowsFromAnotherLocaleStillFire)
{
    // The records are put straight into the show, bypassing add() and its formatting, so the
    // 12-hour text reaches the list as it stands. The empty record closes the array.
    show.clockTriggerArray
        = { { QStringLiteral("6:00:00 PM"), QStringLiteral("GO"), QStringLiteral(".75") }, {} };
    triggers.updateFromArray();
    EXPECT_EQ(triggers.standbyIndex(), 1);
    // 61 seconds from 17:59:00 ends at 18:00:01, just inside the trigger's minute.
    runSeconds(61);
    EXPECT_EQ(actions, QStringList({ QStringLiteral("GO") }));
}

// Times are compared after the fields are normalised, so "8" and "5" match "08" and "05". The
// refused add leaves the first row and its action unchanged.
TEST_F(ClockTriggersTest, DuplicateTimesAreRefusedWhateverTheAction)
{
    EXPECT_TRUE(triggers.add(QStringLiteral("08"), QStringLiteral("05"), QStringLiteral("GO")));
    EXPECT_FALSE(triggers.add(QStringLiteral("8"), QStringLiteral("5"), QStringLiteral("STOP")));
    ASSERT_EQ(triggers.rows().size(), 1u);
    EXPECT_EQ(triggers.rows()[0].action, QStringLiteral("GO"));
}

TEST_F(ClockTriggersTest, StandbyChoiceAndButtons)
{
    now = QTime(12, 0, 30);
    for (const char *h : { "9", "12", "18" })
        triggers.add(QString::fromLatin1(h), QStringLiteral("0"), QStringLiteral("GO"));
    EXPECT_EQ(triggers.standbyIndex(), 3); // 12:00 is 30 seconds past
    // Stepping wraps at both ends: next from row 3 goes to row 1, and previous from row 1 returns
    // to row 3.
    triggers.standbyNext();
    EXPECT_EQ(triggers.standbyIndex(), 1);
    triggers.standbyPrev();
    EXPECT_EQ(triggers.standbyIndex(), 3);

    // Position 0 means nothing is armed. After stopAll() the step buttons do not arm a row again;
    // findNext() below does.
    triggers.stopAll();
    triggers.standbyNext();
    EXPECT_EQ(triggers.standbyIndex(), 0);
    now = QTime(17, 59, 50);
    runSeconds(30); // 18:00 passes disarmed
    EXPECT_TRUE(actions.isEmpty());
    now = QTime(23, 30, 0);
    triggers.findNext();
    EXPECT_EQ(triggers.standbyIndex(), 1); // tomorrow's 09:00

    // remove() takes the same 1-based position as the standby. Three rows less one leaves two,
    // plus the closing empty record.
    EXPECT_TRUE(triggers.remove(1));
    EXPECT_EQ(show.clockTriggerArray.size(), 3u); // two triggers and the empty end
}

// With a single trigger the search for the next one wraps back to that same row. At 12:00:30 the
// 12:00 row is therefore armed while its minute is still running, and the first tick fires it.
TEST_F(ClockTriggersTest, OnlyTriggerJustPassedFiresAtOnceAndAgainNextDay)
{
    now = QTime(12, 0, 30);
    triggers.add(QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("STOP"));
    EXPECT_EQ(triggers.standbyIndex(), 1);
    runSeconds(1);
    EXPECT_EQ(actions, QStringList({ QStringLiteral("STOP") }));
    EXPECT_EQ(triggers.standbyIndex(), 1);
    // QTime carries no date, so setting the time back to 11:59:58 is enough to stand for the next
    // day. Two steps reach 12:00:00.
    now = QTime(11, 59, 58); // a day later
    runSeconds(2);
    EXPECT_EQ(actions.size(), 2);
}

TEST_F(ClockTriggersTest, UnloadedListFiresNothing)
{
    now = QTime(17, 59, 58);
    triggers.add(QStringLiteral("18"), QStringLiteral("0"), QStringLiteral("GO"));
    // Unloading comes two seconds before the trigger is due, and the ten steps then carry the time
    // through 18:00:00 to 18:00:08.
    triggers.unload();
    runSeconds(10);
    EXPECT_TRUE(actions.isEmpty());
}

TEST_F(ClockTriggersTest, ShowFileHoldsTheUpperBoundAndTheEmptyLastRecord)
{
    triggers.add(QStringLiteral("18"), QStringLiteral("0"), QStringLiteral("GO"));
    triggers.add(QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("STOP"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clock.kvx3"));
    // Saving and loading return -1 on success.
    ASSERT_EQ(saveShowFile(show, path), -1);

    // Read independently: tag 3, upper bound 2, then three records of three texts.
    const auto text = [](const char *s) {
        // A text is stored as a two-byte length, low byte first, then its characters. The high
        // byte is fixed at 0, so this helper suits only short texts.
        QByteArray b(s);
        return QByteArray(1, char(b.size())) + QByteArray(1, 0) + b;
    };
    // Integers are little-endian, so the upper bound 2 is 02 00 00 00, and the records run from
    // index 0 to 2. The six closing zero bytes are three empty texts. 06:00 comes first although
    // it was added second.
    const QByteArray section = QByteArray::fromHex("0300"
                                                   "02000000")
        + text("06:00:00") + text("STOP") + text(".25") + text("18:00:00") + text("GO")
        + text(".75") + QByteArray::fromHex("000000000000");
    EXPECT_TRUE(test::readFile(path).contains(section));

    ShowData loaded;
    ASSERT_EQ(loadShowFile(loaded, path), -1);
    ClockTriggers reopened(&loaded);
    // At 07:00 the 06:00 row has passed, so updateFromArray() should arm row 2 without load()
    // being called.
    reopened.setTimeOfDay([] { return QTime(7, 0); });
    reopened.updateFromArray();
    ASSERT_EQ(reopened.rows().size(), 2u);
    EXPECT_EQ(reopened.rows()[1].time, QStringLiteral("18:00:00"));
    EXPECT_EQ(reopened.standbyIndex(), 2);

    reopened.clearClockTrig();
    EXPECT_EQ(loaded.clockTriggerArray.size(), 1u);
}

// The clock-trigger records of a saved show as tests/show/show_file_check.py reports them:
// one [time, action, dayFraction] row per element, the empty last element included.
QList<QStringList> clockTriggersAsReadBack(const QString &path)
{
    QByteArray json;
    if (!runProgram(
            QStringLiteral("python3"),
            { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")),
              path },
            &json)) {
        // The function returns a value, so a fatal assertion cannot be used here. The failure is
        // recorded and an empty list returned, which also differs from the one empty row an empty
        // trigger list gives.
        ADD_FAILURE() << "show_file_check.py failed on " << path.toStdString();
        return {};
    }
    QList<QStringList> out;
    const QJsonObject summary = QJsonDocument::fromJson(json).object();
    for (const auto &record : summary.value(QStringLiteral("clockTriggers")).toArray()) {
        QStringList fields;
        for (const auto &f : record.toArray())
            fields << f.toString();
        out << fields;
    }
    return out;
}

TEST_F(ClockTriggersTest, IndependentReaderWalksTheSavedTriggers)
{
    // Midnight's fraction is the separator alone and 23:59 rounds to four decimals: both
    // must still be whole texts, or the reader loses its place in the rest of the file.
    triggers.add(QStringLiteral("18"), QStringLiteral("0"), QStringLiteral("GO"));
    triggers.add(QStringLiteral("23"), QStringLiteral("59"), QStringLiteral("STOP"));
    triggers.add(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("GO"));
    triggers.add(QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("STOP"));
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("four.kvx3"));
    ASSERT_EQ(saveShowFile(show, full), -1);
    const auto row = [](const char *time, const char *action, const char *fraction) {
        return QStringList { QLatin1String(time), QLatin1String(action), QLatin1String(fraction) };
    };
    // 06:05 is 365/1440 = 0.25347, written ".2535"; 23:59 is 1439/1440 = 0.99931, written ".9993".
    EXPECT_EQ(clockTriggersAsReadBack(full),
              QList<QStringList>({ row("00:00:00", "GO", "."), row("06:05:00", "STOP", ".2535"),
                                   row("18:00:00", "GO", ".75"), row("23:59:00", "STOP", ".9993"),
                                   row("", "", "") }));

    // Emptied by deletions, then cleared outright: both leave one empty record.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(triggers.remove(1));
    // Each removal moves the later rows up, so removing position 1 four times empties the list.
    const QString deleted = dir.filePath(QStringLiteral("deleted.kvx3"));
    ASSERT_EQ(saveShowFile(show, deleted), -1);
    EXPECT_EQ(clockTriggersAsReadBack(deleted), QList<QStringList>({ row("", "", "") }));
    // A trigger is added again so that clearClockTrig() has a filled list to empty.
    triggers.add(QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("GO"));
    triggers.clearClockTrig();
    const QString cleared = dir.filePath(QStringLiteral("cleared.kvx3"));
    ASSERT_EQ(saveShowFile(show, cleared), -1);
    EXPECT_EQ(clockTriggersAsReadBack(cleared), QList<QStringList>({ row("", "", "") }));
}

} // namespace
} // namespace kvx::test

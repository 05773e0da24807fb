// Command slots and the four trigger lists in the show file: the bytes of one entry, an
// independent reader's view, and a byte-identical save after a reload.
#include "triggers_fixture.h"

#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "support/test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace kvx {
namespace {

using TriggersShowFile = test::TriggersFixture;

// The show goes through four stages: a save checked as raw bytes, the same file read by a separate
// Python script, a load into a fresh ShowData, and a second save that must match the first byte
// for byte.
TEST_F(TriggersShowFile, SavesReloadsAndSavesTheSameBytes)
{
    ASSERT_TRUE(add(1, "SAP"));
    ASSERT_TRUE(add(1, "ATM", { QStringLiteral("2"), QStringLiteral("3") }));
    ASSERT_TRUE(add(2, "AUT", {}, QStringLiteral("caf\u00E9 open")));
    // PBP stores its cue reference as the cue's number, so the data "4" is looked for as "4.00" in
    // the saved slots.
    ASSERT_TRUE(add(3, "PBP", {}, QStringLiteral("4")));
    // The slot must be freed before the cue lets go of it, because slotOf reads the number from
    // the cue's commandSlot, which the next line sets to 0.
    commands.killcue(slotOf(2)); // slot 2 is saved free
    show.cueArray[2].commandSlot = 0;

    // A nonzero disabled cue makes cueEntry set useRegions to -1. With the two flags set below,
    // that puts three ffff fields in the expected bytes, while cue 5 and the region 3 to 8 become
    // 0500, 0300 and 0800.
    TriggerListEntry regioned = cueEntry(5, 3, 8);
    regioned.autoAdvance = -1;
    regioned.dataOnly = -1;
    setList(1,
            { cueEntry(1), command(TriggerLists::kMark), regioned, command(TriggerLists::kLoop) });
    setList(2, { command(TriggerLists::kGo) });
    // setList puts a blank element 0 in front, so even this empty list is saved with a size of 1.
    setList(3, {});
    setList(4, { cueEntry(12), command(TriggerLists::kStop) });

    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.kvx3"));
    const QString second = dir.filePath(QStringLiteral("second.kvx3"));
    // Saving and loading both report success as -1, not 0.
    ASSERT_EQ(saveShowFile(show, first), -1);
    const QByteArray bytes = test::readFile(first);

    // Entry 3 of list 1 as the file form gives it: the title, then seven 16-bit fields.
    const QByteArray entry = QByteArray::fromHex("0500"
                                                 "4375652035" // "Cue 5"
                                                 "0500"
                                                 "ffff"
                                                 "0300"
                                                 "0800"
                                                 "ffff"
                                                 "ffff"
                                                 "0000");
    // The search covers the whole file, so the check does not depend on the entry's offset.
    EXPECT_TRUE(bytes.contains(entry));

    QProcess check;
    check.start(QStringLiteral("python3"),
                { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")),
                  first });
    // The script gets up to a minute; its exit code and output can be read once it has finished.
    ASSERT_TRUE(check.waitForFinished(60000));
    ASSERT_EQ(check.exitCode(), 0) << check.readAllStandardError().constData();
    const QJsonObject summary = QJsonDocument::fromJson(check.readAllStandardOutput()).object();
    const QJsonArray lists = summary.value(QStringLiteral("triggerLists")).toArray();
    ASSERT_EQ(lists.size(), 4);
    EXPECT_EQ(lists[0].toArray().size(), 5); // element 0 and four entries
    EXPECT_EQ(lists[0].toArray()[3].toString(), QStringLiteral("Cue 5"));
    EXPECT_EQ(lists[2].toArray().size(), 1);
    EXPECT_EQ(lists[3].toArray()[2].toString(), QStringLiteral("[STOP]"));
    // Turning the slots back into JSON text lets the loop look for each string without knowing how
    // a slot is laid out.
    const QString slotText = QString::fromUtf8(
        QJsonDocument(summary.value(QStringLiteral("commandSlots")).toArray()).toJson());
    for (const char *text : { "SAP", "ATM", "PBP", "4.00", "#KVX_EMPTY#" })
        EXPECT_TRUE(slotText.contains(QLatin1String(text))) << text;

    ShowData reloaded;
    Startup::initNewProgramShow(reloaded, false);
    ASSERT_EQ(loadShowFile(reloaded, first), -1);
    EXPECT_EQ(reloaded.commandEventArray, show.commandEventArray);
    EXPECT_EQ(reloaded.triggerList1, show.triggerList1);
    EXPECT_EQ(reloaded.triggerList4, show.triggerList4);
    ASSERT_EQ(saveShowFile(reloaded, second), -1);
    EXPECT_EQ(test::readFile(second), bytes);
}

} // namespace
} // namespace kvx

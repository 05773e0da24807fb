// Serial events, favourites and recent messages in the show file: the bytes of one slot,
// an independent reader's view, and a byte-identical save after a reload.
#include "comms_fixture.h"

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

using Fmt = SerialEventFields;
using SerialShowFile = test::CommsShowFixture;

using test::hex;

// The show holds what is easily lost in a file: all three formats, a character outside ASCII, the
// last port number 19, a freed slot between uses, and a favourite with a comment.
TEST_F(SerialShowFile, SavesReloadsAndSavesTheSameBytes)
{
    add(1, QStringLiteral("GO"), Fmt::Ascii, 4, true);
    add(2, QStringLiteral("41 42 0D"), Fmt::Hex, 0);
    add(2, QStringLiteral("/cue/go 1 \"hello world\" 2.5"), Fmt::Osc, 13);
    add(3, QStringLiteral("caf\u00E9"), Fmt::Ascii, 19);
    selected = 3;
    events.removeEvent(1); // slot 3 is saved free
    SerialEventFields fav;
    fav.text = QStringLiteral("0102");
    fav.format = Fmt::Hex;
    fav.port = 2;
    events.addFavourite(fav);
    fav.text = QStringLiteral("POWER?");
    fav.format = Fmt::Ascii;
    fav.includeCr = true;
    events.addFavourite(fav);
    // Entry 0 is a filler, so the second favourite added is number 2.
    show.serialFavourites[2].comment = QStringLiteral("query");

    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.kvx3"));
    const QString second = dir.filePath(QStringLiteral("second.kvx3"));
    // The save and load functions return -1 for success.
    ASSERT_EQ(saveShowFile(show, first), -1)
        << (prompter.messages.empty() ? "" : prompter.messages[0].text.toStdString());
    const QByteArray bytes = test::readFile(first);

    // Slot 1 as the file form gives it: one ASCII event "GO" to port 4 with CR LF.
    const QByteArray slot1 = hex("01 00 02 00 00 00 00 00 00 00 00 00 04 00"
                                 "01 00 02 00 00 00 00 00 00 00 00 00 02 00 47 4F"
                                 "01 00 02 00 00 00 00 00 00 00 00 00 FF FF"
                                 "01 00 02 00 00 00 00 00 00 00 00 00 FF FF"
                                 "01 00 02 00 00 00 00 00 00 00 00 00 00 00"
                                 "01 00 02 00 00 00 00 00 00 00 00 00 00 00"
                                 "01 00 02 00 00 00 00 00 00 00 00 00 01 00");
    EXPECT_TRUE(bytes.contains(slot1));

    // An independent reader walks the whole file and finds the lists.
    QProcess check;
    check.start(QStringLiteral("python3"),
                { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../show/show_file_check.py")),
                  first });
    // The reader's exit code is checked before its output, so a file it cannot walk fails here
    // with its own error text.
    ASSERT_TRUE(check.waitForFinished(60000));
    ASSERT_EQ(check.exitCode(), 0) << check.readAllStandardError().constData();
    const QJsonObject summary = QJsonDocument::fromJson(check.readAllStandardOutput()).object();
    // Two favourites and the filler entry.
    EXPECT_EQ(summary.value(QStringLiteral("serialFavourites")).toInt(), 3);
    const QString slotText = QString::fromUtf8(
        QJsonDocument(summary.value(QStringLiteral("serialSlots")).toArray()).toJson());
    EXPECT_TRUE(slotText.contains(QStringLiteral("hello world")));
    EXPECT_TRUE(slotText.contains(QLatin1String(kEmptySlotMarker)));
    const QJsonArray recent = summary.value(QStringLiteral("recentMessages")).toArray();
    // The filler and four added texts. Removing the event of cue 3 does not take its text out of
    // the recent messages, so "café" is still the last one.
    ASSERT_EQ(recent.size(), 5);
    EXPECT_EQ(recent[4].toString(), QStringLiteral("caf\u00E9"));

    ShowData reloaded;
    // The target starts as an ordinary new show, and loading must replace its lists.
    Startup::initNewProgramShow(reloaded, false);
    ASSERT_EQ(loadShowFile(reloaded, first), -1);
    EXPECT_EQ(reloaded.serialEventArray, show.serialEventArray);
    EXPECT_EQ(reloaded.serialFavourites, show.serialFavourites);
    EXPECT_EQ(reloaded.serialRecentMessages, show.serialRecentMessages);
    ASSERT_EQ(saveShowFile(reloaded, second), -1);
    // The comparisons above cover three lists only. The second save covers the whole file: a value
    // lost in loading would change its bytes.
    EXPECT_EQ(test::readFile(second), bytes);
}

} // namespace
} // namespace kvx

// Hot buttons in the show file, read back by the independent Python reader: 126 records with
// the page varying fastest, six page names and the 28-byte layout; a save after reopening
// is byte-identical.
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace kvx::test {
namespace {

// Runs the Python script as a separate process and parses the JSON object it prints. Its checks
// are EXPECTs, so it returns even after a failure. Output that is no JSON object gives an empty
// object, and the caller's ASSERT on the number of buttons then ends the test before any record is
// indexed.
QJsonObject readHotSections(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            { QDir::cleanPath(
                  QStringLiteral(KVX_TEST_FIXTURES "/../cueedit/hotcues/hot_button_check.py")),
              path });
    EXPECT_TRUE(p.waitForFinished(60000));
    // The script's error output goes into the failure message, so a refused file shows the
    // script's own reason.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A file that cannot be opened gives an empty array. Two such reads would compare equal, but the
// EXPECT has already failed the test by then.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(HotButtonFile, PagesOneAndFiveAreReadByTheIndependentReader)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    // References into the show: each assignment below changes the show that is saved, and `last`
    // is compared with the reopened show at the end.
    HotButton &first = show.hotButtons(1, 0);
    first.cueRef = QStringLiteral("0");
    first.caption = QStringLiteral("Opening");
    first.shortcutKey = QStringLiteral("A");
    first.fontName = QStringLiteral("Arial");
    first.fontSize = 14;
    // Flags are stored as -1 for on, and the file must give back -1 rather than 1.
    first.fontBold = -1;
    first.backColour = 0x0080FF;
    HotButton &last = show.hotButtons(5, 19);
    last.cueRef = QStringLiteral("0");
    last.caption = QStringLiteral("Bows");
    last.shortcutKey = QStringLiteral("Z");
    last.dataOnly = -1;
    last.fontItalic = -1;
    last.backColour = 0x00FF00;
    show.hotButtonPageNames[5] = QStringLiteral("Curtain");
    show.hotButtonLayout.windowWidth = 9000;

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kvx3"));
    ASSERT_EQ(saveShowFile(show, a), -1);
    const QJsonObject hot = readHotSections(a);
    const QJsonArray buttons = hot.value(QStringLiteral("buttons")).toArray();
    // Six pages of 21 buttons, so the last record is 5 + 6 * 20 = 125. The check stops the test
    // here because fixed positions are read next.
    ASSERT_EQ(buttons.size(), 126);
    // Record p + 6 * b holds page p, button b.
    const QJsonObject r1 = buttons[1 + 6 * 0].toObject();
    EXPECT_EQ(r1.value(QStringLiteral("caption")).toString(), QStringLiteral("Opening"));
    EXPECT_EQ(r1.value(QStringLiteral("key")).toString(), QStringLiteral("A"));
    EXPECT_EQ(r1.value(QStringLiteral("fontName")).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(r1.value(QStringLiteral("fontSize")).toInt(), 14);
    EXPECT_EQ(r1.value(QStringLiteral("bold")).toInt(), -1);
    EXPECT_EQ(r1.value(QStringLiteral("backColour")).toInt(), 0x0080FF);
    // Record 5 + 6 * 19 = 119. With the button varying fastest instead, page 5 would lie elsewhere
    // and this caption would not match.
    const QJsonObject r5 = buttons[5 + 6 * 19].toObject();
    EXPECT_EQ(r5.value(QStringLiteral("caption")).toString(), QStringLiteral("Bows"));
    EXPECT_EQ(r5.value(QStringLiteral("dataOnly")).toInt(), -1);
    EXPECT_EQ(r5.value(QStringLiteral("italic")).toInt(), -1);
    EXPECT_EQ(r5.value(QStringLiteral("key")).toString(), QStringLiteral("Z"));
    // A button the test never touched still has a record, saved with the default caption.
    EXPECT_EQ(buttons[2 + 6 * 3].toObject().value(QStringLiteral("caption")).toString(),
              QStringLiteral("Unassigned"));
    const QJsonArray names = hot.value(QStringLiteral("pageNames")).toArray();
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names[5].toString(), QStringLiteral("Curtain"));
    EXPECT_EQ(names[1].toString(), QStringLiteral("New Page"));
    const QJsonArray layout = hot.value(QStringLiteral("layout")).toArray();
    ASSERT_EQ(layout.size(), 14);
    // The neighbour of the changed width keeps its value, so a layout shifted by one field would
    // fail here.
    EXPECT_EQ(layout[2].toInt(), 5520);
    EXPECT_EQ(layout[3].toInt(), 9000);

    ShowData reopened;
    Startup::initNewProgramShow(reopened, false);
    ASSERT_EQ(loadShowFile(reopened, a), -1);
    // Compares the whole button, including fields that were not looked at in the JSON.
    EXPECT_EQ(reopened.hotButtons(5, 19), last);
    const QString b = dir.filePath(QStringLiteral("b.kvx3"));
    ASSERT_EQ(saveShowFile(reopened, b), -1);
    // A field that is lost or altered on loading would make the second file differ from the first.
    EXPECT_EQ(bytes(a), bytes(b));
}

} // namespace
} // namespace kvx::test
